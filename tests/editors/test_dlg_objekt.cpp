// The object editor and the object chooser, driven offscreen against a real database file.
#include "app_core/help_engine.h"
#include "editor_env.h"
#include "editors/dlg_objekt.h"
#include "editors/dlg_objekt_change.h"
#include "screenshot.h"
#include "store/database.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// The exact error text the editor is expected to show when the object table is missing.
// withoutTableSaveWritesNothing compares the whole message, so any change to the dialog's wording
// has to be copied here word for word.
const QString kNotStored =
    QStringLiteral("Die Daten wurden nicht gespeichert, weil die Tabelle dafür in der Datenbank fehlt.\n"
                   "Die Datei wurde möglicherweise außerhalb des Programms geleert oder ersetzt.");

// The object names of the seven single-line edits. They drive the typing loop in
// newObjectStoresWhatWasTyped and produce one data row per field in fieldLimits_data, so a field
// added to the editor but not to this list goes untested in both places.
const QStringList kEditNames{QStringLiteral("Edit_Objekt_Bezeichnung"), QStringLiteral("Edit_Objekt_Art"),
                             QStringLiteral("Edit_Objekt_Strasse"),     QStringLiteral("Edit_Objekt_Ort"),
                             QStringLiteral("Edit_Objekt_Verwalter"),   QStringLiteral("Edit_Objekt_Telefon"),
                             QStringLiteral("Edit_Objekt_Mobil")};

// Finds a named child of type T and stops the whole run with qFatal instead of returning null. A
// renamed or retyped control then fails at once with its name, rather than crashing later on a
// null pointer.
template <typename T> T *child(QWidget *dialog, const QString &name)
{
    T *widget = dialog->findChild<T *>(name);
    if (!widget)
        qFatal("control %s missing", qPrintable(name));
    return widget;
}

// One object row: column name -> stored text.
QMap<QString, QString> objectRow(zx::Database &db, const QString &id)
{
    // Reads the row with the given key and maps each column name from SELECT * to its text, so the
    // checks can ask for a column by name.
    QMap<QString, QString> row;
    // The key is bound as a parameter, so an odd identifier cannot change the statement.
    zx::QueryResult result = db.query(QStringLiteral("SELECT * FROM tab_objekte WHERE Objekt_ID = ?"), {id});
    // When no row matches, the map is empty. value() on a missing key also gives an empty QString,
    // so only isEmpty() tells a missing row apart from a row with blank columns.
    if (result.rowCount() == 0)
        return row;
    for (const QString &name : result.columnNames())
        row.insert(name, result.text(name));
    return row;
}

// Types text key by key; QTest::keyClicks only knows ASCII, so other letters go as key events
// carrying their text.
void typeText(QWidget *widget, const QString &text)
{
    // Each character is sent as its own event, so a length limit on the widget cuts the text at
    // the same point as real typing would. For example, the 'ü' in "Haus Müller" takes the
    // Key_unknown branch, and every other letter takes keyClick.
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Types text into a memo; "\n" becomes the Return key.
void typeIntoMemo(QPlainTextEdit *memo, const QString &text)
{
    // Splitting "Zeile 1\nZeile 2\n" gives three parts, the last one empty. Return is pressed
    // before the second and third parts, so the trailing line break is typed too. A text without
    // '\n', such as "  ", becomes one part and no Return.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(memo, Qt::Key_Return);
        typeText(memo, lines.at(i));
    }
}

} // namespace

// Every slot runs against the EditorEnv that init builds and cleanup destroys. Database rows,
// queued messages and help requests therefore never carry over between test functions or between
// data rows.
class TestDlgObjekt : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // Editor
    void newObjectStoresWhatWasTyped_data();
    void newObjectStoresWhatWasTyped();
    void editLoadsAndUpdatesTheRow();
    void unknownIdentifierSavesANewObject();
    void blankNameIsRefused();
    void fieldLimits_data();
    void fieldLimits();
    void memoIsCutAtItsLimit();
    void overlongStoredValuesAreKept();
    void failingSaveKeepsDialogOpen_data();
    void failingSaveKeepsDialogOpen();
    void withoutTableSaveWritesNothing();
    void helpButtonsOpenTopic1012();
    void screenshots();

    // Chooser
    void chooserPreselects_data();
    void chooserPreselects();
    void chooserWithoutObjects();
    void chooserDuplicateNamesKeepTheirKeys();
    void chooserEnterChooses();
    void chooserWithoutTable();

