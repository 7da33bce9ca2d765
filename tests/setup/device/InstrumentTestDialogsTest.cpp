// The instrument test dialogs of the Advanced menu, run as the program
// registers them, against simulators on pseudo-terminals: the ISCO 2150
// register dialog on a Modbus ASCII slave (its frames read back by
// pymodbus), the YSI 6500 raw test on the simulated sonde, the ISCO
// connection test on the simulated sampler, and the ProbeCam display fed
// sentences by a peer.

#include "DeviceSheetTestSupport.h"

#include "setup/device/C6500DiagDlg.h"
#include "setup/device/C6500ScheDiagDlg.h"
#include "setup/device/CISCO2150SetupDlg.h"
#include "setup/device/CISCODiagDlg.h"
#include "setup/device/CProbeCamDlg.h"
#include "setup/device/CSelSontekFileDowloadDlg.h"
#include "setup/device/CSetupDeviceDlg.h"
#include "setup/device/DevicePages.h"

#include "app/SontekFileChoice.h"
#include "model/CParmDB.h"
#include "shell/terminal/TerminalHooks.h"
#include "datasrc/C6000DataSrc.h"
#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CParmObj.h"
#include "model/CParmNID.h"
#include "platform/ui/CComboBox.h"
#include "protocols/CCommModbus.h"
#include "tests/model/ParmTestSupport.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/SystemPython.h"
#include "tests/support/EventWait.h"
#include "widgets/DevicePageHooks.h"

#include <QCoreApplication>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using devpage_test::DevicePageTest;
using IscoDlg = CISCO2150SetupDlg;
using SondeDlg = C6500DiagDlg;
using CamDlg = CProbeCamDlg;

constexpr int kInstDlgWaitMs = 20000;
constexpr int kInstDlgCharTimeoutMs = 1000;

bool InstDlgWaitUntil(const std::function<bool()>& condition)
{
    return quorix_test::WaitUntil(condition, kInstDlgWaitMs);
}

// Selects the combo box's entry of that text.
void InstDlgChooseText(CWnd& window, int nID, const char* text)
{
    auto* pCombo = static_cast<CComboBox*>(window.GetDlgItem(nID));
    ASSERT_NE(pCombo, nullptr);
    const int nIndex = pCombo->FindStringExact(-1, text);
    ASSERT_GE(nIndex, 0) << text;
    CUserInput::Choose(window, nID, nIndex);
}

class InstrumentDialogTest : public DevicePageTest {
protected:
    InstrumentDialogTest()
    {
        RegisterDevicePages();
        shell.debugObj.SetEnabled(1);
    }

    void StartModbus(const std::vector<std::string>& args)
    {
        std::string error;
        ASSERT_TRUE(sim.Start(QUORIX_SOURCE_DIR "/tests/sim/modbus_ascii_sim.py", args, error)) << error;
        // The old mapping goes first: it puts back what it replaced.
        comPort.reset();
        comPort = std::make_unique<CScopedComPort>(kComNumber, sim.PtyPath());
    }

