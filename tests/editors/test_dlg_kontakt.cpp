/*
 * Drives the contact dialog TDLG_Kontakt through Qt Test and checks both what it shows and what
 * lands in tab_kontakte. Each test gets a fresh EditorEnv database from init, with one meter whose
 * key the dialog is opened for. cleanup destroys that environment, so rows, triggers and recorded
 * messages never carry over to the next test. Helpers in the anonymous namespace find controls by
 * object name, type text key by key, and read the eight shown fields or stored columns in one
 * fixed order. That lets dialog state and database rows be compared as plain string lists.
 */
#include "editor_env.h"
#include "editors/dlg_kontakt.h"
#include "screenshot.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

// Registers TKontaktMode with the meta-type system so it can be a QTest data column in
// titleFollowsKind_data and be read back with QFETCH.
Q_DECLARE_METATYPE(TKontaktMode)

namespace {

// The dialog's error text for a missing tab_kontakte; withoutContactsTableNothingIsReadOrWritten
// compares recorded messages against it exactly, including the line break.
const QString kNotStored =
    QStringLiteral("Die Daten wurden nicht gespeichert, weil die Tabelle dafür in der Datenbank fehlt.\n"
                   "Die Datei wurde möglicherweise außerhalb des Programms geleert oder ersetzt.");

// The fields in the order they are stored, with their columns.
const char *const kEdits[] = {"Edit_Kontakt_Firma",   "Edit_Kontakt_Name",  "Edit_Kontakt_Strasse", "Edit_Kontakt_Ort",
                              "Edit_Kontakt_Telefon", "Edit_Kontakt_Mobil", "Edit_Kontakt_Mail"};
const char *const kColumns[] = {"Firma", "Name", "Strasse", "Ort", "Telefon", "Mobil", "Mail", "Bemerkung"};

// A missing or mistyped control aborts the run through qFatal with the control's name instead of
// returning null, so every caller dereferences the result directly.
template <typename T> T *child(QWidget *dialog, const char *name)
{
    T *widget = dialog->findChild<T *>(QString::fromLatin1(name));
    if (!widget)
        qFatal("missing control %s", name);
    return widget;
}

// Types text as key presses; QTest::keyClicks handles ASCII only.
void typeText(QWidget *widget, const QString &text)
{
    widget->setFocus();
    // Text is inserted at the cursor, so callers selectAll first to replace existing text. Below
    // 0x80 keyClick maps the character to a real key; others are sent as a synthetic key event
    // whose key code is the upper-case code point and whose text is the character itself. Example:
    // "Kühn" sends K, h and n via keyClick and ü via sendKeyEvent with text "ü".
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
    }
}

// The eight shown values: seven one-line fields and the remark.
QStringList shownFields(QWidget *dialog)
{
    // Order is the seven line edits as listed in kEdits, then the memo: the same order
    // contactValues selects columns, so the two lists compare element by element.
    QStringList values;
    for (const char *name : kEdits)
        values << child<QLineEdit>(dialog, name)->text();
    // toPlainText yields "\n" line breaks even where the stored remark holds "\r\n", which several
    // tests rely on.
    values << child<QPlainTextEdit>(dialog, "Memo_Kontakt_Bemerkung")->toPlainText();
    return values;
}

// Every contact row: key, meter, type and the eight values, in the database's order.
QList<QStringList> contactRows(zx::Database &db)
{
    QList<QStringList> rows;
    // Columns come back as key, meter, type, then the eight values; ORDER BY Kontakt_ID keeps the
    // row order fixed, and fieldAsText turns the numeric Typ into text such as "1". An empty table
    // gives an empty list.
    zx::QueryResult r =
        db.query(QStringLiteral("SELECT Kontakt_ID, Zaehler_ID, Typ, Firma, Name, Strasse, Ort, "
                                "Telefon, Mobil, Mail, Bemerkung FROM tab_kontakte ORDER BY Kontakt_ID"));
    for (; !r.atEnd(); r.next()) {
        QStringList row;
        for (int i = 0; i < r.columnCount(); ++i)
            row << r.fieldAsText(i);
        rows << row;
    }
    return rows;
}