private:
    // Owned per test function; it gives access to the database, the fixture helpers, the recorded
    // message boxes and the recorded help topics.
    std::unique_ptr<zxtest::EditorEnv> m_env;
};

void TestDlgObjekt::init()
{
    m_env = std::make_unique<zxtest::EditorEnv>();
    // If the environment cannot be set up, the test function fails here before its body runs.
    QVERIFY(m_env->isValid());
}

void TestDlgObjekt::cleanup()
{
    // Destroyed only after the test body has returned, by which time the stack-allocated dialogs
    // using its database are already gone.
    m_env.reset();
}

// Each row gives the text typed into every line edit, the text typed into both memos, and what the
// memos must hold once stored. The injection and quote rows check that SQL-like input is stored
// exactly as typed.
void TestDlgObjekt::newObjectStoresWhatWasTyped_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("memoText");
    QTest::addColumn<QString>("memoStored");

    QTest::newRow("plain") << QStringLiteral("Haus Müller") << QStringLiteral("Keller feucht")
                           << QStringLiteral("Keller feucht");
    QTest::newRow("injection") << QStringLiteral("'); DROP TABLE tab_daten; --")
                               << QStringLiteral("x'); DELETE FROM tab_objekte; --")
                               << QStringLiteral("x'); DELETE FROM tab_objekte; --");
    QTest::newRow("quotes and semicolons") << QStringLiteral("\"Bezeichnung\"; 'Ort' = ?")
                                           << QStringLiteral("a;\"b\";'c'") << QStringLiteral("a;\"b\";'c'");
    // Blank-only memo text and padded names must be stored with their blanks, not trimmed.
    QTest::newRow("leading and trailing blanks")
        << QStringLiteral("  Garage  ") << QStringLiteral("  ") << QStringLiteral("  ");
    // Each typed "\n" is expected to be stored as "\r\n", so "Zeile 1\nZeile 2\n" becomes "Zeile
    // 1\r\nZeile 2\r\n". The reload at the end expects plain "\n" again.
    QTest::newRow("memo line breaks kept as CR LF")
        << QStringLiteral("Maß & Gewicht äöü") << QStringLiteral("Zeile 1\nZeile 2\n")
        << QStringLiteral("Zeile 1\r\nZeile 2\r\n");
}

