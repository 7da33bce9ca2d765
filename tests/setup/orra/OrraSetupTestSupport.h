#pragma once
// Support for the tests of the direct-to-device setup dialogs: the dialogs
// opened through the shell's commands with the scripted user, the ports to
// scan mapped to pseudo-terminals (COM61 to COM64), each either a simulated
// module or sensor (tests/sim/orra_sim.py) or a silent line.

#include "setup/orra/COrraSetupDlgBase.h"
#include "setup/orra/OrraSetupDialogs.h"
#include "shell/OrraSetupCommands.h"
#include "tests/comm/KorvaneTestRig.h"
#include "tests/setup/SheetTestSupport.h"
#include "tests/sim/PtyPair.h"
#include "tests/sim/SimProcess.h"
#include "tests/support/EventWait.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orra_setup_test {

constexpr int kFirstOrraCom = 61;
constexpr int kOrraPortCount = 4;
constexpr int kOrraWaitMs = 30000;

// Waits, pumping events (the dialog's timer among them), until the
// condition holds or the deadline passes.
inline bool WaitFor(const std::function<bool()>& condition, int nMs = kOrraWaitMs)
{
    return quorix_test::WaitUntil(condition, nMs);
}

class OrraSetupTest : public sheet_test::OffscreenSheetFixture<CKorvaneTestShell> {
protected:
    void SetUp() override
    {
        sheet_test::OffscreenSheetFixture<CKorvaneTestShell>::SetUp();
        RegisterOrraSetupDialogs();
        CAppProfile& profile = settings.GetAppProfile();
        profile.m_strDateTimeFmtLong = "%Y-%m-%d %H:%M:%S";
        profile.m_AutoDetPorts.RemoveAll();
        for (int i = 0; i < kOrraPortCount; ++i)
            profile.m_AutoDetPorts.Add(static_cast<DWORD>(kFirstOrraCom - 1 + i));
    }

    // A simulated device on the scan list's port (0 to 3), answering at the
    // line speed; bytes sent at another speed are garbled.
    CSimProcess& StartDevice(int nPort, const std::string& device, int nBaud = 9600,
                             const std::vector<std::string>& extra = {})
    {
        auto sim = std::make_unique<CSimProcess>();
        std::string error;
        std::vector<std::string> args = {"--baud", std::to_string(nBaud), "--check-baud", "--device", device};
        args.insert(args.end(), extra.begin(), extra.end());
        EXPECT_TRUE(sim->Start(QUORIX_SOURCE_DIR "/tests/sim/orra_sim.py", args, error)) << error;
        ports.push_back(std::make_unique<CScopedComPort>(kFirstOrraCom + nPort, sim->PtyPath()));
        sims.push_back(std::move(sim));
        return *sims.back();
    }

    // A line where nothing answers.
    void SilentPort(int nPort)
    {
        auto pair = std::make_unique<CPtyPair>();
        std::string error;
        ASSERT_TRUE(pair->Start(error)) << error;
        ports.push_back(std::make_unique<CScopedComPort>(kFirstOrraCom + nPort, pair->EndA()));
        silent.push_back(std::move(pair));
    }

    // Runs a command of the main frame's menus (Shift held or not) with the
    // action playing the user in its dialog.
    INT_PTR RunCommand(UINT nID, BOOL bShift, CScriptedResponder::WindowAction action)
    {
        responder.ExpectWindow(std::move(action));
        INT_PTR nResult = -1;
        EXPECT_TRUE(RunOrraSetupCommand(nID, bShift, nullptr, &nResult));
        EXPECT_EQ(responder.PendingWindowActions(), 0);
        return nResult;
    }

    std::vector<std::unique_ptr<CSimProcess>> sims;
    std::vector<std::unique_ptr<CPtyPair>> silent;
    std::vector<std::unique_ptr<CScopedComPort>> ports;
};

inline COrraSetupDlgBase& Dlg(CWnd& window)
{
    return static_cast<COrraSetupDlgBase&>(window);
}

// Presses a button and waits until a tick has carried its command out.
inline bool PressAndWait(CWnd& window, int nID)
{
    CUserInput::Press(window, nID);
    return WaitFor([&] { return Dlg(window).GetPendingAction() == 0; });
}

} // namespace orra_setup_test