QStringList contactValues(zx::Database &db, const QString &id)
{
    // The key is bound as a parameter. For an unknown key the list stays empty, so a comparison
    // with stored values fails instead of matching.
    zx::QueryResult r = db.query(QStringLiteral("SELECT Firma, Name, Strasse, Ort, Telefon, Mobil, Mail, Bemerkung "
                                                "FROM tab_kontakte WHERE Kontakt_ID = ?"),
                                 {id});
    QStringList values;
    if (r.rowCount() == 0)
        return values;
    for (int i = 0; i < r.columnCount(); ++i)
        values << r.fieldAsText(i);
    return values;
}

// Fixed name, address and phone values with the given kind and company; e-mail defaults to empty.
// The remark holds "\r\n" so tests can see it shown with "\n" in the memo while the stored text
// stays unchanged.
zxtest::ContactValues contact(int typ, const QString &firma, const QString &mail = QString())
{
    zxtest::ContactValues values;
    values.typ = typ;
    values.firma = firma;
    values.name = QStringLiteral("Frau Berg");
    values.strasse = QStringLiteral("Lindenweg 3");
    values.ort = QStringLiteral("12345 Birkhain");
    values.telefon = QStringLiteral("0123 4567");
    values.mobil = QStringLiteral("0170 1234567");
    values.mail = mail;
    values.bemerkung = QStringLiteral("Zeile 1\r\nZeile 2");
    return values;
}

QStringList comboTexts(QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// Item data as strings; the placeholder entry carries no data, so its key reads back as an empty
// string.
QStringList comboKeys(QComboBox *combo)
{
    QStringList keys;
    for (int i = 0; i < combo->count(); ++i)
        keys << combo->itemData(i).toString();
    return keys;
}

} // namespace

// Qt Test runs each private slot as one test, with init before and cleanup after it.
class TestDlgKontakt : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void titleFollowsKind_data();
    void titleFollowsKind();
    void newContactIsInsertedThenUpdated();
    void savingWithoutTypingStoresEmptyContact();
    void kindsOfOneMeterAreIndependent();
    void firstOfSeveralRowsIsShownAndUpdated();
    void copyListOffersOtherMetersWithThisKind();
    void copyingOverwritesEveryFieldButNotTheKey();
    void copyThenCancelChangesNothing();
    void copyFromMeterWhoseContactVanishedReports();
    void ctrlSSaves();
    void injectionShapedInputIsStoredExactly_data();
    void injectionShapedInputIsStoredExactly();
    void refusedSaveKeepsDialogOpenAndDatabaseUnchanged();
    void withoutContactsTableNothingIsReadOrWritten();
    void helpButtonOpensContactsTopic();
    void screenshot();

private:
    // Created anew in init and destroyed in cleanup, so every test starts from an untouched
    // database.
    std::unique_ptr<zxtest::EditorEnv> m_env;
    // Key of the meter made in init; every dialog under test is opened for it, while other meters
    // serve only as copy sources.
    QString m_meter;
};

void TestDlgKontakt::init()
{
    m_env = std::make_unique<zxtest::EditorEnv>();
    // Stops the test before any dialog is built if the environment could not set up its database.
    QVERIFY(m_env->isValid());
    zxtest::MeterValues meter;
    meter.bezeichnung = QStringLiteral("Strom Haus");
    m_meter = m_env->fixture().addMeter(meter);
}

void TestDlgKontakt::cleanup()
{
    // Destroys the database, the recorded messages and the help topics before the next init.
    m_env.reset();
}