void TestDlgObjekt::newObjectStoresWhatWasTyped()
{
    QFETCH(QString, text);
    QFETCH(QString, memoText);
    QFETCH(QString, memoStored);

    // An empty identifier opens the dialog for a new object. The label shows the "new" heading,
    // and GetObjektID stays empty until a save succeeds.
    TDLG_Objekt dialog(m_env->db(), QString());
    dialog.show();
    QCOMPARE(child<QLabel>(&dialog, QStringLiteral("Label_Objekt"))->text(), QStringLiteral("Neues Objekt anlegen"));
    QCOMPARE(dialog.GetObjektID(), QString());

    // The phone fields hold 30 characters; every field gets the same text, cut where it must be.
    for (const QString &name : kEditNames)
        typeText(child<QLineEdit>(&dialog, name), text);
    typeIntoMemo(child<QPlainTextEdit>(&dialog, QStringLiteral("Memo_Objekt_Merkmale")), memoText);
    typeIntoMemo(child<QPlainTextEdit>(&dialog, QStringLiteral("Memo_Objekt_Bemerkung")), memoText);

    QSignalSpy accepted(&dialog, &QDialog::accepted);
    child<QPushButton>(&dialog, QStringLiteral("Button_Save"))->click();
    // A successful save emits accepted exactly once and queues no message box.
    QCOMPARE(accepted.count(), 1);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(m_env->messages().messages.isEmpty());
    // The first object stored into an empty table is expected to get the key OB00000001.
    QCOMPARE(dialog.GetObjektID(), QStringLiteral("OB00000001"));

    const auto row = objectRow(m_env->db(), dialog.GetObjektID());
    QCOMPARE(row.value(QStringLiteral("Bezeichnung")), text);
    QCOMPARE(row.value(QStringLiteral("Art")), text);
    QCOMPARE(row.value(QStringLiteral("Strasse")), text);
    QCOMPARE(row.value(QStringLiteral("Ort")), text);
    QCOMPARE(row.value(QStringLiteral("Verwalter")), text);
    // left(30) returns the whole text when it is shorter than 30 characters, so the same
    // expectation holds for short rows and for rows the phone fields must cut.
    QCOMPARE(row.value(QStringLiteral("Telefon")), text.left(30));
    QCOMPARE(row.value(QStringLiteral("Mobil")), text.left(30));
    QCOMPARE(row.value(QStringLiteral("Merkmale")), memoStored);
    QCOMPARE(row.value(QStringLiteral("Bemerkung")), memoStored);
    // After the injection row has been stored word for word, tab_daten must still exist.
    QVERIFY(m_env->db().tableExists(QStringLiteral("tab_daten")));

    // Shown again exactly as typed.
    TDLG_Objekt again(m_env->db(), dialog.GetObjektID());
    QCOMPARE(child<QLabel>(&again, QStringLiteral("Label_Objekt"))->text(), QStringLiteral("Objektdaten bearbeiten"));
    QCOMPARE(child<QLineEdit>(&again, QStringLiteral("Edit_Objekt_Bezeichnung"))->text(), text);
    QCOMPARE(child<QLineEdit>(&again, QStringLiteral("Edit_Objekt_Verwalter"))->text(), text);
    // The memo was stored with "\r\n", but it is shown with "\n", so it is compared with the text
    // as typed rather than with memoStored.
    QCOMPARE(child<QPlainTextEdit>(&again, QStringLiteral("Memo_Objekt_Merkmale"))->toPlainText(), memoText);
}

void TestDlgObjekt::editLoadsAndUpdatesTheRow()
{
    // Fills every column with distinct text. Merkmale holds a stored CRLF, and mobil is NULL, so
    // the test can check how both are loaded and how they survive an update.
    zxtest::ObjectValues values;
    values.bezeichnung = QStringLiteral("Ferienwohnung");
    values.art = QStringLiteral("Wohnung");
    values.merkmale = QStringLiteral("2. OG\r\nlinks");
    values.strasse = QStringLiteral("Hauptstr. 1");
    values.ort = QStringLiteral("12345 Irgendwo");
    values.verwalter = QStringLiteral("Herr Meier");
    values.telefon = QStringLiteral("0123 456");
    values.mobil = QVariant(); // NULL shows as empty
    values.bemerkung = QStringLiteral("Schlüssel beim Nachbarn");
    const QString id = m_env->fixture().addObject(values);
    // A second row with fixture defaults. The last check expects it still reads "Haus" after the
    // save, which shows that the update touched only the edited row.
    const QString other = m_env->fixture().addObject({});

    TDLG_Objekt dialog(m_env->db(), id);
    dialog.show();
    QCOMPARE(dialog.GetObjektID(), id);
    QCOMPARE(child<QLineEdit>(&dialog, QStringLiteral("Edit_Objekt_Bezeichnung"))->text(),
             QStringLiteral("Ferienwohnung"));
    QCOMPARE(child<QLineEdit>(&dialog, QStringLiteral("Edit_Objekt_Art"))->text(), QStringLiteral("Wohnung"));
    // The stored "\r\n" appears as "\n" in the memo.
    QCOMPARE(child<QPlainTextEdit>(&dialog, QStringLiteral("Memo_Objekt_Merkmale"))->toPlainText(),
             QStringLiteral("2. OG\nlinks"));
    QCOMPARE(child<QLineEdit>(&dialog, QStringLiteral("Edit_Objekt_Strasse"))->text(), QStringLiteral("Hauptstr. 1"));
    QCOMPARE(child<QLineEdit>(&dialog, QStringLiteral("Edit_Objekt_Ort"))->text(), QStringLiteral("12345 Irgendwo"));
    QCOMPARE(child<QLineEdit>(&dialog, QStringLiteral("Edit_Objekt_Verwalter"))->text(), QStringLiteral("Herr Meier"));
    QCOMPARE(child<QLineEdit>(&dialog, QStringLiteral("Edit_Objekt_Telefon"))->text(), QStringLiteral("0123 456"));
    QCOMPARE(child<QLineEdit>(&dialog, QStringLiteral("Edit_Objekt_Mobil"))->text(), QString());
    QCOMPARE(child<QPlainTextEdit>(&dialog, QStringLiteral("Memo_Objekt_Bemerkung"))->toPlainText(),
             QStringLiteral("Schlüssel beim Nachbarn"));

    QLineEdit *ort = child<QLineEdit>(&dialog, QStringLiteral("Edit_Objekt_Ort"));
    // Selecting all first makes the typed text replace the loaded value instead of being appended
    // to it.
    ort->selectAll();
    QTest::keyClicks(ort, QStringLiteral("54321 Anderswo"));
    child<QPushButton>(&dialog, QStringLiteral("Button_Save"))->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Editing keeps the same key; no new identifier is assigned.
    QCOMPARE(dialog.GetObjektID(), id);

    // Still two rows, so saving an existing object updates it rather than inserting a copy.
    QCOMPARE(m_env->fixture().rowCount(QStringLiteral("tab_objekte")), 2);
    const auto row = objectRow(m_env->db(), id);
    QCOMPARE(row.value(QStringLiteral("Ort")), QStringLiteral("54321 Anderswo"));
    // Fields the user did not touch come back as they were loaded: the memo with its CRLF again,
    // and the NULL mobile number read back as empty text.
    QCOMPARE(row.value(QStringLiteral("Merkmale")), QStringLiteral("2. OG\r\nlinks"));
    QCOMPARE(row.value(QStringLiteral("Mobil")), QString());
    QCOMPARE(objectRow(m_env->db(), other).value(QStringLiteral("Bezeichnung")), QStringLiteral("Haus"));
}

