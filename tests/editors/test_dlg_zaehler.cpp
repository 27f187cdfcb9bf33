/*
 * Drives the meter editor TDLG_Zaehler through its child widgets, found by object name, using
 * simulated key clicks, button clicks, context menu and drag events. It then checks three things:
 * what the dialog shows, what messages the recording presenter collected, and what landed in
 * tab_zaehler and tab_zaehler_zusatz. Most slots build their own EditorEnv, whose DbFixture
 * supplies a database and whose presenter records every message and hands back queued answers to
 * questions. Rows are read back through readMeter and storedExtras, which return column text
 * together with SQLite storage types or quoted literals. That way both the stored value and its
 * type can be compared. Slots ending in _data feed table rows to the slot of the same name without
 * that suffix.
 */
#include "app_core/settings.h"
#include "controls/tavo_date_picker_edit.h"
#include "editor_env.h"
#include "editors/decimal_key_filter.h"
#include "editors/dlg_zaehler.h"
#include "editors/title_pictures.h"
#include "screenshot.h"
#include "store/additions.h"
#include "store/meter_extras.h"
#include "store/raw_rows.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using zxtest::DbFixture;
using zxtest::EditorEnv;
using zxtest::MeterValues;
using zxtest::RecordingPresenter;

namespace {

// Opening of the information message that lists failed input checks. The slots append each
// expected line followed by \r\n, so a message with lines A and B must read exactly head +
// "A\r\nB\r\n".
const QString kMissingHead = QStringLiteral("Folgende Angaben fehlen oder sind unvollständig:\n\n");
// Exact yes/no question raised when a general meter is saved with an empty price field. It is
// compared character for character, including both \r\n pairs.
const QString kNoPriceQuestion =
    QStringLiteral("Da die Kosten pro Einheit nicht angegeben wurden, ist keine Berechnung möglich!\r\n\r\n"
                   "Sollen die Daten trotzdem gespeichert werden?");

// Looks up a dialog control by object name and exact type. A missing control, or one of another
// type (findChild then returns null), aborts the whole run through qFatal instead of failing one
// slot, since every later step would dereference the pointer.
template <typename T> T *child(QWidget *dialog, const char *name)
{
    T *widget = dialog->findChild<T *>(QString::fromLatin1(name));
    if (!widget)
        qFatal("control %s missing", name);
    return widget;
}

// One stored meter row, every column as the database returns it, plus the SQLite type of the codes.
struct StoredMeter
{
    // Column name to value as text. This includes the typeof aliases tTyp, tFarbe, tIntervall,
    // tErinnerung, tPositionNr, tDatum and tObjekt, which hold SQLite storage class names such as
    // integer, text or null.
    QMap<QString, QString> text;
    QMap<QString, QString> type;
    // True when AnfangsDatum is stored as SQL NULL, derived from the tDatum alias rather than from
    // the column text.
    bool dateIsNull = false;
};

// Reads one meter row by id with SELECT * plus typeof() of the code, date and object columns. An
// id matching no row yields an empty StoredMeter, so every value() lookup on it gives an empty
// string.
StoredMeter readMeter(zx::Database &db, const QString &id)
{
    StoredMeter m;
    zx::QueryResult r =
        db.query(QStringLiteral(
                     "SELECT *, typeof(ZaehlerTyp) AS tTyp, typeof(Farbe) AS tFarbe, typeof(Intervall) AS tIntervall, "
                     "typeof(Erinnerung) AS tErinnerung, typeof(PositionNr) AS tPositionNr, "
                     "typeof(AnfangsDatum) AS tDatum, typeof(Objekt_ID) AS tObjekt FROM tab_zaehler "
                     "WHERE Zaehler_ID = ?"),
                 {id});
    // Anything other than exactly one row returns the empty struct, with dateIsNull left false.
    if (r.rowCount() != 1)
        return m;
    // Every column name the query returns becomes a key, the typeof aliases included, so a
    // comparison of two whole maps covers the storage types as well.
    for (const QString &name : r.columnNames())
        m.text.insert(name, r.text(name));
    // typeof() yields the word null for SQL NULL, which is what tells an absent date apart from an
    // empty text.
    m.dateIsNull = r.text(QStringLiteral("tDatum")) == QLatin1String("null");
    return m;
}

// Types text key by key; characters beyond ASCII arrive as key events carrying their text.
void typeText(QWidget *widget, const QString &text)
{
    // Characters below 128 map directly to a key code through keyClick(char). Others, such as ä, →
    // or ≥, are sent as Key_unknown events carrying the character as text, which a line edit still
    // inserts at the cursor.
    for (const QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Fills the fields a new general meter needs to pass the input check.
void fillRequired(QWidget *dlg, const QString &name = QStringLiteral("Strom"))
{
    // Name, start reading and start date are the three fields reported missing for a general
    // meter. The price is left out so each caller decides whether the missing-price question
    // should come up.
    QTest::keyClicks(child<QComboBox>(dlg, "ComboBox_Bezeichnung")->lineEdit(), name);
    // Comma as decimal separator, the form the dialog's number fields show and accept.
    QTest::keyClicks(child<QLineEdit>(dlg, "Edit_AnfangsStand"), QStringLiteral("100,5"));
    // The date is set directly on the picker instead of typed, so none of the picker's own typing
    // messages can appear.
    child<TTavoDatePickerEdit>(dlg, "Edit_AnfangsDatum")->setDate(QDate(2024, 3, 5));
}

// Moves the type combo by one key press from its current entry: Down goes from general to gas, Up
// goes back. The QCOMPARE confirms that the combo index equals the type code, so the type
// constants double as combo indices.
void chooseType(TDLG_Zaehler *dlg, int type)
{
    auto *combo = child<QComboBox>(dlg, "ComboBox_ZaehlerTyp");
    // Focus is needed so the key click reaches the combo the way a user's key press would.
    combo->setFocus();
    // Keyboard choice, so the change goes through the same path as a user's.
    QTest::keyClick(combo, type == zx::MeterTypeGas ? Qt::Key_Down : Qt::Key_Up);
    QCOMPARE(combo->currentIndex(), type);
    // Timer1Timer is called directly, so the enabling and unit changes that the dialog otherwise
    // applies from its timer take effect before the caller's next check.
    dlg->Timer1Timer();
}

// QDialog::result() starts at 0, which is also QDialog::Rejected. Visibility is therefore what
// tells a dialog still open after Save apart from a cancelled one, while an accepted dialog has
// result 1 and is hidden.
bool isOpen(QDialog &dlg)
{
    return dlg.isVisible() && dlg.result() == 0;
}

} // namespace

// QTest runs the private slots in declaration order. A slot named X_data supplies rows for X,
// which then runs once per row, with QFETCH reading that row's columns.
class TestDlgZaehler : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before every other slot. It sets the currency so Label_Waehrung shows € in each
    // dialog created later.
    void initTestCase() { zx::settings().waehrung = QStringLiteral("€"); }

    void newMeterOpensEmptyWithTitle();
    void editMeterLoadsRow();
    void codesOutOfRangeOpenAsDefaults_data();
    void codesOutOfRangeOpenAsDefaults();
    void priceShownWithFourDecimalsAndStoredBack();
    void missingInputMessage_data();
    void missingInputMessage();
    void generalMeterWithoutPriceAsks_data();
    void generalMeterWithoutPriceAsks();
    void gasTypeSwitchesUnitAndLabel();
    void enablingFollowsIntervalAndType();
    void newMeterStoredWithCodesAndPosition();
    void objectChoice();
    void textStoredExactly_data();
    void textStoredExactly();
    void descriptionLineBreaksAndLimit();
    void decimalKeyFilter_data();
    void decimalKeyFilter();
    void decimalKeyFilterBlocksClipboardKeys();
    void storedValuesKeptWhole_data();
    void storedValuesKeptWhole();
    void invalidNumberRefused_data();
    void invalidNumberRefused();
    void pasteGoesThroughFilter_data();
    void pasteGoesThroughFilter();
    void unstorableCharactersAsked_data();
    void unstorableCharactersAsked();
    void failingSaveKeepsDialogOpen_data();
    void failingSaveKeepsDialogOpen();
    void emptiedFileKeepsDialogOpen();
    void ctrlSSavesAndHelpOpensTopic();
    void extrasShownAndSaved();
    void extrasLeftAloneWhenUnchanged();
    void extrasInputRefused_data();
    void extrasInputRefused();
    void calibrationProposal_data();
    void calibrationProposal();
    void calibrationProposalNeedsInstallationYear();
    void extrasFailureAfterMeterSaved();
    void titlePicturesAreDrawn();
    void screenshots();
};

namespace {

// The extras row of a meter, each column as stored ("NULL" for NULL); empty without a row.
QStringList storedExtras(zx::Database &db, const QString &id)
{
    // quote() renders each column as an SQL literal: integers bare, text in single quotes, NULL as
    // the word NULL. A year stored as text 'bald' thus reads differently from an integer. The
    // columns come back in this order: Stellen, GeeichtBis, Einbaujahr, AbrechnungTag,
    // AbrechnungMonat, AbschlagTag.
    zx::QueryResult r = db.query(QStringLiteral("SELECT quote(Stellen), quote(GeeichtBis), quote(Einbaujahr), "
                                                "quote(AbrechnungTag), quote(AbrechnungMonat), quote(AbschlagTag) "
                                                "FROM tab_zaehler_zusatz WHERE Zaehler_ID = ?"),
                                 {id});
    QStringList out;
    // rowCount is part of the loop condition, so no row (or more than one) yields an empty list
    // rather than partial values.
    for (int c = 0; r.rowCount() == 1 && c < r.columnCount(); ++c)
        out << r.fieldAsText(c);
    return out;
}

// Replaces a field's text the way a user does: select all, type.
void retype(QLineEdit *edit, const QString &text)
{
    // Focus first, so the select-all and the following key events act on this field and not on
    // whichever had focus before.
    edit->setFocus();
    edit->selectAll();
    // Typing nothing after select-all would leave the old text in place, so an empty target
    // removes the selection with Delete instead.
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
}

} // namespace

void TestDlgZaehler::extrasShownAndSaved()
{
    EditorEnv env;
    DbFixture &fx = env.fixture();
    // The extras table must exist before saveMeterExtras writes the record the dialog later loads.
    QVERIFY(zx::createMissingAdditionTables(fx.db()));
    // A meter with price and start date passes the dialog's checks when saved as loaded, so only
    // the extras fields can cause a refusal.
    const QString id = fx.addMeter({.kosten = QStringLiteral("0.3"), .anfangsDatum = QStringLiteral("2024-01-01")});
    // Besides the three fields the dialog edits, the record carries billing day 1, month 7 and
    // instalment day 15. These are set so their survival after the save can be checked in the
    // expected list below.
    zx::MeterExtrasRecord extras;
    extras.Zaehler_ID = id;
    extras.Stellen = 5;
    extras.Einbaujahr = 2019;
    extras.GeeichtBis = 2027;
    extras.AbrechnungTag = 1;
    extras.AbrechnungMonat = 7;
    extras.AbschlagTag = 15;
    QCOMPARE(zx::saveMeterExtras(fx.db(), extras), zx::SaveResult::Saved);

    // Opening with an existing id loads the extras into the three line edits as plain integers,
    // without leading zeros or separators.
    TDLG_Zaehler dlg(fx.db(), id);
    dlg.show();
    QCOMPARE(child<QLineEdit>(&dlg, "Edit_Stellen")->text(), QStringLiteral("5"));
    QCOMPARE(child<QLineEdit>(&dlg, "Edit_Einbaujahr")->text(), QStringLiteral("2019"));
    QCOMPARE(child<QLineEdit>(&dlg, "Edit_GeeichtBis")->text(), QStringLiteral("2027"));

    // Stellen changes from 5 to 6, Einbaujahr is emptied and GeeichtBis moves from 2027 to 2035.
    // The emptied field must be stored as NULL rather than 0 or empty text.
    retype(child<QLineEdit>(&dlg, "Edit_Stellen"), QStringLiteral("6"));
    retype(child<QLineEdit>(&dlg, "Edit_Einbaujahr"), QString());
    retype(child<QLineEdit>(&dlg, "Edit_GeeichtBis"), QStringLiteral("2035"));
    child<QPushButton>(&dlg, "Button_Save")->click();
    // When any message was recorded, the failure output lists all texts joined by | and so names
    // the refusal that blocked the save.
    QVERIFY2(env.messages().messages.isEmpty(), qPrintable(env.messages().texts().join(QLatin1Char('|'))));
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    // The billing fields of the row stay as they were.
    QCOMPARE(storedExtras(fx.db(), id), (QStringList{"6", "2035", "NULL", "1", "7", "15"}));

    // A new meter gets its row with the key it was just given.
    TDLG_Zaehler created(fx.db(), QString());
    // A second dialog with an empty id creates a meter, which checks that the extras row follows
    // the insert.
    created.show();
    fillRequired(&created);
    QTest::keyClicks(child<QLineEdit>(&created, "Edit_Kosten"), QStringLiteral("0,3"));
    // 12 is the top of the allowed range of 1 to 12 for Stellen. The price 0,3 keeps the
    // missing-price question away.
    QTest::keyClicks(child<QLineEdit>(&created, "Edit_Stellen"), QStringLiteral("12"));
    child<QPushButton>(&created, "Button_Save")->click();
    QCOMPARE(created.result(), int(QDialog::Accepted));
    // GetZaehlerID returns the key the insert assigned. The expected list shows a fresh extras row
    // with only Stellen typed: Stellen 12, both years NULL, billing day 1 and month 1, and
    // instalment day NULL.
    QCOMPARE(storedExtras(fx.db(), created.GetZaehlerID()), (QStringList{"12", "NULL", "NULL", "1", "1", "NULL"}));
}

void TestDlgZaehler::extrasLeftAloneWhenUnchanged()
{
    EditorEnv env;
    DbFixture &fx = env.fixture();
    QVERIFY(zx::createMissingAdditionTables(fx.db()));
    // plain has no extras row at all. Saving it with the extras fields untouched must not create
    // one.
    const QString plain = fx.addMeter({.kosten = QStringLiteral("0.3"), .anfangsDatum = QStringLiteral("2024-01-01")});
    const QString damaged =
        fx.addMeter({.kosten = QStringLiteral("0.3"), .anfangsDatum = QStringLiteral("2024-01-01")});
    // Another program left a year that is no year: shown empty, and kept while the user leaves it.
    fx.db().execute(QStringLiteral("INSERT INTO tab_zaehler_zusatz (Zaehler_ID, Stellen, GeeichtBis) "
                                   "VALUES (?, 5, 'bald')"),
                    {damaged});
    // Both dialogs change only Standort, so the extras fields go out exactly as they came in,
    // empty for plain and partly unreadable for damaged.
    for (const QString &id : {plain, damaged}) {
        TDLG_Zaehler dlg(fx.db(), id);
        dlg.show();
        retype(child<QLineEdit>(&dlg, "Edit_Standort"), QStringLiteral("Flur"));
        child<QPushButton>(&dlg, "Button_Save")->click();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
    }
    // One row in total, the damaged meter's own. plain gained none.
    QCOMPARE(fx.rowCount(QStringLiteral("tab_zaehler_zusatz")), 1);
    // The quoted 'bald' shows the text value came back unchanged in GeeichtBis, with Stellen still
    // the integer 5 and the four other columns still NULL.
    QCOMPARE(storedExtras(fx.db(), damaged), (QStringList{"5", "'bald'", "NULL", "NULL", "NULL", "NULL"}));
}

void TestDlgZaehler::extrasInputRefused_data()
{
    // Each row types the three extras into a new meter and lists the lines expected in the
    // refusal. The lines come in field order: Stellen, Einbaujahr, Geeicht bis.
    QTest::addColumn<QString>("stellen");
    QTest::addColumn<QString>("einbaujahr");
    QTest::addColumn<QString>("geeichtBis");
    QTest::addColumn<QStringList>("lines");
    const QString digits = QStringLiteral("Im Feld \"Stellen\" muss eine ganze Zahl von 1 bis 12 stehen!");
    const QString installed = QStringLiteral("Im Feld \"Einbaujahr\" muss eine Jahreszahl von 1900 bis 2200 stehen!");
    const QString until = QStringLiteral("Im Feld \"Geeicht bis\" muss eine Jahreszahl von 1900 bis 2200 stehen!");
    // 0 and 13 lie one step outside 1 to 12, and f is no number at all. All three get the same
    // Stellen line.
    QTest::newRow("no digits") << "0"
                               << ""
                               << "" << QStringList{digits};
    QTest::newRow("13 digits") << "13"
                               << ""
                               << "" << QStringList{digits};
    QTest::newRow("digits as word") << "f"
                                    << ""
                                    << "" << QStringList{digits};
    // 1899 lies one below the year range of 1900 to 2200.
    QTest::newRow("installed 1899") << ""
                                    << "1899"
                                    << "" << QStringList{installed};
    // A leading minus gets the same installation-year line as a year outside the range.
    QTest::newRow("year with a sign") << ""
                                      << "-202"
                                      << "" << QStringList{installed};
    // 2201 lies one above the year range for Geeicht bis.
    QTest::newRow("calibrated 2201") << ""
                                     << ""
                                     << "2201" << QStringList{until};
    // Both years are valid on their own. 2019 before the installation year 2020 gets its own line
    // instead of a range line.
    QTest::newRow("calibrated before installed")
        << "5"
        << "2020"
        << "2019" << QStringList{QStringLiteral("Das Jahr \"Geeicht bis\" liegt vor dem Einbaujahr!")};
    // All three wrong at once give three lines in field order, so checking goes on after the first
    // failure. Here 99 is above 12, 2o2o contains the letter o, and x is no year.
    QTest::newRow("all three") << "99"
                               << "2o2o"
                               << "x" << QStringList{digits, installed, until};
}

void TestDlgZaehler::extrasInputRefused()
{
    QFETCH(QString, stellen);
    QFETCH(QString, einbaujahr);
    QFETCH(QString, geeichtBis);
    QFETCH(QStringList, lines);
    EditorEnv env;
    DbFixture &fx = env.fixture();
    QVERIFY(zx::createMissingAdditionTables(fx.db()));
    TDLG_Zaehler dlg(fx.db(), QString());
    dlg.show();
    // Required fields and a valid price are filled so that only the extras can contribute lines to
    // the message.
    fillRequired(&dlg);
    QTest::keyClicks(child<QLineEdit>(&dlg, "Edit_Kosten"), QStringLiteral("0,3"));
    QTest::keyClicks(child<QLineEdit>(&dlg, "Edit_Stellen"), stellen);
    QTest::keyClicks(child<QLineEdit>(&dlg, "Edit_Einbaujahr"), einbaujahr);
    QTest::keyClicks(child<QLineEdit>(&dlg, "Edit_GeeichtBis"), geeichtBis);
    child<QPushButton>(&dlg, "Button_Save")->click();
    // One message, made of the head plus each expected line ending in \r\n. The row no digits, for
    // example, expects head + the Stellen line + \r\n.
    QCOMPARE(env.messages().texts(),
             QStringList{kMissingHead + lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")});
    QVERIFY(isOpen(dlg));
    // Neither table gets a row, so the extras are checked before the meter itself is inserted.
    QCOMPARE(fx.rowCount(QStringLiteral("tab_zaehler")), 0);
    QCOMPARE(fx.rowCount(QStringLiteral("tab_zaehler_zusatz")), 0);
}

void TestDlgZaehler::calibrationProposal_data()
{
    // name and gas decide which proposal the menu marks when it opens. downs is how many Down keys
    // are pressed before Return, starting from the marked entry, or from above the first entry
    // when none is marked.
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("gas");
    QTest::addColumn<QString>("preselected"); // empty: none
    QTest::addColumn<int>("downs");           // Down keys pressed in the menu before Return
    QTest::addColumn<QString>("chosen");
    // Warmwasser in the name marks the warm-water entry, and Return takes it at once: 2021 + 5 =
    // 2026.
    QTest::newRow("warm water, taken as offered")
        << "Warmwasser Bad" << false << "Warmwasserzähler, 5 Jahre: geeicht bis 2026" << 0 << "2026";
    // The gas type marks the 8-year gas entry. One Down moves to 12 years: 2021 + 12 = 2033.
    QTest::newRow("gas type, the second gas period")
        << "Keller" << true << "Gaszähler, 8 Jahre: geeicht bis 2029" << 1 << "2033";
    // Neither name nor type gives a hint, so nothing is marked. The first Down lands on the first
    // entry, the 8-year electricity meter: 2021 + 8 = 2029.
    QTest::newRow("nothing known, first entry") << "Zähler 2" << false << "" << 1 << "2029";
}

void TestDlgZaehler::calibrationProposal()
{
    QFETCH(QString, name);
    QFETCH(bool, gas);
    QFETCH(QString, preselected);
    QFETCH(int, downs);
    QFETCH(QString, chosen);
    EditorEnv env;
    DbFixture &fx = env.fixture();
    TDLG_Zaehler dlg(fx.db(), QString());
    dlg.show();
    // typeText carries non-ASCII letters such as the ä in Zähler 2 as key events with text.
    typeText(child<QComboBox>(&dlg, "ComboBox_Bezeichnung")->lineEdit(), name);
    if (gas)
        chooseType(&dlg, zx::MeterTypeGas);
    // 2021 is the base year, and every offered entry adds its own period to it.
    QTest::keyClicks(child<QLineEdit>(&dlg, "Edit_Einbaujahr"), QStringLiteral("2021"));
    auto *button = child<QPushButton>(&dlg, "Button_Eichvorschlag");
    // Space on the focused button opens the menu by keyboard, as a user without a mouse would.
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Space);

    auto *menu = child<QMenu>(&dlg, "Menu_Eichvorschlag");
    // QTRY_VERIFY keeps processing events until the menu is visible or its timeout passes, since
    // the popup may appear only after the event loop runs.
    QTRY_VERIFY(menu->isVisible());
    QStringList offered;
    // Separators are skipped, so only selectable entries are compared, in menu order.
    for (const QAction *a : menu->actions())
        if (!a->isSeparator())
            offered << a->text();
    // Eight entries, each year being 2021 plus its period: 8, 16, 8, 12, 16, 6, 5 and 5 years.
    QCOMPARE(offered, (QStringList{
                          "Stromzähler, 8 Jahre: geeicht bis 2029",
                          "Stromzähler, 16 Jahre: geeicht bis 2037",
                          "Gaszähler, 8 Jahre: geeicht bis 2029",
                          "Gaszähler, 12 Jahre: geeicht bis 2033",
                          "Gaszähler, 16 Jahre: geeicht bis 2037",
                          "Kaltwasserzähler, 6 Jahre: geeicht bis 2027",
                          "Warmwasserzähler, 5 Jahre: geeicht bis 2026",
                          "Wärmezähler, 5 Jahre: geeicht bis 2026",
                      }));
    // No active action compares as empty text, matching the empty preselected column.
    QCOMPARE(menu->activeAction() ? menu->activeAction()->text() : QString(), preselected);
    for (int i = 0; i < downs; ++i)
        QTest::keyClick(menu, Qt::Key_Down);
    // Return triggers the highlighted entry, whose year is written into Edit_GeeichtBis.
    QTest::keyClick(menu, Qt::Key_Return);
    QCOMPARE(child<QLineEdit>(&dlg, "Edit_GeeichtBis")->text(), chosen);
    // Choosing a proposal raises no message of any kind.
    QVERIFY(env.messages().messages.isEmpty());
}

void TestDlgZaehler::calibrationProposalNeedsInstallationYear()
{
    EditorEnv env;
    DbFixture &fx = env.fixture();
    TDLG_Zaehler dlg(fx.db(), QString());
    dlg.show();
    // With Einbaujahr empty, the click gives an explanation message instead of opening the menu.
    child<QPushButton>(&dlg, "Button_Eichvorschlag")->click();
    QCOMPARE(env.messages().texts(),
             QStringList{QStringLiteral(
                 "Für einen Vorschlag wird das Einbaujahr gebraucht (eine Jahreszahl von 1900 bis 2200).")});
    // findChild is used directly rather than child(), because child() would abort the run on the
    // absent menu.
    QVERIFY(!dlg.findChild<QMenu *>(QStringLiteral("Menu_Eichvorschlag")));
    // Nothing is proposed, so the target field stays empty.
    QVERIFY(child<QLineEdit>(&dlg, "Edit_GeeichtBis")->text().isEmpty());
}

// The meter is stored, its extras are refused: the user is told, the editor stays open for another
// try, and closing it still reports the meter as saved so the list shows it.
void TestDlgZaehler::extrasFailureAfterMeterSaved()
{
    EditorEnv env;
    DbFixture &fx = env.fixture();
    QVERIFY(zx::createMissingAdditionTables(fx.db()));
    // The trigger aborts every insert into the extras table with the text gesperrt. The meter row
    // can therefore be inserted while its extras row fails.
    fx.db().execute(QStringLiteral("CREATE TRIGGER block_extras BEFORE INSERT ON tab_zaehler_zusatz "
                                   "BEGIN SELECT RAISE(ABORT, 'gesperrt'); END"));
    TDLG_Zaehler dlg(fx.db(), QString());
    dlg.show();
    fillRequired(&dlg);
    QTest::keyClicks(child<QLineEdit>(&dlg, "Edit_Kosten"), QStringLiteral("0,3"));
    // Only GeeichtBis is typed, which is enough for the dialog to attempt an extras row.
    QTest::keyClicks(child<QLineEdit>(&dlg, "Edit_GeeichtBis"), QStringLiteral("2030"));
    child<QPushButton>(&dlg, "Button_Save")->click();

    // Exactly one message: no question precedes it, and the failure is not reported twice.
    QCOMPARE(env.messages().messages.size(), 1);
    const zx::MessageRequest msg = env.messages().messages.first();
    QCOMPARE(msg.kind, zx::DialogKind::Error);
    // The message opens with the sentence naming the stored meter data and the unsaved extras.
    // After \n follows the database's text, recognised here by the trigger word.
    QVERIFY2(msg.text.startsWith(QStringLiteral("Die Zählerdaten wurden gespeichert, die Angaben zu Zählwerk und "
                                                "Eichung (Stellen, Einbaujahr, geeicht bis) aber nicht.\n")),
             qPrintable(msg.text));
    QVERIFY2(msg.text.contains(QStringLiteral("gesperrt")), qPrintable(msg.text));
    QVERIFY(isOpen(dlg));
    // inTransaction() is false, so the failed extras write left no transaction open on the
    // connection.
    QVERIFY(!fx.db().inTransaction());
    // The meter row stays even though its extras failed.
    QCOMPARE(fx.rowCount(QStringLiteral("tab_zaehler")), 1);
    QCOMPARE(fx.rowCount(QStringLiteral("tab_zaehler_zusatz")), 0);

    // The second try updates the stored meter instead of adding another one.
    fx.db().execute(QStringLiteral("DROP TRIGGER block_extras"));
    // Earlier messages are cleared so the second save is judged on its own.
    env.messages().clear();
    // The dialog now holds the key from the first attempt, so this save updates that meter instead
    // of adding one. tab_zaehler keeps a single row.
    child<QPushButton>(&dlg, "Button_Save")->click();
    QVERIFY(env.messages().messages.isEmpty());
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(fx.rowCount(QStringLiteral("tab_zaehler")), 1);
    // value(1) is GeeichtBis in storedExtras' column order, now stored as 2030.
    QCOMPARE(storedExtras(fx.db(), dlg.GetZaehlerID()).value(1), QStringLiteral("2030"));

    // Given up after the failure: Abbrechen still reports the stored meter.
    fx.db().execute(QStringLiteral("CREATE TRIGGER block_extras BEFORE INSERT ON tab_zaehler_zusatz "
                                   "BEGIN SELECT RAISE(ABORT, 'gesperrt'); END"));
    // A second meter runs into the re-created trigger, this time with Stellen 5 as its extras.
    TDLG_Zaehler second(fx.db(), QString());
    second.show();
    fillRequired(&second, QStringLiteral("Wasser"));
    QTest::keyClicks(child<QLineEdit>(&second, "Edit_Kosten"), QStringLiteral("2"));
    QTest::keyClicks(child<QLineEdit>(&second, "Edit_Stellen"), QStringLiteral("5"));
    child<QPushButton>(&second, "Button_Save")->click();
    // The extras fail again, so the dialog stays open with its meter already inserted.
    QVERIFY(isOpen(second));
    child<QPushButton>(&second, "Button_Cancel")->click();
    QCOMPARE(second.result(), int(QDialog::Accepted));
    // Both meters are stored: the first one updated, the second one inserted before its extras
    // failed.
    QCOMPARE(fx.rowCount(QStringLiteral("tab_zaehler")), 2);
}

void TestDlgZaehler::newMeterOpensEmptyWithTitle()
{
    EditorEnv env;
    DbFixture &fx = env.fixture();
    // An empty id opens the dialog for a new meter, with the title label offering to add one.
    TDLG_Zaehler dlg(fx.db(), QString());
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Verbrauchszähler"));
    QCOMPARE(child<QLabel>(&dlg, "Label_Zaehler")->text(), QStringLiteral("Neuen Zähler hinzufügen"));
    // Type, interval and colour start at their first entries. The interval's first entry is a
    // prompt, not an interval.
    QCOMPARE(child<QComboBox>(&dlg, "ComboBox_ZaehlerTyp")->currentText(), QStringLiteral("Allgemein"));
    QCOMPARE(child<QComboBox>(&dlg, "ComboBox_Intervall")->currentText(), QStringLiteral("Intervall wählen..."));
    QCOMPARE(child<QComboBox>(&dlg, "ComboBox_Farbe")->currentIndex(), 0);
    QCOMPARE(child<QLabel>(&dlg, "Label_Kosten")->text(), QStringLiteral("Kosten pro Einheit:"));
    // The currency label shows the value set in initTestCase.
    QCOMPARE(child<QLabel>(&dlg, "Label_Waehrung")->text(), QStringLiteral("€"));
    QVERIFY(child<QComboBox>(&dlg, "ComboBox_Bezeichnung")->currentText().isEmpty());
    // The picker starts with an invalid date, which the input check reports as a missing date.
    QVERIFY(!child<TTavoDatePickerEdit>(&dlg, "Edit_AnfangsDatum")->date().isValid());
    // There is no key until the first successful save.
    QVERIFY(dlg.GetZaehlerID().isEmpty());

    // The name list only fills the name: choosing "Gas" leaves the type alone.
    auto *name = child<QComboBox>(&dlg, "ComboBox_Bezeichnung");
    // findText plus setCurrentIndex picks the list entry Gas without typing.
    name->setCurrentIndex(name->findText(QStringLiteral("Gas")));
    QCOMPARE(name->currentText(), QStringLiteral("Gas"));
    // Index 0 is the general type, unchanged by the name.
    QCOMPARE(child<QComboBox>(&dlg, "ComboBox_ZaehlerTyp")->currentIndex(), 0);
}

void TestDlgZaehler::editMeterLoadsRow()
{
    EditorEnv env;
    DbFixture &fx = env.fixture();
    // The dialog shows the object's Bezeichnung, found through its key, in the object combo.
    const QString objekt = fx.addObject({.bezeichnung = QStringLiteral("Ferienhaus")});
    MeterValues v;
    v.objektId = objekt;
    v.bezeichnung = QStringLiteral("Gas Keller");
    v.nummer = QStringLiteral("G-17");
    // Type code 1 is the gas type, as the forced m³ unit and the label Kosten pro kWh confirm
    // below.
    v.zaehlerTyp = 1;
    v.farbe = 3;
    // cbm is stored but must not appear for a gas meter.
    v.einheit = QStringLiteral("cbm");
    v.kosten = QStringLiteral("0.0812");
    v.anfangsStand = QStringLiteral("1234.5");
    v.anfangsDatum = QStringLiteral("2023-12-31");
    v.zusatzzahl = QStringLiteral("0.9531");
    v.brennwert = QStringLiteral("11.2");
    // Interval code 3 appears as monatlich in the interval combo.
    v.intervall = 3;
    v.erinnerung = 1;
    v.standort = QStringLiteral("Keller");
    // Stored with \r\n, the description shows in the memo with a plain \n.
    v.beschreibung = QStringLiteral("Zeile 1\r\nZeile 2");
    const QString id = fx.addMeter(v);

    TDLG_Zaehler dlg(fx.db(), id);
    QCOMPARE(child<QLabel>(&dlg, "Label_Zaehler")->text(), QStringLiteral("Zählerdaten bearbeiten"));
    QCOMPARE(child<QComboBox>(&dlg, "ComboBox_Objekt")->currentText(), QStringLiteral("Ferienhaus"));
    QCOMPARE(child<QComboBox>(&dlg, "ComboBox_Bezeichnung")->currentText(), QStringLiteral("Gas Keller"));
    QCOMPARE(child<QLineEdit>(&dlg, "Edit_Nummer")->text(), QStringLiteral("G-17"));
    QCOMPARE(child<QComboBox>(&dlg, "ComboBox_ZaehlerTyp")->currentIndex(), 1);
    QCOMPARE(child<QComboBox>(&dlg, "ComboBox_Farbe")->currentIndex(), 3);
    // A gas meter shows m³ whatever was stored.
    QCOMPARE(child<QComboBox>(&dlg, "ComboBox_Einheit")->currentText(), QStringLiteral("m³"));
    QCOMPARE(child<QLabel>(&dlg, "Label_Kosten")->text(), QStringLiteral("Kosten pro kWh:"));
    // Only the price is reformatted, into a comma form. The start reading and both gas factors
    // below keep the stored point exactly.
    QCOMPARE(child<QLineEdit>(&dlg, "Edit_Kosten")->text(), QStringLiteral("0,0812"));
    QCOMPARE(child<QLineEdit>(&dlg, "Edit_AnfangsStand")->text(), QStringLiteral("1234.5"));
    QCOMPARE(child<TTavoDatePickerEdit>(&dlg, "Edit_AnfangsDatum")->date(), QDate(2023, 12, 31));
    QCOMPARE(child<QLineEdit>(&dlg, "Edit_Zusatzzahl")->text(), QStringLiteral("0.9531"));
    QCOMPARE(child<QLineEdit>(&dlg, "Edit_Brennwert")->text(), QStringLiteral("11.2"));
    QCOMPARE(child<QComboBox>(&dlg, "ComboBox_Intervall")->currentText(), QStringLiteral("monatlich"));
    QVERIFY(child<QCheckBox>(&dlg, "CheckBox_Erinnerung")->isChecked());
    QCOMPARE(child<QLineEdit>(&dlg, "Edit_Standort")->text(), QStringLiteral("Keller"));
    QCOMPARE(child<QPlainTextEdit>(&dlg, "Memo_Beschreibung")->toPlainText(), QStringLiteral("Zeile 1\nZeile 2"));
    QCOMPARE(dlg.GetZaehlerID(), id);
}

void TestDlgZaehler::codesOutOfRangeOpenAsDefaults_data()
{
    // The columns are QVariants so a row can store integers, texts or NULL in the code columns.
    // intervallIndex is the interval combo index the dialog must show.
    QTest::addColumn<QVariant>("typ");
    QTest::addColumn<QVariant>("farbe");
    QTest::addColumn<QVariant>("intervall");
    QTest::addColumn<QVariant>("erinnerung");
    QTest::addColumn<int>("intervallIndex");

    // Type 7 and colour 9 fall back to 0. Interval 2 is valid and shown, and reminder 1 is ticked.
    QTest::newRow("type 7, colour 9") << QVariant(7) << QVariant(9) << QVariant(2) << QVariant(1) << 2;
    // Texts in the code columns fall back to 0. ja leaves the reminder unticked, because only 1
    // ticks it.
    QTest::newRow("texts that are no numbers") << QVariant(QStringLiteral("Gas")) << QVariant(QStringLiteral("rot"))
                                               << QVariant(QStringLiteral("x")) << QVariant(QStringLiteral("ja")) << 0;
    // -1 codes fall back to 0, and reminder 2 also counts as unticked.
    QTest::newRow("negative codes") << QVariant(-1) << QVariant(-1) << QVariant(0) << QVariant(2) << 0;
    // An invalid QVariant stands for NULL in every code column, which opens as the defaults.
    QTest::newRow("NULL everywhere") << QVariant() << QVariant() << QVariant() << QVariant() << 0;
    // Interval 9 has no entry, so the combo shows none (-1). Colour 4 is in range and kept.
    QTest::newRow("interval 9 shows no entry") << QVariant(0) << QVariant(4) << QVariant(9) << QVariant(1) << -1;
}

void TestDlgZaehler::codesOutOfRangeOpenAsDefaults()
{
    QFETCH(QVariant, typ);
    QFETCH(QVariant, farbe);
    QFETCH(QVariant, intervall);
    QFETCH(QVariant, erinnerung);
    QFETCH(int, intervallIndex);

    EditorEnv env;
    DbFixture &fx = env.fixture();
    MeterValues v;
    v.zaehlerTyp = typ;
    v.farbe = farbe;
    v.intervall = intervall;
    v.erinnerung = erinnerung;
    // Liter checks that a general meter shows its stored unit unchanged.
    v.einheit = QStringLiteral("Liter");
    const QString id = fx.addMeter(v);

    TDLG_Zaehler dlg(fx.db(), id);
    // Only the row with colour 4 has an in-range colour. The other rows expect colour 0.
    const int expectedColour = farbe == QVariant(4) ? 4 : 0;
    QCOMPARE(child<QComboBox>(&dlg, "ComboBox_ZaehlerTyp")->currentText(), QStringLiteral("Allgemein"));
    QCOMPARE(child<QComboBox>(&dlg, "ComboBox_Farbe")->currentIndex(), expectedColour);
    QCOMPARE(child<QComboBox>(&dlg, "ComboBox_Einheit")->currentText(), QStringLiteral("Liter"));
    QCOMPARE(child<QComboBox>(&dlg, "ComboBox_Intervall")->currentIndex(), intervallIndex);
    QCOMPARE(child<QCheckBox>(&dlg, "CheckBox_Erinnerung")->isChecked(), erinnerung == QVariant(1));
    // meterColour of the raw stored text must match the colour the combo shows. For example, "9",
    // "rot", "-1" and the empty text of NULL all map like 0.
    QCOMPARE(zx::meterColour(farbe.toString()), zx::meterColour(expectedColour));

    // Saving unchanged writes the codes shown; an unlisted interval is kept, not turned into -1.
    // The recorded messages answer the missing-price question with Ja.
    child<TTavoDatePickerEdit>(&dlg, "Edit_AnfangsDatum")->setDate(QDate(2024, 1, 1));
    // The dialog is shown before the click so the save runs with a visible window.
    dlg.show();
    child<QPushButton>(&dlg, "Button_Save")->click();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    const StoredMeter m = readMeter(fx.db(), id);
    // Type code 0 is written for every row, the code the combo showed.
    QCOMPARE(m.text.value(QStringLiteral("ZaehlerTyp")), QStringLiteral("0"));
    QCOMPARE(m.text.value(QStringLiteral("Farbe")), QString::number(expectedColour));
    // An interval the combo could not show (index -1) is written back as the original 9. A shown
    // one is written as its index.
    QCOMPARE(m.text.value(QStringLiteral("Intervall")),
             intervallIndex >= 0 ? QString::number(intervallIndex) : QStringLiteral("9"));
}

void TestDlgZaehler::priceShownWithFourDecimalsAndStoredBack()
{
    EditorEnv env;
    DbFixture &fx = env.fixture();
    MeterValues v;
    v.kosten = QStringLiteral("0.25");
    v.anfangsStand = QStringLiteral("100.5");
    v.anfangsDatum = QStringLiteral("2024-02-29");
    const QString id = fx.addMeter(v);
    // A second meter whose price is text that is no number.
    const QString other = fx.addMeter({.bezeichnung = QStringLiteral("Wasser"), .kosten = QStringLiteral("abc")});

    {
        TDLG_Zaehler dlg(fx.db(), other);
        QVERIFY(child<QLineEdit>(&dlg, "Edit_Kosten")->text().isEmpty()); // no number: empty field
    }

    RecordingPresenter &presenter = env.messages();
    TDLG_Zaehler dlg(fx.db(), id);
    // 0.25 is shown with four decimals and a comma: 0,2500.
    QCOMPARE(child<QLineEdit>(&dlg, "Edit_Kosten")->text(), QStringLiteral("0,2500"));
    // The start reading keeps its stored point and digits.
    QCOMPARE(child<QLineEdit>(&dlg, "Edit_AnfangsStand")->text(), QStringLiteral("100.5"));
    dlg.show();
    child<QPushButton>(&dlg, "Button_Save")->click();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    // No missing-price question, since the field holds 0,2500.
    QVERIFY(presenter.messages.isEmpty());
    const StoredMeter m = readMeter(fx.db(), id);
    // The four shown decimals are what gets stored, so 0.25 comes back as 0.2500.
    QCOMPARE(m.text.value(QStringLiteral("Kosten")), QStringLiteral("0.2500"));
    QCOMPARE(m.text.value(QStringLiteral("AnfangsStand")), QStringLiteral("100.5"));
    // The leap day 2024-02-29 survives the round trip through the date picker.
    QCOMPARE(m.text.value(QStringLiteral("AnfangsDatum")), QStringLiteral("2024-02-29"));
    QCOMPARE(m.text.value(QStringLiteral("Status")), QStringLiteral("0")); // not touched
    // The save updated in place, and both meters remain.
    QCOMPARE(fx.rowCount(QStringLiteral("tab_zaehler")), 2);
}

void TestDlgZaehler::missingInputMessage_data()
{
    // gas chooses the gas type first. fillRequiredFields types name, reading and date. date holds
    // the digits typed into the picker. refusal, when not empty, is a message the date field
    // raises itself before the summary.
    QTest::addColumn<bool>("gas");
    QTest::addColumn<bool>("fillRequiredFields");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("refusal"); // the date field's own message while typing

    // All three basic fields are missing, the name holding only blanks.
    QTest::newRow("new general meter, nothing filled")
        << false << false << QString()
        << QStringList{QStringLiteral("Es wurde keine Bezeichnung angegeben!"),
                       QStringLiteral("Der Zählerstand muss angegeben werden!"),
                       QStringLiteral("Ein Datum muss angegeben werden!")}
        << QString();
    // The gas type adds the Brennwert and Zusatzzahl lines after the three basic ones.
    QTest::newRow("new gas meter, nothing filled")
        << true << false << QString()
        << QStringList{QStringLiteral("Es wurde keine Bezeichnung angegeben!"),
                       QStringLiteral("Der Zählerstand muss angegeben werden!"),
                       QStringLiteral("Ein Datum muss angegeben werden!"),
                       QStringLiteral("Der Brennwert muss angegeben werden!"),
                       QStringLiteral("Die Zusatzzahl muss angegeben werden!")}
        << QString();
    // 05032024 is a valid 05.03.2024, so only the gas factors remain missing.
    QTest::newRow("gas meter, only the factors missing")
        << true << true << QStringLiteral("05032024")
        << QStringList{QStringLiteral("Der Brennwert muss angegeben werden!"),
                       QStringLiteral("Die Zusatzzahl muss angegeben werden!")}
        << QString();
    // Two year digits are a year of this century; one is not a year.
    QTest::newRow("date incomplete") << false << true << QStringLiteral("05032")
                                     << QStringList{QStringLiteral("Ein Datum muss angegeben werden!")} << QString();
    // 31.02.2024 does not exist. The field refuses it during typing, and the summary then lists
    // the date as missing.
    QTest::newRow("date that does not exist") << false << true << QStringLiteral("31022024")
                                              << QStringList{QStringLiteral("Ein Datum muss angegeben werden!")}
                                              << QStringLiteral("Das Datum 31.02.2024 existiert nicht!");
}

void TestDlgZaehler::missingInputMessage()
{
    QFETCH(bool, gas);
    QFETCH(bool, fillRequiredFields);
    QFETCH(QString, date);
    QFETCH(QStringList, lines);
    QFETCH(QString, refusal);

    EditorEnv env;
    DbFixture &fx = env.fixture();
    RecordingPresenter &presenter = env.messages();
    TDLG_Zaehler dlg(fx.db(), QString());
    dlg.show();
    // The type is chosen before any typing, since the gas lines depend on it.
    if (gas)
        chooseType(&dlg, zx::MeterTypeGas);
    if (fillRequiredFields) {
        QTest::keyClicks(child<QComboBox>(&dlg, "ComboBox_Bezeichnung")->lineEdit(), QStringLiteral("Gas"));
        QTest::keyClicks(child<QLineEdit>(&dlg, "Edit_AnfangsStand"), QStringLiteral("1"));
        auto *dateEdit = child<TTavoDatePickerEdit>(&dlg, "Edit_AnfangsDatum");
        // The date is typed through the picker's own parsing so its refusal message can occur.
        dateEdit->setFocus();
        QTest::keyClicks(dateEdit, date);
    }
    // Blanks only count as missing.
    if (!fillRequiredFields)
        QTest::keyClicks(child<QComboBox>(&dlg, "ComboBox_Bezeichnung")->lineEdit(), QStringLiteral("   "));

    child<QPushButton>(&dlg, "Button_Save")->click();

    // The date refusal comes first. takeFirst removes it, so the checks below see only the
    // summary.
    if (!refusal.isEmpty()) {
        QCOMPARE(presenter.messages.size(), 2);
        QCOMPARE(presenter.messages.takeFirst().text, refusal);
    }
    QCOMPARE(presenter.messages.size(), 1);
    const zx::MessageRequest &msg = presenter.messages.first();
    // The summary is an information message with OK alone, unlike the yes/no questions.
    QCOMPARE(msg.kind, zx::DialogKind::Information);
    QCOMPARE(msg.buttons, zx::MsgButtons(zx::BtnOk));
    QCOMPARE(msg.text, kMissingHead + lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    QVERIFY(isOpen(dlg));
    // No row is written while input is missing.
    QCOMPARE(fx.rowCount(QStringLiteral("tab_zaehler")), 0);
}

void TestDlgZaehler::generalMeterWithoutPriceAsks_data()
{
    // answer is the button the presenter returns to the price question. stored says whether a row
    // should result.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("stored");
    QTest::newRow("Ja stores") << int(zx::BtnYes) << true;
    QTest::newRow("Nein keeps the dialog open") << int(zx::BtnNo) << false;
}

void TestDlgZaehler::generalMeterWithoutPriceAsks()
{
    QFETCH(int, answer);
    QFETCH(bool, stored);

    EditorEnv env;
    DbFixture &fx = env.fixture();
    RecordingPresenter &presenter = env.messages();
    // This queued answer is consumed by the first question the dialog asks.
    presenter.answers << zx::MsgButton(answer);
    TDLG_Zaehler dlg(fx.db(), QString());
    dlg.show();
    fillRequired(&dlg);
    // The filter drops typed blanks, so the price field stays empty and the question appears.
    QTest::keyClicks(child<QLineEdit>(&dlg, "Edit_Kosten"), QStringLiteral("   "));
    child<QPushButton>(&dlg, "Button_Save")->click();

    // Exactly one message, the question, so no other check stood in the way.
    QCOMPARE(presenter.texts(), QStringList{kNoPriceQuestion});
    QCOMPARE(presenter.messages.first().kind, zx::DialogKind::Confirmation);
    QCOMPARE(presenter.messages.first().buttons, zx::MsgButtons(zx::BtnYes | zx::BtnNo));
    // Ja inserts the meter and closes the dialog. Nein leaves no row and keeps the dialog open.
    QCOMPARE(fx.rowCount(QStringLiteral("tab_zaehler")), stored ? 1 : 0);
    QCOMPARE(isOpen(dlg), !stored);

    // A gas meter is never asked about its price.
    if (stored) {
        presenter.clear();
        // The gas meter has no price either, but it must have Brennwert and Zusatzzahl instead.
        TDLG_Zaehler gas(fx.db(), QString());
        gas.show();
        fillRequired(&gas);
        chooseType(&gas, zx::MeterTypeGas);
        QTest::keyClicks(child<QLineEdit>(&gas, "Edit_Brennwert"), QStringLiteral("11,2"));
        QTest::keyClicks(child<QLineEdit>(&gas, "Edit_Zusatzzahl"), QStringLiteral("0,95"));
        child<QPushButton>(&gas, "Button_Save")->click();
        QVERIFY(presenter.messages.isEmpty());
        QCOMPARE(gas.result(), int(QDialog::Accepted));
    }
}

void TestDlgZaehler::gasTypeSwitchesUnitAndLabel()
{
    EditorEnv env;
    DbFixture &fx = env.fixture();
    TDLG_Zaehler dlg(fx.db(), QString());
    dlg.show();
    auto *unit = child<QComboBox>(&dlg, "ComboBox_Einheit");
    auto *label = child<QLabel>(&dlg, "Label_Kosten");
    // kWh is typed into the editable unit combo so its replacement can be seen.
    QTest::keyClicks(unit->lineEdit(), QStringLiteral("kWh"));

    chooseType(&dlg, zx::MeterTypeGas);
    dlg.Timer1Timer();
    // Gas forces m³, locks the unit combo and changes the price label to per kWh.
    QCOMPARE(unit->currentText(), QStringLiteral("m³"));
    QCOMPARE(label->text(), QStringLiteral("Kosten pro kWh:"));
    QVERIFY(!unit->isEnabled());

    chooseType(&dlg, zx::MeterTypeGeneral);
    dlg.Timer1Timer();
    QCOMPARE(unit->currentText(), QStringLiteral("m³")); // kept
    // Back on general, the label returns to per unit and the unit is editable again.
    QCOMPARE(label->text(), QStringLiteral("Kosten pro Einheit:"));
    QVERIFY(unit->isEnabled());
}

void TestDlgZaehler::enablingFollowsIntervalAndType()
{
    EditorEnv env;
    DbFixture &fx = env.fixture();
    // A general meter with Zusatzzahl 0.95, interval 0 and reminder 1. The reminder and gas fields
    // start disabled although they hold values.
    const QString id = fx.addMeter({.zusatzzahl = QStringLiteral("0.95"), .intervall = 0, .erinnerung = 1});
    TDLG_Zaehler dlg(fx.db(), id);
    dlg.show();
    auto *reminder = child<QCheckBox>(&dlg, "CheckBox_Erinnerung");
    auto *interval = child<QComboBox>(&dlg, "ComboBox_Intervall");
    // Reminder disabled without interval, but keeps its mark.
    QVERIFY(!reminder->isEnabled());
    QVERIFY(reminder->isChecked());
    // Gas factor fields are disabled for the general type.
    QVERIFY(!child<QLineEdit>(&dlg, "Edit_Zusatzzahl")->isEnabled());
    QVERIFY(!child<QLineEdit>(&dlg, "Edit_Brennwert")->isEnabled());
    // The caption over the gas fields is disabled along with them.
    QVERIFY(!child<QLabel>(&dlg, "Label_Umrechnung")->isEnabled());
    QCOMPARE(child<QLabel>(&dlg, "Label_Umrechnung")->text(), QStringLiteral("Angaben für die Umrechnung in kWh"));

    // Changed without calling Timer1Timer, so QTRY_VERIFY below has to process events until the
    // timer fires.
    interval->setCurrentIndex(6);
    // The timer does the enabling on its own.
    QTRY_VERIFY(reminder->isEnabled());
    chooseType(&dlg, zx::MeterTypeGas);
    QTRY_VERIFY(child<QLineEdit>(&dlg, "Edit_Brennwert")->isEnabled());
    QVERIFY(child<QLineEdit>(&dlg, "Edit_Zusatzzahl")->isEnabled());
    QVERIFY(child<QLabel>(&dlg, "Label_Umrechnung")->isEnabled());

    // Back to no interval and general type: contents of disabled fields stay and are stored.
    interval->setCurrentIndex(0);
    // Both changes are made before a single timer run, which disables the reminder again.
    chooseType(&dlg, zx::MeterTypeGeneral);
    dlg.Timer1Timer();
    QVERIFY(!reminder->isEnabled());
    // A start date is set so the required-field check passes for this meter.
    child<TTavoDatePickerEdit>(&dlg, "Edit_AnfangsDatum")->setDate(QDate(2024, 1, 1));
    child<QPushButton>(&dlg, "Button_Save")->click();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    const StoredMeter m = readMeter(fx.db(), id);
    // Erinnerung stays 1 though its checkbox is disabled. Zusatzzahl keeps 0.95 on a general
    // meter.
    QCOMPARE(m.text.value(QStringLiteral("Erinnerung")), QStringLiteral("1"));
    QCOMPARE(m.text.value(QStringLiteral("Intervall")), QStringLiteral("0"));
    QCOMPARE(m.text.value(QStringLiteral("Zusatzzahl")), QStringLiteral("0.95"));
}

void TestDlgZaehler::newMeterStoredWithCodesAndPosition()
{
    EditorEnv env;
    DbFixture &fx = env.fixture();
    // Two objects give the combo three entries, with the no-object entry first.
    fx.addObject({.bezeichnung = QStringLiteral("Stadtwohnung")});
    const QString objekt = fx.addObject({.bezeichnung = QStringLiteral("Ferienhaus")});

    RecordingPresenter &presenter = env.messages();
    TDLG_Zaehler dlg(fx.db(), QString());
    dlg.show();
    auto *objects = child<QComboBox>(&dlg, "ComboBox_Objekt");
    QCOMPARE(objects->count(), 3);
    QCOMPARE(objects->itemText(0), QStringLiteral("Kein Objekt zugewiesen"));
    objects->setCurrentIndex(objects->findText(QStringLiteral("Ferienhaus")));

    QTest::keyClicks(child<QComboBox>(&dlg, "ComboBox_Bezeichnung")->lineEdit(), QStringLiteral("Gas"));
    QTest::keyClicks(child<QLineEdit>(&dlg, "Edit_Nummer"), QStringLiteral("A-1"));
    chooseType(&dlg, zx::MeterTypeGas);
    child<QComboBox>(&dlg, "ComboBox_Farbe")->setCurrentIndex(2);
    // The price is typed with surrounding blanks and a point instead of a comma.
    QTest::keyClicks(child<QLineEdit>(&dlg, "Edit_Kosten"), QStringLiteral(" 0.0795 "));
    QTest::keyClicks(child<QLineEdit>(&dlg, "Edit_AnfangsStand"), QStringLiteral("12.5"));
    auto *date = child<TTavoDatePickerEdit>(&dlg, "Edit_AnfangsDatum");
    date->setFocus();
    // Eight digits ddmmyyyy become 01.10.2023.
    QTest::keyClicks(date, QStringLiteral("01102023"));
    QTest::keyClicks(child<QLineEdit>(&dlg, "Edit_Zusatzzahl"), QStringLiteral("0,9523"));
    QTest::keyClicks(child<QLineEdit>(&dlg, "Edit_Brennwert"), QStringLiteral("11,312"));
    child<QComboBox>(&dlg, "ComboBox_Intervall")->setCurrentIndex(4);
    // The timer step runs at once, so the enabling matches the chosen interval before the reminder
    // is ticked.
    dlg.Timer1Timer();
    child<QCheckBox>(&dlg, "CheckBox_Erinnerung")->setChecked(true);
    QTest::keyClicks(child<QLineEdit>(&dlg, "Edit_Standort"), QStringLiteral("Keller"));

    child<QPushButton>(&dlg, "Button_Save")->click();
    // Any recorded message fails the check and is printed.
    QVERIFY2(presenter.messages.isEmpty(), qPrintable(presenter.texts().join(QLatin1Char('|'))));
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    // The first key is ZH with the number 1 padded to eight digits.
    QCOMPARE(dlg.GetZaehlerID(), QStringLiteral("ZH00000001"));

    const StoredMeter m = readMeter(fx.db(), dlg.GetZaehlerID());
    // Expected text per column. Beschreibung is empty since nothing was typed into the memo.
    const QMap<QString, QString> expected = {
        {QStringLiteral("Objekt_ID"), objekt},
        {QStringLiteral("PositionNr"), QStringLiteral("1")},
        {QStringLiteral("Bezeichnung"), QStringLiteral("Gas")},
        {QStringLiteral("Nummer"), QStringLiteral("A-1")},
        {QStringLiteral("ZaehlerTyp"), QStringLiteral("1")},
        {QStringLiteral("Farbe"), QStringLiteral("2")},
        {QStringLiteral("Einheit"), QStringLiteral("m³")},
        // the filter dropped the blanks; the stored form has a point
        {QStringLiteral("Kosten"), QStringLiteral("0.0795")},
        {QStringLiteral("AnfangsStand"), QStringLiteral("12.5")},
        {QStringLiteral("AnfangsDatum"), QStringLiteral("2023-10-01")},
        {QStringLiteral("Zusatzzahl"), QStringLiteral("0.9523")},
        {QStringLiteral("Brennwert"), QStringLiteral("11.312")},
        {QStringLiteral("Intervall"), QStringLiteral("4")},
        {QStringLiteral("Erinnerung"), QStringLiteral("1")},
        {QStringLiteral("Standort"), QStringLiteral("Keller")},
        {QStringLiteral("Beschreibung"), QString()},
    };
    for (auto it = expected.begin(); it != expected.end(); ++it)
        QCOMPARE(m.text.value(it.key()), it.value());
    // typeof shows the codes and the position stored as integers, not as text.
    for (const char *codeType : {"tTyp", "tFarbe", "tIntervall", "tErinnerung", "tPositionNr"})
        QCOMPARE(m.text.value(QString::fromLatin1(codeType)), QStringLiteral("integer"));

    // The next new meter goes after it; no date would be NULL but cannot pass the check,
    // so check the NULL path through an existing meter without date instead.
    TDLG_Zaehler second(fx.db(), QString());
    // A second meter with a price of 2 and no object.
    second.show();
    fillRequired(&second, QStringLiteral("Wasser"));
    QTest::keyClicks(child<QLineEdit>(&second, "Edit_Kosten"), QStringLiteral("2"));
    child<QPushButton>(&second, "Button_Save")->click();
    // Keys count up to ZH00000002, and PositionNr follows the first meter's 1.
    QCOMPARE(second.GetZaehlerID(), QStringLiteral("ZH00000002"));
    QCOMPARE(readMeter(fx.db(), second.GetZaehlerID()).text.value(QStringLiteral("PositionNr")), QStringLiteral("2"));
    QCOMPARE(readMeter(fx.db(), second.GetZaehlerID()).text.value(QStringLiteral("Objekt_ID")), QString());
    // Without an object, Objekt_ID is stored as empty text, not NULL: typeof reports text.
    QCOMPARE(readMeter(fx.db(), second.GetZaehlerID()).text.value(QStringLiteral("tObjekt")), QStringLiteral("text"));
}

void TestDlgZaehler::objectChoice()
{
    EditorEnv env;
    DbFixture &fx = env.fixture();
    {
        TDLG_Zaehler dlg(fx.db(), QString());
        auto *objects = child<QComboBox>(&dlg, "ComboBox_Objekt");
        // Without any object, the combo has a single entry with a different wording.
        QCOMPARE(objects->count(), 1);
        QCOMPARE(objects->itemText(0), QStringLiteral("Kein Objekt vorhanden"));
    }

    // A meter whose object is gone opens without object and stores an empty Objekt_ID.
    fx.addObject({.id = QStringLiteral("OB00000001"), .bezeichnung = QStringLiteral("Haus A")});
    // OB00000099 matches no object in the table.
    const QString id = fx.addMeter({.objektId = QStringLiteral("OB00000099"),
                                    .kosten = QStringLiteral("1"),
                                    .anfangsDatum = QStringLiteral("2024-01-01")});
    // The comparison is exact: a key in other letter case is another key.
    const QString lower = fx.addMeter({.objektId = QStringLiteral("ob00000001")});
    {
        TDLG_Zaehler dlg(fx.db(), lower);
        // Index 0, the no-object entry, since ob00000001 does not equal OB00000001.
        QCOMPARE(child<QComboBox>(&dlg, "ComboBox_Objekt")->currentIndex(), 0);
    }
    TDLG_Zaehler dlg(fx.db(), id);
    auto *objects = child<QComboBox>(&dlg, "ComboBox_Objekt");
    QCOMPARE(objects->currentIndex(), 0);
    QCOMPARE(objects->currentText(), QStringLiteral("Kein Objekt zugewiesen"));
    dlg.show();
    child<QPushButton>(&dlg, "Button_Save")->click();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    // Saving replaces the dangling reference with an empty Objekt_ID.
    QCOMPARE(readMeter(fx.db(), id).text.value(QStringLiteral("Objekt_ID")), QString());

    // A meter id that does not exist opens empty; saving updates nothing and says so.
    TDLG_Zaehler missing(fx.db(), QStringLiteral("ZH99999999"));
    // ZH99999999 does not exist, so the fields open empty.
    QVERIFY(child<QComboBox>(&missing, "ComboBox_Bezeichnung")->currentText().isEmpty());
    missing.show();
    fillRequired(&missing);
    QTest::keyClicks(child<QLineEdit>(&missing, "Edit_Kosten"), QStringLiteral("1"));
    // Messages from earlier dialogs are cleared before this save.
    env.messages().messages.clear();
    child<QPushButton>(&missing, "Button_Save")->click();
    // The dialog stays open: result 0 and visible.
    QCOMPARE(missing.result(), 0);
    QVERIFY(missing.isVisible());
    QCOMPARE(env.messages().messages.size(), 1);
    QCOMPARE(env.messages().messages.at(0).kind, zx::DialogKind::Error);
    // The error says the record no longer exists. No row is inserted in its place, and tab_zaehler
    // keeps its two rows.
    QVERIFY(env.messages().messages.at(0).text.startsWith(
        QStringLiteral("Die Änderungen wurden nicht gespeichert, weil der Datensatz nicht mehr")));
    QCOMPARE(fx.rowCount(QStringLiteral("tab_zaehler")), 2);
}

void TestDlgZaehler::textStoredExactly_data()
{
    // Each text must be stored and shown unchanged in all five text fields: name, number, unit,
    // location and description.
    QTest::addColumn<QString>("text");
    QTest::newRow("double quote") << QStringLiteral("Zähler \"Haupthaus\"");
    QTest::newRow("column name") << QStringLiteral("Bezeichnung");
    // Contains a DROP TABLE statement. Afterwards tab_daten must still exist with its one reading.
    QTest::newRow("statement end and comment") << QStringLiteral("'); DROP TABLE tab_daten; --");
    QTest::newRow("quotes and semicolons") << QStringLiteral("a';\"b\"; -- ' OR '1'='1");
    // Leading and trailing blanks must not be trimmed on saving or loading.
    QTest::newRow("leading and trailing blanks") << QStringLiteral("  Keller  ");
}

void TestDlgZaehler::textStoredExactly()
{
    QFETCH(QString, text);

    EditorEnv env;
    DbFixture &fx = env.fixture();
    const QString meter = fx.addMeter();
    // One meter with one reading fills tab_daten, so its survival can be counted.
    fx.addReading(meter, QStringLiteral("2024-01-01"), QStringLiteral("1"));

    RecordingPresenter &presenter = env.messages();
    TDLG_Zaehler dlg(fx.db(), QString());
    dlg.show();
    // typeText carries the ä of Zähler through to the combo's line edit.
    typeText(child<QComboBox>(&dlg, "ComboBox_Bezeichnung")->lineEdit(), text);
    typeText(child<QLineEdit>(&dlg, "Edit_Nummer"), text);
    typeText(child<QComboBox>(&dlg, "ComboBox_Einheit")->lineEdit(), text);
    typeText(child<QLineEdit>(&dlg, "Edit_Standort"), text);
    typeText(child<QPlainTextEdit>(&dlg, "Memo_Beschreibung"), text);
    typeText(child<QLineEdit>(&dlg, "Edit_AnfangsStand"), QStringLiteral("1"));
    typeText(child<QLineEdit>(&dlg, "Edit_Kosten"), QStringLiteral("1"));
    // The date is set directly, and a price of 1 keeps the price question away.
    child<TTavoDatePickerEdit>(&dlg, "Edit_AnfangsDatum")->setDate(QDate(2024, 1, 1));
    child<QPushButton>(&dlg, "Button_Save")->click();
    QVERIFY2(presenter.messages.isEmpty(), qPrintable(presenter.texts().join(QLatin1Char('|'))));

    // The unit box holds at most 10 characters, so it keeps what fits.
    const QString unit = text.left(10);
    const StoredMeter m = readMeter(fx.db(), dlg.GetZaehlerID());
    QCOMPARE(m.text.value(QStringLiteral("Bezeichnung")), text);
    QCOMPARE(m.text.value(QStringLiteral("Nummer")), text);
    QCOMPARE(m.text.value(QStringLiteral("Einheit")), unit);
    QCOMPARE(m.text.value(QStringLiteral("Standort")), text);
    QCOMPARE(m.text.value(QStringLiteral("Beschreibung")), text);
    // The table named in the text still exists, with its one reading.
    QVERIFY(fx.db().tableExists(QStringLiteral("tab_daten")));
    QCOMPARE(fx.rowCount(QStringLiteral("tab_daten")), 1);
    // The meter from addMeter plus the one just saved.
    QCOMPARE(fx.rowCount(QStringLiteral("tab_zaehler")), 2);

    // Shown exactly as stored when opened again.
    TDLG_Zaehler again(fx.db(), dlg.GetZaehlerID());
    // A fresh dialog on the saved key shows every field as stored.
    QCOMPARE(child<QComboBox>(&again, "ComboBox_Bezeichnung")->currentText(), text);
    QCOMPARE(child<QLineEdit>(&again, "Edit_Nummer")->text(), text);
    QCOMPARE(child<QComboBox>(&again, "ComboBox_Einheit")->currentText(), unit);
    QCOMPARE(child<QLineEdit>(&again, "Edit_Standort")->text(), text);
    QCOMPARE(child<QPlainTextEdit>(&again, "Memo_Beschreibung")->toPlainText(), text);
}

void TestDlgZaehler::descriptionLineBreaksAndLimit()
{
    EditorEnv env;
    DbFixture &fx = env.fixture();
    TDLG_Zaehler dlg(fx.db(), QString());
    dlg.show();
    fillRequired(&dlg);
    QTest::keyClicks(child<QLineEdit>(&dlg, "Edit_Kosten"), QStringLiteral("1"));
    auto *memo = child<QPlainTextEdit>(&dlg, "Memo_Beschreibung");
    QTest::keyClicks(memo, QStringLiteral("Zeile 1"));
    // Return inside the memo makes a new line and does not save.
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, QStringLiteral("Zeile 2"));
    child<QPushButton>(&dlg, "Button_Save")->click();
    // The memo's \n is stored as \r\n.
    QCOMPARE(readMeter(fx.db(), dlg.GetZaehlerID()).text.value(QStringLiteral("Beschreibung")),
             QStringLiteral("Zeile 1\r\nZeile 2"));

    // At most 255 characters as stored, a line break counting as two.
    TDLG_Zaehler full(fx.db(), QString());
    // Fresh dialog for the length limit, never saved.
    full.show();
    auto *fullMemo = child<QPlainTextEdit>(&full, "Memo_Beschreibung");
    QTest::keyClicks(fullMemo, QString(250, QLatin1Char('x')));
    QTest::keyClick(fullMemo, Qt::Key_Return);
    QTest::keyClicks(fullMemo, QStringLiteral("abcdef"));
    // 250 x plus a break counting as 2 make 252, leaving room for 3 of the 6 letters typed: abc.
    QCOMPARE(fullMemo->toPlainText(), QString(250, QLatin1Char('x')) + QStringLiteral("\nabc"));

    // A longer description stored by another program opens and saves whole.
    const QString longText(300, QLatin1Char('y'));
    // writeRawValue puts 300 characters, beyond the typing limit, directly into the saved row.
    zx::writeRawValue(fx.db(), zx::RawTable::Meters, dlg.GetZaehlerID(), QStringLiteral("Beschreibung"), longText);
    TDLG_Zaehler reopened(fx.db(), dlg.GetZaehlerID());
    reopened.show();
    // The limit applies only to typing: the long text loads whole and is saved back unchanged.
    QCOMPARE(child<QPlainTextEdit>(&reopened, "Memo_Beschreibung")->toPlainText(), longText);
    child<QPushButton>(&reopened, "Button_Save")->click();
    QCOMPARE(readMeter(fx.db(), dlg.GetZaehlerID()).text.value(QStringLiteral("Beschreibung")), longText);
}

void TestDlgZaehler::decimalKeyFilter_data()
{
    // typed is sent key by key through the filter, and shown is the field's text afterwards.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // A point turns into a comma.
    QTest::newRow("point becomes comma") << QStringLiteral("12.5") << QStringLiteral("12,5");
    // Letters, including e, and the minus are dropped.
    QTest::newRow("minus and letters dropped") << QStringLiteral("-a1b2e3") << QStringLiteral("123");
    // Blanks, plus, semicolon and quote are dropped.
    QTest::newRow("blanks and signs dropped") << QStringLiteral(" +1 000;'") << QStringLiteral("1000");
    // Repeated commas pass the filter. Whether they form a number is checked on save, see
    // invalidNumberRefused.
    QTest::newRow("commas not limited") << QStringLiteral("1,2.3,") << QStringLiteral("1,2,3,");
}

void TestDlgZaehler::decimalKeyFilter()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);