void TestDlgKontakt::titleFollowsKind_data()
{
    // Each row pairs a mode with the integer kind stored in Typ (1 to 3, as used by the fixtures
    // elsewhere) and the heading the dialog must show.
    QTest::addColumn<TKontaktMode>("mode");
    QTest::addColumn<int>("typ");
    QTest::addColumn<QString>("title");
    QTest::newRow("supplier") << kmLieferant << 1 << QStringLiteral("Anbieter / Lieferant");
    QTest::newRow("service") << kmService << 2 << QStringLiteral("Wartung / Reparatur");
    QTest::newRow("owner") << kmOwner << 3 << QStringLiteral("Eigentümer / Mieter");
}

void TestDlgKontakt::titleFollowsKind()
{
    QFETCH(TKontaktMode, mode);
    QFETCH(int, typ);
    QFETCH(QString, title);

    // Checks the mode-to-kind mapping first, so a wrong mapping fails here rather than as a
    // puzzling database mismatch later.
    QCOMPARE(KontaktTyp(mode), typ);
    TDLG_Kontakt dialog(m_env->db(), mode, m_meter);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Kontakt"));
    QCOMPARE(child<QLabel>(&dialog, "Label_Kontakt")->text(), title);
    // The kind's picture must actually be loaded, not just the label present.
    QVERIFY(!child<QLabel>(&dialog, "Image_Kontakt")->pixmap().isNull());
    QCOMPARE(child<QLabel>(&dialog, "Label_Zaehler")->text(), QStringLiteral("Übernahme von:"));
}

void TestDlgKontakt::newContactIsInsertedThenUpdated()
{
    // Index 7 is the remark; its "\n" is typed as a Return key below.
    const QStringList typed = {QStringLiteral("Stadtwerke"),      QStringLiteral("Herr Kühn"),
                               QStringLiteral("Am Markt 1"),      QStringLiteral("12345 Birkhain"),
                               QStringLiteral("0123 98765"),      QStringLiteral("0171 555"),
                               QStringLiteral("info@example.de"), QStringLiteral("Kundennr. 42\nTarif Basis")};
    QString key;
    {
        TDLG_Kontakt dialog(m_env->db(), kmLieferant, m_meter);
        dialog.show();
        // A meter without contacts shows eight empty fields and has no key yet, so saving must
        // insert.
        QCOMPARE(shownFields(&dialog), QStringList(8, QString()));
        QVERIFY(dialog.GetKontaktID().isEmpty());
        for (int i = 0; i < 7; ++i)
            typeText(child<QLineEdit>(&dialog, kEdits[i]), typed.at(i));
        auto *memo = child<QPlainTextEdit>(&dialog, "Memo_Kontakt_Bemerkung");
        typeText(memo, QStringLiteral("Kundennr. 42"));
        QTest::keyClick(memo, Qt::Key_Return);
        typeText(memo, QStringLiteral("Tarif Basis"));
        // The dialog lives in its own block, so it is destroyed before it is reopened; its key is
        // read while it still exists.
        child<QPushButton>(&dialog, "Button_Save")->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        key = dialog.GetKontaktID();
    }
    QVERIFY(key.startsWith(QStringLiteral("KT")));
    QList<QStringList> rows = contactRows(m_env->db());
    QCOMPARE(rows.size(), 1);
    QStringList expected = typed;
    // The memo's "\n" is stored as "\r\n", so only the stored remark differs from what was typed;
    // on reopening, the memo shows "\n" again and typed compares equal.
    expected[7] = QStringLiteral("Kundennr. 42\r\nTarif Basis");
    // Row layout from contactRows: key, this meter, kind "1" for the supplier, then the eight
    // values.
    QCOMPARE(rows.at(0), QStringList({key, m_meter, QStringLiteral("1")}) + expected);

    TDLG_Kontakt dialog(m_env->db(), kmLieferant, m_meter);
    dialog.show();
    QCOMPARE(dialog.GetKontaktID(), key);
    QCOMPARE(shownFields(&dialog), typed);
    auto *mail = child<QLineEdit>(&dialog, "Edit_Kontakt_Mail");
    mail->selectAll();
    typeText(mail, QStringLiteral("service@example.de"));
    child<QPushButton>(&dialog, "Button_Save")->click();
    // Saving a loaded contact keeps its key, so this is an update and the row count stays 1.
    QCOMPARE(dialog.GetKontaktID(), key);
    rows = contactRows(m_env->db());
    QCOMPARE(rows.size(), 1);
    // Index 9 is Mail: three leading columns plus position 6 among the values.
    QCOMPARE(rows.at(0).at(9), QStringLiteral("service@example.de"));
}

