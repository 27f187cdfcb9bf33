#pragma once

// Answering the modal window a user action opens: the action's own event loop runs while the window
// is up, so a timer looks for it and hands it to the answer.

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace zxtest {

// Runs `action`, answering the modal window it opens with `answer` (which must close it).
inline void whileModal(const std::function<void()> &action, const std::function<void(QWidget *)> &answer)
{
    QTimer poll;
    poll.setInterval(5);
    bool answered = false;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible() && !answered) {
            answered = true;
            answer(modal);
        }
    });
    poll.start();
    action();
    poll.stop();
    QVERIFY(answered);
}

} // namespace zxtest
