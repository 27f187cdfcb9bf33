#include "app_core/application.h"
#include "app_core/message_box.h"
#include "app_core/message_log.h"
#include "app_core/single_instance.h"
#include "controls/tavo_dsg_list_view.h"
#include "platform/message_seam.h"
#include "reminder/dlg_ablesewecker.h"
#include "reminder/reminder_start.h"
#include "store/database.h"

#include <QEvent>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

namespace {

// --quit-after-show (start-up measurements and checks): once the window has been painted, its rows
// go to standard output, one line each with the cells separated by tabs, and the program ends.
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
            const TListSnapshot shown = m_window->ListView_Erinnerung->snapshot();
            for (const QStringList &row : shown.rows)
                out << row.join(QLatin1Char('\t')) << '\n';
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
    zx::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zaehlix - Erinnerung"));
    QApplication::setQuitOnLastWindowClosed(true);

    const QStringList args = QApplication::arguments();
    const int logArg = args.indexOf(QStringLiteral("--message-log"));
    if (logArg >= 0 && logArg + 1 < args.size())
        zx::installMessageLog(args.at(logArg + 1));
    else
        zx::installMessageBoxPresenter();

    // Its own lock, apart from the main program's: both may run at once.
    zx::SingleInstance instance(QStringLiteral("Zaehlix - Erinnerung"));
    if (!instance.acquire()) {
        zx::messageBox(QStringLiteral("Das Programm wurde bereits gestartet!"), zx::DialogKind::Plain,
                       zx::SoundKind::None, zx::BtnOk);
        return 0;
    }

    zx::ReminderStart started = zx::startReminder();
    if (!started.ok())
        return started.exitCode;
    QuitAfterFirstPaint quitAfterShow(started.window.get());
    if (args.contains(QStringLiteral("--quit-after-show")))
        started.window->Image_Screen->installEventFilter(&quitAfterShow); // covers the whole window
    started.window->show();
    const int rc = app.exec();
    started.window.reset();
    return rc;
}
