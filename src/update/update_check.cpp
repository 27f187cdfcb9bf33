/*
 * Checks the update-server setting, fetches the version file through a hand-written HTTP/1.1
 * exchange on an optionally TLS socket, and turns the text into a version and a verdict.
 * VersionFileFetch is a state machine driven by socket signals: start connects, sendRequest writes
 * the GET, readAvailable feeds bytes through consumeHeader and then consumeBody, and finish ends
 * every path once and emits finished. Header size, body size and total time are each capped. The
 * decoding and line helpers then work on the collected body. Two file-wide globals let tests force
 * reachability, allow loopback http and set the deadline.
 */
#include "update/update_check.h"

#include "app_core/settings.h"
#include "platform/codepage.h"

#include <QHostAddress>
#include <QNetworkInformation>
#include <QNetworkProxy>
#include <QRegularExpression>
#include <QSslSocket>
#include <QStringDecoder>

#include <utility>

namespace zx {

namespace {

// When this holds no value, internetReachable asks QNetworkInformation. A set value is returned as
// it is.
std::optional<bool> g_reachability;
// Read by acceptableServer and updateDeadlineMs, and replaced as a whole by setUpdateTestOptions.
UpdateTestOptions g_testOptions;

// Bytes taken from the socket at a time, and the longest chunk-size line accepted.
constexpr qint64 kReadChunk = 16 * 1024;
// Applies to size lines, chunk ends and trailer lines. It is checked before a line end is seen, so
// a line that never ends cannot grow without bound.
constexpr qsizetype kChunkLineLimit = 1024;

bool isLoopbackHost(const QString &host)
{
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// Any URL carrying user info is refused. Plain http passes only when the test options allow it and
// the host is a literal loopback address.
bool acceptableServer(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    return g_testOptions.allowLoopbackHttp && url.scheme() == QLatin1String("http") && isLoopbackHost(url.host());
}

bool isTrimmedAway(QChar c)
{
    // U+FEFF is the byte order mark, which can lead the first line. It goes together with
    // whitespace and control characters.
    return c.isSpace() || c.category() == QChar::Other_Control || c == QChar(0xFEFF);
}

} // namespace

QString programVersion()
{
    return QString::fromLatin1(kProgramVersion);
}

std::optional<QUrl> updateServerUrl(const QString &setting)
{
    // Surrounding blanks are ignored. An empty or all-blank setting falls back to the built-in
    // default, which acceptableServer does not check.
    const QString trimmed = setting.trimmed();
    if (trimmed.isEmpty())
        return QUrl(Settings::defaultUpdateServer());
    // StrictMode makes malformed input invalid instead of being repaired, and acceptableServer
    // then refuses it.
    const QUrl url(trimmed, QUrl::StrictMode);
    if (acceptableServer(url))
        return url;
    return std::nullopt;
}

QUrl versionFileUrl(const QUrl &server)
{
    return server.resolved(QUrl(QStringLiteral("/infos/verbrauch.txt")));
}

QUrl downloadPageUrl(const QUrl &server)
{
    return server.resolved(QUrl(QStringLiteral("/downloads/")));
}

QString decodeVersionFile(const QByteArray &body, const QString &contentType)
{
    // For 'text/plain; charset="ISO-8859-1"' the capture is ISO-8859-1. A quote, a semicolon or a
    // blank ends it.
    static const QRegularExpression charsetParam(QStringLiteral("charset\\s*=\\s*\"?([^\";\\s]+)"),
                                                 QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = charsetParam.match(contentType);
    if (m.hasMatch()) {
        QStringDecoder declared(m.captured(1).toLatin1().constData());
        // A charset Qt does not know falls through to the UTF-8 attempt.
        if (declared.isValid())
            return declared.decode(body);
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(body);
    // Any invalid UTF-8 sequence counts as an error, and then the whole body is decoded again by
    // fromAnsi.
    if (!utf8.hasError())
        return text;
    // Written on Windows without a declaration: the western code page.
    return fromAnsi(body);
}

QStringList splitVersionLines(const QString &text)
{
    QString t = text;
    // CR LF is replaced before a lone CR, so "a\r\nb" gives one break, not two.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (t.isEmpty())
        return {};
    // One trailing line end is dropped: "1.2\n" gives ["1.2"], while "1.2\n\n" gives ["1.2", ""].
    if (t.endsWith(QLatin1Char('\n')))
        t.chop(1);
    return t.split(QLatin1Char('\n'));
}

QString trimVersionLine(const QString &line)
{
    qsizetype begin = 0;
    qsizetype end = line.size();
    // Only the ends are trimmed. Such characters inside the line stay.
    while (begin < end && isTrimmedAway(line.at(begin)))
        ++begin;
    while (end > begin && isTrimmedAway(line.at(end - 1)))
        --end;
    return line.mid(begin, end - begin);
}

bool isVersionText(const QString &text)
{
    // Digits separated by single dots: "2.10.1" matches, while "v2", "2." and "2..1" do not.
    static const QRegularExpression version(QStringLiteral("^[0-9]+(\\.[0-9]+)*$"));
    return version.match(text).hasMatch();
}

VersionFileContent readVersionFile(const QString &text)
{
    VersionFileContent content;
    const QStringList lines = splitVersionLines(text);
    if (lines.isEmpty())
        return content;
    // The description keeps the remaining lines untrimmed, even when the first line is not a
    // version.
    content.version = trimVersionLine(lines.first());
    content.description = lines.mid(1).join(QLatin1Char('\n'));
    // Without a valid version, the verdict stays as VersionFileContent starts it.
    if (!isVersionText(content.version))
        return content;
    // The comparison is textual: a file saying "2.1" against program version "2.1.0" counts as
    // NewVersion.
    content.verdict = content.version == programVersion() ? UpdateVerdict::Current : UpdateVerdict::NewVersion;
    return content;
}

VersionFileFetch::VersionFileFetch(const QUrl &url, int deadlineMs, QObject *parent)
    : QObject(parent), m_url(url), m_deadlineMs(deadlineMs)
{
    m_deadline.setSingleShot(true);
    // Started once in start(), the deadline covers connecting, the handshake and the whole reply.
    connect(&m_deadline, &QTimer::timeout, this, [this] { finish(FetchFailure::Deadline); });
}

VersionFileFetch::~VersionFileFetch()
{
    // Disconnecting first keeps any signal abort() emits from reaching slots of an object being
    // destroyed.
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
    }
}

void VersionFileFetch::start()
{
    // A second start, or a start after cancel, does nothing.
    if (m_socket || m_finished)
        return;
    m_deadline.start(m_deadlineMs);
    m_socket = new QSslSocket(this);
    // No proxy is used, so the connection goes straight to the named host.
    m_socket->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    // The socket's own buffer stays small: what arrives is counted and consumed at once.
    m_socket->setReadBufferSize(kReadChunk);
    connect(m_socket, &QAbstractSocket::readyRead, this, &VersionFileFetch::readAvailable);
    // A server closing after its reply ends the stream normally, and endOfStream then judges
    // whether the body was complete. Any other socket error ends as Unreachable.
    connect(m_socket, &QAbstractSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        if (error == QAbstractSocket::RemoteHostClosedError)
            endOfStream();
        else
            finish(FetchFailure::Unreachable);
    });
    connect(m_socket, &QAbstractSocket::disconnected, this, &VersionFileFetch::endOfStream);
    const bool tls = m_url.scheme() == QLatin1String("https");
    if (tls) {
        // Certificate errors are not ignored: the handshake then fails.
        connect(m_socket, &QSslSocket::encrypted, this, &VersionFileFetch::sendRequest);
        // port(443) gives the URL's own port, or 443 when none is set. The request is written only
        // after the handshake succeeds.
        m_socket->connectToHostEncrypted(m_url.host(), quint16(m_url.port(443)));
    } else {
        connect(m_socket, &QAbstractSocket::connected, this, &VersionFileFetch::sendRequest);
        m_socket->connectToHost(m_url.host(), quint16(m_url.port(80)));
    }
}

void VersionFileFetch::cancel()
{
    // Goes through finish, so cancelling a fetch that has already ended changes nothing.
    finish(FetchFailure::Cancelled);
}

void VersionFileFetch::sendRequest()
{
    if (m_finished)
        return;
    QByteArray target = m_url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    if (target.isEmpty())
        target = "/";
    // No Accept-Encoding: the file comes as it is stored, so its size is what is counted.
    const QByteArray request =
        "GET " + target + " HTTP/1.1\r\nHost: " + m_url.authority(QUrl::FullyEncoded).toLatin1() +
        "\r\nUser-Agent: Zaehlix/" + QByteArray(kProgramVersion) + "\r\nAccept: */*\r\nConnection: close\r\n\r\n";
    // "Connection: close" makes the server's close mark the end of a body sent without a length or
    // chunking.
    m_socket->write(request);
    // From here on readAvailable processes data. Bytes that arrived earlier wait in the socket.
    m_phase = Phase::Header;
}

void VersionFileFetch::readAvailable()
{
    while (!m_finished && m_phase != Phase::Connecting && m_socket->bytesAvailable() > 0) {
        QByteArray data = m_socket->read(kReadChunk);
        // consumeHeader removes what it uses from data. When the header ends mid-read, the rest of
        // that read goes on to consumeBody.
        if (m_phase == Phase::Header)
            consumeHeader(data);
        if (!m_finished && m_phase == Phase::Body && !data.isEmpty())
            consumeBody(data);
    }
}

void VersionFileFetch::consumeHeader(QByteArray &data)
{
    // Header lines may be split across reads. m_line collects the pieces until a line end arrives.
    while (!m_finished && m_phase == Phase::Header && !data.isEmpty()) {
        const qsizetype newline = data.indexOf('\n');
        const qsizetype taken = newline < 0 ? data.size() : newline + 1;
        m_headerBytes += taken;
        // Counted before the line is stored, so a line that never ends also runs into TooLarge.
        if (m_headerBytes > kResponseHeaderLimit) {
            finish(FetchFailure::TooLarge);
            return;
        }
        m_line += data.left(taken);
        data.remove(0, taken);
        if (newline < 0)
            return;
        m_line.chop(1);
        if (m_line.endsWith('\r'))
            m_line.chop(1);
        if (!m_line.isEmpty()) {
            m_headerLines << m_line;
            m_line.clear();
            continue;
        }
        if (m_headerLines.isEmpty())
            continue; // blank lines before the status line are tolerated
        // Returns true for an interim 1xx answer. Its lines are dropped, and the next header is
        // read from the same data.
        if (!headerComplete())
            return;
    }
}

// Evaluates the header just read; false when the exchange ended with it.
bool VersionFileFetch::headerComplete()
{
    // Taken out so the list is empty for a header that follows an interim answer. consumeHeader
    // calls here only with at least one line, so first() exists.
    const QList<QByteArray> lines = std::exchange(m_headerLines, {});
    const QByteArray &statusLine = lines.first();
    // "HTTP/1.x 200 OK"
    if (!statusLine.startsWith("HTTP/1.") || statusLine.size() < 12 || statusLine.at(8) != ' ') {
        finish(FetchFailure::Malformed);
        return false;
    }
    bool numeric = false;
    const int status = statusLine.mid(9, 3).toInt(&numeric);
    if (!numeric || status < 100 || status > 599) {
        finish(FetchFailure::Malformed);
        return false;
    }
    // 101 is not treated as interim and falls through to Status below.
    if (status >= 100 && status < 200 && status != 101)
        return true; // an interim answer; the real one follows
    if (status < 200 || status >= 300) {
        finish(FetchFailure::Status);
        return false;
    }

    std::optional<qint64> length;
    bool chunked = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray &line = lines.at(i);
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        // Header names compare case-insensitively. Lines with nothing before the colon are
        // skipped.
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "content-type") {
            m_reply.contentType = QString::fromLatin1(value);
        } else if (name == "transfer-encoding") {
            // Only the last coding counts: "gzip, chunked" is chunked.
            chunked = value.toLower().endsWith("chunked");
        } else if (name == "content-length") {
            bool ok = false;
            const qint64 n = value.toLongLong(&ok);
            // Repeated Content-Length headers must agree: "10" twice is accepted, while "10" and
            // "12" is Malformed.
            if (!ok || n < 0 || (length && *length != n)) {
                finish(FetchFailure::Malformed);
                return false;
            }
            length = n;
        }
    }
    m_phase = Phase::Body;
    // Chunked wins over Content-Length. With neither, the body runs until the server closes.
    if (chunked) {
        m_bodyKind = BodyKind::Chunked;
    } else if (length) {
        if (*length > kVersionFileLimit) {
            finish(FetchFailure::TooLarge);
            return false;
        }
        m_bodyKind = BodyKind::Length;
        m_remaining = *length;
        if (m_remaining == 0)
            finish(FetchFailure::None);
    } else {
        m_bodyKind = BodyKind::UntilClose;
    }
    return !m_finished;
}

