// The object list and the object deletion, driven offscreen against a real database file.
#include "controls/tavo_dsg_list_view.h"
#include "editor_env.h"
#include "editors/dlg_objekt.h"
#include "editors/dlg_objekt_delete.h"
#include "editors/dlg_objekte_list.h"
#include "screenshot.h"
#include "store/database.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// Looks the widget up by object name anywhere under the dialog. A missing control stops the whole
// run with qFatal rather than returning null, so callers can dereference the result directly.
template <typename T> T *child(QWidget *dialog, const QString &name)
{
    T *widget = dialog->findChild<T *>(name);
    if (!widget)
        qFatal("control %s missing", qPrintable(name));
    return widget;
}

// Runs `action` on the dialog of that class once its modal loop is running. Looks again on
// every tick until it appears; should it never appear, whatever modal window is open is closed so
// the test does not hang.
template <typename Dialog> void whenShown(std::function<void(Dialog *)> action, bool *ran)
{
    *ran = false;
    // The timer has no parent and deletes itself later. whenShown must be called before the click
    // that opens the modal dialog: that click blocks inside the dialog's event loop, and this
    // timer fires inside that nested loop. At 10 ms per tick and a limit of 500 tries, it gives up
    // after about five seconds.
    auto *poll = new QTimer;
    poll->setInterval(10);
    // The counter lives behind a shared pointer because the lambda is copied into the connection
    // and is not mutable. Every timeout therefore increments the same int.
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, action, ran, tries] {
        // qobject_cast yields null both when no modal window is open and when the modal window is
        // of another class, for example a message box. In either case polling continues.
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (dialog) {
            // The timer is stopped before the action runs, because the action may start further
            // event loops. Without this the timer could fire again and run the action a second
            // time.
            poll->stop();
            // deleteLater defers destruction until control returns to the event loop, since this
            // code is still running inside the timer's own slot.
            poll->deleteLater();
            *ran = true;
            // The action runs inside the modal dialog's loop. Once it closes that dialog, the
            // blocked click in the test returns.
            action(dialog);
        } else if (++*tries > 500) {
            poll->stop();
            poll->deleteLater();
            // Closing whatever modal window is open ends the blocked exec, so the test can reach
            // its checks instead of hanging.
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        }
    });
    // The first tick comes 10 ms after start, so a dialog opened by the very next click is found
    // on a later tick.
    poll->start();
}

QString text(zx::Database &db, const QString &sql, const QVariantList &params = {})
{
    zx::QueryResult result = db.query(sql, params);
    return result.rowCount() > 0 ? result.fieldAsText(0) : QStringLiteral("<none>");
}

// Two objects with meters, readings and contacts, and one meter without object.
struct Scene
{
    // Identifiers as returned by the fixture when the rows are inserted.
    QString objectA, objectB;
    QString meterA1, meterA2, meterB, meterFree;

    // The resulting base state has 2 objects and 4 meters, with 2 readings and 1 contact per
    // meter. That makes 8 rows in tab_daten and 4 in tab_kontakte, the counts later tests compare
    // against.
    explicit Scene(zxtest::DbFixture &f)
    {
        objectA = f.addObject({.bezeichnung = QStringLiteral("Haus A"),
                               .strasse = QStringLiteral("Am Markt 1"),
                               .ort = QStringLiteral("11111 Adorf")});
        objectB = f.addObject({.bezeichnung = QStringLiteral("Haus B"),
                               .strasse = QStringLiteral("Bergweg 2"),
                               .ort = QStringLiteral("22222 Bstadt")});
        // Two meters belong to object A, so deleting A touches more than one meter.
        meterA1 = f.addMeter({.objektId = objectA});
        meterA2 = f.addMeter({.objektId = objectA, .bezeichnung = QStringLiteral("Gas")});
        meterB = f.addMeter({.objektId = objectB});
        // No objektId is given, so this meter belongs to no object and must stay unaffected by
        // every deletion.
        meterFree = f.addMeter({});
        for (const QString &meter : {meterA1, meterA2, meterB, meterFree}) {
            f.addReading(meter, QStringLiteral("2024-01-01"), QStringLiteral("10"));
            f.addReading(meter, QStringLiteral("2024-02-01"), QStringLiteral("20"));
            f.addContact(meter, {});
        }
    }
};

// Only the meter id is bound as a parameter; the table name is spliced into the SQL with arg.
// Callers therefore pass only fixed table names.
int count(zx::Database &db, const QString &table, const QString &meterId)
{
    return text(db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Zaehler_ID = ?").arg(table), {meterId}).toInt();
}

} // namespace