    // pymodbus's reading of the slave's request and answer lines.
    std::vector<std::string> Decoded() const
    {
        const fs::path events = fs::path(home.Path()) / "decoded-events.txt";
        {
            std::ofstream out(events);
            for (const std::string& line : sim.Events())
                out << line << "\n";
        }
        const CommandResult run = RunCommand(
            {testpython::Command(), QUORIX_SOURCE_DIR "/tests/sim/modbus_ascii_decode.py", events.string()}, 30000);
        EXPECT_TRUE(run.Succeeded()) << run.Describe();
        std::vector<std::string> lines;
        std::istringstream in(run.m_output);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    // The ISCO 2150 dialog on a link of the caller's, as the command runs it.
    void RunIsco(const std::function<void(IscoDlg&)>& action)
    {
        CCommModbus link;
        link.SetCharTimeout(kInstDlgCharTimeoutMs);
        responder.ExpectWindow([&](CWnd& window) {
            auto& dlg = static_cast<IscoDlg&>(window);
            dlg.m_PortInfo.SetPortIndex(kComNumber - 1);
            action(dlg);
            CUserInput::Press(window, IscoDlg::IDC_EXIT);
        });
        ASSERT_NE(GetDevicePageHooks().runISCO2150Setup, nullptr);
        EXPECT_EQ(GetDevicePageHooks().runISCO2150Setup(nullptr, &link), IDOK);
        EXPECT_EQ(responder.PendingWindowActions(), 0);
        link.Close();
    }

    CParmTempHome home;
};

// ---------------------------------------------------------------------------
// ISCO 2150

TEST_F(InstrumentDialogTest, Isco2150ReadsAFloatAndWritesAndReadsBackAWord)
{
    // Level 1.25 m (0x3FA00000), high word first.
    ASSERT_NO_FATAL_FAILURE(StartModbus({"--address", "2", "--reg", "39=0x3FA0", "--reg", "40=0", "--reg", "24=0"}));
    CString level;
    CString flag;
    RunIsco([&](IscoDlg& dlg) {
        EXPECT_EQ(sheet_test::Text(dlg, IscoDlg::IDC_ADDRESS), "2");
        InstDlgChooseText(dlg, IscoDlg::IDC_REGISTER, "Reg 40,41 - Level (m)");
        CUserInput::Press(dlg, IscoDlg::IDC_READ);
        level = sheet_test::Text(dlg, IscoDlg::IDC_VALUE);
        InstDlgChooseText(dlg, IscoDlg::IDC_REGISTER, "Reg 25 - Take reading flag");
        CUserInput::Type(dlg, IscoDlg::IDC_VALUE, " 1 ");
        CUserInput::Press(dlg, IscoDlg::IDC_WRITE);
        CUserInput::Type(dlg, IscoDlg::IDC_VALUE, "");
        CUserInput::Press(dlg, IscoDlg::IDC_READ);
        flag = sheet_test::Text(dlg, IscoDlg::IDC_VALUE);
        quorix_test::SaveScreenshot(dlg.m_hWnd, "ISCO2150SetupDlg.png");
    });
    EXPECT_EQ(level, "1.2500");
    EXPECT_EQ(flag, "1");
    EXPECT_EQ(responder.MessageTexts(), (std::vector<CString>{"Done!", "Done!", "Done!"}));
    EXPECT_EQ(Decoded(), (std::vector<std::string>{"REQ 2 READ 39 2", "ANSWER 2 REGS 16288,0", "REQ 2 WRITE1 24 1",
                                                   "ANSWER 2 OTHER 6", "REQ 2 READ 24 1", "ANSWER 2 REGS 1"}));
}

TEST_F(InstrumentDialogTest, Isco2150RefusesBadWritesWithoutSendingThem)
{
    ASSERT_NO_FATAL_FAILURE(StartModbus({"--address", "2"}));
    const struct {
        const char* reg;
        const char* value;
        const char* message;
    } cases[] = {
        {"Reg 25 - Take reading flag", "65536", IscoDlg::kOutOfRange},
        {"Reg 25 - Take reading flag", "-1", IscoDlg::kOutOfRange},
        {"Reg 26 - Update interval", "12a", IscoDlg::kBadValue},
        {"Reg 26 - Update interval", "  ", IscoDlg::kNoValue},
        {"Reg 40,41 - Level (m)", "1", IscoDlg::kReadOnly},
        {"Reg 130,131 - Voltage (V)", "1", IscoDlg::kReadOnly},
    };
    RunIsco([&](IscoDlg& dlg) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.reg) + " / " + c.value);
            responder.ClearMessageBoxes();
            InstDlgChooseText(dlg, IscoDlg::IDC_REGISTER, c.reg);
            CUserInput::Type(dlg, IscoDlg::IDC_VALUE, c.value);
            CUserInput::Press(dlg, IscoDlg::IDC_WRITE);
            EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{c.message});
        }
    });
    EXPECT_EQ(sim.CountEvents("REQ"), 0);
}

// A module that refuses the write answers with an exception: that is no
// success, and after ten such answers the dialog says it failed. A float
// reply two bytes short fails each try likewise.
TEST_F(InstrumentDialogTest, Isco2150ExceptionAndShortRepliesFailAfterTenTries)
{
    const struct {
        const char* reply;
        const char* reg;
        int nButton;
    } cases[] = {
        {":02860276\\r\\n", "Reg 25 - Take reading flag", IscoDlg::IDC_WRITE},
        {":0203020001F8\\r\\n", "Reg 55,56 - Velocity (m/s)", IscoDlg::IDC_READ},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reg);
        ASSERT_NO_FATAL_FAILURE(StartModbus({"--address", "2", "--reply", c.reply}));
        responder.ClearMessageBoxes();
        RunIsco([&](IscoDlg& dlg) {
            InstDlgChooseText(dlg, IscoDlg::IDC_REGISTER, c.reg);
            CUserInput::Type(dlg, IscoDlg::IDC_VALUE, "1");
            CUserInput::Press(dlg, c.nButton);
        });
        EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{IscoDlg::kFail});
        EXPECT_EQ(sim.CountEvents("REQ"), IscoDlg::kTries);
        sim.Stop();
    }
}

TEST(ISCO2150Replies, ReadRepliesAreCheckedBeforeTheirBytesAreRead)
{
    auto frame = [](std::vector<int> bytes) {
        auto array = std::make_unique<CByteArray>();
        array->Add(static_cast<BYTE>(bytes.size()));
        for (int b : bytes)
            array->Add(static_cast<BYTE>(b));
        return array;
    };
    const struct {
        std::vector<int> bytes;
        int nType;
        int nCount;
        const char* value;
        const char* error;
    } cases[] = {
        {{2, 3, 2, 0x01, 0x02, 0}, 0, 1, "258", nullptr},
        {{2, 3, 4, 0x41, 0x20, 0, 0, 0}, 2, 2, "10.0000", nullptr},
        {{2, 3, 2, 0x41, 0x20, 0}, 2, 2, nullptr, IscoDlg::kBadByteCount},
        // The count byte claims more than came.
        {{2, 3, 4, 0x41, 0x20}, 2, 2, nullptr, IscoDlg::kBadByteCount},
        {{2, 0x83, 2, 0}, 0, 1, nullptr, IscoDlg::kRecvFailed},
        {{2, 3, 2, 0, 1, 0}, 6, 1, nullptr, IscoDlg::kUnsupportedType},
    };
    for (const auto& c : cases) {
        CString value;
        CString error;
        const auto array = frame(c.bytes);
        const BOOL bOK = IscoDlg::InterpretReadReply(*array, c.nType, c.nCount, value, error);
        EXPECT_EQ(bOK != FALSE, c.value != nullptr);
        if (c.value != nullptr) {
            EXPECT_EQ(value, c.value);
        } else {
            EXPECT_EQ(error, c.error);
        }
    }
    EXPECT_TRUE(IscoDlg::IsWriteConfirmed(*frame({2, 6, 0, 24, 0, 1, 0}), 6));
    EXPECT_FALSE(IscoDlg::IsWriteConfirmed(*frame({2, 0x86, 2, 0}), 6));
    EXPECT_FALSE(IscoDlg::IsWriteConfirmed(*frame({2, 16, 0, 24, 0, 1, 0}), 6));
    EXPECT_FALSE(IscoDlg::IsWriteConfirmed(*frame({2}), 6));
    EXPECT_EQ(IscoDlg::RegisterCount(5), 0);
    EXPECT_EQ(IscoDlg::RegisterCount(7), 2);
    EXPECT_EQ(IscoDlg::RegisterCount(8), 0);
}