void TestDlgObjekt::unknownIdentifierSavesANewObject()
{
    // With OB00000007 already stored, the saved object is expected to get OB00000008. That is one
    // past the highest stored number; it does not reuse the requested OB00000003 and does not fill
    // the gap below 7.
    m_env->fixture().addObject({.id = QStringLiteral("OB00000007")});

    TDLG_Objekt dialog(m_env->db(), QStringLiteral("OB00000003"));
    dialog.show();
    QCOMPARE(child<QLabel>(&dialog, QStringLiteral("Label_Objekt"))->text(), QStringLiteral("Objektdaten bearbeiten"));
    // The requested key has no row. The label still shows the edit heading, but GetObjektID is
    // empty, which is why the save below inserts a new row.
    QCOMPARE(dialog.GetObjektID(), QString());
    QCOMPARE(child<QLineEdit>(&dialog, QStringLiteral("Edit_Objekt_Bezeichnung"))->text(), QString());

    QTest::keyClicks(child<QLineEdit>(&dialog, QStringLiteral("Edit_Objekt_Bezeichnung")), QStringLiteral("Neu"));
    child<QPushButton>(&dialog, QStringLiteral("Button_Save"))->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.GetObjektID(), QStringLiteral("OB00000008"));
    QCOMPARE(objectRow(m_env->db(), QStringLiteral("OB00000008")).value(QStringLiteral("Bezeichnung")),
             QStringLiteral("Neu"));
    // Nothing is ever written under the key that was asked for.
    QVERIFY(objectRow(m_env->db(), QStringLiteral("OB00000003")).isEmpty());
}

void TestDlgObjekt::blankNameIsRefused()
{
    TDLG_Objekt dialog(m_env->db(), QString());
    dialog.show();
    // A name made only of blanks counts as missing. Ort is filled to show that other fields do not
    // make up for the missing name.
    QTest::keyClicks(child<QLineEdit>(&dialog, QStringLiteral("Edit_Objekt_Bezeichnung")), QStringLiteral("   "));
    QTest::keyClicks(child<QLineEdit>(&dialog, QStringLiteral("Edit_Objekt_Ort")), QStringLiteral("Berlin"));
    QSignalSpy finished(&dialog, &QDialog::finished);
    child<QPushButton>(&dialog, QStringLiteral("Button_Save"))->click();

    // No finished signal and the dialog stays visible: a refused save leaves the dialog open for
    // correction.
    QCOMPARE(finished.count(), 0);
    QVERIFY(dialog.isVisible());
    QCOMPARE(m_env->messages().messages.size(), 1);
    const zx::MessageRequest &message = m_env->messages().messages.first();
    // The expected text mixes "\n\n" after the heading with "\r\n" after the item, exactly as the
    // dialog builds it.
    QCOMPARE(message.text, QStringLiteral("Folgende Angaben fehlen oder sind unvollständig:\n\n"
                                          "Geben Sie eine Bezeichnung für das Objekt an!\r\n"));
    QCOMPARE(message.kind, zx::DialogKind::Information);
    QCOMPARE(message.buttons, zx::MsgButtons(zx::BtnOk));
    // Validation fails before anything is written.
    QCOMPARE(m_env->fixture().rowCount(QStringLiteral("tab_objekte")), 0);
}

