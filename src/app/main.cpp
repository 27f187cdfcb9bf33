#include "app/extras.h"
#include "app/form_verbrauch.h"
#include "app/startup.h"
#include "app/startup_prefetch.h"
#include "app_core/application.h"
#include "app_core/help_engine.h"
#include "app_core/message_box.h"
#include "app_core/message_log.h"
#include "app_core/program_identity.h"
#include "app_core/settings.h"
#include "app_core/single_instance.h"
#include "controls/button_enter_key.h"
#include "platform/heap_pages.h"
#include "platform/message_seam.h"
#include "store/database.h"
#include "store/schema.h"

#include <QEvent>
#include <QStringList>
#include <QThread>

#include <cstdio>
#include <future>
#include <system_error>

namespace {

// For start-up measurements (--quit-after-show): ends the run once the main window has been
// painted for the first time.
class QuitAfterFirstPaint : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
        }
        return false;
    }
};

} // namespace

int main(int argc, char *argv[])
{
    // Before anything is allocated in earnest: the window's thousands of objects then take few
    // page faults.
    zx::useLargeHeapPages();
    // Qt takes the first thread that uses it for its main thread: this one, before the others start.
    QThread::currentThread();
    // The lock is taken while the application object is made (QLockFile waits for its new file to
    // reach the disk), and the first lists are read meanwhile too; both are only looked at once
    // the application object exists, in the order they always had.
    std::unique_ptr<zx::SingleInstance> instance;
    const auto takeLock = [&instance] {
        instance = std::make_unique<zx::SingleInstance>(QStringLiteral("Zaehlix"));
        return instance->acquire();
    };
    std::future<bool> locked;
    try {
        locked = std::async(std::launch::async, takeLock);
    } catch (const std::system_error &) {
        // No thread to spare: the lock is taken below, after the application object.
    }
    std::unique_ptr<zx::StartupPrefetch> prefetch =
        zx::StartupPrefetch::forRememberedSelection(&zx::databaseFilePath, &zx::settingsFilePath);

    zx::Application app(argc, argv);
    zx::setProgramIdentity();
    QApplication::setQuitOnLastWindowClosed(true);
    zx::installButtonEnterKey(&app);

    const QStringList args = QApplication::arguments();
    // --check-extras (build and package checks): loads the part the program loads on first use
    // (charts, update check, help) and reads the help file's first topic through it, then ends;
    // 1 with the reason on standard error when that fails.
    if (args.contains(QStringLiteral("--check-extras"))) {
        QString error;
        if (const zx::ExtrasModule *part = zx::loadExtras(&error)) {
            const zx::HelpFileReader *help = part->helpFileReader;
            if (!zx::helpFileExists() || (help && !help->topicUrl(zx::HelpMainWindow).isEmpty()))
                return 0;
            error = QStringLiteral("Die Hilfedatei %1 kann nicht gelesen werden.").arg(zx::helpFilePath());
        }
        std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
        return 1;
    }
    const int logArg = args.indexOf(QStringLiteral("--message-log"));
    if (logArg >= 0 && logArg + 1 < args.size())
        zx::installMessageLog(args.at(logArg + 1));
    else
        zx::installMessageBoxPresenter();
    app.installGermanTranslations();
    zx::useExtrasForHelp();

    if (!(locked.valid() ? locked.get() : takeLock())) {
        zx::messageBox(QStringLiteral("Das Programm wurde bereits gestartet!"), zx::DialogKind::Plain,
                       zx::SoundKind::None, zx::BtnOk);
        return 0;
    }

    zx::StartupResult started;
    QuitAfterFirstPaint quitAfterShow;
    try {
        started = zx::startMainProgram(std::move(prefetch));
        if (!started.ok())
            return started.exitCode;
        if (args.contains(QStringLiteral("--quit-after-show")))
            started.window->installEventFilter(&quitAfterShow);
        started.window->show();
    } catch (...) {
        // Application::notify guards only once the event loop runs.
        return zx::endFailedStart(started);
    }
    const int rc = app.exec();
    started.window.reset();
    return rc;
}
