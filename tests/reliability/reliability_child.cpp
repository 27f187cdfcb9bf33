// The program's reading editor run in a process of its own, so that the tests can kill it, limit
// its file size, run it without root's rights or hold a lock against it from yet another process.
//
//   save-loop  <db> <meter> <first>        saves readings first, first+1, ... until killed; prints
//                                          "saved <Daten_ID> <Stand>" after each save the dialog
//                                          accepted
//   save-twice <db> <meter> <stand> [max file size]
//                                          types the input, prints "ready" and waits for a line on
//                                          stdin; presses Save (with the file-size limit when
//                                          given) and prints what the user sees; waits for another
//                                          line, lifts the limit and presses Save again
//   hold-lock  <db> <ms>                   holds an exclusive lock: prints "locked"; lets go after
//                                          <ms> milliseconds, or with 0 when stdin is closed
#include "app_core/application.h"
#include "calc/program_formats.h"
#include "editors/dlg_daten.h"
#include "platform/message_seam.h"
#include "store/database.h"
#include "store/schema.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

namespace {

void say(const QString &line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Messages go to stdout, one line each (line breaks shown as "|"), and are answered with OK.
// Questions about the input itself (a reading below the previous one, a second reading on the same
// day) are confirmed without a line: these runs are about the save, not about the input.
class PrintingPresenter : public zx::MessagePresenter
{
public:
    zx::MsgButton present(const zx::MessageRequest &request) override
    {
        if (request.buttons & zx::BtnYes)
            return zx::BtnYes;
        QString text = request.text;
        text.replace(QLatin1String("\r\n"), QLatin1String("|")).replace(QLatin1Char('\n'), QLatin1Char('|'));
        say(QStringLiteral("message ") + text);
        return zx::BtnOk;
    }
    zx::MsgButton presentUpdate(const zx::UpdateMessageRequest &request) override
    {
        say(QStringLiteral("message ") + request.text);
        return zx::BtnOk;
    }
};

bool openDatabase(zx::Database &db, const QString &path)
{
    const zx::DatabaseOpenOutcome opened = zx::openProgramDatabase(db, path);
    for (const QString &e : opened.errors)
        zx::showError(e);
    return opened.opened;
}

template <typename T> T *control(TDLG_Daten &dlg, const char *name)
{
    T *w = dlg.findChild<T *>(QString::fromLatin1(name));
    if (!w) {
        say(QStringLiteral("error control not found: ") + QString::fromLatin1(name));
        std::exit(3);
    }
    return w;
}

// Types the reading and a remark as a user does.
void fill(TDLG_Daten &dlg, const QString &stand, const QString &remark)
{
    QTest::keyClicks(control<QLineEdit>(dlg, "Edit_Stand"), stand);
    QTest::keyClicks(control<QPlainTextEdit>(dlg, "Memo_Bemerkung"), remark);
}

void pressSave(TDLG_Daten &dlg)
{
    QTest::mouseClick(control<QPushButton>(dlg, "Button_Save"), Qt::LeftButton);
}

void waitForLine()
{
    std::string line;
    std::getline(std::cin, line);
}

QString state(TDLG_Daten &dlg)
{
    const auto *edit = control<QLineEdit>(dlg, "Edit_Stand");
    const auto *memo = control<QPlainTextEdit>(dlg, "Memo_Bemerkung");
    return QStringLiteral("accepted=%1 open=%2 stand=%3 remark=%4 id=%5")
        .arg(dlg.result() == QDialog::Accepted)
        .arg(dlg.isVisible())
        .arg(edit->text(), memo->toPlainText(), dlg.GetDatenID());
}

int saveLoop(zx::Database &db, const QString &meter, long first)
{
    for (long n = first;; ++n) {
        TDLG_Daten dlg(db, meter, 0, QString());
        dlg.show();
        // Stands with a decimal comma as typed: 1000,5 is stored as 1000.5.
        const QString typed = QString::number(n) + QStringLiteral(",5");
        fill(dlg, typed, QStringLiteral("Lauf"));
        pressSave(dlg);
        if (dlg.result() != QDialog::Accepted) {
            say(QStringLiteral("failed ") + state(dlg));
            return 1;
        }
        say(QStringLiteral("saved %1 %2.5").arg(dlg.GetDatenID()).arg(n));
    }
}

void setFileSizeLimit(rlim_t limit)
{
    rlimit r{};
    getrlimit(RLIMIT_FSIZE, &r);
    r.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &r);
}

int saveTwice(zx::Database &db, const QString &meter, const QString &stand, long long fileLimit)
{
    TDLG_Daten dlg(db, meter, 0, QString());
    dlg.show();
    fill(dlg, stand, QStringLiteral("zweite Zeile"));
    if (fileLimit > 0) {
        // A write past the limit fails with EFBIG (instead of ending the process).
        std::signal(SIGXFSZ, SIG_IGN);
        setFileSizeLimit(rlim_t(fileLimit));
    }
    say(QStringLiteral("ready"));
    waitForLine();
    pressSave(dlg);
    say(QStringLiteral("first ") + state(dlg));
    waitForLine();
    if (fileLimit > 0)
        setFileSizeLimit(RLIM_INFINITY);
    if (dlg.result() != QDialog::Accepted)
        pressSave(dlg);
    say(QStringLiteral("second ") + state(dlg));
    return 0;
}

int holdLock(const QString &path, int ms)
{
    zx::Database db;
    db.open(path);
    db.execute(QStringLiteral("BEGIN EXCLUSIVE"));
    say(QStringLiteral("locked"));
    if (ms > 0) {
        QThread::msleep(ulong(ms));
    } else {
        std::string line;
        while (std::getline(std::cin, line)) {
        }
    }
    db.execute(QStringLiteral("ROLLBACK"));
    say(QStringLiteral("released"));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    zx::Application app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4)
        return 2;
    PrintingPresenter presenter;
    zx::setMessagePresenter(&presenter);
    zx::applyProgramFormats();
    const QString mode = args.at(1);
    try {
        if (mode == QLatin1String("hold-lock"))
            return holdLock(args.at(2), args.at(3).toInt());
        zx::Database db;
        if (!openDatabase(db, args.at(2)))
            return 1;
        if (mode == QLatin1String("save-loop") && args.size() >= 5)
            return saveLoop(db, args.at(3), args.at(4).toLong());
        if (mode == QLatin1String("save-twice") && args.size() >= 5)
            return saveTwice(db, args.at(3), args.at(4), args.size() >= 6 ? args.at(5).toLongLong() : 0);
    } catch (const zx::DbError &e) {
        say(QStringLiteral("error ") + e.message());
        return 1;
    }
    return 2;
}
