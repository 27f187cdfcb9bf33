#include "app/extras.h"
#include "app/form_verbrauch.h"
#include "app/startup.h"
#include "app_core/desktop_services.h"
#include "app_core/printers.h"
#include "app_core/settings.h"
#include "controls/tavo_ribbon_tool_bar.h"
#include "db_fixture.h"
#include "recording_presenter.h"
#include "screenshot.h"
#include "temp_home.h"
#include "update/dlg_update_check.h"
#include "update/update_check.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>

namespace {

// A web server on 127.0.0.1 that answers every request with one prepared reply, or not at all.
// A certificate for 127.0.0.1 that no system trusts, valid from 2000 to 2999.
const char kTestCertificate[] = R"(-----BEGIN CERTIFICATE-----
MIIBUDCB9qADAgECAhRBo9yZRK9rWCnJDGmI0XXnzf53aTAKBggqhkjOPQQDAjAU
MRIwEAYDVQQDDAkxMjcuMC4wLjEwIBcNMDAwMTAxMDAwMDAwWhgPMjk5OTEyMzEw
MDAwMDBaMBQxEjAQBgNVBAMMCTEyNy4wLjAuMTBZMBMGByqGSM49AgEGCCqGSM49
AwEHA0IABEWwJZ1eyOVnZrwRfeEzPC/g2gTrDPsujfCPWlRdUV/21rDTNHxwZb+Q
V0Oc3B9/hJv4/dFQAxpnJ2hXM4rQM7WjJDAiMA8GA1UdEQQIMAaHBH8AAAEwDwYD
VR0TAQH/BAUwAwEB/zAKBggqhkjOPQQDAgNJADBGAiEA7IqGv6gEE1GkV6uYL7Kv
mbnTOOc71nemFfDogpT09RUCIQDkFJnsXhcWB70LwNtDiqfzH/7QY8/5TP8zkfb6
QnpcXA==
-----END CERTIFICATE-----
)";
const char kTestKey[] = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgKAFhg5xxbPRyqhMG
Wq1871tU7cq5NYQJuzgskFTCgTKhRANCAARFsCWdXsjlZ2a8EX3hMzwv4NoE6wz7
Lo3wj1pUXVFf9taw0zR8cGW/kFdDnNwff4Sb+P3RUAMaZydoVzOK0DO1
-----END PRIVATE KEY-----
)";

QSslCertificate testCertificate()
{
    return QSslCertificate(QByteArray(kTestCertificate), QSsl::Pem);
}

// A web server on 127.0.0.1 that answers every request with one prepared reply, or not at all;
// over TLS with the test certificate when asked to.
class TestServer : public QObject
{
public:
    explicit TestServer(bool tls = false) : m_tls(tls)
    {
        if (tls) {
            auto *server = new QSslServer(this);
            QSslConfiguration config = QSslConfiguration::defaultConfiguration();
            config.setLocalCertificate(testCertificate());
            config.setPrivateKey(QSslKey(QByteArray(kTestKey), QSsl::Ec));
            server->setSslConfiguration(config);
            m_server = server;
        } else {
            m_server = new QTcpServer(this);
        }
        m_server->listen(QHostAddress::LocalHost, 0);
        connect(m_server, &QTcpServer::pendingConnectionAvailable, this, &TestServer::accept);
    }

    QString address() const
    {
        return QStringLiteral("%1://127.0.0.1:%2/").arg(m_tls ? "https" : "http").arg(m_server->serverPort());
    }
    bool listening() const { return m_server->isListening(); }

    QByteArray reply;    // raw HTTP reply
    bool silent = false; // accept, read, never answer
    // The reply one byte at a time, this many milliseconds apart (0: all at once).
    int dripIntervalMs = 0;
    // Before `reply`, this many bytes of header lines after its status line, written as the
    // client takes them.
    qint64 headerFlood = 0;
    QList<QByteArray> requestLines;
    QList<bool> hourglassDuringRequest;
    // Whether the whole reply went out before the connection ended.
    bool replyComplete = false;