// Each test slot runs against a fresh EditorEnv built in init and dropped in cleanup, so no
// database rows or queued answers carry over between slots or data rows.
class TestDlgObjekteList : public QObject
{
    Q_OBJECT

private slots:
    // A failed QVERIFY here marks the following test function as failed instead of letting it run
    // against a broken environment.
    void init();
    void cleanup();

    // Deletion dialog
    void deletionAnswers_data();
    void deletionAnswers();
    void objectWithoutMetersDeletesOnlyTheObject_data();
    void objectWithoutMetersDeletesOnlyTheObject();
    void labelClickTogglesCheckBox();
    void failingDeletionChangesNothing_data();
    void failingDeletionChangesNothing();
    void emptyIdentifierIsReported();

    // List
    void listShowsAllObjects();
    void addThroughEditorSelectsNewObject();
    void editThroughEditor_data();
    void editThroughEditor();
    void deleteThroughList_data();
    void deleteThroughList();
    void injectionShapedNamesShownExactly();
    void helpButtonsOpenTopic1012();
    void screenshots();

private:
    // Owns the database, the fixture, the recorded messages and help topics for a single test
    // function.
    std::unique_ptr<zxtest::EditorEnv> m_env;
};

void TestDlgObjekteList::init()
{
    m_env = std::make_unique<zxtest::EditorEnv>();
    QVERIFY(m_env->isValid());
}

void TestDlgObjekteList::cleanup()
{
    m_env.reset();
}

// Each row sets the box state before the click, the answer queued for the question (-1 queues
// none), and the expected outcome for object A and its meters.
void TestDlgObjekteList::deletionAnswers_data()
{
    QTest::addColumn<bool>("checkedBefore");
    QTest::addColumn<int>("answer"); // to the question; ignored when the box is checked
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<bool>("metersKept");

    QTest::newRow("Ja keeps the meters without object") << false << int(zx::BtnYes) << true << true;
    QTest::newRow("Nein deletes meters, readings and contacts") << false << int(zx::BtnNo) << true << false;
    QTest::newRow("Abbrechen does nothing") << false << int(zx::BtnCancel) << false << true;
    // BtnNone is queued as the answer, so the dialog sees the question dismissed without any of
    // its three buttons.
    QTest::newRow("closing the question does nothing") << false << int(zx::BtnNone) << false << true;
    QTest::newRow("checked box deletes without asking") << true << -1 << true << false;
}

