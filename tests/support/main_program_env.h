#pragma once

// The whole program started on a fresh home, for the tests of commands in the main window (they
// link the app library). The test writes its meters into home().databasePath() and then calls start().

#include "app/form_verbrauch.h"
#include "app/startup.h"
#include "app_core/printers.h"
#include "controls/tavo_data_lines_list_box.h"
#include "platform/clock.h"
#include "recording_presenter.h"
#include "temp_home.h"

#include <QDateTime>
#include <QDir>
#include <QTest>

#include <optional>

namespace zxtest {

class MainProgramEnv
{
public:
    explicit MainProgramEnv(const QDateTime &now)
    {
        QDir().mkpath(m_home.dataFolder());
        zx::setNowOverride(now);
        // A printer, so the start-up printer check leaves no note behind whatever the test's pace.
        zx::setPrinterListOverride(zx::PrinterList{{QStringLiteral("Büro")}, 0});
    }
    ~MainProgramEnv()
    {
        m_started = {};
        zx::setNowOverride(QDateTime());
        zx::setPrinterListOverride(std::nullopt);
    }
    MainProgramEnv(const MainProgramEnv &) = delete;
    MainProgramEnv &operator=(const MainProgramEnv &) = delete;

    TempHome &home() { return m_home; }
    RecordingPresenter &messages() { return m_messages; }

    // Starts the program, shows its window with the first meter selected and forgets the messages
    // of the start; nullptr when it did not start.
    TForm_Verbrauch *start()
    {
        m_started = zx::startMainProgram();
        TForm_Verbrauch *w = m_started.window.get();
        if (!w)
            return nullptr;
        w->meterList()->setItemIndex(0);
        w->show();
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w))
            qWarning("main window not active");
        m_messages.clear();
        return w;
    }

private:
    TempHome m_home;
    RecordingPresenter m_messages;
    zx::StartupResult m_started;
};

} // namespace zxtest
