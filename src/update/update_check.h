#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// Asking the maker's web server for the newest version: the request, and what its answer means.
namespace zx {

// The version this program reports of itself.
inline constexpr char kProgramVersion[] = ZX_VERSION; // the project version, 1.7.1
QString programVersion();

// How long the transfer may stall before the check gives up, and the most the version file may
// hold: it is a few lines of text; anything larger is not the file we asked for.
inline constexpr int kUpdateTransferTimeoutMs = 10000;
inline constexpr qint64 kVersionFileLimit = 64 * 1024;

// The server named by the setting [UPDATE] Server: an https address with a host. Anything else
// (empty, unreadable, another scheme) gives the default address, since the version file and the
// download must come from a server that proves who it is.
QUrl updateServerUrl(const QString &setting);
// "/infos/verbrauch.txt" and the download page "/downloads/" on that server.
QUrl versionFileUrl(const QUrl &server);
QUrl downloadPageUrl(const QUrl &server);

// The file's bytes as text: in the character set the server declares when it names one that is
// known, otherwise UTF-8, or Windows-1252 when the bytes are no valid UTF-8.
QString decodeVersionFile(const QByteArray &body, const QString &contentType);
// Lines split at CR LF, LF or CR; a line break at the very end makes no extra line.
QStringList splitVersionLines(const QString &text);
// The first line without leading and trailing blanks, control characters and byte-order marks.
QString trimVersionLine(const QString &line);
// A version is digits and dots: "1.7.2".
bool isVersionText(const QString &text);

enum class UpdateVerdict {
    Failed,     // no usable version file
    Current,    // the same version as this program
    NewVersion, // any other version
};

struct VersionFileContent
{
    UpdateVerdict verdict = UpdateVerdict::Failed;
    QString version;     // trimmed first line
    QString description; // lines 2 to the end, joined by line feeds, unchanged
};

// Reads a version file's text. The version is compared with this program's exactly, letter case
// included; an empty file or a first line that is no version (a portal's login page, say) is a
// failed check.
VersionFileContent readVersionFile(const QString &text);

struct VersionFileReply
{
    bool ok = false; // a success status and a body within the limit
    QByteArray body;
    QString contentType;
};

// One GET, no proxy, redirects not followed, the transfer given up after `timeoutMs` without
// progress, the body refused past kVersionFileLimit. Waits in a local event loop that takes no
// user input, so no other command can start meanwhile.
VersionFileReply fetchVersionFile(const QUrl &url, int timeoutMs);

// Whether the system reports an internet connection. A system that cannot tell counts as online:
// the request then finds out.
bool internetReachable();

// For tests. The connection state as given (nullopt: ask the system).
void setReachabilityOverride(std::optional<bool> online);
// Test servers listen on 127.0.0.1 without a certificate: plain HTTP is then accepted for a
// loopback address (never for another host), and the time-out can be shortened.
struct UpdateTestOptions
{
    bool allowLoopbackHttp = false;
    int transferTimeoutMs = kUpdateTransferTimeoutMs;
};
void setUpdateTestOptions(const UpdateTestOptions &options);
int updateTransferTimeoutMs();

} // namespace zx