// ---------------------------------------------------------------------------
// YSI 6500 raw test

const DWORD kRawTemperature = MakeParmNID(1, 0); // code 1
const DWORD kRawConductivity = MakeParmNID(2, 0); // code 6

std::vector<TestGroup> RawSondeGroups()
{
    return {
        {"None", "-", 0x1, 0, {{"u", "u", 2, 0}}},
        {"Temperature", "Temp", 0x1, 0, {{"C", "C", 2, 1}}},
        {"Conductivity", "Cond", 0x1, 0, {{"mS/cm", "mS/cm", 3, 6}}},
        {"Dissolved Oxygen", "DO", 0x1, 0, {{"mg/L", "mg/L", 2, 22}}},
    };
}

class Ysi6500RawTest : public InstrumentDialogTest {
protected:
    Ysi6500RawTest()
    {
        WriteLibrary(home, RawSondeGroups(), 32);
        parmDB.Load();
    }

    void RunSonde(const std::function<void(SondeDlg&)>& action)
    {
        responder.ExpectWindow([&](CWnd& window) {
            auto& dlg = static_cast<SondeDlg&>(window);
            dlg.GetParmSrc().GetPortInfo().SetPortIndex(kComNumber - 1);
            dlg.GetParmSrc().GetModbusLink().SetCharTimeout(kInstDlgCharTimeoutMs);
            action(dlg);
            CUserInput::Press(window, SondeDlg::IDC_CLOSE);
        });
        ASSERT_NE(GetDevicePageHooks().run6500Diag, nullptr);
        EXPECT_EQ(GetDevicePageHooks().run6500Diag(nullptr), IDOK);
        EXPECT_EQ(responder.PendingWindowActions(), 0);
    }

    CParmDB parmDB;
    CParmTestServices services{parmDB};
};

TEST_F(Ysi6500RawTest, TheChosenListIsReadOnceAndThenEveryTick)
{
    ASSERT_NO_FATAL_FAILURE(StartModbus({"--ysi6500", "--value", "1=21.5", "--value", "6=0.5"}));
    std::vector<CString> single;
    RunSonde([&](SondeDlg& dlg) {
        InstDlgChooseText(dlg, SondeDlg::kComboIDs[0], "Temperature (C)");
        InstDlgChooseText(dlg, SondeDlg::kComboIDs[1], "Conductivity (mS/cm)");
        // Rows after the first empty one are not part of the list.
        InstDlgChooseText(dlg, SondeDlg::kComboIDs[3], "Dissolved Oxygen (mg/L)");
        CUserInput::Press(dlg, SondeDlg::IDC_SET_PARM);
        EXPECT_TRUE(dlg.IsListSet());
        CUserInput::Press(dlg, SondeDlg::IDC_SINGLE);
        for (int nID : SondeDlg::kValueIDs)
            single.push_back(sheet_test::Text(dlg, nID));

        const int nReads = sim.CountEvents("REQ :01030180");
        CUserInput::Press(dlg, SondeDlg::IDC_AUTO);
        EXPECT_EQ(sheet_test::Text(dlg, SondeDlg::IDC_AUTO), "Auto OFF");
        EXPECT_FALSE(dlg.GetDlgItem(SondeDlg::kComboIDs[0])->IsWindowEnabled());
        EXPECT_FALSE(dlg.GetDlgItem(SondeDlg::IDC_SINGLE)->IsWindowEnabled());
        EXPECT_TRUE(InstDlgWaitUntil([&] { return sim.CountEvents("REQ :01030180") >= nReads + 2; }));
        quorix_test::SaveScreenshot(dlg.m_hWnd, "6500DiagDlg.png");
        CUserInput::Press(dlg, SondeDlg::IDC_AUTO);
        EXPECT_EQ(sheet_test::Text(dlg, SondeDlg::IDC_AUTO), "Auto ON");
        EXPECT_TRUE(dlg.GetDlgItem(SondeDlg::kComboIDs[0])->IsWindowEnabled());
        // Escape does not end the dialog.
        CUserInput::PressEscape(dlg);
    });
    EXPECT_EQ(single, (std::vector<CString>{"21.5", "0.5", "", "", "", "", "", ""}));
    EXPECT_TRUE(responder.MessageTexts().empty());
    const std::vector<std::string> decoded = Decoded();
    EXPECT_NE(std::find(decoded.begin(), decoded.end(), "REQ 1 WRITE 128 1,6,0"), decoded.end())
        << testing::PrintToString(decoded);
    EXPECT_NE(std::find(decoded.begin(), decoded.end(), "REQ 1 READ 384 4"), decoded.end());
}