void TestDlgKontakt::savingWithoutTypingStoresEmptyContact()
{
    TDLG_Kontakt dialog(m_env->db(), kmOwner, m_meter);
    // Saved without showing or typing: no message, the dialog is accepted and one row of eight
    // empty values with kind "3" is inserted.
    child<QPushButton>(&dialog, "Button_Save")->click();
    QVERIFY(m_env->messages().messages.isEmpty());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const QList<QStringList> rows = contactRows(m_env->db());
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.at(0),
             QStringList({dialog.GetKontaktID(), m_meter, QStringLiteral("3")}) + QStringList(8, QString()));
}

void TestDlgKontakt::kindsOfOneMeterAreIndependent()
{
    // The meter already has a supplier and a service contact; opening it as owner must not show or
    // touch either.
    const QString supplier = m_env->fixture().addContact(m_meter, contact(1, QStringLiteral("Stadtwerke")));
    const QString service = m_env->fixture().addContact(m_meter, contact(2, QStringLiteral("Wartung GmbH")));
    const QStringList supplierBefore = contactValues(m_env->db(), supplier);
    const QStringList serviceBefore = contactValues(m_env->db(), service);

    TDLG_Kontakt dialog(m_env->db(), kmOwner, m_meter);
    dialog.show();
    QCOMPARE(shownFields(&dialog), QStringList(8, QString()));
    typeText(child<QLineEdit>(&dialog, "Edit_Kontakt_Firma"), QStringLiteral("Vermieter"));
    child<QPushButton>(&dialog, "Button_Save")->click();

    // The owner save adds a third row with a new key; the other two rows keep their values.
    QCOMPARE(m_env->fixture().rowCount(QStringLiteral("tab_kontakte")), 3);
    QVERIFY(dialog.GetKontaktID() != supplier && dialog.GetKontaktID() != service);
    QCOMPARE(contactValues(m_env->db(), supplier), supplierBefore);
    QCOMPARE(contactValues(m_env->db(), service), serviceBefore);
    QCOMPARE(contactValues(m_env->db(), dialog.GetKontaktID()).at(0), QStringLiteral("Vermieter"));

    TDLG_Kontakt serviceDialog(m_env->db(), kmService, m_meter);
    // A dialog for another kind of the same meter loads only that kind's row.
    QCOMPARE(serviceDialog.GetKontaktID(), service);
    QCOMPARE(child<QLineEdit>(&serviceDialog, "Edit_Kontakt_Firma")->text(), QStringLiteral("Wartung GmbH"));
}

void TestDlgKontakt::firstOfSeveralRowsIsShownAndUpdated()
{
    // Two supplier rows for one meter: the dialog must load and update the one added first, and
    // must leave the second untouched.
    const QString first = m_env->fixture().addContact(m_meter, contact(1, QStringLiteral("Erster")));
    const QString second = m_env->fixture().addContact(m_meter, contact(1, QStringLiteral("Zweiter")));

    TDLG_Kontakt dialog(m_env->db(), kmLieferant, m_meter);
    dialog.show();
    QCOMPARE(dialog.GetKontaktID(), first);
    auto *firma = child<QLineEdit>(&dialog, "Edit_Kontakt_Firma");
    QCOMPARE(firma->text(), QStringLiteral("Erster"));
    firma->selectAll();
    typeText(firma, QStringLiteral("Geändert"));
    child<QPushButton>(&dialog, "Button_Save")->click();
    QCOMPARE(contactValues(m_env->db(), first).at(0), QStringLiteral("Geändert"));
    QCOMPARE(contactValues(m_env->db(), second).at(0), QStringLiteral("Zweiter"));
    QCOMPARE(m_env->fixture().rowCount(QStringLiteral("tab_kontakte")), 2);
}