void TestDlgObjekteList::deletionAnswers()
{
    QFETCH(bool, checkedBefore);
    QFETCH(int, answer);
    QFETCH(bool, deleted);
    QFETCH(bool, metersKept);
    zx::Database &db = m_env->db();
    // The scene is built before the dialog exists, so the dialog operates on a populated database.
    const Scene scene(m_env->fixture());

    TDLG_Objekt_Delete dialog(db, scene.objectA, QStringLiteral("Haus A"));
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Bestätigen"));
    QCOMPARE(child<QLabel>(&dialog, QStringLiteral("Label_Bezeichnung"))->text(), QStringLiteral("\"Haus A\""));
    auto *box = child<QCheckBox>(&dialog, QStringLiteral("CheckBox_WithZaehler"));
    QVERIFY(!box->isChecked());
    // click() is used rather than setChecked, so the box toggles the way a user's click would.
    if (checkedBefore)
        box->click();
    // Queued before the click, because the question is asked synchronously during the click and
    // takes its answer from this list.
    if (answer >= 0)
        m_env->messages().answers << zx::MsgButton(answer);

    // The spy must exist before the click, since finished is emitted from within click() itself.
    QSignalSpy finished(&dialog, &QDialog::finished);
    child<QPushButton>(&dialog, QStringLiteral("Button_Delete"))->click();

    if (checkedBefore) {
        QVERIFY(m_env->messages().messages.isEmpty());
    } else {
        // Exactly one message is recorded: the question, and no follow-up.
        QCOMPARE(m_env->messages().messages.size(), 1);
        const zx::MessageRequest &question = m_env->messages().messages.first();
        QCOMPARE(question.text,
                 QStringLiteral("Sollen die objektbezogenen Daten wirklich in der Datenbank verbleiben?"));
        QCOMPARE(question.kind, zx::DialogKind::Confirmation);
        QCOMPARE(question.buttons, zx::MsgButtons(zx::BtnYes | zx::BtnNo | zx::BtnCancel));
        // Nein would delete the meters too: Enter answers with the choice that deletes nothing.
        QCOMPARE(question.defaultButton, zx::BtnCancel);
    }
    QCOMPARE(dialog.HasDeleteObjekt, deleted);
    // Answers that delete nothing leave the dialog open, without emitting finished.
    QCOMPARE(finished.count(), deleted ? 1 : 0);
    if (deleted)
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Nein checks the box visibly.
    QCOMPARE(box->isChecked(), checkedBefore || answer == zx::BtnNo);
    // No path, neither deleting nor cancelling, may leave a transaction open on the shared
    // connection.
    QVERIFY(!db.inTransaction());

    const QString objects = QStringLiteral("SELECT COUNT(*) FROM tab_objekte WHERE Objekt_ID = ?");
    QCOMPARE(text(db, objects, {scene.objectA}), deleted ? QStringLiteral("0") : QStringLiteral("1"));
    for (const QString &meter : {scene.meterA1, scene.meterA2}) {
        const QString objektId =
            text(db, QStringLiteral("SELECT Objekt_ID FROM tab_zaehler WHERE Zaehler_ID = ?"), {meter});
        if (!metersKept)
            QCOMPARE(objektId, QStringLiteral("<none>"));
        else
            QCOMPARE(objektId, deleted ? QString() : scene.objectA);
        // Readings and contacts follow their meter: they are kept or removed together with it.
        QCOMPARE(count(db, QStringLiteral("tab_daten"), meter), metersKept ? 2 : 0);
        QCOMPARE(count(db, QStringLiteral("tab_kontakte"), meter), metersKept ? 1 : 0);
    }
    // An emptied Objekt_ID is empty text, not NULL.
    if (deleted && metersKept)
        QCOMPARE(text(db, QStringLiteral("SELECT COUNT(*) FROM tab_zaehler WHERE Objekt_ID IS NULL")),
                 QStringLiteral("0"));

    // Other objects' data stays whole.
    QCOMPARE(text(db, objects, {scene.objectB}), QStringLiteral("1"));
    // Meter B keeps its link to object B in every row.
    QCOMPARE(text(db, QStringLiteral("SELECT Objekt_ID FROM tab_zaehler WHERE Zaehler_ID = ?"), {scene.meterB}),
             scene.objectB);
    // The meter without an object still has an empty link.
    QCOMPARE(text(db, QStringLiteral("SELECT Objekt_ID FROM tab_zaehler WHERE Zaehler_ID = ?"), {scene.meterFree}),
             QString());
    for (const QString &meter : {scene.meterB, scene.meterFree}) {
        // These two meters still have the 2 readings and 1 contact each that the scene gave them.
        QCOMPARE(count(db, QStringLiteral("tab_daten"), meter), 2);
        QCOMPARE(count(db, QStringLiteral("tab_kontakte"), meter), 1);
    }
}

void TestDlgObjekteList::objectWithoutMetersDeletesOnlyTheObject_data()
{
    QTest::addColumn<bool>("checked");
    QTest::newRow("box unchecked, Ja") << false;
    QTest::newRow("box checked") << true;
}

// An object that no meter references is deleted whatever the box state. The scene's meters,
// readings and contacts all stay linked as they were.
void TestDlgObjekteList::objectWithoutMetersDeletesOnlyTheObject()
{
    QFETCH(bool, checked);
    const Scene scene(m_env->fixture());
    const QString empty = m_env->fixture().addObject({.bezeichnung = QStringLiteral("Leer")});

    TDLG_Objekt_Delete dialog(m_env->db(), empty, QStringLiteral("Leer"));
    child<QCheckBox>(&dialog, QStringLiteral("CheckBox_WithZaehler"))->setChecked(checked);
    // In the unchecked row this Ja answers the question. The test does not check whether the
    // checked row consumes it.
    m_env->messages().answers << zx::BtnYes;
    child<QPushButton>(&dialog, QStringLiteral("Button_Delete"))->click();

    QVERIFY(dialog.HasDeleteObjekt);
    // Three objects existed before (A, B and "Leer"), so two remain.
    QCOMPARE(m_env->fixture().rowCount(QStringLiteral("tab_objekte")), 2);
    QCOMPARE(m_env->fixture().rowCount(QStringLiteral("tab_zaehler")), 4);
    QCOMPARE(m_env->fixture().rowCount(QStringLiteral("tab_daten")), 8);
    QCOMPARE(m_env->fixture().rowCount(QStringLiteral("tab_kontakte")), 4);
    // Meter A1 is still linked to object A, so nothing touched other objects' meters.
    QCOMPARE(
        text(m_env->db(), QStringLiteral("SELECT Objekt_ID FROM tab_zaehler WHERE Zaehler_ID = ?"), {scene.meterA1}),
        scene.objectA);
}