TEST_F(Ysi6500RawTest, AnEmptyListAndReadsBeforeAListAreRefused)
{
    ASSERT_NO_FATAL_FAILURE(StartModbus({"--ysi6500"}));
    RunSonde([&](SondeDlg& dlg) {
        CUserInput::Press(dlg, SondeDlg::IDC_SINGLE);
        CUserInput::Press(dlg, SondeDlg::IDC_AUTO);
        // Row 1 left empty: the list is empty even with row 2 chosen.
        InstDlgChooseText(dlg, SondeDlg::kComboIDs[1], "Temperature (C)");
        CUserInput::Press(dlg, SondeDlg::IDC_SET_PARM);
        EXPECT_FALSE(dlg.IsListSet());
        CUserInput::Type(dlg, SondeDlg::IDC_BASE_ADDRESS, "1");
        CUserInput::Type(dlg, SondeDlg::IDC_SONDE_ADDRESS, "5");
        EXPECT_EQ(dlg.GetParmSrc().GetDevAddr(), 6u);
    });
    EXPECT_EQ(responder.MessageTexts(),
              (std::vector<CString>{SondeDlg::kNoList, SondeDlg::kNoList, SondeDlg::kListFailed}));
    EXPECT_EQ(sim.CountEvents("REQ"), 0);
}

// ---------------------------------------------------------------------------
// YSI 6500 data-source test

// What the Device Properties dialog of the data-source test starts with:
// the simulated sonde's port and this many copies of the temperature.
int g_nScheDlgParms = 1;
constexpr int kScheDlgCom = 61;

void PrepareScheDeviceDlg(CSetupDeviceDlg& dlg)
{
    dlg.m_PortInfo.SetPortIndex(kScheDlgCom - 1);
    dlg.m_strName = "Sonde";
    for (int i = 0; i < g_nScheDlgParms; ++i)
        dlg.m_NIDs.Add(kRawTemperature);
}

// The wall clock, as the program's acquisition runs by.
class CLiveScheDlgClock : public CAcquisitionServices {
public:
    CLiveScheDlgClock() { SetAcquisitionServices(this); }
    ~CLiveScheDlgClock() override { SetAcquisitionServices(nullptr); }
    CLiveScheDlgClock(const CLiveScheDlgClock&) = delete;
    CLiveScheDlgClock& operator=(const CLiveScheDlgClock&) = delete;
    int GetAcqStatusCode() const override { return code; }
    void SetAcqStatusCode(int nCode) override { code = nCode; }
    void SetAcquirePriority() override {}
    void SetIdlePriority() override {}
    CTime GetCurrentTime() const override { return CTime::GetCurrentTime(); }
    int code = 0;
};

