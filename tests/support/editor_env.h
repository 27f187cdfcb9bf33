#pragma once

#include "db_fixture.h"
#include "recording_presenter.h"

#include <QDateTime>
#include <QList>

namespace zxtest {

// What a dialog test needs around the dialog: a fresh program database, messages recorded and
// answered from a script instead of shown, help requests recorded instead of opening the help
// window and, when given a moment, a fixed clock. All of it is put back when the object goes away,
// in the reverse order.
class EditorEnv
{
public:
    EditorEnv();
    // Fixes zx::now() and zx::today() at that moment until the object goes away.
    explicit EditorEnv(const QDateTime &now);
    ~EditorEnv();
    EditorEnv(const EditorEnv &) = delete;
    EditorEnv &operator=(const EditorEnv &) = delete;

    // False when the database could not be set up; check it before use.
    bool isValid() const { return m_fixture.isValid(); }
    DbFixture &fixture() { return m_fixture; }
    zx::Database &db() { return m_fixture.db(); }
    RecordingPresenter &messages() { return m_messages; }
    // The help topics asked for, in order.
    const QList<int> &helpTopics() const { return m_helpTopics; }

private:
    // First made and last undone, so the database and the dialogs see the fixed clock throughout.
    struct FixedClock
    {
        explicit FixedClock(const QDateTime &now);
        ~FixedClock();
        FixedClock(const FixedClock &) = delete;
        FixedClock &operator=(const FixedClock &) = delete;
        bool fixed;
    };

    FixedClock m_clock;
    DbFixture m_fixture;
    RecordingPresenter m_messages;
    QList<int> m_helpTopics;
};

} // namespace zxtest
