#pragma once
// Support for the tests of the device pages: a property sheet run offscreen
// over one page with the scripted user, a Pelk data source, and the
// simulated logger on a pseudo-terminal reached as a COM port.

#include "datasrc/CAcquisitionServices.h"
#include "datasrc/CPelkDataSrc.h"
#include "comm/CCommConnection.h"
#include "comm/CCommOption.h"
#include "comm/CCommPortInfo.h"
#include "platform/ui/CPropertySheet.h"
#include "tests/comm/KorvaneTestRig.h"
#include "tests/setup/SheetTestSupport.h"
#include "tests/sim/PtyPair.h"
#include "tests/sim/SimProcess.h"
#include "tests/support/Screenshot.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace devpage_test {

// A clock the schedules count from that the test sets.
class CPinnedScheduleClock : public CAcquisitionServices {
public:
    explicit CPinnedScheduleClock(CTime at) : now(at) { SetAcquisitionServices(this); }
    ~CPinnedScheduleClock() override { SetAcquisitionServices(nullptr); }
    CPinnedScheduleClock(const CPinnedScheduleClock&) = delete;
    CPinnedScheduleClock& operator=(const CPinnedScheduleClock&) = delete;
    int GetAcqStatusCode() const override { return code; }
    void SetAcqStatusCode(int nCode) override { code = nCode; }
    void SetAcquirePriority() override {}
    void SetIdlePriority() override {}
    CTime GetCurrentTime() const override { return now; }
    CTime now;
    int code = 0;
};

// Registers the fixture's settings as soon as the fixture's own members
// are made: the data source reads them when it is built.
struct CEarlySettings {
    explicit CEarlySettings(CSettingsSet& settings) { SetSettingsServices(&settings); }
};

class DevicePageTest : public sheet_test::OffscreenSheetFixture<CKorvaneTestShell> {
protected:
    static constexpr int kComNumber = 61;

    DevicePageTest()
    {
        dataSrc.createParmSrc();
        dataSrc.SetName("Inlet");
    }

    // Runs a sheet of the one page with the action playing the user.
    INT_PTR RunSheet(CPropertyPage& page, CScriptedResponder::WindowAction action)
    {
        responder.ExpectWindow(std::move(action));
        CPropertySheet sheet("Device Schedule");
        sheet.AddPage(&page);
        const INT_PTR nResult = sheet.DoModal();
        EXPECT_EQ(responder.PendingWindowActions(), 0);
        return nResult;
    }

    // The simulated logger at the address (with the further device fields,
    // ",name=value..."), with the data source on it.
    void StartLogger(int nAddress, const std::string& fields = "", const std::vector<std::string>& extra = {})
    {
        std::string error;
        std::vector<std::string> args = {"--device",
                                         "addr=" + std::to_string(nAddress) + ",id=4660,model=800,ver=1/5" + fields};
        args.insert(args.end(), extra.begin(), extra.end());
        ASSERT_TRUE(sim.Start(QUORIX_SOURCE_DIR "/tests/sim/pelk_sim.py", args, error)) << error;
        // The old mapping goes first: it puts back what it replaced.
        comPort.reset();
        comPort = std::make_unique<CScopedComPort>(kComNumber, sim.PtyPath());
        CCommPortInfo info;
        info.SetPortIndex(kComNumber - 1);
        info.SetBaudRate(9600);
        dataSrc.SetPortInfo(info);
        CCommOption chain;
        chain.AddConnection(new CCommConnection(CONN_DIRECT));
        dataSrc.SetCommOption(chain);
        dataSrc.SetDeviceAddress(static_cast<DWORD>(nAddress));
    }

    CEarlySettings early{settings};
    CPelkDataSrc dataSrc;
    CSimProcess sim;
    std::unique_ptr<CScopedComPort> comPort;
};

} // namespace devpage_test