TEST_F(Ysi6500RawTest, DataSourceTestAcquiresOnItsScheduleAndShowsARowPerParameter)
{
    ASSERT_EQ(kScheDlgCom, kComNumber);
    CLiveScheDlgClock clock;
    ASSERT_NO_FATAL_FAILURE(StartModbus({"--ysi6500", "--value", "1=21.5", "--value", "6=0.5"}));
    g_nScheDlgParms = 1;
    C6500ScheDiagDlg dlg;
    dlg.m_pfnPrepareDeviceDlg = PrepareScheDeviceDlg;
    responder.ExpectWindow([](CWnd& window) { CUserInput::Press(window, CSetupDeviceDlg::IDC_OK); });
    responder.ExpectWindow([&](CWnd& window) {
        ASSERT_EQ(dlg.GetRowCount(), 1);
        EXPECT_EQ(dlg.GetDataSpan(), 300);
        EXPECT_EQ(dlg.GetDataSrc()->GetParmObj(0)->GetNameUnit(), "Temperature (C)");
        EXPECT_TRUE(InstDlgWaitUntil([&] { return !sheet_test::Text(window, C6500ScheDiagDlg::IDC_TIME).IsEmpty(); }));
        CString label;
        dlg.GetRowLabel(0)->GetWindowText(label);
        CString value;
        dlg.GetRowValue(0)->GetWindowText(value);
        EXPECT_EQ(label, "Temperature (C)");
        EXPECT_EQ(value, " 21.50");
        EXPECT_TRUE(dlg.GetRowValue(0)->IsWindowVisible());
        quorix_test::SaveScreenshot(window.m_hWnd, "6500ScheDiagDlg.png");
        CUserInput::Press(window, C6500ScheDiagDlg::IDC_RUN_SLOW);
        EXPECT_EQ(dlg.GetSampleInterval(), 600);
        CUserInput::PressEscape(window);
        CUserInput::Press(window, C6500ScheDiagDlg::IDC_CLOSE);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    EXPECT_TRUE(responder.MessageTexts().empty()) << testing::PrintToString(responder.MessageTexts());
    EXPECT_TRUE(sim.HasEvent("REQ :01030180")) << testing::PrintToString(sim.Events());
}

TEST_F(Ysi6500RawTest, DataSourceTestRefusesSixteenParametersAndOpensEmptyWhenCancelled)
{
    ASSERT_NO_FATAL_FAILURE(StartModbus({"--ysi6500"}));
    g_nScheDlgParms = 16;
    C6500ScheDiagDlg dlg;
    dlg.m_pfnPrepareDeviceDlg = PrepareScheDeviceDlg;
    responder.ExpectWindow([](CWnd& window) { CUserInput::Press(window, CSetupDeviceDlg::IDC_OK); });
    responder.ExpectWindow([](CWnd& window) { CUserInput::Press(window, CSetupDeviceDlg::IDC_CANCEL); });
    responder.ExpectWindow([&](CWnd& window) {
        EXPECT_EQ(dlg.GetDataSrc(), nullptr);
        EXPECT_EQ(dlg.GetRowCount(), 0);
        CUserInput::Press(window, C6500ScheDiagDlg::IDC_CLOSE);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{C6500ScheDiagDlg::kTooMany});
    EXPECT_EQ(sim.CountEvents("REQ"), 0);
}

// ---------------------------------------------------------------------------
// Device Properties

using DevDlg = CSetupDeviceDlg;

class SetupDeviceDlgTest : public Ysi6500RawTest {
protected:
    // Runs the dialog with the action, which ends it.
    INT_PTR RunDevDlg(DevDlg& dlg, const std::function<void(DevDlg&)>& action)
    {
        responder.ExpectWindow([&](CWnd& window) { action(static_cast<DevDlg&>(window)); });
        const INT_PTR nResult = dlg.DoModal();
        EXPECT_EQ(responder.PendingWindowActions(), 0);
        return nResult;
    }
};

TEST_F(SetupDeviceDlgTest, OKReadsTheIntervalNameAndASingleHopBack)
{
    const struct {
        int nConnection;
        const char* number;
        const char* interval;
        std::vector<CString> messages;
        int nSeconds;
    } cases[] = {
        {DevDlg::kDirect, "", "90", {}, 5400},
        {DevDlg::kDirect, "", "1:30", {}, 90},
        {DevDlg::kAddressable, "", "5", {}, 300},
        {DevDlg::kPhoneModem, "555-0100", "1:0:0", {}, 3600},
        {DevDlg::kPhoneModem, " ", "5", {"No 'Phone &Number' specified"}, -1},
        {DevDlg::kDirect, "", "0", {"Zero time input."}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.interval) + " / " + c.number);
        responder.ClearMessageBoxes();
        DevDlg dlg(nullptr);
        dlg.m_strName = " Sonde ";
        dlg.m_PortInfo.SetHandshake(HANDSHAKE_NONE);
        bool bPhoneShown = false;
        const INT_PTR nResult = RunDevDlg(dlg, [&](DevDlg& shown) {
            EXPECT_EQ(sheet_test::Text(shown, DevDlg::IDC_INTERVAL), "5");
            CUserInput::Choose(shown, DevDlg::IDC_CONNECTION, c.nConnection);
            bPhoneShown = shown.GetDlgItem(DevDlg::IDC_PHONE)->IsWindowVisible();
            CUserInput::Type(shown, DevDlg::IDC_PHONE, c.number);
            CUserInput::Type(shown, DevDlg::IDC_INTERVAL, c.interval);
            quorix_test::SaveScreenshot(shown.m_hWnd, "SetupDeviceDlg.png");
            CUserInput::PressEscape(shown);
            CUserInput::Press(shown, DevDlg::IDC_OK);
            if (c.nSeconds < 0)
                CUserInput::Press(shown, DevDlg::IDC_CANCEL);
        });
        EXPECT_EQ(bPhoneShown, c.nConnection != DevDlg::kDirect);
        EXPECT_EQ(responder.MessageTexts(), c.messages);
        if (c.nSeconds < 0) {
            EXPECT_EQ(nResult, IDCANCEL);
            continue;
        }
        EXPECT_EQ(nResult, IDOK);
        EXPECT_EQ(dlg.m_nIntervalSec, c.nSeconds);
        EXPECT_EQ(dlg.m_strName, "Sonde");
        ASSERT_EQ(dlg.m_Option.GetConnectionCount(), 1);
        EXPECT_EQ(dlg.m_Option.GetConnection(0)->GetType(), c.nConnection);
        EXPECT_EQ(dlg.m_PortInfo.GetHandshake() == HANDSHAKE_RTSCTS, c.nConnection == DevDlg::kPhoneModem);
    }
}

TEST_F(SetupDeviceDlgTest, HiddenParametersStayInTheListAndAnEmptyNameIsAskedAbout)
{
    DevDlg dlg(nullptr);
    dlg.m_NIDs.Add(kRawTemperature);
    dlg.m_NIDs.Add(kRawConductivity);
    dlg.m_Shown.Add(0);
    dlg.m_Shown.Add(1);
    std::vector<CString> listed;
    const INT_PTR nResult = RunDevDlg(dlg, [&](DevDlg& shown) {
        auto* pList = static_cast<CListBox*>(shown.GetDlgItem(DevDlg::IDC_PARMS));
        for (int i = 0; i < pList->GetCount(); ++i) {
            CString text;
            pList->GetText(i, text);
            listed.push_back(text);
        }
        EXPECT_FALSE(shown.GetDlgItem(DevDlg::IDC_DETECT)->IsWindowEnabled());
        // Yes goes back to the name; No accepts the dialog without one.
        responder.AnswerMessageBox(IDYES);
        CUserInput::Press(shown, DevDlg::IDC_OK);
        responder.AnswerMessageBox(IDNO);
        CUserInput::Press(shown, DevDlg::IDC_OK);
    });
    EXPECT_EQ(nResult, IDOK);
    EXPECT_EQ(listed, std::vector<CString>{"Conductivity (mS/cm)"});
    EXPECT_EQ(dlg.m_NIDs.GetSize(), 2);
    EXPECT_EQ(responder.MessageTexts(), (std::vector<CString>{DevDlg::kNoName, DevDlg::kNoName}));
    EXPECT_STREQ(DevDlg::ChangeTitle(3), "ISCO 42XX/67XX [%d]");
    EXPECT_EQ(DevDlg::ChangeTitle(5), nullptr);
}

// The sonde's "status 5" clock line for the computer's time now.
std::string DevDlgSondeClockNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "5=%m/%d/%y %H:%M:%S", &local);
    return text;
}