    EditorEnv env;
    DbFixture &fx = env.fixture();
    TDLG_Zaehler dlg(fx.db(), QString());
    dlg.show();
    // All four number fields share the same filter.
    for (const char *name : {"Edit_Kosten", "Edit_AnfangsStand", "Edit_Zusatzzahl", "Edit_Brennwert"}) {
        auto *edit = child<QLineEdit>(&dlg, name);
        edit->setEnabled(true); // the gas fields are enabled for gas meters only
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), shown);
        // Backspace and the keys that move the cursor still work.
        QTest::keyClick(edit, Qt::Key_Home);
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClick(edit, Qt::Key_End);
        QTest::keyClick(edit, Qt::Key_Backspace);
        // Home then Delete removes the first character, and End then Backspace the last: 12,5
        // becomes 2,.
        QCOMPARE(edit->text(), shown.mid(1, shown.size() - 2));
    }
    // The keypad's decimal key also gives a comma.
    QLineEdit plain;
    // installDecimalKeyFilter works on any line edit, outside the dialog too.
    zx::installDecimalKeyFilter(&plain);
    QTest::keyClick(&plain, Qt::Key_7, Qt::KeypadModifier);
    // Key_Period with KeypadModifier is the keypad's decimal key.
    QTest::keyClick(&plain, Qt::Key_Period, Qt::KeypadModifier);
    QTest::keyClick(&plain, Qt::Key_5, Qt::KeypadModifier);
    QCOMPARE(plain.text(), QStringLiteral("7,5"));
}

