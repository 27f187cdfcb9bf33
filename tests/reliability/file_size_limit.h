#pragma once

#include <QByteArray>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <functional>

namespace zxtest {

// Runs `body` in a forked child whose files cannot grow beyond `maxBytes`: a write past it fails
// with EFBIG (the signal is ignored), as on a disk that is full. Returns what the body returned,
// or a text starting with "child:" when the child did not end normally. The parent checks the
// files afterwards, so the limit never touches the test process itself.
inline QByteArray runWithFileSizeLimit(long maxBytes, const std::function<QByteArray()> &body)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return QByteArrayLiteral("child: no pipe");
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = ::fork();
    if (pid < 0)
        return QByteArrayLiteral("child: no fork");
    if (pid == 0) {
        ::close(fds[0]);
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{rlim_t(maxBytes), rlim_t(maxBytes)};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            ::_exit(2);
        const QByteArray out = body();
        qsizetype done = 0;
        while (done < out.size()) {
            const ssize_t n = ::write(fds[1], out.constData() + done, size_t(out.size() - done));
            if (n <= 0)
                ::_exit(3);
            done += n;
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    QByteArray out;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0)
            out.append(buf, qsizetype(n));
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return QByteArrayLiteral("child: ended with status ") + QByteArray::number(status);
    return out;
}

} // namespace zxtest