// Detect with a sonde data source on the simulated 6-series sonde: a
// logging sonde's list replaces the hand-picked one; a sonde that does not
// log, one that reports only its clock channels, or no sonde at all, is
// reported and the list stays as it was.
TEST_F(SetupDeviceDlgTest, DetectReadsTheSondesListOrKeepsTheOldOne)
{
    const std::vector<CString> kept = {"Temperature (C)"};
    const struct {
        const char* name;
        bool bStartSonde;
        // "status 0" and "status 1": sensor groups and their variants.
        const char* groups;
        const char* variants;
        const char* logging;
        std::vector<CString> listed;
        const char* message;
    } cases[] = {
        // Group D, second variant: code 22, dissolved oxygen.
        {"logging", true, "0=D", "1=1", "8=1", {"Dissolved Oxygen (mg/L)"}, nullptr},
        {"not logging", true, "0=D", "1=1", "8=0", kept, DevDlg::kDetectFailed},
        // Group 3, first variant: code 1, which the library makes a date.
        {"clock only", true, "0=3", "1=0", "8=1", kept, DevDlg::kNoneDetected},
        {"no sonde", false, "", "", "", kept, DevDlg::kDetectFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        comPort.reset();
        sim.Stop();
        if (c.bStartSonde) {
            std::string error;
            ASSERT_TRUE(sim.Start(QUORIX_SOURCE_DIR "/tests/sim/sonde6000_sim.py",
                                  {"--status", c.groups, "--status", c.variants, "--status", c.logging, "--status",
                                   DevDlgSondeClockNow(), "--row", "1|06/01/20|00:00|06/01/20|04:45|15|SITE.DAT"},
                                  error))
                << error;
            comPort = std::make_unique<CScopedComPort>(kComNumber, sim.PtyPath());
        } else {
            comPort = std::make_unique<CScopedComPort>(kComNumber, "/nonexistent/quorix-sonde");
        }
        responder.ClearMessageBoxes();
        C6000DataSrc sonde;
        sonde.createParmSrc();
        DevDlg dlg(&sonde);
        dlg.m_nKind = 1;
        dlg.m_strName = "Sonde";
        dlg.m_PortInfo.SetDefaultsDataSrc(kComNumber - 1);
        dlg.m_NIDs.Add(MakeParmNID(1, 0));
        std::vector<CString> listed;
        bool bDetectEnabled = false;
        bool bChangeEnabled = true;
        const INT_PTR nResult = RunDevDlg(dlg, [&](DevDlg& shown) {
            bDetectEnabled = shown.GetDlgItem(DevDlg::IDC_DETECT)->IsWindowEnabled();
            bChangeEnabled = shown.GetDlgItem(DevDlg::IDC_CHANGE)->IsWindowEnabled();
            CUserInput::Type(shown, DevDlg::IDC_ADDRESS, "7");
            CUserInput::Press(shown, DevDlg::IDC_DETECT);
            listed = sheet_test::ListItems(shown, DevDlg::IDC_PARMS);
            quorix_test::SaveScreenshot(shown.m_hWnd, "SetupDeviceDlg-detect.png");
            CUserInput::Press(shown, DevDlg::IDC_OK);
        });
        const std::vector<CString> messages = responder.MessageTexts();
        EXPECT_EQ(nResult, IDOK);
        EXPECT_TRUE(bDetectEnabled);
        EXPECT_FALSE(bChangeEnabled);
        EXPECT_EQ(listed, c.listed) << testing::PrintToString(messages);
        EXPECT_EQ(sonde.GetDeviceID(), 7);
        const bool bMessageShown =
            c.message != nullptr && std::find(messages.begin(), messages.end(), CString(c.message)) != messages.end();
        EXPECT_EQ(bMessageShown, c.message != nullptr) << testing::PrintToString(messages);
        EXPECT_EQ(dlg.m_NIDs.GetSize(), static_cast<int>(c.listed.size()));
        EXPECT_EQ(dlg.m_Shown.GetSize(), dlg.m_NIDs.GetSize());
    }
    EXPECT_TRUE(DevDlg::DetectsParmList(3));
    EXPECT_TRUE(DevDlg::DetectsParmList(6));
    EXPECT_FALSE(DevDlg::DetectsParmList(2));
}

// ---------------------------------------------------------------------------
// ISCO 62xx/42xx connection test

TEST_F(InstrumentDialogTest, IscoDiagConnectsSendsTheStatusRequestAndDisconnectsOnClose)
{
    const fs::path fixture = fs::path(home.Path()) / "isco.json";
    std::ofstream(fixture) << "{}\n";
    std::string error;
    ASSERT_TRUE(sim.Start(QUORIX_SOURCE_DIR "/tests/sim/isco_sim.py", {"--fixture", fixture.string()}, error))
        << error;
    comPort = std::make_unique<CScopedComPort>(kComNumber, sim.PtyPath());
    responder.ExpectWindow([&](CWnd& window) {
        auto& dlg = static_cast<CISCODiagDlg&>(window);
        dlg.m_PortInfo.SetPortIndex(kComNumber - 1);
        EXPECT_FALSE(dlg.GetDlgItem(CISCODiagDlg::IDC_EXECUTE)->IsWindowEnabled());
        CUserInput::Press(window, CISCODiagDlg::IDC_CONNECT);
        EXPECT_EQ(sheet_test::Text(window, CISCODiagDlg::IDC_CONNECT), "Disconnect");
        EXPECT_FALSE(dlg.GetDlgItem(CISCODiagDlg::IDC_SETTING)->IsWindowEnabled());
        const int nBefore = sim.CountEvents("CMD 0x101");
        CUserInput::Press(window, CISCODiagDlg::IDC_EXECUTE);
        EXPECT_TRUE(sim.WaitEventCount("CMD 0x101", nBefore + 1, kInstDlgWaitMs));
        quorix_test::SaveScreenshot(window.m_hWnd, "ISCODiagDlg.png");
        CUserInput::PressEscape(window);
        CUserInput::Press(window, CISCODiagDlg::IDC_CLOSE);
        EXPECT_FALSE(dlg.GetComm().IsOpen());
    });
    ASSERT_NE(GetDevicePageHooks().runISCODiag, nullptr);
    EXPECT_EQ(GetDevicePageHooks().runISCODiag(nullptr), IDOK);
    EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{CISCODiagDlg::kConnected});
}

