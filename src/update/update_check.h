#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <optional>

class QSslSocket;

// Asking the maker's web server for the newest version: the request, and what its answer means.
namespace zx {

// The version this program reports of itself.
inline constexpr char kProgramVersion[] = ZX_VERSION; // the project version, 1.7.1
QString programVersion();

// The whole check (name lookup, connection, headers and body) ends after this time, however
// the server paces its bytes. The version file is a few lines of text and its headers a few
// hundred bytes: anything far larger is not the file we asked for.
inline constexpr int kUpdateDeadlineMs = 20000;
inline constexpr qint64 kVersionFileLimit = 64 * 1024;
inline constexpr qint64 kResponseHeaderLimit = 64 * 1024;

// The server the setting [UPDATE] Server names. No setting (empty) means the maker's server;
// anything else must be an https address with a host and without a login, since the version
// file and the download must come from a server that proves who it is. nullopt: the setting is
// refused, and no other server is asked in its place.
std::optional<QUrl> updateServerUrl(const QString &setting);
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

enum class FetchFailure {
    None,
    Unreachable, // name lookup, connection or TLS failed, or the connection broke off
    Deadline,    // not complete within the deadline
    TooLarge,    // headers or body past their limit
    Status,      // no success status (redirects included: they are not followed)
    Malformed,   // not an HTTP/1.x answer
    Cancelled,   // the user ended it
};

struct VersionFileReply
{
    bool ok = false; // a success status and a body within the limit
    FetchFailure failure = FetchFailure::Cancelled;
    QByteArray body;
    QString contentType;
};

// One GET of the version file over HTTP/1.1, on a socket of its own so that every byte is
// counted: no proxy, redirects not followed, headers and body held to their limits, the whole
// exchange given up at the deadline. Runs in the caller's event loop; finished() comes once.
class VersionFileFetch : public QObject
{
    Q_OBJECT

public:
    VersionFileFetch(const QUrl &url, int deadlineMs, QObject *parent = nullptr);
    ~VersionFileFetch() override;

    void start();
    // Ends the exchange at once; finished() follows before this returns.
    void cancel();
    bool isFinished() const { return m_finished; }
    const VersionFileReply &reply() const { return m_reply; }

signals:
    void finished();

private:
    enum class Phase { Connecting, Header, Body, Done };
    enum class BodyKind { Length, Chunked, UntilClose };
    enum class ChunkStep { Size, Data, DataEnd, Trailer };

    void sendRequest();
    void readAvailable();
    void consumeHeader(QByteArray &data);
    bool headerComplete();
    void consumeBody(QByteArray &data);
    void consumeChunked(QByteArray &data);
    void appendBody(const QByteArray &bytes);
    void endOfStream();
    void finish(FetchFailure failure);

    QUrl m_url;
    int m_deadlineMs;
    QSslSocket *m_socket = nullptr;
    QTimer m_deadline;
    Phase m_phase = Phase::Connecting;
    bool m_finished = false;
    VersionFileReply m_reply;

    QByteArray m_line; // the header line or chunk-size line read so far
    QList<QByteArray> m_headerLines;
    qint64 m_headerBytes = 0;
    BodyKind m_bodyKind = BodyKind::UntilClose;
    qint64 m_remaining = 0; // of the body (Length) or of the current chunk
    ChunkStep m_chunkStep = ChunkStep::Size;
};

// Whether the system reports an internet connection. A system that cannot tell counts as online:
// the request then finds out.
bool internetReachable();

// For tests. The connection state as given (nullopt: ask the system).
void setReachabilityOverride(std::optional<bool> online);
// Test servers listen on 127.0.0.1 without a certificate: plain HTTP is then accepted for a
// loopback address (never for another host), and the deadline can be shortened.
struct UpdateTestOptions
{
    bool allowLoopbackHttp = false;
    int deadlineMs = kUpdateDeadlineMs;
};
void setUpdateTestOptions(const UpdateTestOptions &options);
int updateDeadlineMs();

} // namespace zx
