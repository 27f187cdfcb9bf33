#include "editor_env.h"

#include "app_core/help_window.h"
#include "platform/clock.h"

namespace zxtest {

EditorEnv::FixedClock::FixedClock(const QDateTime &now) : fixed(now.isValid())
{
    if (fixed)
        zx::setNowOverride(now);
}

EditorEnv::FixedClock::~FixedClock()
{
    if (fixed)
        zx::setNowOverride(QDateTime());
}

EditorEnv::EditorEnv() : EditorEnv(QDateTime()) {}

EditorEnv::EditorEnv(const QDateTime &now) : m_clock(now)
{
    zx::setHelpTopicHandler([this](int topic) { m_helpTopics << topic; });
}

EditorEnv::~EditorEnv()
{
    zx::setHelpTopicHandler({});
}

} // namespace zxtest
