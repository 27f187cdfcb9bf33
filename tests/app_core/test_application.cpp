#include "application.h"
#include "database.h"
#include "recording_presenter.h"

#include <QTest>
#include <QTimer>

// An exception that no handler caught reaches the application object, is shown as an error and
// the program goes on.
class TestApplication : public QObject
{
    Q_OBJECT
private slots:
    void uncaughtErrorsAreShownAndTheProgramGoesOn()
    {
        zxtest::RecordingPresenter messages;
        QTimer::singleShot(0, [] {
            zx::Database db;
            db.query(QStringLiteral("SELECT 1"));  // not open: throws
        });
        QTimer::singleShot(0, [] { throw std::runtime_error("kaputt"); });
        bool laterEventRan = false;
        QTimer::singleShot(5, [&] { laterEventRan = true; });
        QTRY_VERIFY(laterEventRan);
        QCOMPARE(messages.messages.size(), 2);
        QCOMPARE(messages.messages[0].kind, zx::DialogKind::Error);
        QVERIFY(!messages.messages[0].text.isEmpty());
        QCOMPARE(messages.messages[1].text, QStringLiteral("kaputt"));
    }
};

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    zx::Application app(argc, argv);
    TestApplication test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_application.moc"