void TestDlgZaehler::decimalKeyFilterBlocksClipboardKeys()
{
    QLineEdit edit;
    zx::installDecimalKeyFilter(&edit);
    edit.show();
    // The clipboard holds abc-1, of which only the digit 1 passes the filter.
    QGuiApplication::clipboard()->setText(QStringLiteral("abc-1"));
    QTest::keyClicks(&edit, QStringLiteral("12"));
    // Ctrl+V keeps what could have been typed of the clipboard.
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    // 12 plus the filtered paste 1 gives 121.
    QCOMPARE(edit.text(), QStringLiteral("121"));
    QTest::keyClick(&edit, Qt::Key_Backspace);
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_X, Qt::ControlModifier);
    // After Backspace and select-all, Ctrl+X leaves 12 in place, so cutting is blocked.
    QCOMPARE(edit.text(), QStringLiteral("12"));
    QTest::keyClick(&edit, Qt::Key_C, Qt::ControlModifier);
    // Ctrl+C with 12 still selected leaves the clipboard at abc-1, so copying is blocked too.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("abc-1"));
}

void TestDlgZaehler::storedValuesKeptWhole_data()
{
    // value is written raw into column, past what typing or display rounding would allow. gas
    // picks the type, since the two factors matter only for gas meters.
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("gas");

    // 56 characters, with ä counted as one.
    const QString long56 = QStringLiteral("Hauptzähler Erdgeschoss links hinter der Kellertür 12345");
    QTest::newRow("name of 56 characters") << QStringLiteral("Bezeichnung") << long56 << false;
    QTest::newRow("number of 56 characters") << QStringLiteral("Nummer") << long56 << false;
    QTest::newRow("location of 56 characters") << QStringLiteral("Standort") << long56 << false;
    QTest::newRow("unit of 14 characters") << QStringLiteral("Einheit") << QStringLiteral("Kubikmeter/Std") << false;
    // Six decimals, more than the four the price field shows.
    QTest::newRow("price with six decimals") << QStringLiteral("Kosten") << QStringLiteral("0.283549") << false;
    QTest::newRow("price with twelve decimals") << QStringLiteral("Kosten") << QStringLiteral("0.283549123456") << true;
    // 24 characters, the point included.
    QTest::newRow("start reading of 24 digits")
        << QStringLiteral("AnfangsStand") << QStringLiteral("123456789012345678.12345") << false;
    QTest::newRow("correction factor with twelve decimals")
        << QStringLiteral("Zusatzzahl") << QStringLiteral("0.953456789012") << true;
    QTest::newRow("calorific value with eleven decimals")
        << QStringLiteral("Brennwert") << QStringLiteral("11.23456789012") << true;
}

