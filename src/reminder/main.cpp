#include "app_core/application.h"
#include "app_core/message_box.h"
#include "app_core/message_log.h"
#include "app_core/single_instance.h"
#include "controls/tavo_dsg_list_view.h"
#include "platform/message_seam.h"
#include "reminder/dlg_ablesewecker.h"
#include "reminder/reminder_start.h"
#include "reminder/wave_after_paint.h"
#include "store/database.h"

#include <QEvent>
#include <QScopeGuard>
#include <QStringList>
#include <QTextStream>
#include <QThread>

#include <cstdio>
#include <future>
#include <memory>

namespace {

// --quit-after-show (start-up measurements and checks): once the window has been painted, its rows
// go to standard output, one line each with the cells separated by tabs (the due readings, then the
// calibration section's meters), and the program ends.
class QuitAfterFirstPaint : public QObject
{
public:
    explicit QuitAfterFirstPaint(TDLG_Ablesewecker *window) : m_window(window) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTextStream out(stdout);
            for (const TTavoDsgListView *list : {m_window->ListView_Erinnerung, m_window->ListView_Eichung}) {
                for (int r = 0; r < list->rowCount(); ++r) {
                    QStringList cells;
                    for (int c = 0; c < list->columnCount(); ++c)
                        cells << list->shownText(r, c);
                    out << cells.join(QLatin1Char('\t')) << '\n';
                }
            }
            QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
        }
        return false;
    }

private:
    TDLG_Ablesewecker *m_window;
};

} // namespace

int main(int argc, char *argv[])
{
    // Qt takes the first thread that uses it for its main thread: this one, before the readings below start.
    QThread::currentThread();
    // Its own lock, apart from the main program's: both may run at once. It is taken while the
    // application object is made, since QLockFile waits for the new file to reach the disk.
    auto instance = std::make_unique<zx::SingleInstance>(QStringLiteral("Zaehlix - Erinnerung"));
    std::future<bool> locked = std::async([lock = instance.get()] { return lock->acquire(); });
    // The database is read meanwhile too; what it finds is shown once the lock is held.
    std::future<zx::ReminderFindings> findings = std::async(&zx::readReminderFindings);
    zx::Application app(argc, argv);
    // Neither reading outlives the application, and the activation socket, watched by the event
    // loop, closes before it ends.
    const auto closeInstance = qScopeGuard([&locked, &findings, &instance] {
        if (locked.valid())
            locked.wait();
        if (findings.valid())
            findings.wait();
        instance.reset();
    });
    QApplication::setApplicationName(QStringLiteral("Zaehlix - Erinnerung"));
    QApplication::setQuitOnLastWindowClosed(true);

    const QStringList args = QApplication::arguments();
    const int logArg = args.indexOf(QStringLiteral("--message-log"));
    if (logArg >= 0 && logArg + 1 < args.size())
        zx::installMessageLog(args.at(logArg + 1));
    else
        zx::installMessageBoxPresenter();

    // A second copy ends at once and brings the first one's window forward: a note of its own would lie under that
    // window, which stays on top, and wait there for an OK nobody sees.
    if (!locked.get()) {
        if (!instance->requestActivation())
            std::fputs("Ablesewecker läuft bereits; das laufende Programm war nicht erreichbar.\n", stderr);
        return 0;
    }
    TDLG_Ablesewecker *shown = nullptr;
    // Listening before the start-up: a copy started meanwhile is answered once the window is up.
    instance->listenForActivation([&shown] {
        if (shown && shown->isVisible()) { // once closed, the program is ending
            shown->setWindowState(shown->windowState() & ~Qt::WindowMinimized);
            shown->raise();
            shown->activateWindow();
        }
    });

    // The warning wave starts once the window is on screen. --quit-after-show ends at that first
    // paint, before the sound.
    zx::WaveAfterFirstPaint sound(zx::soundPlayer());
    zx::setSoundPlayer(&sound);
    const auto defaultSound = qScopeGuard([] { zx::setSoundPlayer(nullptr); });
    zx::ReminderStart started = zx::startReminder(findings.get());
    if (!started.ok())
        return started.exitCode;
    shown = started.window.get();
    QuitAfterFirstPaint quitAfterShow(started.window.get());
    if (args.contains(QStringLiteral("--quit-after-show")))
        started.window->Image_Screen->installEventFilter(&quitAfterShow); // covers the whole window
    else
        sound.releaseAfterFirstPaint(started.window->Image_Screen);
    started.window->show();
    const int rc = app.exec();
    shown = nullptr;
    started.window.reset();
    return rc;
}
