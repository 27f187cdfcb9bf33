#include "app_core/help_engine_qt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHelpEngineCore>
#include <QHelpLink>
#include <QPointer>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

namespace zx {

namespace {

const QString kCollectionName = QStringLiteral("Rivadivir.qhc");
// Remembers which build of the help file the collection was made for.
const QString kStampKey = QStringLiteral("zx/helpFileStamp");

struct EngineState
{
    QPointer<QHelpEngineCore> engine;
    QString stamp; // stamp of the help file the engine holds
    std::unique_ptr<QTemporaryDir> privateDir;
};

EngineState &state()
{
    static EngineState s;
    return s;
}

// Path, time and size: a rebuilt or replaced help file gets a new stamp.
QString fileStamp(const QFileInfo &info)
{
    return info.canonicalFilePath() + QLatin1Char('|') + QString::number(info.lastModified().toMSecsSinceEpoch()) +
           QLatin1Char('|') + QString::number(info.size());
}

bool samePath(const QString &a, const QString &b)
{
    return !a.isEmpty() && QFileInfo(a).canonicalFilePath() == QFileInfo(b).canonicalFilePath();
}

QHelpEngineCore *openCollection(const QString &collectionFile)
{
    auto *engine = new QHelpEngineCore(collectionFile, QCoreApplication::instance());
    engine->setReadOnly(false); // the collection is ours to create and update
    // With the filter engine and no active filter, look-ups see every registered file.
    engine->setUsesFilterEngine(true);
    if (!engine->setupData()) {
        delete engine;
        return nullptr;
    }
    return engine;
}

bool registerHelpFile(QHelpEngineCore *engine, const QString &path, const QString &stamp)
{
    const QString ns = QHelpEngineCore::namespaceName(path);
    if (ns.isEmpty())
        return false;
    if (samePath(engine->documentationFileName(ns), path) && engine->customValue(kStampKey).toString() == stamp)
        return true;
    // The collection caches the file's index, so a newer build (or another copy of the program)
    // must replace what was registered before.
    const QStringList registered = engine->registeredDocumentations();
    for (const QString &old : registered)
        engine->unregisterDocumentation(old);
    if (!engine->registerDocumentation(path))
        return false;
    engine->setCustomValue(kStampKey, stamp);
    return true;
}

QString cacheCollection()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (dir.isEmpty() || !QDir().mkpath(dir))
        return {};
    return dir + QLatin1Char('/') + kCollectionName;
}

QString privateCollection()
{
    auto &s = state();
    if (!s.privateDir)
        s.privateDir = std::make_unique<QTemporaryDir>();
    if (!s.privateDir->isValid())
        return {};
    return s.privateDir->filePath(kCollectionName);
}

// Keeps the open engine only when the help file is registered in its collection.
void dropUnlessRegistered(const QString &path, const QString &stamp)
{
    auto &s = state();
    if (s.engine && !registerHelpFile(s.engine, path, stamp)) {
        delete s.engine.data();
        s.engine = nullptr;
    }
}

QUrl topicUrl(int topic)
{
    QHelpEngineCore *engine = helpEngine();
    if (!engine)
        return {};
    const QList<QHelpLink> links = engine->documentsForIdentifier(QString::number(topic));
    return links.isEmpty() ? QUrl() : links.first().url;
}

QByteArray fileData(const QUrl &url)
{
    QHelpEngineCore *engine = helpEngine();
    return engine ? engine->fileData(url) : QByteArray();
}

void forget()
{
    auto &s = state();
    delete s.engine.data();
    s.engine = nullptr;
    s.stamp.clear();
}

} // namespace

const HelpFileReader *linkedHelpFileReader()
{
    static const HelpFileReader reader{&topicUrl, &fileData, &forget};
    return &reader;
}

void useLinkedHelpFileReader()
{
    setHelpFileReaderSource([] { return linkedHelpFileReader(); });
}

QHelpEngineCore *helpEngine()
{
    auto &s = state();
    if (!QCoreApplication::instance())
        return nullptr;
    const QFileInfo info(helpFilePath());
    if (!info.isFile())
        return nullptr;
    const QString stamp = fileStamp(info);
    if (s.engine && s.stamp == stamp)
        return s.engine;

    const QString path = info.absoluteFilePath();
    if (!s.engine) {
        const QString collection = cacheCollection();
        if (!collection.isEmpty())
            s.engine = openCollection(collection);
    }
    dropUnlessRegistered(path, stamp);
    if (!s.engine) {
        // The per-user cache is unusable (read-only, damaged, locked): keep a collection of our own
        // for this run instead.
        const QString collection = privateCollection();
        if (!collection.isEmpty())
            s.engine = openCollection(collection);
        dropUnlessRegistered(path, stamp);
    }
    s.stamp = s.engine ? stamp : QString();
    return s.engine;
}

} // namespace zx