void TestDlgZaehler::storedValuesKeptWhole()
{
    QFETCH(QString, column);
    QFETCH(QString, value);
    QFETCH(bool, gas);

    EditorEnv env;
    DbFixture &fx = env.fixture();
    MeterValues v;
    v.zaehlerTyp = gas ? 1 : 0;
    v.einheit = gas ? QStringLiteral("m³") : QStringLiteral("kWh");
    v.kosten = QStringLiteral("0.2835");
    v.anfangsDatum = QStringLiteral("2024-01-01");
    v.zusatzzahl = QStringLiteral("0.95");
    v.brennwert = QStringLiteral("11.2");
    const QString id = fx.addMeter(v);
    // The raw value goes in after the fixture row, and the whole row is captured as the baseline.
    zx::writeRawValue(fx.db(), zx::RawTable::Meters, id, column, value);
    const StoredMeter before = readMeter(fx.db(), id);

    RecordingPresenter &presenter = env.messages();
    TDLG_Zaehler dlg(fx.db(), id);
    dlg.show();
    dlg.activateWindow();
    // Waiting for activation lets Ctrl+S reach the dialog as a keyboard shortcut.
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    QTest::keyClick(&dlg, Qt::Key_S, Qt::ControlModifier);
    // No message at all: nothing was flagged as too long or invalid.
    QCOMPARE(presenter.texts(), QStringList());
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    const StoredMeter after = readMeter(fx.db(), id);
    QCOMPARE(after.text.value(column), value);
    // Every column, the typeof aliases included, equals the snapshot: the unchanged save wrote
    // back what it loaded.
    QCOMPARE(after.text, before.text);
}

