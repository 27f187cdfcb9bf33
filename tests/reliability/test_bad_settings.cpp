// A damaged or foreign settings file: the program starts with the defaults it can read and its
// main window lies on the screen.
#include "app/form_verbrauch.h"
#include "app/startup.h"
#include "app_core/application.h"
#include "recording_presenter.h"
#include "store/database.h"
#include "temp_home.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QScreen>
#include <QTest>

namespace {

// garbage returns size bytes, each drawn by bounded(256) and so anywhere from 0 to 255, from a
// generator with a fixed seed, so every run writes the same bytes.
QByteArray garbage(int size)
{
    // The seed is fixed so that a failing row can be run again with identical file contents.
    QRandomGenerator rng(4711);
    QByteArray out(size, '\0');
    for (char &c : out)
        c = char(rng.bounded(256));
    return out;
}

} // namespace

class TestBadSettings : public QObject
{
    Q_OBJECT

private slots:
    void badSettingsFileStartsWithWindowOnScreen_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("defaultPlace"); // the centred 850 x 550 window

        // Rows marked true give no usable window place, so the window must appear at the default
        // size and centre unless it is maximised.
        QTest::newRow("binary garbage") << garbage(4096) << true;
        // The explicit length of 27 is needed because the literal holds NUL bytes, and the const
        // char* constructor alone would stop at the first one.
        QTest::newRow("NUL and high bytes") << QByteArray("\0\xff\xfe[WINDOW]\0Left=\xff\nWidth=\0\x01", 27) << true;
        QTest::newRow("UTF-16 with byte-order mark")
            << QByteArray("\xff\xfe[\0W\0I\0N\0D\0O\0W\0]\0\n\0L\0e\0f\0t\0=\0\x35\0", 32) << true;
        QTest::newRow("missing sections") << QByteArray("[CONFIG]\nWaehrung=$\n") << true;
        QTest::newRow("section without keys") << QByteArray("[WINDOW]\n[SPLITTER]\n[LAST]\n") << true;
        QTest::newRow("keys without section") << QByteArray("Left=5000\nWidth=-1\n") << true;
        QTest::newRow("values no integer") << QByteArray("[WINDOW]\nLeft=abc\nTop=1e3\nWidth=0x352\nHeight=\n") << true;
        // The three broken lines take 18 bytes, and 50000 copies make a file of 900000 bytes to
        // parse.
        QTest::newRow("huge file of broken lines") << QByteArray("[WINDOW\n=\nLeft==5\n").repeated(50000) << true;
        // Rows marked false carry a place that must be corrected rather than replaced, so they are
        // checked only for lying on screen and meeting the minimum size.
        QTest::newRow("negative sizes") << QByteArray("[WINDOW]\nLeft=10\nTop=10\nWidth=-850\nHeight=-550\n"
                                                      "[SPLITTER]\nZaehler=-240\n")
                                        << false;
        QTest::newRow("zero sizes") << QByteArray("[WINDOW]\nWidth=0\nHeight=0\n") << false;
        QTest::newRow("off every screen")
            << QByteArray("[WINDOW]\nLeft=-5000\nTop=90000\nWidth=850\nHeight=550\n") << false;
        QTest::newRow("maximised, place off screen")
            << QByteArray("[WINDOW]\nMaximized=1\nLeft=40000\nTop=40000\nWidth=100000\nHeight=9\n") << false;
    }
    void badSettingsFileStartsWithWindowOnScreen()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, defaultPlace);

        zxtest::TempHome home;
        // The Zaehlix folder must exist before the settings file can be opened for writing,
        // because QFile does not create folders.
        QVERIFY(QDir().mkpath(home.configDir() + QStringLiteral("/Zaehlix")));
        {
            // The inner scope closes the file, so its bytes are on disk before startup reads them.
            QFile f(home.settingsPath());
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(file), file.size());
        }
        zxtest::RecordingPresenter messages;
        zx::StartupResult started = zx::startMainProgram();
        QVERIFY2(started.ok(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
        // The only error allowed during start is one that mentions the Hilfedatei; any other error
        // fails the row and prints its text.
        for (const zx::MessageRequest &m : messages.messages)
            QVERIFY2(m.kind != zx::DialogKind::Error || m.text.contains(QStringLiteral("Hilfedatei")),
                     qPrintable(m.text));
        TForm_Verbrauch *w = started.window.get();
        w->show();
        // The frame of the window system is known only once the window is exposed, so the border
        // is measured after this wait.
        QVERIFY(QTest::qWaitForWindowExposed(w));

        // The place is fitted before the window has a frame; the window system's border (a few
        // pixels) may reach past the screen's edge, the window itself may not.
        const QRect frame = w->frameGeometry();
        const QRect inner = w->geometry();
        // Each margin is the gap between frame and client area on that side; for example, a frame
        // left of 100 and an inner left of 104 give a left margin of 4.
        const QMargins border(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                              frame.bottom() - inner.bottom());
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY2(
            screen.marginsAdded(border).contains(w->geometry()),
            qPrintable(
                QStringLiteral("%1,%2 %3x%4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())));
        QVERIFY(w->width() >= w->minimumWidth() && w->height() >= w->minimumHeight());
        // A maximised window takes the screen's size, so the default size and place are checked
        // only when it is not maximised.
        if (defaultPlace && !w->isMaximized()) {
            QCOMPARE(w->size(), QSize(850, 550));
            // The position is the centre minus half of 850 x 550; on an available area of 1920 x
            // 1080 this gives (960-425, 540-275) = (535, 265).
            QCOMPARE(w->pos(), QPoint(screen.width() / 2 - 425, screen.height() / 2 - 275));
        }
        const auto *panel = w->findChild<QWidget *>(QStringLiteral("Panel_Back_Zaehler"));
        QVERIFY(panel);
        const int pane = panel->width();
        // The counter pane must be visible and narrower than the window, even when the file gave a
        // negative or zero splitter width.
        QVERIFY2(pane > 0 && pane < w->width(), qPrintable(QString::number(pane)));
        w->close();
        started.window.reset();
    }
};

int main(int argc, char **argv)
{
    // The application object must exist before qExec creates any widget in the test slots.
    zx::Application app(argc, argv);
    TestBadSettings test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_bad_settings.moc"