void TestDlgKontakt::copyListOffersOtherMetersWithThisKind()
{
    zxtest::MeterValues values;
    values.bezeichnung = QStringLiteral("Gas");
    const QString gas = m_env->fixture().addMeter(values);
    values.bezeichnung = QStringLiteral("Wasser");
    const QString water = m_env->fixture().addMeter(values);
    // Same name as water, so the list shows two identical texts that differ only in their item
    // keys.
    const QString waterTwin = m_env->fixture().addMeter(values); // same name, listed twice
    values.bezeichnung = QStringLiteral("Heizung");
    const QString heating = m_env->fixture().addMeter(values);

    // The own meter's service contact must not be offered; gas has only a supplier and heating
    // only an owner, so neither appears for the service kind.
    m_env->fixture().addContact(m_meter, contact(2, QStringLiteral("eigener Service")));
    m_env->fixture().addContact(gas, contact(1, QStringLiteral("nur Lieferant")));
    m_env->fixture().addContact(water, contact(2, QStringLiteral("Wartung A")));
    m_env->fixture().addContact(waterTwin, contact(2, QStringLiteral("Wartung B")));
    m_env->fixture().addContact(heating, contact(3, QStringLiteral("nur Eigentümer")));

    TDLG_Kontakt dialog(m_env->db(), kmService, m_meter);
    auto *combo = child<QComboBox>(&dialog, "ComboBox_Zaehler");
    QVERIFY(!combo->isEditable());
    QCOMPARE(combo->maxVisibleItems(), 12);
    // Placeholder first, then only other meters that have a contact of the dialog's kind; the list
    // is not editable and shows up to 12 entries.
    QCOMPARE(comboTexts(combo),
             QStringList({QStringLiteral("Bitte wählen..."), QStringLiteral("Wasser"), QStringLiteral("Wasser")}));
    QCOMPARE(comboKeys(combo), QStringList({QString(), water, waterTwin}));
    QCOMPARE(combo->currentIndex(), 0);
    // Runs pending events so that any message queued while filling the list is recorded before the
    // check.
    QTest::qWait(0);
    QVERIFY(m_env->messages().messages.isEmpty());
    // Filling the list copied nothing: the dialog shows the meter's own contact.
    QCOMPARE(child<QLineEdit>(&dialog, "Edit_Kontakt_Firma")->text(), QStringLiteral("eigener Service"));

    TDLG_Kontakt supplierDialog(m_env->db(), kmLieferant, m_meter);
    // For the supplier kind, only gas qualifies.
    QCOMPARE(comboKeys(child<QComboBox>(&supplierDialog, "ComboBox_Zaehler")), QStringList({QString(), gas}));
}