void TestDlgObjekteList::labelClickTogglesCheckBox()
{
    // The id need not exist in the database, because nothing is deleted here; only the toggling is
    // exercised.
    TDLG_Objekt_Delete dialog(m_env->db(), QStringLiteral("OB00000001"), QStringLiteral("Haus"));
    dialog.show();
    auto *box = child<QCheckBox>(&dialog, QStringLiteral("CheckBox_WithZaehler"));
    auto *label = child<QLabel>(&dialog, QStringLiteral("Label_WithZaehler"));
    QCOMPARE(
        label->text(),
        QStringLiteral("Alle objektbezogenen Zähler, Ablesedaten und Kontakte ebenfalls aus der Datenbank entfernen"));
    // Clicking the label toggles the box in both directions, and clicking the box directly still
    // works afterwards.
    QTest::mouseClick(label, Qt::LeftButton);
    QVERIFY(box->isChecked());
    QTest::mouseClick(label, Qt::LeftButton);
    QVERIFY(!box->isChecked());
    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(box->isChecked());
}

// RAISE(ABORT) in a SQLite trigger aborts the statement. Each row makes a different step of the
// deletion fail: deleting contacts when the box is checked, and unlinking meters when it is
// unchecked and Ja is answered.
void TestDlgObjekteList::failingDeletionChangesNothing_data()
{
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QString>("trigger");
    QTest::newRow("contacts refuse deletion")
        << true
        << QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON tab_kontakte BEGIN SELECT RAISE(ABORT, 'nein'); END");
    QTest::newRow("meters refuse losing their object")
        << false
        << QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON tab_zaehler BEGIN SELECT RAISE(ABORT, 'nein'); END");
}

void TestDlgObjekteList::failingDeletionChangesNothing()
{
    QFETCH(bool, checked);
    QFETCH(QString, trigger);
    zx::Database &db = m_env->db();
    const Scene scene(m_env->fixture());
    // The trigger is created on the same connection the dialog uses, after the scene's inserts, so
    // only the deletion runs into it.
    db.execute(trigger);

    TDLG_Objekt_Delete dialog(db, scene.objectA, QStringLiteral("Haus A"));
    dialog.show();
    child<QCheckBox>(&dialog, QStringLiteral("CheckBox_WithZaehler"))->setChecked(checked);
    m_env->messages().answers << zx::BtnYes;
    QSignalSpy finished(&dialog, &QDialog::finished);
    child<QPushButton>(&dialog, QStringLiteral("Button_Delete"))->click();

    // A failed deletion neither finishes nor hides the dialog, so the user can try again.
    QCOMPARE(finished.count(), 0);
    QVERIFY(dialog.isVisible());
    QVERIFY(!dialog.HasDeleteObjekt);
    // The error is the last message. In the unchecked row the question comes before it.
    const zx::MessageRequest &error = m_env->messages().messages.last();
    QCOMPARE(error.text, QStringLiteral("Beim Löschen des Objektes sind Fehler aufgetreten!"));
    QCOMPARE(error.kind, zx::DialogKind::Error);

    // Exactly as before, and usable.
    QVERIFY(!db.inTransaction());
    // The counts equal the scene's initial state, so any steps that ran before the failing one
    // were undone as well.
    QCOMPARE(m_env->fixture().rowCount(QStringLiteral("tab_objekte")), 2);
    QCOMPARE(m_env->fixture().rowCount(QStringLiteral("tab_zaehler")), 4);
    QCOMPARE(m_env->fixture().rowCount(QStringLiteral("tab_daten")), 8);
    QCOMPARE(m_env->fixture().rowCount(QStringLiteral("tab_kontakte")), 4);
    // Meter A2 is still linked to object A, so the unlinking in the second row left no partial
    // change.
    QCOMPARE(text(db, QStringLiteral("SELECT Objekt_ID FROM tab_zaehler WHERE Zaehler_ID = ?"), {scene.meterA2}),
             scene.objectA);
    // After the trigger is dropped, the same dialog instance retries. It must succeed, which shows
    // that the earlier failure left it usable.
    db.execute(QStringLiteral("DROP TRIGGER refuse"));
    // A fresh Ja is queued for the retry's question.
    m_env->messages().answers << zx::BtnYes;
    child<QPushButton>(&dialog, QStringLiteral("Button_Delete"))->click();
    QVERIFY(dialog.HasDeleteObjekt);
    // Object A is gone and only object B remains.
    QCOMPARE(m_env->fixture().rowCount(QStringLiteral("tab_objekte")), 1);
}

