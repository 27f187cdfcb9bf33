#include "app/extras.h"

#include "platform/message_seam.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <dlfcn.h>

namespace zx {

namespace {

const ExtrasModule *g_linked = nullptr;
const ExtrasModule *g_loaded = nullptr;

using EntryFunction = const ExtrasModule *(*)();

const ExtrasModule *openModule(const QString &path, QString *error)
{
    // Every symbol is bound now, so that a part that does not fit the program fails here and not in
    // the middle of a command.
    void *handle = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char *reason = ::dlerror();
        *error = QStringLiteral("Der Programmteil \"%1\" konnte nicht geladen werden:\n%2")
                     .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(reason ? reason : ""));
        return nullptr;
    }
    const auto entry = reinterpret_cast<EntryFunction>(::dlsym(handle, "zx_extras_module"));
    const ExtrasModule *module = entry ? entry() : nullptr;
    if (!module || module->size != sizeof(ExtrasModule)) {
        ::dlclose(handle);
        *error = QStringLiteral("Der Programmteil \"%1\" gehört nicht zu dieser Programmversion.")
                     .arg(QDir::toNativeSeparators(path));
        return nullptr;
    }
    // Kept loaded for the rest of the run: its windows and functions may be in use at any time.
    return module;
}

} // namespace

QString extrasFileName()
{
    return QStringLiteral("rivadivir-extras.so");
}

QStringList extrasCandidates()
{
    const QString dir = QCoreApplication::applicationDirPath();
    return {dir + QLatin1Char('/') + extrasFileName(),
            QDir::cleanPath(dir + QStringLiteral("/../lib/zaehlix")) + QLatin1Char('/') + extrasFileName()};
}

const ExtrasModule *loadExtras(QString *error)
{
    if (g_linked)
        return g_linked;
    if (g_loaded)
        return g_loaded;
    QString reason;
    for (const QString &path : extrasCandidates()) {
        if (!QFileInfo(path).isFile())
            continue;
        g_loaded = openModule(path, &reason);
        if (g_loaded)
            return g_loaded;
        break; // the file is there but unusable: a copy elsewhere would not be the right one either
    }
    if (reason.isEmpty())
        reason = QStringLiteral("Der Programmteil \"%1\" wurde nicht gefunden!").arg(extrasFileName());
    if (error)
        *error = reason;
    return nullptr;
}

const ExtrasModule *extras()
{
    QString error;
    const ExtrasModule *module = loadExtras(&error);
    if (!module)
        showError(error);
    return module;
}

void useLinkedExtras(const ExtrasModule *module)
{
    g_linked = module;
}

void useExtrasForHelp()
{
    setHelpFileReaderSource([]() -> const HelpFileReader * {
        const ExtrasModule *part = extras();
        return part ? part->helpFileReader : nullptr;
    });
}

} // namespace zx
