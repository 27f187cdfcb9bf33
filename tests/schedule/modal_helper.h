#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>
#include <memory>

// Acts on the next modal dialog that opens above `outer` (a nested exec()), as the user would once
// it is on screen. The watch ends with the object, so a dialog that never opens leaves nothing behind.
class NextModal
{
public:
    NextModal(QWidget *outer, std::function<void(QDialog *)> act)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, outer, act] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || modal == outer)
                return;
            m_timer.stop();
            m_seen = true;
            act(qobject_cast<QDialog *>(modal));
        });
        m_timer.start(5);
    }
    bool seen() const { return m_seen; }

private:
    QTimer m_timer;
    bool m_seen = false;
};