// An identifier of whitespace only counts as missing. The dialog reports that first and then the
// general deletion error, and the unrelated object row survives.
void TestDlgObjekteList::emptyIdentifierIsReported()
{
    m_env->fixture().addObject({});
    TDLG_Objekt_Delete dialog(m_env->db(), QStringLiteral("  "), QStringLiteral("Haus"));
    dialog.show();
    child<QCheckBox>(&dialog, QStringLiteral("CheckBox_WithZaehler"))->setChecked(true);
    child<QPushButton>(&dialog, QStringLiteral("Button_Delete"))->click();
    QCOMPARE(m_env->messages().texts(),
             QStringList({QStringLiteral("Keine \"Objekt_ID\" zum Löschen vorhanden!"),
                          QStringLiteral("Beim Löschen des Objektes sind Fehler aufgetreten!")}));
    QVERIFY(dialog.isVisible());
    QVERIFY(!dialog.HasDeleteObjekt);
    QCOMPARE(m_env->fixture().rowCount(QStringLiteral("tab_objekte")), 1);
}

void TestDlgObjekteList::listShowsAllObjects()
{
    // Keys out of order: the list keeps the database's order, without sorting.
    m_env->fixture().addObject({.id = QStringLiteral("OB00000005"),
                                .bezeichnung = QStringLiteral("Zentrum"),
                                .strasse = QStringLiteral("Ring 5"),
                                .ort = QStringLiteral("55555 Fünfdorf")});
    // A NULL street is shown as an empty cell.
    m_env->fixture().addObject({.id = QStringLiteral("OB00000002"),
                                .bezeichnung = QStringLiteral("Altbau"),
                                .strasse = QVariant(),
                                .ort = QStringLiteral("22222 Zweistadt")});

    TDLG_Objekte_List dialog(m_env->db());
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Objekte"));
    QVERIFY(!dialog.HasObjektDeleted);
    auto *view = child<TTavoDsgListView>(&dialog, QStringLiteral("ListView_Objekte"));
    // Column layout: fixed widths for the first three columns, the last section stretches to fill,
    // and columnSort -1 means no column is sorted.
    QCOMPARE(view->columnCount(), 4);
    QCOMPARE(view->columnCaption(0), QStringLiteral("Nr"));
    QCOMPARE(view->columnCaption(1), QStringLiteral("Bezeichnung"));
    QCOMPARE(view->columnCaption(2), QStringLiteral("Straße"));
    QCOMPARE(view->columnCaption(3), QStringLiteral("Plz/Ort"));
    QCOMPARE(view->columnWidth(0), 40);
    QCOMPARE(view->columnWidth(1), 200);
    QCOMPARE(view->columnWidth(2), 200);
    QVERIFY(view->header()->stretchLastSection());
    QCOMPARE(view->columnSort(), -1);

    // rowKey carries the object id, while the cells carry only display text.
    QCOMPARE(view->rowCount(), 2);
    QCOMPARE(view->rowKey(0), QStringLiteral("OB00000005"));
    // Column 0 holds no data; shownText renders a 1-based running number instead. Row 0 shows "1"
    // and row 1 shows "2".
    QCOMPARE(view->rowCells(0), QStringList({QString(), QStringLiteral("Zentrum"), QStringLiteral("Ring 5"),
                                             QStringLiteral("55555 Fünfdorf")}));
    QCOMPARE(view->rowCells(1),
             QStringList({QString(), QStringLiteral("Altbau"), QString(), QStringLiteral("22222 Zweistadt")}));
    QCOMPARE(view->shownText(0, 0), QStringLiteral("1"));
    QCOMPARE(view->shownText(1, 0), QStringLiteral("2"));

    // Nothing selected: only Hinzufügen works.
    QCOMPARE(dialog.SelectedObjektID(), QString());
    // Button states are updated by the timer handler, so the test calls it directly instead of
    // waiting for a tick.
    dialog.Timer1Timer();
    auto *add = child<QPushButton>(&dialog, QStringLiteral("Button_Add"));
    auto *edit = child<QPushButton>(&dialog, QStringLiteral("Button_Edit"));
    auto *remove = child<QPushButton>(&dialog, QStringLiteral("Button_Delete"));
    // The captions end with a trailing space, and the comparisons include it.
    QCOMPARE(add->text(), QStringLiteral("Hinzufügen "));
    QCOMPARE(remove->text(), QStringLiteral("Entfernen "));
    QCOMPARE(add->toolTip(), QStringLiteral("Neues Objekt anlegen"));
    QCOMPARE(edit->toolTip(), QStringLiteral("Gewähltes Objekt ändern"));
    QCOMPARE(remove->toolTip(), QStringLiteral("Gewähltes Objekt löschen"));
    QVERIFY(add->isEnabled());
    QVERIFY(!edit->isEnabled());
    QVERIFY(!remove->isEnabled());

    // Row 1 is "Altbau", whose key is OB00000002, so selecting it enables Edit and Entfernen after
    // the next tick.
    view->selectRow(1);
    dialog.Timer1Timer();
    QVERIFY(edit->isEnabled());
    QVERIFY(remove->isEnabled());
    QCOMPARE(dialog.SelectedObjektID(), QStringLiteral("OB00000002"));

    // Closing without deleting leaves the flag false.
    child<QPushButton>(&dialog, QStringLiteral("Button_Close"))->click();
    QVERIFY(!dialog.isVisible());
    QVERIFY(!dialog.HasObjektDeleted);
}

