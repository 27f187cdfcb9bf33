/*
 * Keeps exceptions from unwinding through Qt's event dispatch: notify catches anything an event
 * handler throws, turns it into text with currentExceptionText and shows it in a modal error box,
 * and the event then counts as not handled.
 */
#include "app_core/application.h"

#include "platform/message_seam.h"
#include "store/database.h"
#include "store/db_error_text.h"

#include <QLibraryInfo>
#include <QTranslator>

#include <exception>

namespace zx {

Application::Application(int &argc, char **argv) : QApplication(argc, argv) {}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        showUncaughtError(currentExceptionText());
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

QString currentExceptionText()
{
    // Rethrows the active exception so the catch clauses can sort it by type; the database error
    // is caught before std::exception so its own text wins.
    try {
        throw;
    } catch (const DbError &e) {
        return dbErrorText(e);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unbekannter Fehler.");
    }
}

} // namespace zx