void TestDlgObjekt::fieldLimits_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("limit");
    // One row per line edit: 30 for names ending in Telefon or Mobil, 50 for all others.
    for (const QString &name : kEditNames)
        QTest::newRow(qPrintable(name))
            << name << (name.endsWith(QLatin1String("Telefon")) || name.endsWith(QLatin1String("Mobil")) ? 30 : 50);
}

void TestDlgObjekt::fieldLimits()
{
    QFETCH(QString, name);
    QFETCH(int, limit);
    TDLG_Objekt dialog(m_env->db(), QString());
    dialog.show();
    QLineEdit *edit = child<QLineEdit>(&dialog, name);
    // Typing limit + 5 characters must leave exactly limit of them. For example, the Telefon field
    // gets 35 and keeps 30.
    QTest::keyClicks(edit, QString(limit + 5, QLatin1Char('x')));
    QCOMPARE(edit->text().size(), limit);
}

void TestDlgObjekt::memoIsCutAtItsLimit()
{
    TDLG_Objekt dialog(m_env->db(), QString());
    dialog.show();
    QTest::keyClicks(child<QLineEdit>(&dialog, QStringLiteral("Edit_Objekt_Bezeichnung")), QStringLiteral("Haus"));
    // 250 characters and a line break (two stored characters) leave room for three more.
    QPlainTextEdit *memo = child<QPlainTextEdit>(&dialog, QStringLiteral("Memo_Objekt_Bemerkung"));
    // setPlainText puts the 250 characters in directly. The limit is then tested only by the keys
    // typed after it.
    memo->setPlainText(QString(250, QLatin1Char('a')));
    memo->moveCursor(QTextCursor::End);
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, QStringLiteral("bcdef"));
    // 250 letters plus a break counted as two leave room for three: "bcd" is kept and "ef" is
    // dropped.
    QCOMPARE(memo->toPlainText(), QString(250, QLatin1Char('a')) + QStringLiteral("\nbcd"));

    child<QPushButton>(&dialog, QStringLiteral("Button_Save"))->click();
    // The stored value is 250 + 2 for "\r\n" + 3 = 255 characters.
    QCOMPARE(objectRow(m_env->db(), dialog.GetObjektID()).value(QStringLiteral("Bemerkung")).size(), 255);
}

void TestDlgObjekt::overlongStoredValuesAreKept()
{
    // Both values exceed what the editor lets the user type: 60 against a 50-character name, and
    // 300 against the 255-character memo. They are written by the fixture directly.
    const QString longName(60, QLatin1Char('n'));
    const QString longMemo(300, QLatin1Char('m'));
    const QString id = m_env->fixture().addObject({.bezeichnung = longName, .merkmale = longMemo});

    TDLG_Objekt dialog(m_env->db(), id);
    dialog.show();
    QCOMPARE(child<QLineEdit>(&dialog, QStringLiteral("Edit_Objekt_Bezeichnung"))->text(), longName);
    // Saving without edits must write both back whole, not cut to the typing limits.
    child<QPushButton>(&dialog, QStringLiteral("Button_Save"))->click();
    const auto row = objectRow(m_env->db(), id);
    QCOMPARE(row.value(QStringLiteral("Bezeichnung")), longName);
    QCOMPARE(row.value(QStringLiteral("Merkmale")), longMemo);
}

void TestDlgObjekt::failingSaveKeepsDialogOpen_data()
{
    QTest::addColumn<bool>("existing");
    QTest::newRow("insert") << false;
    QTest::newRow("update") << true;
}