void TestDlgObjekteList::addThroughEditorSelectsNewObject()
{
    // This first object takes the first generated id, so the object saved through the editor is
    // expected as OB00000002.
    m_env->fixture().addObject({.bezeichnung = QStringLiteral("Erstes")});
    TDLG_Objekte_List dialog(m_env->db());
    dialog.show();
    auto *view = child<TTavoDsgListView>(&dialog, QStringLiteral("ListView_Objekte"));

    bool ran = false;
    // Armed before the click, because Button_Add runs the editor modally and the click returns
    // only after the editor has closed.
    whenShown<TDLG_Objekt>(
        [](TDLG_Objekt *editor) {
            QTest::keyClicks(child<QLineEdit>(editor, QStringLiteral("Edit_Objekt_Bezeichnung")),
                             QStringLiteral("Zweites"));
            QTest::keyClicks(child<QLineEdit>(editor, QStringLiteral("Edit_Objekt_Strasse")), QStringLiteral("Weg 2"));
            child<QPushButton>(editor, QStringLiteral("Button_Save"))->click();
        },
        &ran);
    child<QPushButton>(&dialog, QStringLiteral("Button_Add"))->click();
    QVERIFY(ran);

    QCOMPARE(view->rowCount(), 2);
    // After saving, the list reloads and selects the new object.
    QCOMPARE(dialog.SelectedObjektID(), QStringLiteral("OB00000002"));
    QCOMPARE(view->cellText(view->selectedRow(), 1), QStringLiteral("Zweites"));
    QCOMPARE(view->cellText(view->selectedRow(), 2), QStringLiteral("Weg 2"));
    QVERIFY(!dialog.HasObjektDeleted);

    // A cancelled editor changes nothing.
    whenShown<TDLG_Objekt>([](TDLG_Objekt *editor) { editor->reject(); }, &ran);
    // The second Add opens a new editor, which is rejected at once; neither the list nor the table
    // may change.
    child<QPushButton>(&dialog, QStringLiteral("Button_Add"))->click();
    QVERIFY(ran);
    QCOMPARE(view->rowCount(), 2);
    QCOMPARE(m_env->fixture().rowCount(QStringLiteral("tab_objekte")), 2);
}

void TestDlgObjekteList::editThroughEditor_data()
{
    // The editor can be opened in three ways, and each must load the selected object and refresh
    // its row.
    QTest::addColumn<QString>("trigger");
    QTest::newRow("button") << QStringLiteral("button");
    QTest::newRow("double click") << QStringLiteral("double click");
    QTest::newRow("enter") << QStringLiteral("enter");
}