void TestDlgZaehler::invalidNumberRefused_data()
{
    // field names the line edit whose text is replaced by typed. line is the single expected
    // refusal line.
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("gas");
    QTest::addColumn<QString>("line");

    // ,,5 passes the key filter but is no number.
    QTest::newRow("start reading with two commas in a row")
        << QByteArray("Edit_AnfangsStand") << QStringLiteral(",,5") << false
        << QStringLiteral("Im Feld \"Zählerstand\" steht keine gültige Zahl!");
    // Two decimal commas in one value.
    QTest::newRow("price with two decimal commas")
        << QByteArray("Edit_Kosten") << QStringLiteral("370,5,5") << false
        << QStringLiteral("Im Feld \"Kosten pro Einheit\" steht keine gültige Zahl!");
    // A lone comma. The gas price's label, Kosten pro kWh, names the field in the line.
    QTest::newRow("gas price that is a comma only")
        << QByteArray("Edit_Kosten") << QStringLiteral(",") << true
        << QStringLiteral("Im Feld \"Kosten pro kWh\" steht keine gültige Zahl!");
    // The filter turns the point into a comma, so the field holds 1,1,2.
    QTest::newRow("calorific value with a thousands point")
        << QByteArray("Edit_Brennwert") << QStringLiteral("1.1,2") << true
        << QStringLiteral("Im Feld \"Brennwert\" steht keine gültige Zahl!");
    QTest::newRow("correction factor with two commas")
        << QByteArray("Edit_Zusatzzahl") << QStringLiteral("0,,95") << true
        << QStringLiteral("Im Feld \"Zusatzzahl\" steht keine gültige Zahl!");
}