void VersionFileFetch::consumeBody(QByteArray &data)
{
    switch (m_bodyKind) {
    case BodyKind::Length: {
        // Bytes past the announced length are dropped by data.clear() below: with 5 remaining and
        // 8 bytes in data, 5 are appended and the fetch finishes.
        const QByteArray part = data.left(m_remaining);
        m_remaining -= part.size();
        appendBody(part);
        if (!m_finished && m_remaining == 0)
            finish(FetchFailure::None);
        break;
    }
    case BodyKind::UntilClose:
        appendBody(data);
        break;
    case BodyKind::Chunked:
        consumeChunked(data);
        break;
    }
    data.clear();
}

void VersionFileFetch::consumeChunked(QByteArray &data)
{
    // The steps run Size, Data, DataEnd, back to Size, until a zero size leads to Trailer.
    while (!m_finished && !data.isEmpty()) {
        if (m_chunkStep == ChunkStep::Data) {
            const QByteArray part = data.left(m_remaining);
            data.remove(0, part.size());
            m_remaining -= part.size();
            appendBody(part);
            if (m_remaining == 0)
                m_chunkStep = ChunkStep::DataEnd;
            continue;
        }
        // Size lines, the line end after each chunk's data and the trailer are lines.
        const qsizetype newline = data.indexOf('\n');
        const qsizetype taken = newline < 0 ? data.size() : newline + 1;
        m_line += data.left(taken);
        data.remove(0, taken);
        // m_line is empty when the header ends, so here it holds the pending chunk line.
        if (m_line.size() > kChunkLineLimit) {
            finish(FetchFailure::Malformed);
            return;
        }
        if (newline < 0)
            return;
        const QByteArray line = std::exchange(m_line, {}).trimmed();
        switch (m_chunkStep) {
        case ChunkStep::Size: {
            bool ok = false;
            const qsizetype extension = line.indexOf(';');
            // A chunk extension after ';' is ignored: "1a;x=y" gives 26 bytes.
            const qint64 size = (extension < 0 ? line : line.left(extension)).trimmed().toLongLong(&ok, 16);
            if (!ok || size < 0) {
                finish(FetchFailure::Malformed);
                return;
            }
            // Checked before the chunk's data arrives, and written as a subtraction so the sum
            // cannot overflow.
            if (size > kVersionFileLimit - m_reply.body.size()) {
                finish(FetchFailure::TooLarge);
                return;
            }
            m_remaining = size;
            m_chunkStep = size == 0 ? ChunkStep::Trailer : ChunkStep::Data;
            break;
        }
        case ChunkStep::DataEnd:
            // The line end after each chunk's data must be empty. Anything else there is
            // Malformed.
            if (!line.isEmpty()) {
                finish(FetchFailure::Malformed);
                return;
            }
            m_chunkStep = ChunkStep::Size;
            break;
        case ChunkStep::Trailer:
            // Trailer fields are not needed; the body is complete at the blank line after them.
            if (line.isEmpty())
                finish(FetchFailure::None);
            break;
        case ChunkStep::Data:
            break;
        }
    }
}