void TestDlgKontakt::copyingOverwritesEveryFieldButNotTheKey()
{
    zxtest::MeterValues values;
    values.bezeichnung = QStringLiteral("Gas");
    const QString gas = m_env->fixture().addMeter(values);
    const QString source = m_env->fixture().addContact(gas, contact(1, QStringLiteral("Gaswerk"), QString()));
    const QString own =
        m_env->fixture().addContact(m_meter, contact(1, QStringLiteral("Alt"), QStringLiteral("alt@x.de")));
    const QStringList sourceValues = contactValues(m_env->db(), source);

    TDLG_Kontakt dialog(m_env->db(), kmLieferant, m_meter);
    dialog.show();
    QCOMPARE(child<QLineEdit>(&dialog, "Edit_Kontakt_Mail")->text(), QStringLiteral("alt@x.de"));

    // Picking with the keyboard, as a user would.
    auto *combo = child<QComboBox>(&dialog, "ComboBox_Zaehler");
    combo->setFocus();
    // Down moves a non-editable combo from the placeholder to entry 1 and emits activated, which
    // triggers the copy.
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->currentIndex(), 1);
    QStringList expected = sourceValues;
    expected[7] = QStringLiteral("Zeile 1\nZeile 2");
    QCOMPARE(shownFields(&dialog), expected); // the empty e-mail replaced the dialog's
    // Copying fills fields only; the dialog keeps its own key, so a later save updates the own
    // row.
    QCOMPARE(dialog.GetKontaktID(), own);

    // Picking the same entry again copies again.
    auto *firma = child<QLineEdit>(&dialog, "Edit_Kontakt_Firma");
    firma->selectAll();
    typeText(firma, QStringLiteral("getippt"));
    // Emitted directly because entry 1 is already current and re-selecting it would not change the
    // index.
    emit combo->activated(1);
    QCOMPARE(firma->text(), QStringLiteral("Gaswerk"));
    QVERIFY(m_env->messages().messages.isEmpty());

    child<QPushButton>(&dialog, "Button_Save")->click();
    // Still two rows: the own row now holds the source's values (the memo's "\n" stored back as
    // "\r\n"), and the source row is unchanged.
    QCOMPARE(m_env->fixture().rowCount(QStringLiteral("tab_kontakte")), 2);
    QCOMPARE(contactValues(m_env->db(), own), sourceValues);
    QCOMPARE(contactValues(m_env->db(), source), sourceValues);
}

void TestDlgKontakt::copyThenCancelChangesNothing()
{
    zxtest::MeterValues values;
    values.bezeichnung = QStringLiteral("Gas");
    const QString gas = m_env->fixture().addMeter(values);
    m_env->fixture().addContact(gas, contact(3, QStringLiteral("Vermieter")));
    const QList<QStringList> before = contactRows(m_env->db());

    TDLG_Kontakt dialog(m_env->db(), kmOwner, m_meter);
    dialog.show();
    auto *combo = child<QComboBox>(&dialog, "ComboBox_Zaehler");
    // setCurrentIndex alone does not emit activated, so the signal is emitted by hand to run the
    // copy.
    combo->setCurrentIndex(1);
    emit combo->activated(1);
    QCOMPARE(child<QLineEdit>(&dialog, "Edit_Kontakt_Firma")->text(), QStringLiteral("Vermieter"));
    // No own contact exists, so the copied values have no key yet and nothing has been written.
    QVERIFY(dialog.GetKontaktID().isEmpty());
    child<QPushButton>(&dialog, "Button_Cancel")->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // Cancel after a copy leaves every row exactly as before.
    QCOMPARE(contactRows(m_env->db()), before);
}

void TestDlgKontakt::copyFromMeterWhoseContactVanishedReports()
{
    const QString gas = m_env->fixture().addMeter();
    const QString source = m_env->fixture().addContact(gas, contact(1, QStringLiteral("Gaswerk")));

    TDLG_Kontakt dialog(m_env->db(), kmLieferant, m_meter);
    dialog.show();
    auto *firma = child<QLineEdit>(&dialog, "Edit_Kontakt_Firma");
    typeText(firma, QStringLiteral("eigene Eingabe"));
    // The contact is deleted after the dialog has listed gas, so the entry is still offered but
    // finds nothing.
    m_env->db().execute(QStringLiteral("DELETE FROM tab_kontakte WHERE Kontakt_ID = ?"), {source});

    auto *combo = child<QComboBox>(&dialog, "ComboBox_Zaehler");
    combo->setCurrentIndex(1);
    emit combo->activated(1);
    // Exactly one information message, and the user's own typing survives.
    QCOMPARE(m_env->messages().messages.size(), 1);
    QCOMPARE(m_env->messages().messages.at(0).text,
             QStringLiteral("Es sind keine entsprechenden Kontaktdaten vorhanden."));
    QCOMPARE(m_env->messages().messages.at(0).kind, zx::DialogKind::Information);
    QCOMPARE(firma->text(), QStringLiteral("eigene Eingabe"));

    // Entry 0 copies nothing and says nothing.
    combo->setCurrentIndex(0);
    emit combo->activated(0);
    // Message count stays 1: the placeholder triggers neither a copy nor a message.
    QCOMPARE(m_env->messages().messages.size(), 1);
    QCOMPARE(firma->text(), QStringLiteral("eigene Eingabe"));
}