void TestDlgZaehler::invalidNumberRefused()
{
    QFETCH(QByteArray, field);
    QFETCH(QString, typed);
    QFETCH(bool, gas);
    QFETCH(QString, line);

    EditorEnv env;
    DbFixture &fx = env.fixture();
    RecordingPresenter &presenter = env.messages();
    TDLG_Zaehler dlg(fx.db(), QString());
    dlg.show();
    dlg.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    fillRequired(&dlg);
    if (gas) {
        chooseType(&dlg, zx::MeterTypeGas);
        // Both gas factors are filled, so the only remaining line is the tested field's.
        QTest::keyClicks(child<QLineEdit>(&dlg, "Edit_Brennwert"), QStringLiteral("11,2"));
        QTest::keyClicks(child<QLineEdit>(&dlg, "Edit_Zusatzzahl"), QStringLiteral("0,95"));
    }
    // A valid price first, so the price rows replace a valid value.
    QTest::keyClicks(child<QLineEdit>(&dlg, "Edit_Kosten"), QStringLiteral("0,3"));
    auto *edit = child<QLineEdit>(&dlg, field.constData());
    // Select-all makes the typed text replace what was filled before.
    edit->selectAll();
    QTest::keyClicks(edit, typed);
    QTest::keyClick(&dlg, Qt::Key_S, Qt::ControlModifier);

    // One summary with exactly the tested line and no missing-field lines.
    QCOMPARE(presenter.texts(), QStringList{kMissingHead + line + QStringLiteral("\r\n")});
    QVERIFY(isOpen(dlg));
    QCOMPARE(fx.rowCount(QStringLiteral("tab_zaehler")), 0);
}