void TestDlgObjekt::failingSaveKeepsDialogOpen()
{
    QFETCH(bool, existing);
    // In the update case, a row named "Alt" is stored before the triggers exist, so only the
    // dialog's own write is refused.
    const QString id = existing ? m_env->fixture().addObject({.bezeichnung = QStringLiteral("Alt")}) : QString();
    // Both triggers abort any insert or update with the message 'kaputt', so the save fails in
    // either case.
    m_env->db().execute(QStringLiteral(
        "CREATE TRIGGER refuse_insert BEFORE INSERT ON tab_objekte BEGIN SELECT RAISE(ABORT, 'kaputt'); END"));
    m_env->db().execute(QStringLiteral(
        "CREATE TRIGGER refuse_update BEFORE UPDATE ON tab_objekte BEGIN SELECT RAISE(ABORT, 'kaputt'); END"));

    TDLG_Objekt dialog(m_env->db(), id);
    dialog.show();
    QLineEdit *name = child<QLineEdit>(&dialog, QStringLiteral("Edit_Objekt_Bezeichnung"));
    // selectAll replaces "Alt" in the update case and has no effect on the empty new-object field.
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Neu"));
    QSignalSpy finished(&dialog, &QDialog::finished);
    child<QPushButton>(&dialog, QStringLiteral("Button_Save"))->click();

    QCOMPARE(finished.count(), 0);
    QVERIFY(dialog.isVisible());
    QCOMPARE(m_env->messages().messages.size(), 1);
    // One error box whose text includes the database's message. QVERIFY2 prints the actual text if
    // it does not.
    QCOMPARE(m_env->messages().messages.first().kind, zx::DialogKind::Error);
    QVERIFY2(m_env->messages().messages.first().text.contains(QLatin1String("kaputt")),
             qPrintable(m_env->messages().messages.first().text));
    // A failed save leaves the key unchanged: still empty for a new object, and the old key for an
    // existing one.
    QCOMPARE(dialog.GetObjektID(), id);
    // No transaction may be left open after the failed write, or the retry below and later use of
    // the database would run inside it.
    QVERIFY(!m_env->db().inTransaction());
    QCOMPARE(m_env->fixture().rowCount(QStringLiteral("tab_objekte")), existing ? 1 : 0);
    // The stored row keeps its old name.
    if (existing)
        QCOMPARE(objectRow(m_env->db(), id).value(QStringLiteral("Bezeichnung")), QStringLiteral("Alt"));

    // Once the database accepts again, the same dialog saves.
    m_env->db().execute(QStringLiteral("DROP TRIGGER refuse_insert"));
    m_env->db().execute(QStringLiteral("DROP TRIGGER refuse_update"));
    // Pressing Save again on the same dialog now succeeds. The row count is 1 in both cases: the
    // insert adds the first row, and the update keeps the single existing one.
    child<QPushButton>(&dialog, QStringLiteral("Button_Save"))->click();
    QCOMPARE(finished.count(), 1);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(m_env->fixture().rowCount(QStringLiteral("tab_objekte")), 1);
    QCOMPARE(objectRow(m_env->db(), dialog.GetObjektID()).value(QStringLiteral("Bezeichnung")), QStringLiteral("Neu"));
}

void TestDlgObjekt::withoutTableSaveWritesNothing()
{
    // With the table dropped, the dialog cannot load OB00000001, so, as with an unknown key,
    // GetObjektID is empty.
    m_env->db().execute(QStringLiteral("DROP TABLE tab_objekte"));
    TDLG_Objekt dialog(m_env->db(), QStringLiteral("OB00000001"));
    dialog.show();
    QTest::keyClicks(child<QLineEdit>(&dialog, QStringLiteral("Edit_Objekt_Bezeichnung")), QStringLiteral("Haus"));
    // Nothing can be stored: the user is told and the dialog stays open.
    child<QPushButton>(&dialog, QStringLiteral("Button_Save"))->click();
    // The result stays 0 and the dialog stays visible, because the save did not go through.
    QCOMPARE(dialog.result(), 0);
    QVERIFY(dialog.isVisible());
    QCOMPARE(m_env->messages().texts(), QStringList{kNotStored});
    QCOMPARE(m_env->messages().messages.at(0).kind, zx::DialogKind::Error);
    QCOMPARE(dialog.GetObjektID(), QString());
    // The failed save must not recreate the table.
    QVERIFY(!m_env->db().tableExists(QStringLiteral("tab_objekte")));
}

