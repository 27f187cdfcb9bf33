#include "application.h"

#include "database.h"
#include "message_seam.h"

#include <QLibraryInfo>
#include <QTranslator>

#include <exception>

namespace zx {

Application::Application(int &argc, char **argv) : QApplication(argc, argv) {}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const DbError &e) {
        showUncaughtError(e.message());
    } catch (const std::exception &e) {
        showUncaughtError(QString::fromUtf8(e.what()));
    } catch (...) {
        showUncaughtError(QStringLiteral("Unbekannter Fehler."));
    }
    return false;
}

void Application::installGermanTranslations()
{
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char *name : {"qtbase_de", "qt_help_de"}) {
        auto *t = new QTranslator(this);
        if (t->load(QString::fromLatin1(name), dir))
            installTranslator(t);
        else
            delete t;
    }
}

void showUncaughtError(const QString &text)
{
    messageBox(text, DialogKind::Error, SoundKind::Error, BtnOk);
}

}  // namespace zx