void TestDlgZaehler::pasteGoesThroughFilter_data()
{
    // Three ways of bringing outside text into a number field.
    QTest::addColumn<QString>("way");
    QTest::newRow("Ctrl+V") << QStringLiteral("ctrl-v");
    QTest::newRow("context menu") << QStringLiteral("menu");
    QTest::newRow("drop") << QStringLiteral("drop");
}

void TestDlgZaehler::pasteGoesThroughFilter()
{
    QFETCH(QString, way);

    EditorEnv env;
    DbFixture &fx = env.fixture();
    TDLG_Zaehler dlg(fx.db(), QString());
    dlg.show();
    auto *edit = child<QLineEdit>(&dlg, "Edit_AnfangsStand");
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("7"));
    // Through the filter, the minus, blank and m³ drop and the point becomes a comma, giving 12,5
    // after the typed 7.
    const QString pasted = QStringLiteral("-12.5 m³");
    if (way == QLatin1String("ctrl-v")) {
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    } else if (way == QLatin1String("menu")) {
        QGuiApplication::clipboard()->setText(pasted);
        const QPoint at = edit->rect().center();
        // A keyboard-reason context menu event makes the line edit open its standard menu.
        QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, at, edit->mapToGlobal(at));
        QCoreApplication::sendEvent(edit, &menuEvent);
        // The menu is found as the active popup widget.
        QMenu *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QAction *paste = nullptr;
        for (QAction *action : menu->actions()) {
            // The action is matched by its translated &Paste text, with any shortcut after a tab
            // cut off.
            if (action->text().section(QLatin1Char('\t'), 0, 0) == QCoreApplication::translate("QLineEdit", "&Paste"))
                paste = action;
        }
        QVERIFY(paste);
        paste->trigger();
        menu->close();
    } else {
        QMimeData data;
        data.setText(pasted);
        // The drop point lies near the right end, behind the 7.
        const QPointF at(edit->width() - 4, edit->height() / 2);
        // A drag enter precedes the drop, as in a real drag.
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(edit, &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(edit, &drop);
    }
    // All three ways end in the same filtered text.
    QCOMPARE(edit->text(), QStringLiteral("712,5"));
}

void TestDlgZaehler::unstorableCharactersAsked_data()
{
    // answer is returned to the unstorable-characters question. stored says whether a row should
    // result.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("stored");
    QTest::newRow("Ja stores with question marks") << int(zx::BtnYes) << true;
    QTest::newRow("Nein goes back to the field") << int(zx::BtnNo) << false;
}

