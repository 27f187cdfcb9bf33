#include "update/update_check.h"

#include "app_core/settings.h"
#include "platform/codepage.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkInformation>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QStringDecoder>

namespace zx {

namespace {

std::optional<bool> g_reachability;
UpdateTestOptions g_testOptions;

bool isLoopbackHost(const QString &host)
{
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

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
    return c.isSpace() || c.category() == QChar::Other_Control || c == QChar(0xFEFF);
}

} // namespace

QString programVersion()
{
    return QString::fromLatin1(kProgramVersion);
}

QUrl updateServerUrl(const QString &setting)
{
    const QUrl url(setting.trimmed(), QUrl::StrictMode);
    if (acceptableServer(url))
        return url;
    return QUrl(Settings::defaultUpdateServer());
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
    static const QRegularExpression charsetParam(QStringLiteral("charset\\s*=\\s*\"?([^\";\\s]+)"),
                                                 QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = charsetParam.match(contentType);
    if (m.hasMatch()) {
        QStringDecoder declared(m.captured(1).toLatin1().constData());
        if (declared.isValid())
            return declared.decode(body);
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(body);
    if (!utf8.hasError())
        return text;
    // Written on Windows without a declaration: the western code page.
    return fromAnsi(body);
}

QStringList splitVersionLines(const QString &text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (t.isEmpty())
        return {};
    if (t.endsWith(QLatin1Char('\n')))
        t.chop(1);
    return t.split(QLatin1Char('\n'));
}

QString trimVersionLine(const QString &line)
{
    qsizetype begin = 0;
    qsizetype end = line.size();
    while (begin < end && isTrimmedAway(line.at(begin)))
        ++begin;
    while (end > begin && isTrimmedAway(line.at(end - 1)))
        --end;
    return line.mid(begin, end - begin);
}

bool isVersionText(const QString &text)
{
    static const QRegularExpression version(QStringLiteral("^[0-9]+(\\.[0-9]+)*$"));
    return version.match(text).hasMatch();
}

VersionFileContent readVersionFile(const QString &text)
{
    VersionFileContent content;
    const QStringList lines = splitVersionLines(text);
    if (lines.isEmpty())
        return content;
    content.version = trimVersionLine(lines.first());
    content.description = lines.mid(1).join(QLatin1Char('\n'));
    if (!isVersionText(content.version))
        return content;
    content.verdict = content.version == programVersion() ? UpdateVerdict::Current : UpdateVerdict::NewVersion;
    return content;
}

VersionFileReply fetchVersionFile(const QUrl &url, int timeoutMs)
{
    VersionFileReply result;
    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy(QNetworkProxy::NoProxy));

    QNetworkRequest request(url);
    // A redirect is not followed: it could lead anywhere, also to plain HTTP.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(timeoutMs);

    QNetworkReply *reply = manager.get(request);
    bool tooLarge = false;
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, &tooLarge](qint64 received, qint64 total) {
        if (!tooLarge && (received > kVersionFileLimit || total > kVersionFileLimit)) {
            tooLarge = true;
            reply->abort();
        }
    });
    if (!reply->isFinished()) {
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (!tooLarge && reply->error() == QNetworkReply::NoError && status >= 200 && status < 300) {
        result.body = reply->read(kVersionFileLimit + 1);
        result.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toString();
        result.ok = result.body.size() <= kVersionFileLimit;
    }
    delete reply;
    return result;
}

bool internetReachable()
{
    if (g_reachability)
        return *g_reachability;
    if (!QNetworkInformation::instance() && !QNetworkInformation::loadDefaultBackend())
        return true;
    const QNetworkInformation *info = QNetworkInformation::instance();
    if (!info)
        return true;
    switch (info->reachability()) {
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

int updateTransferTimeoutMs()
{
    return g_testOptions.transferTimeoutMs;
}

} // namespace zx