// ---------------------------------------------------------------------------
// ProbeCam

TEST(ProbeCamSentences, EachKindFillsItsLineInTheModeTheCameraNames)
{
    const struct {
        const char* line;
        int nKind;
        CString CamDlg::*field;
        const char* text;
    } cases[] = {
        {"$NXMWV,1,R,7.5,M*2A", CamDlg::kMWV, &CamDlg::m_strValue1, "7.5 %"},
        {"$NXGGA,1,2,3,4,5,6,7,8,8.21,M", CamDlg::kGGA, &CamDlg::m_strValue2, "8.21 mg/L"},
        {"$NXMWV,0,R,7.5,M", CamDlg::kMWV, &CamDlg::m_strValue1, "7.50 pH"},
        {"$NXGGA,1,2,3,4,5,6,7,8,8.21", CamDlg::kGGA, &CamDlg::m_strValue2, "8.2 mV"},
        {"$NXMWV,7,R,6.25", CamDlg::kMWV, &CamDlg::m_strValue1, "6.25 pH"},
        {"$NXMTW,21.37,C", CamDlg::kMTW, &CamDlg::m_strTemperature, "21.4 C"},
        {"$NXDPT,2.5*11", CamDlg::kDPT, &CamDlg::m_strDepth, "2.500 m"},
        // Missing or empty fields, other ids, lower case: nothing changes.
        {"$NXDPT", 0, &CamDlg::m_strDepth, "2.500 m"},
        {"$NXDPT,", 0, &CamDlg::m_strDepth, "2.500 m"},
        {"$NXGGA,1,2,3", 0, &CamDlg::m_strValue2, "8.2 mV"},
        {"$nxmtw,30.0,C", 0, &CamDlg::m_strTemperature, "21.4 C"},
        {"$GPRMC,30.0", 0, &CamDlg::m_strTemperature, "21.4 C"},
        {"", 0, &CamDlg::m_strDepth, "2.500 m"},
    };
    CamDlg dlg;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(dlg.HandleSentence(c.line), c.nKind);
        EXPECT_EQ(dlg.*(c.field), c.text);
    }
}

class ProbeCamTest : public InstrumentDialogTest {
protected:
    void SetUp() override
    {
        InstrumentDialogTest::SetUp();
        std::string error;
        ASSERT_TRUE(pair.Start(error)) << error;
        ASSERT_TRUE(peer.Open(pair.EndB(), error)) << error;
        comPort = std::make_unique<CScopedComPort>(kComNumber, pair.EndA());
    }

    void RunCam(const std::function<void(CamDlg&)>& action)
    {
        responder.ExpectWindow([&](CWnd& window) {
            auto& dlg = static_cast<CamDlg&>(window);
            dlg.m_PortInfo.SetPortIndex(kComNumber - 1);
            action(dlg);
            responder.AnswerMessageBox(IDYES);
            CUserInput::Press(window, CamDlg::IDC_EXIT);
        });
        ASSERT_NE(GetDevicePageHooks().runProbeCam, nullptr);
        EXPECT_EQ(GetDevicePageHooks().runProbeCam(nullptr), IDOK);
        EXPECT_EQ(responder.PendingWindowActions(), 0);
    }