void TestDlgObjekt::helpButtonsOpenTopic1012()
{
    // Neither dialog is shown. Clicking Help on each is expected to record topic 1012, in the
    // order clicked.
    TDLG_Objekt editor(m_env->db(), QString());
    child<QPushButton>(&editor, QStringLiteral("Button_Help"))->click();
    TDLG_Objekt_Change chooser(m_env->db(), QString());
    child<QPushButton>(&chooser, QStringLiteral("Button_Help"))->click();
    QCOMPARE(m_env->helpTopics(), QList<int>({1012, 1012}));
}

void TestDlgObjekt::screenshots()
{
    // A fully filled object, plus a second one so the chooser screenshot lists more than one
    // entry. A non-empty return from saveScreenshot is taken as success.
    const QString id =
        m_env->fixture().addObject({.bezeichnung = QStringLiteral("Mehrfamilienhaus Lindenstraße"),
                                    .art = QStringLiteral("Mietshaus"),
                                    .merkmale = QStringLiteral("6 Wohnungen, Gaszentralheizung"),
                                    .strasse = QStringLiteral("Lindenstraße 12"),
                                    .ort = QStringLiteral("01234 Musterstadt"),
                                    .verwalter = QStringLiteral("Hausverwaltung Schulze"),
                                    .telefon = QStringLiteral("0351 1234567"),
                                    .mobil = QStringLiteral("0170 7654321"),
                                    .bemerkung = QStringLiteral("Zähler im Keller, Schlüssel beim Hausmeister")});
    m_env->fixture().addObject({.bezeichnung = QStringLiteral("Garage")});

    TDLG_Objekt editNew(m_env->db(), QString());
    editNew.show();
    QVERIFY(!zxtest::saveScreenshot(&editNew, QStringLiteral("dlg_objekt_new")).isEmpty());
    TDLG_Objekt edit(m_env->db(), id);
    edit.show();
    QVERIFY(!zxtest::saveScreenshot(&edit, QStringLiteral("dlg_objekt_edit")).isEmpty());
    TDLG_Objekt_Change chooser(m_env->db(), id);
    chooser.show();
    QVERIFY(!zxtest::saveScreenshot(&chooser, QStringLiteral("dlg_objekt_change")).isEmpty());
}

void TestDlgObjekt::chooserPreselects_data()
{
    // The key passed to the chooser and the list row expected to be current. Row 0 is the "no
    // object" entry, and the two fixture objects follow in rows 1 and 2. A key with no row, or no
    // key, falls back to row 0.
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("row");
    QTest::newRow("existing object") << QStringLiteral("OB00000002") << 2;
    QTest::newRow("deleted object") << QStringLiteral("OB00000009") << 0;
    QTest::newRow("no filter") << QString() << 0;
}

void TestDlgObjekt::chooserPreselects()
{
    QFETCH(QString, filter);
    QFETCH(int, row);
    m_env->fixture().addObject({.bezeichnung = QStringLiteral("Eins")});
    m_env->fixture().addObject({.bezeichnung = QStringLiteral("Zwei")});

    TDLG_Objekt_Change dialog(m_env->db(), filter);
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Objekt wählen"));
    auto *list = child<QListWidget>(&dialog, QStringLiteral("ListBox_Objekte"));
    // Three entries: the "no object" entry and the two fixture objects.
    QCOMPARE(list->count(), 3);
    QCOMPARE(list->item(0)->text(), QStringLiteral("Kein Objekt wählen (alle Zähler werden aufgelistet)"));
    QCOMPARE(list->item(1)->text(), QStringLiteral("Eins"));
    QCOMPARE(list->currentRow(), row);
    // Row 0 means no object is chosen, so GetObjektID is empty; otherwise it returns the
    // preselected key.
    QCOMPARE(dialog.GetObjektID(), row == 0 ? QString() : filter);

    // Timer1Timer is called directly instead of waiting for its timer. Afterwards OK is expected
    // to be enabled when objects exist.
    dialog.Timer1Timer();
    QPushButton *ok = child<QPushButton>(&dialog, QStringLiteral("Button_OK"));
    QVERIFY(ok->isEnabled());
    // Choosing row 1 and pressing OK returns the first object's key, whatever was preselected.
    list->setCurrentRow(1);
    ok->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.GetObjektID(), QStringLiteral("OB00000001"));
}

