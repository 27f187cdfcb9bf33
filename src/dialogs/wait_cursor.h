#pragma once

#include <QCursor>
#include <QGuiApplication>

namespace zx {

// The hourglass for a long operation, restored on every way out. restore() takes it back early,
// before a message appears, so the user answers with the normal pointer.
class WaitCursor
{
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { restore(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

    void restore()
    {
        if (m_active)
            QGuiApplication::restoreOverrideCursor();
        m_active = false;
    }

private:
    bool m_active = true;
};

} // namespace zx