    static CString Text(CamDlg& dlg, int nID) { return sheet_test::Text(dlg, nID); }

    CPtyPair pair;
    CPtyPeer peer;
};

TEST_F(ProbeCamTest, ThePeersSentencesReachTheDisplayAsTheyArrive)
{
    RunCam([&](CamDlg& dlg) {
        EXPECT_EQ(Text(dlg, CamDlg::IDC_STATUS), "Click RUN to begin");
        EXPECT_EQ(Text(dlg, CamDlg::IDC_VALUE1), "pH");
        CUserInput::Press(dlg, CamDlg::IDC_RUN);
        ASSERT_TRUE(dlg.IsRunning());
        EXPECT_EQ(Text(dlg, CamDlg::IDC_RUN), "STOP");
        EXPECT_FALSE(dlg.GetDlgItem(CamDlg::IDC_EXIT)->IsWindowEnabled());
        // A sentence cut before its CR waits for the rest; a 100-character
        // line of noise and a stray escape change nothing.
        ASSERT_TRUE(peer.Write(std::string(100, 'x') + "\r\n\33[2J\r\n$NXMWV,1,R,7.5,M\r\n$NXGGA,1,2,3,4,5,6,7,8,8.21"));
        EXPECT_TRUE(InstDlgWaitUntil([&] { return Text(dlg, CamDlg::IDC_VALUE1) == "7.5 %"; }));
        EXPECT_EQ(Text(dlg, CamDlg::IDC_VALUE2), "pH mV");
        ASSERT_TRUE(peer.Write(",M\r\n$NXMTW,21.37,C\r\n$NXDPT,2.5\r\n"));
        EXPECT_TRUE(InstDlgWaitUntil([&] { return Text(dlg, CamDlg::IDC_DEPTH) == "2.500 m"; }));
        EXPECT_EQ(Text(dlg, CamDlg::IDC_VALUE2), "8.21 mg/L");
        EXPECT_EQ(Text(dlg, CamDlg::IDC_TEMPERATURE), "21.4 C");
        EXPECT_EQ(Text(dlg, CamDlg::IDC_STATUS).GetLength(), 19) << Text(dlg, CamDlg::IDC_STATUS).GetString();
        quorix_test::SaveScreenshot(dlg.m_hWnd, "ProbeCamDlg.png");
        CUserInput::PressEscape(dlg);
        CUserInput::Press(dlg, CamDlg::IDC_RUN);
        EXPECT_FALSE(dlg.IsRunning());
        EXPECT_EQ(Text(dlg, CamDlg::IDC_RUN), "RUN");
        EXPECT_TRUE(dlg.GetDlgItem(CamDlg::IDC_EXIT)->IsWindowEnabled());
        // Exit asks first; No keeps the window.
        responder.AnswerMessageBox(IDNO);
        CUserInput::Press(dlg, CamDlg::IDC_EXIT);
    });
    EXPECT_EQ(responder.MessageTexts(), (std::vector<CString>{CamDlg::kExitQuestion, CamDlg::kExitQuestion}));
}

TEST_F(ProbeCamTest, APortThatDoesNotOpenLeavesTheDisplayStopped)
{
    comPort.reset();
    comPort = std::make_unique<CScopedComPort>(kComNumber, "/nonexistent/quorix-probecam");
    RunCam([&](CamDlg& dlg) {
        CUserInput::Press(dlg, CamDlg::IDC_RUN);
        EXPECT_FALSE(dlg.IsRunning());
        EXPECT_EQ(Text(dlg, CamDlg::IDC_RUN), "RUN");
    });
    EXPECT_EQ(responder.MessageTexts(), (std::vector<CString>{CamDlg::kOpenFailed, CamDlg::kExitQuestion}));
}

// ---------------------------------------------------------------------------
// Argonaut file choice of the SonTek terminal

TEST_F(InstrumentDialogTest, TheArgonautFileChoiceFillsTheTerminalsRequestOnlyOnOK)
{
    RegisterSontekFileChoice();
    ASSERT_TRUE(GetTerminalHooks().chooseSontekFile);
    for (const int nButton : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(nButton);
        CSontekFileChoice choice;
        choice.strLocalPath = "/tmp/before.arg";
        responder.ExpectWindow([&](CWnd& window) {
            CString caption;
            window.GetWindowText(caption);
            EXPECT_EQ(caption, "Argonaut File Downlaod");
            CUserInput::Type(window, CSelSontekFileDowloadDlg::IDC_RECORDER_FILE, "RIVER001.ARG");
            CUserInput::Type(window, CSelSontekFileDowloadDlg::IDC_LOCAL_FILE, "/tmp/river.arg");
            quorix_test::SaveScreenshot(window.m_hWnd, "SelSontekFileDowloadDlg.png");
            CUserInput::Press(window, nButton);
        });
        EXPECT_EQ(GetTerminalHooks().chooseSontekFile(choice), nButton);
        EXPECT_EQ(choice.strLocalPath, nButton == IDOK ? "/tmp/river.arg" : "/tmp/before.arg");
        EXPECT_EQ(choice.strRecorderFile, nButton == IDOK ? "RIVER001.ARG" : "");
    }
    GetTerminalHooks().chooseSontekFile = nullptr;
}

} // namespace