    static QByteArray ok(const QByteArray &body, const QByteArray &headers = "Content-Type: text/plain\r\n")
    {
        return "HTTP/1.1 200 OK\r\n" + headers + "Content-Length: " + QByteArray::number(body.size()) +
               "\r\nConnection: close\r\n\r\n" + body;
    }

private:
    void accept()
    {
        while (QTcpSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                QByteArray &buffer = m_buffers[socket];
                buffer += socket->readAll();
                if (!buffer.contains("\r\n\r\n"))
                    return;
                requestLines << buffer.left(buffer.indexOf("\r\n"));
                hourglassDuringRequest << (QGuiApplication::overrideCursor() &&
                                           QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor);
                buffer.clear();
                if (silent)
                    return;
                if (dripIntervalMs > 0)
                    drip(socket);
                else if (headerFlood > 0)
                    flood(socket);
                else
                    writeAll(socket, reply);
            });
        }
    }

    void writeAll(QTcpSocket *socket, const QByteArray &bytes)
    {
        socket->write(bytes);
        replyComplete = true;
        socket->disconnectFromHost();
    }

    // The header at once, then the body byte by byte.
    void drip(QTcpSocket *socket)
    {
        const qsizetype bodyStart = reply.indexOf("\r\n\r\n") + 4;
        socket->write(reply.left(bodyStart));
        auto *timer = new QTimer(socket);
        connect(timer, &QTimer::timeout, socket, [this, socket, timer, sent = bodyStart]() mutable {
            if (socket->state() != QAbstractSocket::ConnectedState) {
                timer->stop();
                return;
            }
            socket->write(reply.mid(sent, 1));
            if (++sent == reply.size()) {
                timer->stop();
                writeAll(socket, {});
            }
        });
        timer->start(dripIntervalMs);
    }

    // One header line of `headerFlood` bytes after the status line, written as the client takes it.
    void flood(QTcpSocket *socket)
    {
        const qsizetype statusEnd = reply.indexOf("\r\n") + 2;
        socket->write(reply.left(statusEnd) + "X-Fuellung: ");
        const QByteArray piece(16 * 1024, 'a');
        const auto more = [this, socket, piece, statusEnd, left = std::make_shared<qint64>(headerFlood)](qint64) {
            if (*left <= 0 || socket->bytesToWrite() > 4 * piece.size())
                return;
            while (*left > 0 && socket->bytesToWrite() < 16 * piece.size()) {
                socket->write(piece.left(*left));
                *left -= piece.size();
            }
            if (*left <= 0)
                writeAll(socket, "\r\n" + reply.mid(statusEnd));
        };
        connect(socket, &QTcpSocket::bytesWritten, socket, more);
        more(0);
    }

    bool m_tls;
    QTcpServer *m_server;
    std::map<QTcpSocket *, QByteArray> m_buffers;
};

const QString kFailed = QStringLiteral("Es konnte kein Update-Check durchgeführt werden!");
const QString kCurrent = QStringLiteral("Ihre Programmversion ist aktuell.");
const QString kNew = QStringLiteral("Eine neue Version ist verfügbar.");

} // namespace

class TestUpdateCheck : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<zxtest::RecordingPresenter> m_messages;
    std::unique_ptr<TestServer> m_server;