void TestDlgKontakt::ctrlSSaves()
{
    TDLG_Kontakt dialog(m_env->db(), kmService, m_meter);
    dialog.show();
    // The dialog window must be active for Ctrl+S to reach it as a shortcut, so the test waits
    // until it is.
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto *memo = child<QPlainTextEdit>(&dialog, "Memo_Kontakt_Bemerkung");
    typeText(memo, QStringLiteral("per Tastatur"));
    QTest::keyClick(memo, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Index 7 of contactValues is the remark.
    QCOMPARE(contactValues(m_env->db(), dialog.GetKontaktID()).at(7), QStringLiteral("per Tastatur"));
}

void TestDlgKontakt::injectionShapedInputIsStoredExactly_data()
{
    QTest::addColumn<QString>("text");
    // Quotes, semicolons, statement text and a bare column name; none holds a line break, so
    // "\r\n" conversion plays no part.
    QTest::newRow("single quotes") << QStringLiteral("O'Brien's 'Laden'");
    QTest::newRow("double quotes") << QStringLiteral("Firma \"Größe\"");
    QTest::newRow("semicolons") << QStringLiteral("a; b;; c;");
    QTest::newRow("drop table") << QStringLiteral("'); DROP TABLE tab_daten; --");
    QTest::newRow("column name") << QStringLiteral("Kontakt_ID");
}

void TestDlgKontakt::injectionShapedInputIsStoredExactly()
{
    QFETCH(QString, text);

    QString key;
    {
        TDLG_Kontakt dialog(m_env->db(), kmLieferant, m_meter);
        dialog.show();
        // The same text goes into all eight fields.
        for (const char *name : kEdits)
            typeText(child<QLineEdit>(&dialog, name), text);
        typeText(child<QPlainTextEdit>(&dialog, "Memo_Kontakt_Bemerkung"), text);
        child<QPushButton>(&dialog, "Button_Save")->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        key = dialog.GetKontaktID();
    }
    // tab_daten still existing shows the text was stored as data, never run as SQL.
    QVERIFY(m_env->db().tableExists(QStringLiteral("tab_daten")));
    QCOMPARE(contactValues(m_env->db(), key), QStringList(8, text));

    TDLG_Kontakt dialog(m_env->db(), kmLieferant, m_meter);
    // Read back unchanged from the database and shown unchanged on reopening.
    QCOMPARE(shownFields(&dialog), QStringList(8, text));
}

void TestDlgKontakt::refusedSaveKeepsDialogOpenAndDatabaseUnchanged()
{
    zx::Database &db = m_env->db();
    // Every insert into tab_kontakte aborts with a known message, so the save fails inside the
    // database.
    db.execute(QStringLiteral("CREATE TRIGGER refuse_insert BEFORE INSERT ON tab_kontakte "
                              "BEGIN SELECT RAISE(ABORT, 'Kontakt gesperrt'); END"));

    TDLG_Kontakt dialog(db, kmLieferant, m_meter);
    dialog.show();
    typeText(child<QLineEdit>(&dialog, "Edit_Kontakt_Firma"), QStringLiteral("Stadtwerke"));
    child<QPushButton>(&dialog, "Button_Save")->click();

    // One error message carrying the database's text; the dialog stays open, unaccepted and
    // without a key, no transaction is left open, and no row exists.
    QCOMPARE(m_env->messages().messages.size(), 1);
    QCOMPARE(m_env->messages().messages.at(0).kind, zx::DialogKind::Error);
    QVERIFY(m_env->messages().messages.at(0).text.contains(QStringLiteral("Kontakt gesperrt")));
    QVERIFY(dialog.isVisible());
    QVERIFY(dialog.result() != QDialog::Accepted);
    QVERIFY(dialog.GetKontaktID().isEmpty());
    QVERIFY(!db.inTransaction());
    QCOMPARE(m_env->fixture().rowCount(QStringLiteral("tab_kontakte")), 0);

    db.execute(QStringLiteral("DROP TRIGGER refuse_insert"));
    // Once the trigger is gone, the same dialog saves the text still in its field and inserts one
    // row.
    child<QPushButton>(&dialog, "Button_Save")->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(m_env->fixture().rowCount(QStringLiteral("tab_kontakte")), 1);
    QCOMPARE(contactValues(db, dialog.GetKontaktID()).at(0), QStringLiteral("Stadtwerke"));
}

void TestDlgKontakt::withoutContactsTableNothingIsReadOrWritten()
{
    // Adds another meter, so the copy list would show an entry if contacts could be read.
    m_env->fixture().addMeter();
    m_env->db().execute(QStringLiteral("DROP TABLE tab_kontakte"));

    TDLG_Kontakt dialog(m_env->db(), kmLieferant, m_meter);
    dialog.show();
    // Without tab_kontakte the list holds only the placeholder.
    QCOMPARE(comboTexts(child<QComboBox>(&dialog, "ComboBox_Zaehler")), QStringList{QStringLiteral("Bitte wählen...")});
    typeText(child<QLineEdit>(&dialog, "Edit_Kontakt_Firma"), QStringLiteral("x"));
    // Nothing can be stored: the user is told and the dialog stays open.
    child<QPushButton>(&dialog, "Button_Save")->click();
    QCOMPARE(m_env->messages().texts(), QStringList{kNotStored});
    QCOMPARE(m_env->messages().messages.at(0).kind, zx::DialogKind::Error);
    // 0 means the dialog never closed: the failed save neither accepted it nor hid it.
    QCOMPARE(dialog.result(), 0);
    QVERIFY(dialog.isVisible());
    // The failed save must not recreate the table.
    QVERIFY(!m_env->db().tableExists(QStringLiteral("tab_kontakte")));
}

void TestDlgKontakt::helpButtonOpensContactsTopic()
{
    TDLG_Kontakt dialog(m_env->db(), kmOwner, m_meter);
    child<QPushButton>(&dialog, "Button_Help")->click();
    // Exactly one help request is recorded, for topic 1005.
    QCOMPARE(m_env->helpTopics(), QList<int>{1005});
}

void TestDlgKontakt::screenshot()
{
    zxtest::MeterValues values;
    values.bezeichnung = QStringLiteral("Gas Keller");
    const QString gas = m_env->fixture().addMeter(values);
    // Gas gives the supplier kind a copy source, and the own meter has a filled supplier contact
    // to show.
    m_env->fixture().addContact(gas, contact(1, QStringLiteral("Gaswerk")));
    m_env->fixture().addContact(m_meter, contact(1, QStringLiteral("Stadtwerke Birkhain GmbH"),
                                                 QStringLiteral("kundenservice@stadtwerke-birkhain.de")));

    // One screenshot per mode, named after its kind, e.g. "dlg_kontakt_1"; an empty result fails
    // the test.
    for (TKontaktMode mode : {kmLieferant, kmService, kmOwner}) {
        TDLG_Kontakt dialog(m_env->db(), mode, m_meter);
        dialog.show();
        QVERIFY(!zxtest::saveScreenshot(&dialog, QStringLiteral("dlg_kontakt_%1").arg(KontaktTyp(mode))).isEmpty());
    }
}

// Generates main with the application object; the moc include is needed because the Q_OBJECT class
// is defined in this .cpp file.
QTEST_MAIN(TestDlgKontakt)
#include "test_dlg_kontakt.moc"