void TestDlgZaehler::unstorableCharactersAsked()
{
    QFETCH(int, answer);
    QFETCH(bool, stored);

    EditorEnv env;
    DbFixture &fx = env.fixture();
    RecordingPresenter &presenter = env.messages();
    presenter.answers << zx::MsgButton(answer);
    TDLG_Zaehler dlg(fx.db(), QString());
    dlg.show();
    dlg.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    // Strom plus a blank, with → Keller appended by typeText.
    fillRequired(&dlg, QStringLiteral("Strom "));
    typeText(child<QComboBox>(&dlg, "ComboBox_Bezeichnung")->lineEdit(), QStringLiteral("→ Keller"));
    QTest::keyClicks(child<QLineEdit>(&dlg, "Edit_Kosten"), QStringLiteral("0,3"));
    auto *standort = child<QLineEdit>(&dlg, "Edit_Standort");
    // ≥ and → cannot be stored, while € can.
    typeText(standort, QStringLiteral("≥ 2 m, € ok, → ok"));
    child<QPushButton>(&dlg, "Button_Save")->click();

    // Each unstorable character is listed once, in the order first found across the fields. →
    // comes from the name and ≥ from the location, and the second → is not repeated.
    QCOMPARE(presenter.texts(),
             QStringList{QStringLiteral("Folgende Zeichen können in der Datenbank nicht gespeichert werden und werden "
                                        "als \"?\" abgelegt:\r\n\r\n→ ≥\r\n\r\nSollen die Daten trotzdem "
                                        "gespeichert werden?")});
    QCOMPARE(presenter.messages.first().buttons, zx::MsgButtons(zx::BtnYes | zx::BtnNo));
    QCOMPARE(fx.rowCount(QStringLiteral("tab_zaehler")), stored ? 1 : 0);
    QCOMPARE(isOpen(dlg), !stored);
    if (stored) {
        const StoredMeter m = readMeter(fx.db(), dlg.GetZaehlerID());
        // Each unstorable character is stored as ?.
        QCOMPARE(m.text.value(QStringLiteral("Bezeichnung")), QStringLiteral("Strom ? Keller"));
        QCOMPARE(m.text.value(QStringLiteral("Standort")), QStringLiteral("? 2 m, € ok, ? ok"));
    } else {
        // On Nein, focus goes to the name, the first field holding such a character.
        QVERIFY(child<QComboBox>(&dlg, "ComboBox_Bezeichnung")->hasFocus());
    }
}

void TestDlgZaehler::failingSaveKeepsDialogOpen_data()
{
    QTest::addColumn<bool>("newMeter");
    QTest::newRow("insert") << true;
    QTest::newRow("update") << false;
}

void TestDlgZaehler::failingSaveKeepsDialogOpen()
{
    QFETCH(bool, newMeter);

    EditorEnv env;
    DbFixture &fx = env.fixture();
    const QString existing = fx.addMeter({.bezeichnung = QStringLiteral("Alt"),
                                          .kosten = QStringLiteral("1"),
                                          .anfangsDatum = QStringLiteral("2024-01-01")});
    // These triggers abort every insert and update on tab_zaehler with gesperrt, covering both
    // save paths.
    fx.db().execute(QStringLiteral("CREATE TRIGGER block_insert BEFORE INSERT ON tab_zaehler "
                                   "BEGIN SELECT RAISE(ABORT, 'gesperrt'); END"));
    fx.db().execute(QStringLiteral("CREATE TRIGGER block_update BEFORE UPDATE ON tab_zaehler "
                                   "BEGIN SELECT RAISE(ABORT, 'gesperrt'); END"));

    RecordingPresenter &presenter = env.messages();
    TDLG_Zaehler dlg(fx.db(), newMeter ? QString() : existing);
    dlg.show();
    if (newMeter) {
        fillRequired(&dlg, QStringLiteral("Neu"));
        QTest::keyClicks(child<QLineEdit>(&dlg, "Edit_Kosten"), QStringLiteral("1"));
    } else {
        auto *name = child<QComboBox>(&dlg, "ComboBox_Bezeichnung");
        // Select-all, so Neu replaces Alt.
        name->lineEdit()->selectAll();
        QTest::keyClicks(name->lineEdit(), QStringLiteral("Neu"));
    }
    child<QPushButton>(&dlg, "Button_Save")->click();

    QCOMPARE(presenter.messages.size(), 1);
    QCOMPARE(presenter.messages.first().kind, zx::DialogKind::Error);
    QVERIFY2(presenter.messages.first().text.contains(QStringLiteral("gesperrt")),
             qPrintable(presenter.messages.first().text));
    QVERIFY(isOpen(dlg));
    // No transaction is left open after the failure.
    QVERIFY(!fx.db().inTransaction());
    QCOMPARE(fx.rowCount(QStringLiteral("tab_zaehler")), 1);
    // The stored meter keeps Alt.
    QCOMPARE(readMeter(fx.db(), existing).text.value(QStringLiteral("Bezeichnung")), QStringLiteral("Alt"));
    // A failed insert leaves the dialog without a key.
    QCOMPARE(dlg.GetZaehlerID(), newMeter ? QString() : existing);

    // Once the obstacle is gone the same dialog saves normally.
    fx.db().execute(QStringLiteral("DROP TRIGGER block_insert"));
    fx.db().execute(QStringLiteral("DROP TRIGGER block_update"));
    presenter.clear();
    child<QPushButton>(&dlg, "Button_Save")->click();
    QVERIFY(presenter.messages.isEmpty());
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    // On retry, a new meter adds a second row, while an existing meter updates its one row.
    QCOMPARE(fx.rowCount(QStringLiteral("tab_zaehler")), newMeter ? 2 : 1);
    QCOMPARE(readMeter(fx.db(), dlg.GetZaehlerID()).text.value(QStringLiteral("Bezeichnung")), QStringLiteral("Neu"));
}

void TestDlgZaehler::emptiedFileKeepsDialogOpen()
{
    EditorEnv env;
    DbFixture &fx = env.fixture();
    TDLG_Zaehler dlg(fx.db(), QString());
    dlg.show();
    dlg.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    fillRequired(&dlg, QStringLiteral("Neu"));
    auto *kosten = child<QLineEdit>(&dlg, "Edit_Kosten");
    QTest::keyClicks(kosten, QStringLiteral("1"));
    // The file is emptied behind the open program's back.
    QVERIFY(QFile::resize(fx.path(), 0));
    // Ctrl+S is pressed from the price field.
    QTest::keyClick(kosten, Qt::Key_S, Qt::ControlModifier);

    QCOMPARE(env.messages().texts(),
             QStringList{QStringLiteral("Die Daten wurden nicht gespeichert, weil die Tabelle dafür in der Datenbank "
                                        "fehlt.\nDie Datei wurde möglicherweise außerhalb des Programms geleert oder "
                                        "ersetzt.")});
    QCOMPARE(env.messages().messages.first().kind, zx::DialogKind::Error);
    QVERIFY(isOpen(dlg));
    // GetZaehlerID stays empty after the failed save.
    QCOMPARE(dlg.GetZaehlerID(), QString());
}

void TestDlgZaehler::ctrlSSavesAndHelpOpensTopic()
{
    EditorEnv env;
    DbFixture &fx = env.fixture();

    TDLG_Zaehler dlg(fx.db(), QString());
    dlg.show();
    dlg.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    child<QPushButton>(&dlg, "Button_Help")->click();
    // The environment records the help topic 1002 the button asked for.
    QCOMPARE(env.helpTopics(), QList<int>{1002});

    fillRequired(&dlg);
    auto *kosten = child<QLineEdit>(&dlg, "Edit_Kosten");
    QTest::keyClicks(kosten, QStringLiteral("0,3"));
    // Enter does not save.
    QTest::keyClick(kosten, Qt::Key_Return);
    // The dialog is still open after Return.
    QVERIFY(isOpen(dlg));
    // Ctrl+S saves from inside a number field, whose filter would drop the key.
    QTest::keyClick(kosten, Qt::Key_S, Qt::ControlModifier);
    // Accepted after Ctrl+S, with the row written.
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(fx.rowCount(QStringLiteral("tab_zaehler")), 1);

    // Escape cancels without writing.
    TDLG_Zaehler other(fx.db(), QString());
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    fillRequired(&other);
    // Escape from a number field rejects the dialog.
    QTest::keyClick(child<QLineEdit>(&other, "Edit_AnfangsStand"), Qt::Key_Escape);
    QCOMPARE(other.result(), int(QDialog::Rejected));
    QVERIFY(!other.isVisible());
    // Still one row: the filled second meter was not written.
    QCOMPARE(fx.rowCount(QStringLiteral("tab_zaehler")), 1);
}

void TestDlgZaehler::titlePicturesAreDrawn()
{
    // Nine title pictures. Each must be 32 by 32 with alpha and differ pixel-wise from every
    // earlier one.
    const QList<QPixmap> pictures = {
        zx::titlePictureNewMeter(),       zx::titlePictureEditMeter(),    zx::titlePictureNewReading(),
        zx::titlePictureEditReading(),    zx::titlePictureObject(),       zx::titlePictureSupplierContact(),
        zx::titlePictureServiceContact(), zx::titlePictureOwnerContact(), zx::titlePictureSettings(),
    };
    for (int i = 0; i < pictures.size(); ++i) {
        QCOMPARE(pictures.at(i).size(), QSize(32, 32));
        QVERIFY(pictures.at(i).hasAlphaChannel());
        // Pairwise, each picture against all earlier ones. A failure prints the later index.
        for (int j = 0; j < i; ++j)
            QVERIFY2(pictures.at(i).toImage() != pictures.at(j).toImage(), qPrintable(QString::number(i)));
    }

    // 8-pixel margin and a 40-pixel slot per picture: nine give 9*40+8 = 368 by 48.
    QImage sheet(pictures.size() * 40 + 8, 48, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (int i = 0; i < pictures.size(); ++i)
        painter.drawPixmap(8 + i * 40, 8, pictures.at(i));
    painter.end();
    QLabel label;
    // Doubled in size for the screenshot.
    label.setPixmap(QPixmap::fromImage(sheet.scaled(sheet.size() * 2)));
    label.resize(label.pixmap().size());
    QVERIFY(!zxtest::saveScreenshot(&label, QStringLiteral("title_pictures")).isEmpty());
}

void TestDlgZaehler::screenshots()
{
    EditorEnv env;
    DbFixture &fx = env.fixture();
    fx.addObject({.bezeichnung = QStringLiteral("Einfamilienhaus Lindenweg")});
    // A gas meter with every field, an object and extras filled, for the edit screenshot.
    const QString id = fx.addMeter({.bezeichnung = QStringLiteral("Gas"),
                                    .zaehlerTyp = 1,
                                    .farbe = 1,
                                    .kosten = QStringLiteral("0.0812"),
                                    .anfangsStand = QStringLiteral("12345.6"),
                                    .anfangsDatum = QStringLiteral("2023-10-01"),
                                    .zusatzzahl = QStringLiteral("0.9523"),
                                    .brennwert = QStringLiteral("11.3"),
                                    .intervall = 3,
                                    .erinnerung = 1,
                                    .standort = QStringLiteral("Heizungskeller"),
                                    .beschreibung = QStringLiteral("Zähler hinter der Tür")});
    QVERIFY(zx::createMissingAdditionTables(fx.db()));
    zx::MeterExtrasRecord extras;
    extras.Zaehler_ID = id;
    extras.Stellen = 5;
    extras.Einbaujahr = 2018;
    extras.GeeichtBis = 2026;
    QCOMPARE(zx::saveMeterExtras(fx.db(), extras), zx::SaveResult::Saved);
    TDLG_Zaehler editDlg(fx.db(), id);
    editDlg.show();
    // One timer run, so the enabling matches the gas type before the capture.
    editDlg.Timer1Timer();
    QVERIFY(!zxtest::saveScreenshot(&editDlg, QStringLiteral("dlg_zaehler_edit")).isEmpty());
    // The proposals as the menu opens under its button.
    child<QPushButton>(&editDlg, "Button_Eichvorschlag")->click();
    auto *menu = child<QMenu>(&editDlg, "Menu_Eichvorschlag");
    QTRY_VERIFY(menu->isVisible());
    QVERIFY(!zxtest::saveScreenshot(menu, QStringLiteral("dlg_zaehler_eichvorschlag")).isEmpty());
    // The menu is closed before the next dialog.
    menu->close();

    TDLG_Zaehler newDlg(fx.db(), QString());
    newDlg.show();
    QVERIFY(!zxtest::saveScreenshot(&newDlg, QStringLiteral("dlg_zaehler_new")).isEmpty());
}

// QTEST_MAIN creates the application and runs every slot. The moc include supplies the Q_OBJECT
// code for a class declared in a .cpp file.
QTEST_MAIN(TestDlgZaehler)
#include "test_dlg_zaehler.moc"