private slots:
    void initTestCase()
    {
        // The program loads these commands' part on first use; this test links it.
        zx::useLinkedExtras(zx::linkedExtras());
    }

    void init()
    {
        m_messages = std::make_unique<zxtest::RecordingPresenter>();
        m_server = std::make_unique<TestServer>();
        QVERIFY(m_server->listening());
        zx::settings().reset(zx::SettingsEnvironment{});
        // The program's own deadline: a loaded test machine must not turn a slow answer into a
        // failed check. Only the tests of servers too slow to finish shorten it.
        zx::setUpdateTestOptions({true, zx::kUpdateDeadlineMs});
        zx::settings().updateServer = m_server->address();
        zx::setReachabilityOverride(true);
        zx::setPrinterListOverride(zx::PrinterList{{QStringLiteral("Testdrucker")}, 0});
    }
    void cleanup()
    {
        zx::setReachabilityOverride(std::nullopt);
        zx::setUpdateTestOptions({});
        zx::setOpenUrlHandler({});
        zx::setPrinterListOverride(std::nullopt);
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
        m_server.reset();
        m_messages.reset();
    }

    // ------------------------------------------------------------ answers of the server

    void answers_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("versionLabel");
        QTest::addColumn<QString>("memo");

        const QString none;
        QTest::newRow("same version with blanks")
            << TestServer::ok("  1.7.1 \t\r\nNichts Neues\r\n") << kCurrent << QStringLiteral("Update-Version: 1.7.1")
            << QStringLiteral("Nichts Neues");
        QTest::newRow("same version after a BOM, control characters around")
            << TestServer::ok("\xEF\xBB\xBF\x01 1.7.1\x7F\r\n") << kCurrent << QStringLiteral("Update-Version: 1.7.1")
            << QString();
        QTest::newRow("newer, description kept as written")
            << TestServer::ok("1.7.2\r\n- Neue Diagramme\r\n\r\n  eingerückt <b>nicht fett</b>\r\n") << kNew
            << QStringLiteral("Update-Version: 1.7.2")
            << QStringLiteral("- Neue Diagramme\n\n  eingerückt <b>nicht fett</b>");
        QTest::newRow("older") << TestServer::ok("1.7.0\nAlt\n") << kNew << QStringLiteral("Update-Version: 1.7.0")
                               << QStringLiteral("Alt");
        QTest::newRow("one line, no line break")
            << TestServer::ok("1.8") << kNew << QStringLiteral("Update-Version: 1.8") << QString();
        QTest::newRow("CR line breaks") << TestServer::ok("2.0.0\rA\rB\r") << kNew
                                        << QStringLiteral("Update-Version: 2.0.0") << QStringLiteral("A\nB");
        QTest::newRow("Windows-1252 without a declaration")
            << TestServer::ok("1.7.2\r\nGeb\xFChren \x84Z\xE4hler\x93\r\n") << kNew
            << QStringLiteral("Update-Version: 1.7.2") << QStringLiteral("Gebühren „Zähler“");
        QTest::newRow("declared character set")
            << TestServer::ok("1.7.2\nGr\xFC\xDF\x65\n", "Content-Type: text/plain; charset=ISO-8859-1\r\n") << kNew
            << QStringLiteral("Update-Version: 1.7.2") << QStringLiteral("Grüße");
        QTest::newRow("exactly the largest body")
            << TestServer::ok("1.9\n" + QByteArray(zx::kVersionFileLimit - 4, 'x')) << kNew
            << QStringLiteral("Update-Version: 1.9") << QString(zx::kVersionFileLimit - 4, QLatin1Char('x'));

        QTest::newRow("no length given, ends with the connection")
            << QByteArray("HTTP/1.0 200 OK\r\n\r\n1.7.2\nOhne L\xC3\xA4nge\n") << kNew
            << QStringLiteral("Update-Version: 1.7.2") << QStringLiteral("Ohne Länge");
        QTest::newRow("in chunks") << QByteArray(
                                          "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n"
                                          "6\r\n1.7.2\n\r\na;x=y\r\nIn Teilen\n\r\n0\r\nX-Nachspann: 1\r\n\r\n")
                                   << kNew << QStringLiteral("Update-Version: 1.7.2") << QStringLiteral("In Teilen");
        QTest::newRow("after an interim answer")
            << "HTTP/1.1 100 Continue\r\n\r\n" + TestServer::ok("1.7.2\nDanach\n") << kNew
            << QStringLiteral("Update-Version: 1.7.2") << QStringLiteral("Danach");

        QTest::newRow("empty file") << TestServer::ok("") << kFailed << none << none;
        QTest::newRow("cut off before the declared length")
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\n1.7.2\n") << kFailed
            << none << none;
        QTest::newRow("chunks cut off")
            << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n6\r\n1.7.2\n")
            << kFailed << none << none;
        QTest::newRow("oversized, in chunks")
            << "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n" +
                   QByteArray::number(zx::kVersionFileLimit + 1, 16) + "\r\n1.7.2\n" +
                   QByteArray(zx::kVersionFileLimit - 5, 'x') + "\r\n0\r\n\r\n"
            << kFailed << none << none;
        QTest::newRow("not HTTP") << QByteArray("SSH-2.0-OpenSSH\r\n\r\n1.7.2\n") << kFailed << none << none;
        QTest::newRow("only blank lines") << TestServer::ok(" \r\n\r\n") << kFailed << none << none;
        QTest::newRow("HTML page of a portal")
            << TestServer::ok("<!DOCTYPE html>\n<html><body>Anmelden</body></html>\n", "Content-Type: text/html\r\n")
            << kFailed << none << none;
        QTest::newRow("version with letters") << TestServer::ok("1.7.1b\n") << kFailed << none << none;
        QTest::newRow("not found")
            << QByteArray("HTTP/1.1 404 Not Found\r\nContent-Length: 5\r\nConnection: close\r\n\r\n1.7.2") << kFailed
            << none << none;
        QTest::newRow("server error") << QByteArray(
                                             "HTTP/1.1 500 Oops\r\nContent-Length: 5\r\nConnection: close\r\n\r\n1.7.2")
                                      << kFailed << none << none;
        QTest::newRow("oversized, length declared")
            << TestServer::ok("1.7.2\n" + QByteArray(zx::kVersionFileLimit, 'x')) << kFailed << none << none;
        QTest::newRow("oversized, no length given")
            << QByteArray("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n1.7.2\n" +
                          QByteArray(3 * zx::kVersionFileLimit, 'x'))
            << kFailed << none << none;
    }
    void answers()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, message);
        QFETCH(QString, versionLabel);
        QFETCH(QString, memo);
        m_server->reply = reply;

        bool updateOk = true;
        TDLG_UpdateCheck dlg(nullptr, updateOk);

        QCOMPARE(m_server->requestLines, QList<QByteArray>{"GET /infos/verbrauch.txt HTTP/1.1"});
        QCOMPARE(m_server->hourglassDuringRequest, QList<bool>{true});
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
        QCOMPARE(m_messages->updateMessages.size(), 1);
        const zx::UpdateMessageRequest shown = m_messages->updateMessages.at(0);
        QCOMPARE(shown.text, message);
        const bool failed = message == kFailed;
        QCOMPARE(zx::updateCaption(shown.flags),
                 failed ? QStringLiteral("Fehlermeldung") : QStringLiteral("Information"));
        QCOMPARE(shown.flags, (failed ? zx::UpdIconStop : zx::UpdIconInformation) | zx::UpdOk);
        QVERIFY(m_messages->messages.isEmpty());
        QCOMPARE(updateOk, message == kNew);
        QCOMPARE(dlg.Label_AppVersion->text(), QStringLiteral("Programmversion: 1.7.1"));
        if (!failed) {
            QCOMPARE(dlg.Label_UpdateVersion->text(), versionLabel);
            QCOMPARE(dlg.Memo_UpdateInfo->toPlainText(), memo);
        }
    }

    // Over TLS the server must prove who it is; without a certificate the system trusts, not even
    // the request is sent.
    void tls_data()
    {
        QTest::addColumn<bool>("trusted");
        QTest::addColumn<QString>("message");
        QTest::newRow("certificate trusted") << true << kCurrent;
        QTest::newRow("certificate not trusted") << false << kFailed;
    }
    void tls()
    {
        QFETCH(bool, trusted);
        QFETCH(QString, message);
        TestServer server(true);
        QVERIFY(server.listening());
        server.reply = TestServer::ok("1.7.1\n");
        zx::setUpdateTestOptions({false, zx::kUpdateDeadlineMs});
        zx::settings().updateServer = server.address();
        const QSslConfiguration systemConfig = QSslConfiguration::defaultConfiguration();
        if (trusted) {
            QSslConfiguration config = systemConfig;
            config.addCaCertificate(testCertificate());
            QSslConfiguration::setDefaultConfiguration(config);
        }
        bool updateOk = true;
        TDLG_UpdateCheck dlg(nullptr, updateOk);
        QSslConfiguration::setDefaultConfiguration(systemConfig);
        QVERIFY(!updateOk);
        QCOMPARE(server.requestLines.size(), trusted ? 1 : 0);
        QCOMPARE(m_messages->updateMessages.size(), 1);
        QCOMPARE(m_messages->updateMessages.at(0).text, message);
    }

    void redirectIsNotFollowed()
    {
        m_server->reply = "HTTP/1.1 302 Found\r\nLocation: " + m_server->address().toLatin1() +
                          "anders.txt\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        bool updateOk = true;
        TDLG_UpdateCheck dlg(nullptr, updateOk);
        QVERIFY(!updateOk);
        QCOMPARE(m_server->requestLines.size(), 1);
        QCOMPARE(m_messages->updateMessages.size(), 1);
        QCOMPARE(m_messages->updateMessages.at(0).text, kFailed);
    }

    // A server that never answers, or answers too slowly to be done in time, ends at the deadline
    // like any failed check.
    void deadline_data()
    {
        QTest::addColumn<bool>("silent");
        QTest::addColumn<int>("dripIntervalMs");
        QTest::newRow("silent") << true << 0;
        QTest::newRow("body one byte at a time") << false << 100;
    }
    void deadline()
    {
        QFETCH(bool, silent);
        QFETCH(int, dripIntervalMs);
        m_server->silent = silent;
        m_server->dripIntervalMs = dripIntervalMs;
        m_server->reply = TestServer::ok("1.7.1\n" + QByteArray(100, 'x'));
        zx::setUpdateTestOptions({true, 1000});
        bool updateOk = true;
        TDLG_UpdateCheck dlg(nullptr, updateOk);
        QVERIFY(!updateOk);
        QVERIFY(!m_server->replyComplete);
        QCOMPARE(m_server->requestLines.size(), 1);
        QCOMPARE(m_messages->updateMessages.size(), 1);
        QCOMPARE(m_messages->updateMessages.at(0).text, kFailed);
    }

    // Response headers are held to a sane size like the body; a flood of them ends the check
    // as soon as it passes that size.
    void responseHeaderSize_data()
    {
        QTest::addColumn<qint64>("headerBytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("large, within the limit") << qint64(40 * 1000) << kCurrent;
        QTest::newRow("flood") << qint64(4) * 1024 * 1024 << kFailed;
    }
    void responseHeaderSize()
    {
        QFETCH(qint64, headerBytes);
        QFETCH(QString, message);
        m_server->headerFlood = headerBytes;
        m_server->reply = TestServer::ok("1.7.1\n");
        bool updateOk = true;
        TDLG_UpdateCheck dlg(nullptr, updateOk);
        QVERIFY(!updateOk);
        QCOMPARE(m_messages->updateMessages.size(), 1);
        QCOMPARE(m_messages->updateMessages.at(0).text, message);
    }

    // While the server is asked, a small window offers "Abbrechen"; ending it ends the check at
    // once, long before the deadline, without a message.
    void cancelWhileWaiting_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Abbrechen clicked") << QStringLiteral("click");
        QTest::newRow("Escape") << QStringLiteral("escape");
        QTest::newRow("window closed") << QStringLiteral("close");
    }
    void cancelWhileWaiting()
    {
        QFETCH(QString, how);
        m_server->silent = true;
        QString title;
        QString label;
        std::function<void()> poll = [&] {
            auto *progress = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
            if (!progress) {
                QTimer::singleShot(10, this, poll);
                return;
            }
            title = progress->windowTitle();
            label = progress->labelText();
            QVERIFY(!zxtest::saveScreenshot(progress, QStringLiteral("dlg_update_wait")).isEmpty());
            if (how == QLatin1String("click")) {
                QPushButton *cancel = nullptr;
                for (QPushButton *b : progress->findChildren<QPushButton *>())
                    if (b->text() == QLatin1String("Abbrechen"))
                        cancel = b;
                QVERIFY(cancel);
                QTest::mouseClick(cancel, Qt::LeftButton);
            } else if (how == QLatin1String("escape")) {
                QTest::keyClick(progress, Qt::Key_Escape);
            } else {
                progress->close();
            }
        };
        QTimer::singleShot(0, this, poll);
        bool updateOk = true;
        TDLG_UpdateCheck dlg(nullptr, updateOk);
        QVERIFY(!updateOk);
        QCOMPARE(title, QStringLiteral("Update-Check"));
        QCOMPARE(label, QStringLiteral("Der Update-Server wird gefragt …"));
        QCOMPARE(m_server->requestLines.size(), 1);
        QVERIFY(m_messages->updateMessages.isEmpty());
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

    // A server the user set that is no https address is not replaced by another one: the user is
    // told which setting is refused and nothing is sent anywhere.
    void plainHttpSettingSendsNothing()
    {
        zx::setUpdateTestOptions({false, 2000});
        const QString setting = m_server->address();
        zx::settings().updateServer = setting;
        bool updateOk = true;
        TDLG_UpdateCheck dlg(nullptr, updateOk);
        QVERIFY(!updateOk);
        QVERIFY(m_server->requestLines.isEmpty());
        QCOMPARE(m_messages->updateMessages.size(), 1);
        QCOMPARE(m_messages->updateMessages.at(0).text,
                 QStringLiteral("Für den Update-Check sind nur https-Adressen zulässig.\n\nDie Einstellung "
                                "[UPDATE] Server in der Datei „%1“ lautet „%2“. Es wurde keine Anfrage gesendet.")
                     .arg(QDir::toNativeSeparators(zx::settingsFilePath()), setting));
        QCOMPARE(m_messages->updateMessages.at(0).flags, zx::UpdIconStop | zx::UpdOk);
    }

    void noServerListening()
    {
        const QString address = m_server->address();
        m_server.reset();
        zx::settings().updateServer = address;
        bool updateOk = true;
        TDLG_UpdateCheck dlg(nullptr, updateOk);
        QVERIFY(!updateOk);
        QCOMPARE(m_messages->updateMessages.size(), 1);
        QCOMPARE(m_messages->updateMessages.at(0).text, kFailed);
        m_server = std::make_unique<TestServer>();
    }

    void offlineNoRequest()
    {
        zx::setReachabilityOverride(false);
        bool updateOk = true;
        TDLG_UpdateCheck dlg(nullptr, updateOk);
        QVERIFY(!updateOk);
        QVERIFY(m_server->requestLines.isEmpty());
        QCOMPARE(m_messages->updateMessages.size(), 1);
        QCOMPARE(m_messages->updateMessages.at(0).text,
                 QStringLiteral("Für den Update-Check ist eine Internet-Verbindung erforderlich!"));
        QCOMPARE(zx::updateCaption(m_messages->updateMessages.at(0).flags), QStringLiteral("Information"));
    }

    // ------------------------------------------------------------ the server address

    void serverAddress_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("testServersAllowed");
        QTest::addColumn<QString>("versionFile"); // empty: the setting is refused
        const QString maker = QStringLiteral("https://www.birkhain-online.de/infos/verbrauch.txt");
        const QString refused;
        QTest::newRow("default") << zx::Settings::defaultUpdateServer() << false << maker;
        QTest::newRow("empty") << QString() << false << maker;
        QTest::newRow("blanks only") << QStringLiteral("  ") << false << maker;
        QTest::newRow("another https server") << QStringLiteral(" https://spiegel.example.org/zaehlix/ ") << false
                                              << QStringLiteral("https://spiegel.example.org/infos/verbrauch.txt");
        QTest::newRow("plain http") << QStringLiteral("http://www.birkhain-online.de/") << false << refused;
        QTest::newRow("plain http, even with test servers allowed")
            << QStringLiteral("http://example.org/") << true << refused;
        QTest::newRow("plain http to loopback outside tests")
            << QStringLiteral("http://127.0.0.1:8080/") << false << refused;
        QTest::newRow("plain http to loopback in tests") << QStringLiteral("http://127.0.0.1:8080/") << true
                                                         << QStringLiteral("http://127.0.0.1:8080/infos/verbrauch.txt");
        QTest::newRow("another scheme") << QStringLiteral("ftp://www.birkhain-online.de/") << false << refused;
        QTest::newRow("no address at all") << QStringLiteral("birkhain") << false << refused;
        QTest::newRow("with a login") << QStringLiteral("https://ich:geheim@example.org/") << false << refused;
    }
    void serverAddress()
    {
        QFETCH(QString, setting);
        QFETCH(bool, testServersAllowed);
        QFETCH(QString, versionFile);
        zx::setUpdateTestOptions({testServersAllowed, 2000});
        const std::optional<QUrl> server = zx::updateServerUrl(setting);
        QCOMPARE(server.has_value(), !versionFile.isEmpty());
        if (server)
            QCOMPARE(zx::versionFileUrl(*server).toString(), versionFile);
    }

    void defaultDeadline()
    {
        zx::setUpdateTestOptions({});
        QCOMPARE(zx::updateDeadlineMs(), 20000);
    }

    void defaultServerIsTheMakersSiteOverHttps()
    {
        zx::setUpdateTestOptions({});
        QCOMPARE(zx::Settings::defaultUpdateServer(), TForm_Verbrauch::webSiteUrl());
        const std::optional<QUrl> server = zx::updateServerUrl(zx::Settings::defaultUpdateServer());
        QVERIFY(server);
        QCOMPARE(server->scheme(), QStringLiteral("https"));
        QCOMPARE(zx::downloadPageUrl(*server).toString(), QStringLiteral("https://www.birkhain-online.de/downloads/"));

        // The settings file: a missing key gives the default, a user's entry is read as written.
        zxtest::TempHome home;
        QDir().mkpath(home.configDir() + QStringLiteral("/Zaehlix"));
        zx::Settings s;
        s.read(home.settingsPath(), zx::SettingsEnvironment{QSize(1920, 1080), 1, 0});
        QCOMPARE(s.updateServer, QStringLiteral("https://www.birkhain-online.de/"));
        {
            QFile ini(home.settingsPath());
            QVERIFY(ini.open(QIODevice::WriteOnly));
            ini.write("[UPDATE]\nServer=https://spiegel.example.org/\n");
        }
        s.read(home.settingsPath(), zx::SettingsEnvironment{QSize(1920, 1080), 1, 0});
        QCOMPARE(s.updateServer, QStringLiteral("https://spiegel.example.org/"));
        // Writing the settings leaves the key as the user wrote it.
        s.updateServer = QStringLiteral("https://anders.example.org/");
        QVERIFY(s.write(home.settingsPath()));
        s.read(home.settingsPath(), zx::SettingsEnvironment{QSize(1920, 1080), 1, 0});
        QCOMPARE(s.updateServer, QStringLiteral("https://spiegel.example.org/"));
    }

    void lineRules_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("CR LF") << QStringLiteral("a\r\nb\r\n") << QStringList{QStringLiteral("a"), QStringLiteral("b")};
        QTest::newRow("LF") << QStringLiteral("a\nb") << QStringList{QStringLiteral("a"), QStringLiteral("b")};
        QTest::newRow("CR") << QStringLiteral("a\rb\r") << QStringList{QStringLiteral("a"), QStringLiteral("b")};
        QTest::newRow("mixed, empty line kept")
            << QStringLiteral("a\r\n\nb\r") << QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")};
        QTest::newRow("only a line break") << QStringLiteral("\n") << QStringList{QString()};
        QTest::newRow("nothing") << QString() << QStringList{};
    }
    void lineRules()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QCOMPARE(zx::splitVersionLines(text), lines);
    }

    // ------------------------------------------------------------ from the main window

    void commandFromTheRibbon()
    {
        zxtest::TempHome home;
        QDir().mkpath(home.dataFolder());
        {
            zxtest::DbFixture fx(home.databasePath());
        }
        zx::StartupResult started = zx::startMainProgram();
        QVERIFY(started.ok());
        TForm_Verbrauch *w = started.window.get();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        zx::settings().updateServer = m_server->address();
        m_messages->clear();

        // Offline: the main window's message, no request.
        zx::setReachabilityOverride(false);
        w->findChild<QAbstractButton *>(QStringLiteral("ToolButton_UpdateCheck"))->click();
        QVERIFY(m_server->requestLines.isEmpty());
        QCOMPARE(m_messages->texts(),
                 QStringList{QStringLiteral("Für den Update-Check ist eine Internet-Verbindung erforderlich!")});
        QCOMPARE(m_messages->messages.at(0).kind, zx::DialogKind::Information);
        QCOMPARE(m_messages->messages.at(0).sound, zx::SoundKind::Information);
        QVERIFY(m_messages->updateMessages.isEmpty());

        // Same version: told, nothing shown.
        zx::setReachabilityOverride(true);
        m_messages->clear();
        m_server->reply = TestServer::ok("1.7.1\n");
        w->findChild<QAbstractButton *>(QStringLiteral("ToolButton_UpdateCheck"))->click();
        QCOMPARE(m_server->requestLines.size(), 1);
        QCOMPARE(m_messages->updateMessages.size(), 1);
        QCOMPARE(m_messages->updateMessages.at(0).text, kCurrent);
        QVERIFY(QApplication::activeModalWidget() == nullptr);

        // A new version: the dialog; the download message comes before the browser, the dialog stays.
        m_messages->clear();
        m_server->reply = TestServer::ok("1.8.0\r\nNeue Auswertungen\r\n");
        QList<QUrl> opened;
        int messagesWhenOpened = -1;
        zx::setOpenUrlHandler([&](const QUrl &url) {
            opened << url;
            messagesWhenOpened = int(m_messages->updateMessages.size());
            return true;
        });
        bool seen = false;
        // The check runs before the dialog appears; look for it until it is there.
        std::function<void()> poll;
        const auto act = [&](TDLG_UpdateCheck *dlg) {
            seen = true;
            QCOMPARE(dlg->windowTitle(), QStringLiteral("Update-Check"));
            QCOMPARE(dlg->size(), QSize(425, 317));
            QCOMPARE(dlg->Label_UpdateVersion->text(), QStringLiteral("Update-Version: 1.8.0"));
            QCOMPARE(dlg->Label_UpdateInfo->text(), QStringLiteral("Informationen zum Update:"));
            QCOMPARE(dlg->Memo_UpdateInfo->toPlainText(), QStringLiteral("Neue Auswertungen"));
            QVERIFY(dlg->Memo_UpdateInfo->isReadOnly());
            QCOMPARE(dlg->Memo_UpdateInfo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
            QCOMPARE(dlg->Button_Download->text(), QStringLiteral("Download"));
            QCOMPARE(dlg->Button_Close->text(), QStringLiteral("Schließen"));
            QCOMPARE(dlg->Button_Close->toolTip(), QStringLiteral("Dialog schließen"));
            QVERIFY(!zxtest::saveScreenshot(dlg, QStringLiteral("dlg_update_check")).isEmpty());

            QTest::mouseClick(dlg->Button_Download, Qt::LeftButton);
            QCOMPARE(m_messages->updateMessages.size(), 2);
            QCOMPARE(m_messages->updateMessages.at(1).text,
                     QStringLiteral("Bitte beenden Sie nach dem Download das Programm Zaehlix und installieren Sie "
                                    "das geladene Paket."));
            QCOMPARE(zx::updateCaption(m_messages->updateMessages.at(1).flags), QStringLiteral("Information"));
            QCOMPARE(opened, QList<QUrl>{QUrl(m_server->address() + QStringLiteral("downloads/"))});
            QCOMPARE(messagesWhenOpened, 2);
            QVERIFY(dlg->isVisible());
            QTest::keyClick(dlg, Qt::Key_Escape);
            QVERIFY(!dlg->isVisible());
        };
        poll = [&] {
            auto *dlg = qobject_cast<TDLG_UpdateCheck *>(QApplication::activeModalWidget());
            if (!dlg) {
                QTimer::singleShot(10, this, poll);
                return;
            }
            act(dlg);
            if (dlg->isVisible())
                dlg->reject();
        };
        QTimer::singleShot(0, this, poll);
        w->findChild<QAbstractButton *>(QStringLiteral("ToolButton_UpdateCheck"))->click();
        QVERIFY(seen);
        QCOMPARE(m_messages->updateMessages.at(0).text, kNew);
        // No question about hanging up follows: there is no dial-up connection here.
        QCOMPARE(m_messages->updateMessages.size(), 2);
        QVERIFY(m_messages->messages.isEmpty());
    }
};

QTEST_MAIN(TestUpdateCheck)
#include "test_update_check.moc"
