/*
 * Checks that an exception escaping an event handler is caught by zx::Application, reported as an
 * error message, and that the event loop keeps running. A RecordingPresenter collects what would
 * be shown, and zero-delay timers throw from inside the loop. main builds zx::Application itself
 * rather than using a QTest macro, so its handling covers every event run by qExec.
 */
#include "app_core/application.h"
#include "recording_presenter.h"
#include "store/database.h"

#include <QTest>
#include <QTimer>

#include <sqlite3.h>

#include <stdexcept>

// An exception that no handler caught reaches the application object, is shown as an error and
// the program goes on.
class TestApplication : public QObject
{
    Q_OBJECT
private slots:
    void uncaughtErrorsAreShownAndTheProgramGoesOn()
    {
        zxtest::RecordingPresenter messages;
        // Two zero-delay timers throw one after the other: first a database error from querying a
        // connection that was never opened, then a standard exception.
        QTimer::singleShot(0, [] {
            zx::Database db;
            db.query(QStringLiteral("SELECT 1")); // not open: throws
        });
        QTimer::singleShot(0, [] { throw std::runtime_error("kaputt"); });
        bool laterEventRan = false;
        // A later timer proves the loop went on after both throws; QTRY_VERIFY keeps the loop
        // running until it fires.
        QTimer::singleShot(5, [&] { laterEventRan = true; });
        QTRY_VERIFY(laterEventRan);
        // One message per throw, in the order they were thrown.
        QCOMPARE(messages.messages.size(), 2);
        QCOMPARE(messages.messages[0].kind, zx::DialogKind::Error);
        QVERIFY(!messages.messages[0].text.isEmpty());
        // A standard exception is shown with its what() text unchanged.
        QCOMPARE(messages.messages[1].text, QStringLiteral("kaputt"));
    }

    // What the error box says for each kind of exception; a database error leads with its cause.
    void uncaughtErrorTexts_data()
    {
        // kind picks what the timer throws: 0 a busy database error, 1 a general database error, 2
        // a standard exception, 3 a plain int.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        // A busy database gets an explanation first, then a blank line, then the failing step and
        // SQLite's text joined by a colon.
        QTest::newRow("database in use") << 0
                                         << QStringLiteral("Die Datenbank wird gerade von einem anderen Programm "
                                                           "verwendet. Bitte schließen Sie das andere Programm und "
                                                           "versuchen Sie es erneut.\n\n"
                                                           "Abfrage lesen: database is locked");
        // For a general database error, the missing-table-or-column explanation is chosen from
        // SQLite's message text.
        QTest::newRow("database error, cause in SQLite's text")
            << 1
            << QStringLiteral("Der Datei fehlt eine erwartete Tabelle oder Spalte; sie stammt vermutlich von einem "
                              "anderen Programm oder ist beschädigt.\n\nAnweisung vorbereiten: no such column: Stand");
        QTest::newRow("standard exception") << 2 << QStringLiteral("Größe");
        // A thrown value that is not an exception gets a fixed text.
        QTest::newRow("anything else") << 3 << QStringLiteral("Unbekannter Fehler.");
    }
    void uncaughtErrorTexts()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        zxtest::RecordingPresenter messages;
        QTimer::singleShot(0, [kind] {
            switch (kind) {
            case 0:
                throw zx::DbError(QStringLiteral("Abfrage lesen"), QStringLiteral("database is locked"), SQLITE_BUSY);
            case 1:
                throw zx::DbError(QStringLiteral("Anweisung vorbereiten"), QStringLiteral("no such column: Stand"),
                                  SQLITE_ERROR);
            case 2:
                throw std::invalid_argument("Größe");
            default:
                throw 42;
            }
        });
        // QTRY_COMPARE waits until the timer has fired and its single message has been recorded.
        QTRY_COMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages[0].text, text);
        QCOMPARE(messages.messages[0].kind, zx::DialogKind::Error);
        // An error plays the error sound as well as showing the error box.
        QCOMPARE(messages.messages[0].sound, zx::SoundKind::Error);
    }
};

int main(int argc, char **argv)
{
    // The offscreen platform is set before the application object exists, since the platform is
    // chosen at construction; this lets the test run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    zx::Application app(argc, argv);
    TestApplication test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_application.moc"