void TestDlgObjekteList::editThroughEditor()
{
    QFETCH(QString, trigger);
    m_env->fixture().addObject({.bezeichnung = QStringLiteral("Eins")});
    const QString second = m_env->fixture().addObject({.bezeichnung = QStringLiteral("Zwei")});
    TDLG_Objekte_List dialog(m_env->db());
    dialog.show();
    // Key events from QTest reach the view only if its window is active.
    QApplication::setActiveWindow(&dialog);
    auto *view = child<TTavoDsgListView>(&dialog, QStringLiteral("ListView_Objekte"));
    // Row 1 is "Zwei". The timer call enables Edit for this selection.
    view->selectRow(1);
    dialog.Timer1Timer();

    bool ran = false;
    QString loaded;
    whenShown<TDLG_Objekt>(
        [&loaded](TDLG_Objekt *editor) {
            QLineEdit *name = child<QLineEdit>(editor, QStringLiteral("Edit_Objekt_Bezeichnung"));
            // Records what the editor loaded before typing. selectAll makes the typed text replace
            // the old name.
            loaded = name->text();
            name->selectAll();
            QTest::keyClicks(name, QStringLiteral("Zwei neu"));
            child<QPushButton>(editor, QStringLiteral("Button_Save"))->click();
        },
        &ran);
    if (trigger == QLatin1String("button")) {
        child<QPushButton>(&dialog, QStringLiteral("Button_Edit"))->click();
    } else if (trigger == QLatin1String("double click")) {
        // Aims at the centre of row 1's name cell. The single click selects the row before the
        // double click opens it.
        const QPoint centre = view->visualRect(view->model()->index(1, 1)).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, centre);
    } else {
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Return);
    }
    QVERIFY(ran);
    QCOMPARE(loaded, QStringLiteral("Zwei"));
    QCOMPARE(view->rowCount(), 2);
    // The edited object stays selected after the reload.
    QCOMPARE(dialog.SelectedObjektID(), second);
    QCOMPARE(view->cellText(1, 1), QStringLiteral("Zwei neu"));
    QVERIFY(!dialog.HasObjektDeleted);
}

void TestDlgObjekteList::deleteThroughList_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::newRow("confirmed") << true;
    QTest::newRow("cancelled") << false;
}

void TestDlgObjekteList::deleteThroughList()
{
    QFETCH(bool, confirm);
    // The scene's Haus A and Haus B plus Haus C make three rows, and row 0 is Haus A.
    const Scene scene(m_env->fixture());
    m_env->fixture().addObject({.bezeichnung = QStringLiteral("Haus C")});
    TDLG_Objekte_List dialog(m_env->db());
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    auto *view = child<TTavoDsgListView>(&dialog, QStringLiteral("ListView_Objekte"));
    view->selectRow(0);
    dialog.Timer1Timer();

    bool ran = false;
    QString shownName;
    // Ja keeps meter A1 with an emptied link in the confirmed row.
    m_env->messages().answers << zx::BtnYes; // the meters stay
    whenShown<TDLG_Objekt_Delete>(
        [confirm, &shownName](TDLG_Objekt_Delete *confirmDialog) {
            shownName = child<QLabel>(confirmDialog, QStringLiteral("Label_Bezeichnung"))->text();
            child<QPushButton>(confirmDialog,
                               confirm ? QStringLiteral("Button_Delete") : QStringLiteral("Button_Cancel"))
                ->click();
        },
        &ran);
    view->setFocus();
    // The Delete key on the focused list opens the confirmation dialog for the selected object.
    QTest::keyClick(view, Qt::Key_Delete);
    QVERIFY(ran);
    QCOMPARE(shownName, QStringLiteral("\"Haus A\""));

    QCOMPARE(dialog.HasObjektDeleted, confirm);
    // The list shows 2 rows after a deletion and still 3 after a cancel.
    QCOMPARE(view->rowCount(), confirm ? 2 : 3);
    if (confirm) {
        // Reloaded, renumbered, nothing selected, and the buttons follow at the next tick.
        QCOMPARE(view->cellText(0, 1), QStringLiteral("Haus B"));
        QCOMPARE(view->shownText(0, 0), QStringLiteral("1"));
        QCOMPARE(view->shownText(1, 0), QStringLiteral("2"));
        QCOMPARE(view->selectedRow(), -1);
        // The reload clears the selection, and the next tick disables the buttons that need one.
        dialog.Timer1Timer();
        QVERIFY(!child<QPushButton>(&dialog, QStringLiteral("Button_Edit"))->isEnabled());
        QVERIFY(!child<QPushButton>(&dialog, QStringLiteral("Button_Delete"))->isEnabled());
        QCOMPARE(text(m_env->db(), QStringLiteral("SELECT Objekt_ID FROM tab_zaehler WHERE Zaehler_ID = ?"),
                      {scene.meterA1}),
                 QString());
    } else {
        QCOMPARE(m_env->fixture().rowCount(QStringLiteral("tab_objekte")), 3);
        // A cancel keeps the selection on the same row.
        QCOMPARE(view->selectedRow(), 0);
    }

    // A later cancelled deletion does not take the flag back.
    view->selectRow(0);
    dialog.Timer1Timer();
    // The flag only ever goes from false to true: it stays at whatever the first round set, even
    // after this rejected dialog.
    whenShown<TDLG_Objekt_Delete>([](TDLG_Objekt_Delete *d) { d->reject(); }, &ran);
    child<QPushButton>(&dialog, QStringLiteral("Button_Delete"))->click();
    QVERIFY(ran);
    QCOMPARE(dialog.HasObjektDeleted, confirm);
}

