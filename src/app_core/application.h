#pragma once

#include <QApplication>

namespace zx {

// The application object of both programs. An exception that no handler caught (a failed
// statement, most often) must not unwind through Qt's event loop: it is shown in an error box
// here and the program goes on.
class Application : public QApplication
{
    Q_OBJECT
public:
    Application(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // Loads Qt's own German texts (standard dialogs, context menus) when they are installed.
    void installGermanTranslations();
};

// Shows an error that reached the event loop uncaught: the plain error box with the exception's text.
void showUncaughtError(const QString &text);

// The text of the exception being handled, for the error box; call it inside a catch block only.
// A database error gives its German cause first (dbErrorText).
QString currentExceptionText();

} // namespace zx
