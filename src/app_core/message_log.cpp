/*
 * Logs each message to a file instead of showing it. installMessageLog keeps one FileLogPresenter
 * alive and registers it as the message presenter.
 */
#include "app_core/message_log.h"

#include "platform/message_seam.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

namespace zx {

namespace {

class FileLogPresenter : public MessagePresenter
{
public:
    explicit FileLogPresenter(const QString &path) : m_path(path) {}
    MsgButton present(const MessageRequest &r) override
    {
        // A plain message has no dialog caption, so the program name stands in for it.
        log(r.kind == DialogKind::Plain ? QCoreApplication::applicationName() : dialogCaption(r.kind), r.text);
        for (MsgButton b : {BtnOk, BtnYes, BtnNo, BtnCancel})
            if (r.buttons & b)
                return b;
        return BtnOk;
    }
    MsgButton presentUpdate(const UpdateMessageRequest &r) override
    {
        // Update messages are always answered OK, whatever buttons their flags ask for.
        log(updateCaption(r.flags), r.text);
        return BtnOk;
    }

private:
    void log(const QString &caption, const QString &text)
    {
        QFile f(m_path);
        // The file is opened and closed for each message; when it cannot be opened, the message is
        // dropped.
        if (f.open(QIODevice::Append | QIODevice::Text)) {
            QTextStream s(&f);
            s << caption << ": " << text << "\n";
        }
    }
    QString m_path;
};

} // namespace

void installMessageLog(const QString &path)
{
    // Each call replaces the earlier presenter with one for the new path.
    static FileLogPresenter *presenter = nullptr;
    delete presenter;
    presenter = new FileLogPresenter(path);
    setMessagePresenter(presenter);
}

} // namespace zx