void TestDlgObjekteList::injectionShapedNamesShownExactly()
{
    // The name mixes markup, quotes, semicolons and SQL text. Both the list cell and the
    // confirmation label must show it character for character.
    const QString name = QStringLiteral("<b>'); DROP TABLE tab_daten; --\"");
    const QString id = m_env->fixture().addObject({.bezeichnung = name, .strasse = QStringLiteral("a;b'c")});
    TDLG_Objekte_List dialog(m_env->db());
    dialog.show();
    auto *view = child<TTavoDsgListView>(&dialog, QStringLiteral("ListView_Objekte"));
    QCOMPARE(view->cellText(0, 1), name);
    QCOMPARE(view->cellText(0, 2), QStringLiteral("a;b'c"));

    TDLG_Objekt_Delete confirm(m_env->db(), id, name);
    // The label shows the raw name wrapped in quotes, with nothing interpreted as markup.
    QCOMPARE(child<QLabel>(&confirm, QStringLiteral("Label_Bezeichnung"))->text(),
             QLatin1Char('"') + name + QLatin1Char('"'));
    child<QCheckBox>(&confirm, QStringLiteral("CheckBox_WithZaehler"))->setChecked(true);
    child<QPushButton>(&confirm, QStringLiteral("Button_Delete"))->click();
    QVERIFY(confirm.HasDeleteObjekt);
    QCOMPARE(m_env->fixture().rowCount(QStringLiteral("tab_objekte")), 0);
    // The object row is gone, and the table named in the name's text still exists.
    QVERIFY(m_env->db().tableExists(QStringLiteral("tab_daten")));
}

void TestDlgObjekteList::helpButtonsOpenTopic1012()
{
    TDLG_Objekte_List list(m_env->db());
    child<QPushButton>(&list, QStringLiteral("Button_Help"))->click();
    TDLG_Objekt_Delete confirm(m_env->db(), QStringLiteral("OB00000001"), QStringLiteral("Haus"));
    child<QPushButton>(&confirm, QStringLiteral("Button_Help"))->click();
    // Both help buttons record topic 1012, in click order. Neither dialog needs to be shown for
    // this.
    QCOMPARE(m_env->helpTopics(), QList<int>({1012, 1012}));
}

// Writes images of both dialogs with realistic data. A non-empty result from saveScreenshot counts
// as success.
void TestDlgObjekteList::screenshots()
{
    m_env->fixture().addObject({.bezeichnung = QStringLiteral("Mehrfamilienhaus Lindenstraße"),
                                .strasse = QStringLiteral("Lindenstraße 12"),
                                .ort = QStringLiteral("01234 Musterstadt")});
    m_env->fixture().addObject({.bezeichnung = QStringLiteral("Garage"),
                                .strasse = QStringLiteral("Hofweg 3"),
                                .ort = QStringLiteral("01234 Musterstadt")});
    m_env->fixture().addObject({.bezeichnung = QStringLiteral("Ferienwohnung Ostsee"),
                                .strasse = QStringLiteral("Strandallee 7"),
                                .ort = QStringLiteral("23456 Seebad")});

    TDLG_Objekte_List list(m_env->db());
    list.show();
    // A selected row and a timer tick put the list's buttons into their enabled state before the
    // capture.
    child<TTavoDsgListView>(&list, QStringLiteral("ListView_Objekte"))->selectRow(1);
    list.Timer1Timer();
    QVERIFY(!zxtest::saveScreenshot(&list, QStringLiteral("dlg_objekte_list")).isEmpty());

    // The confirmation dialog is only shown and captured; nothing is deleted.
    TDLG_Objekt_Delete confirm(m_env->db(), QStringLiteral("OB00000001"),
                               QStringLiteral("Mehrfamilienhaus Lindenstraße"));
    confirm.show();
    QVERIFY(!zxtest::saveScreenshot(&confirm, QStringLiteral("dlg_objekt_delete")).isEmpty());
}

// QTEST_MAIN creates the QApplication and runs every private slot. The moc include is needed
// because this Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestDlgObjekteList)
#include "test_dlg_objekte_list.moc"
