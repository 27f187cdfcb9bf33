/*
 * Helpers shared by the fuzz targets. fail prints the broken property and aborts, so the run ends
 * as for a crash; textsOf turns one input into its UTF-8 and Latin-1 readings; scratchFolder makes
 * one temporary folder per process on first use and hands back the same path afterwards.
 * installSilentMessages routes user messages to a static presenter that answers every question
 * with OK and keeps the texts; takeMessages hands them out and empties the list.
 */
#include "fuzz_common.h"

#include "platform/message_seam.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace zxfuzz {

void fail(const char *what, const QString &detail)
{
    std::fprintf(stderr, "property failed: %s\n%s\n", what, detail.toUtf8().constData());
    // Abort rather than exit, so a sanitizer or libFuzzer treats it like a crash and keeps the
    // input.
    std::abort();
}

QStringList textsOf(const QByteArray &input)
{
    return {QString::fromUtf8(input), QString::fromLatin1(input)};
}

QString scratchFolder()
{
    // Static, so it lives until the process ends; its destructor then removes the folder.
    static std::unique_ptr<QTemporaryDir> dir;
    if (!dir) {
        // Memory-backed where the system has it: the settings target writes a file per input and
        // QSettings waits for the disk on every write.
        const QString base =
            QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm") : QDir::tempPath();
        dir = std::make_unique<QTemporaryDir>(base + QStringLiteral("/zx-fuzz-XXXXXX"));
        // Every target that writes files depends on this folder, so without it the run cannot go
        // on.
        if (!dir->isValid())
            fail("scratch folder", dir->errorString());
    }
    return dir->path();
}

namespace {

class SilentPresenter : public zx::MessagePresenter
{
public:
    zx::MsgButton present(const zx::MessageRequest &request) override
    {
        messages << request.text;
        // Every question counts as answered with OK, so code waiting for a click carries on.
        return zx::BtnOk;
    }
    zx::MsgButton presentUpdate(const zx::UpdateMessageRequest &request) override
    {
        messages << request.text;
        return zx::BtnOk;
    }
    QStringList messages;
};

SilentPresenter &presenter()
{
    static SilentPresenter instance;
    return instance;
}

} // namespace

void installSilentMessages()
{
    zx::setMessagePresenter(&presenter());
}

QStringList takeMessages()
{
    QStringList out;
    // Swapping empties the list, so messages from one input never show up with the next.
    out.swap(presenter().messages);
    return out;
}

} // namespace zxfuzz