void VersionFileFetch::appendBody(const QByteArray &bytes)
{
    // Every body byte passes here, so kVersionFileLimit bounds all three body kinds.
    if (m_reply.body.size() + bytes.size() > kVersionFileLimit) {
        finish(FetchFailure::TooLarge);
        return;
    }
    m_reply.body += bytes;
}

void VersionFileFetch::endOfStream()
{
    if (m_finished)
        return;
    // Bytes still buffered are processed first, since they may complete the reply before the close
    // is judged.
    readAvailable();
    if (m_finished)
        return;
    // Only a body that runs until the connection ends is complete here.
    finish(m_phase == Phase::Body && m_bodyKind == BodyKind::UntilClose ? FetchFailure::None
                                                                        : FetchFailure::Unreachable);
}

void VersionFileFetch::finish(FetchFailure failure)
{
    if (m_finished)
        return;
    // Set first, so the slots reached from abort() and finished find the fetch ended and return.
    m_finished = true;
    m_phase = Phase::Done;
    m_deadline.stop();
    m_reply.failure = failure;
    m_reply.ok = failure == FetchFailure::None;
    // A failed fetch hands out no partial data: the body and content type are emptied.
    if (!m_reply.ok) {
        m_reply.body.clear();
        m_reply.contentType.clear();
    }
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
    }
    emit finished();
}

bool internetReachable()
{
    if (g_reachability)
        return *g_reachability;
    // Without any backend, the check is tried rather than blocked.
    if (!QNetworkInformation::instance() && !QNetworkInformation::loadDefaultBackend())
        return true;
    const QNetworkInformation *info = QNetworkInformation::instance();
    if (!info)
        return true;
    switch (info->reachability()) {
    // Unknown counts as online, so an uncertain backend never stops the check.
    case QNetworkInformation::Reachability::Unknown:
    case QNetworkInformation::Reachability::Online:
        return true;
    case QNetworkInformation::Reachability::Disconnected:
    case QNetworkInformation::Reachability::Local:
    case QNetworkInformation::Reachability::Site:
        break;
    }
    return false;
}

void setReachabilityOverride(std::optional<bool> online)
{
    g_reachability = online;
}

void setUpdateTestOptions(const UpdateTestOptions &options)
{
    g_testOptions = options;
}

int updateDeadlineMs()
{
    // Read for each fetch, so setUpdateTestOptions changes the deadline of later fetches.
    return g_testOptions.deadlineMs;
}

} // namespace zx