void TestDlgObjekt::chooserWithoutObjects()
{
    TDLG_Objekt_Change dialog(m_env->db(), QStringLiteral("OB00000001"));
    dialog.show();
    auto *list = child<QListWidget>(&dialog, QStringLiteral("ListBox_Objekte"));
    // Without objects the list holds only a placeholder, objekteVorhanden() is false, and after
    // Timer1Timer the OK button is disabled.
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->item(0)->text(), QStringLiteral("Es sind keine Objekte vorhanden"));
    QVERIFY(!dialog.objekteVorhanden());
    dialog.Timer1Timer();
    QVERIFY(!child<QPushButton>(&dialog, QStringLiteral("Button_OK"))->isEnabled());

    // A double click on the single entry still closes with OK, choosing no object.
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    const QPoint centre = list->visualItemRect(list->item(0)).center();
    // The click selects the entry first, then the double click triggers acceptance.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
    QCOMPARE(accepted.count(), 1);
    QCOMPARE(dialog.GetObjektID(), QString());

    // A second chooser checks that Cancel rejects the dialog.
    TDLG_Objekt_Change cancelled(m_env->db(), QString());
    cancelled.show();
    child<QPushButton>(&cancelled, QStringLiteral("Button_Cancel"))->click();
    QCOMPARE(cancelled.result(), int(QDialog::Rejected));
}

void TestDlgObjekt::chooserDuplicateNamesKeepTheirKeys()
{
    // Two objects with the same name produce identical list texts. The preselection and the
    // returned key must therefore follow each entry's key, not its text. The dialogs are not shown
    // here.
    const QString first = m_env->fixture().addObject({.bezeichnung = QStringLiteral("Wohnung")});
    const QString second = m_env->fixture().addObject({.bezeichnung = QStringLiteral("Wohnung")});

    for (const QString &id : {first, second}) {
        TDLG_Objekt_Change dialog(m_env->db(), id);
        auto *list = child<QListWidget>(&dialog, QStringLiteral("ListBox_Objekte"));
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->item(1)->text(), list->item(2)->text());
        QCOMPARE(dialog.GetObjektID(), id);
    }
}

void TestDlgObjekt::chooserEnterChooses()
{
    m_env->fixture().addObject({.bezeichnung = QStringLiteral("Eins")});
    TDLG_Objekt_Change dialog(m_env->db(), QString());
    dialog.show();
    // The dialog is made the active window so the list can take focus and the key presses below
    // reach it.
    QApplication::setActiveWindow(&dialog);
    auto *list = child<QListWidget>(&dialog, QStringLiteral("ListBox_Objekte"));
    list->setFocus();
    // Down moves from the "no object" entry in row 0 to the first object in row 1, and Return then
    // accepts it.
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->currentRow(), 1);
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.GetObjektID(), QStringLiteral("OB00000001"));
}

void TestDlgObjekt::chooserWithoutTable()
{
    // Unlike the editor, the chooser stays quiet when the table is missing. It lists only the "no
    // object" entry, queues no message, and leaves OK disabled after Timer1Timer.
    m_env->db().execute(QStringLiteral("DROP TABLE tab_objekte"));
    TDLG_Objekt_Change dialog(m_env->db(), QStringLiteral("OB00000001"));
    auto *list = child<QListWidget>(&dialog, QStringLiteral("ListBox_Objekte"));
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->item(0)->text(), QStringLiteral("Kein Objekt wählen (alle Zähler werden aufgelistet)"));
    QVERIFY(m_env->messages().messages.isEmpty());
    dialog.Timer1Timer();
    QVERIFY(!child<QPushButton>(&dialog, QStringLiteral("Button_OK"))->isEnabled());
}

// QTEST_MAIN supplies main() for this test class. The moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(TestDlgObjekt)
#include "test_dlg_objekt.moc"
