// The direct-to-device setup dialogs played as a user would, opened from the
// main frame's commands, against simulated modules and sensors on four
// pseudo-terminals mapped to the ports to scan.

#include "OrraSetupTestSupport.h"

#include "comm/CCommKorvane.h"
#include "platform/ui/CCommonCtrls.h"
#include "setup/orra/C7310SetupDlg.h"
#include "setup/orra/C7340SetupDlg.h"
#include "setup/orra/COrra230SetupDlg.h"
#include "setup/orra/COrra830SetupDlg.h"
#include "tests/support/Screenshot.h"

#include <QKeySequence>
#include <QShortcut>
#include <QTimer>

namespace orra_setup_test {
namespace {

using Base = COrraSetupDlgBase;
using Gauge = COrra830SetupDlg;
using sheet_test::Text;

std::vector<std::string> HeardRequests(const CSimProcess& sim)
{
    return sim.EventsAfter("HEARD ");
}

// The gauge on the third port answers only at 19200 baud; the first port
// holds a temperature sensor, which the rain gauge dialog refuses, the
// second nothing. The dialog sets the gauge's clock, 0.2 in per tip (byte
// 200 with the unit flag) and clears its rain, and Close closes the port.
TEST_F(OrraSetupTest, Orra830FindsTheGaugeOnTheThirdPortAndSetsItUp)
{
    StartDevice(0, "addr=1,kind=orra,id=230");
    SilentPort(1);
    CSimProcess& gauge = StartDevice(2, "addr=1,kind=orra,id=830", 19200);
    SilentPort(3);
    bool bPortClosed = false;
    CString identity;
    CString port;
    const INT_PTR nResult = RunCommand(kCmdOrra830Setup, FALSE, [&](CWnd& window) {
        ASSERT_TRUE(Dlg(window).IsConnected());
        identity = Text(window, Base::IDC_IDENTITY);
        port = Text(window, Base::IDC_PORT);
        EXPECT_EQ(Text(window, Base::IDC_BAUD), "19200");
        ASSERT_TRUE(PressAndWait(window, Base::IDC_SYNC_CLOCK));
        CUserInput::SetCheck(window, Gauge::IDC_CAL_UNLOCK, BST_CHECKED);
        CUserInput::Type(window, Gauge::IDC_PER_TIP, "0.2");
        CUserInput::Choose(window, Gauge::IDC_UNIT, 1);
        ASSERT_TRUE(PressAndWait(window, Gauge::IDC_CALIBRATE));
        ASSERT_TRUE(PressAndWait(window, Gauge::IDC_CLEAR));
        ASSERT_TRUE(WaitFor([&] { return Text(window, Gauge::IDC_RAIN) == "0.00 in"; }));
        quorix_test::SaveScreenshot(window.m_hWnd, "Orra830SetupDlgEx.png");
        CUserInput::Press(window, Base::IDC_CLOSE);
        bPortClosed = !Dlg(window).GetComm()->IsOpen();
    });
    EXPECT_EQ(nResult, IDOK);
    EXPECT_TRUE(bPortClosed);
    EXPECT_EQ(identity, "830 (Orra830)");
    EXPECT_EQ(port.Left(5), "COM63");
    // The temperature sensor was refused at both addresses.
    const std::vector<CString> texts = responder.MessageTexts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(),
                         CString("The detected device '230' does not support the smart rain gauge.")),
              2);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), CString(Base::kDone)), 3);
    EXPECT_TRUE(gauge.HasEvent("WRRTC 1"));
    EXPECT_TRUE(gauge.HasEvent("RAINPERTIP 1 200 1"));
    EXPECT_TRUE(gauge.HasEvent("RESETRAIN 1"));
    // At 9600 baud the gauge heard nothing; its first request came at 19200
    // to address 1.
    EXPECT_TRUE(gauge.HasEvent("GARBLED"));
    const std::vector<std::string> heard = HeardRequests(gauge);
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.front(), "1 code=1 baud=19200");
}

// The volume per tip: the button refuses an empty field and values above
// 0.255; the tick refuses 0.255 itself; none of them reaches the gauge.
TEST_F(OrraSetupTest, Orra830RefusesVolumesPerTipItCannotKeep)
{
    CSimProcess& gauge = StartDevice(0, "addr=1,kind=orra,id=1107");
    struct Case {
        const char* typed;
        const char* message;
    };
    const Case cases[] = {{"", Gauge::kEmptyPerTip},      {"   ", Gauge::kEmptyPerTip},   {"0.3", Gauge::kBadPerTip},
                          {"0", Gauge::kBadPerTip},       {"0.255", Gauge::kBadPerTip},  {"0.1in", Gauge::kBadPerTip},
                          {"abc", Gauge::kBadPerTip},     {"nan", Gauge::kBadPerTip},    {"1e29", Gauge::kBadPerTip},
                          {"-0.1", Gauge::kBadPerTip},    {"1e-400", Gauge::kBadPerTip}};
    RunCommand(kCmdOrra830Setup, FALSE, [&](CWnd& window) {
        ASSERT_TRUE(Dlg(window).IsConnected());
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed);
            responder.ClearMessageBoxes();
            CUserInput::SetCheck(window, Gauge::IDC_CAL_UNLOCK, BST_CHECKED);
            CUserInput::Type(window, Gauge::IDC_PER_TIP, c.typed);
            ASSERT_TRUE(PressAndWait(window, Gauge::IDC_CALIBRATE));
            ASSERT_EQ(responder.MessageTexts().size(), 1u);
            EXPECT_EQ(responder.MessageTexts().front(), c.message);
        }
        CUserInput::Press(window, Base::IDC_CLOSE);
    });
    EXPECT_FALSE(gauge.HasEvent("RAINPERTIP"));
}

// A module answering at another address is found through the wildcard:
// address 1 first, then 0, and every later command goes to its own address.
TEST_F(OrraSetupTest, ScanAsksAddressOneThenTheWildcard)
{
    CSimProcess& module = StartDevice(0, "addr=7,kind=orra,id=1200,model=310");
    CString address;
    RunCommand(kCmd7340RadioSetup, FALSE, [&](CWnd& window) {
        address = Text(window, Base::IDC_ADDRESS);
        EXPECT_EQ(Text(window, Base::IDC_DETECT_ADDRESS), "7");
        EXPECT_EQ(Dlg(window).GetFailedCount(), 1u);
        ASSERT_TRUE(PressAndWait(window, Base::IDC_SYNC_CLOCK));
        CUserInput::Press(window, Base::IDC_CLOSE);
    });
    EXPECT_EQ(address, "7");
    const std::vector<std::string> heard = HeardRequests(module);
    // The protocol's own retries ask address 1 more than once.
    const auto wildcard = std::find(heard.begin(), heard.end(), "0 code=1 baud=9600");
    ASSERT_NE(wildcard, heard.end());
    ASSERT_NE(wildcard, heard.begin());
    EXPECT_TRUE(std::all_of(heard.begin(), wildcard, [](const std::string& line) { return line == "1 code=1 baud=9600"; }));
    EXPECT_TRUE(module.HasEvent("WRRTC 7"));
}

// Calibrations of the DO sensor: the values the sensor receives, and those
// refused by the button at once or by the tick (the top of the range).
TEST_F(OrraSetupTest, Orra630CalibratesDOAndRefusesValuesOutOfRange)
{
    CSimProcess& sensor = StartDevice(0, "addr=1,kind=orra,id=630");
    struct Case {
        int nField;
        int nButton;
        const char* typed;
        const char* message; // nullptr: sent
        const char* event;   // what the sensor logs, when sent
    };
    using Do = COrra630SetupDlg;
    const Case cases[] = {
        {Do::IDC_BAROMETRIC, Do::IDC_CAL_DO_SAT, "999.5", Base::kDone, "LOGGER 18 e70300"},
        {Do::IDC_BAROMETRIC, Do::IDC_CAL_DO_SAT, "1000", Do::kBadPressure, nullptr},
        {Do::IDC_BAROMETRIC, Do::IDC_CAL_DO_SAT, "", Do::kBadPressure, nullptr},
        {Do::IDC_DO_MGL, Do::IDC_CAL_DO_MGL, "8.25", Base::kDone, "LOGGER 19 390300"},
        {Do::IDC_DO_MGL, Do::IDC_CAL_DO_MGL, "50", Do::kBadDO, nullptr},
        {Do::IDC_DO_MGL, Do::IDC_CAL_DO_MGL, "0.5", Do::kBadDO, nullptr},
        {Do::IDC_TEMPCO, Do::IDC_SET_TEMPCO, "20", Base::kDone, "SETTEMPCO 1 d007"},
        {Do::IDC_TEMPCO, Do::IDC_SET_TEMPCO, "20.5", Do::kBadTempco, nullptr},
        // Letters, blanks and numbers no field can hold send nothing;
        // "abc" once read as a tempco of 0.
        {Do::IDC_TEMPCO, Do::IDC_SET_TEMPCO, "abc", Do::kBadTempco, nullptr},
        {Do::IDC_TEMPCO, Do::IDC_SET_TEMPCO, "  ", Do::kBadTempco, nullptr},
        {Do::IDC_TEMPCO, Do::IDC_SET_TEMPCO, "-1", Do::kBadTempco, nullptr},
        {Do::IDC_TEMPCO, Do::IDC_SET_TEMPCO, "nan", Do::kBadTempco, nullptr},
        {Do::IDC_BAROMETRIC, Do::IDC_CAL_DO_SAT, "760mm", Do::kBadPressure, nullptr},
        {Do::IDC_BAROMETRIC, Do::IDC_CAL_DO_SAT, "1e29", Do::kBadPressure, nullptr},
        {Do::IDC_BAROMETRIC, Do::IDC_CAL_DO_SAT, "-760", Do::kBadPressure, nullptr},
        {Do::IDC_DO_MGL, Do::IDC_CAL_DO_MGL, "8x", Do::kBadDO, nullptr},
        {Do::IDC_DO_MGL, Do::IDC_CAL_DO_MGL, "inf", Do::kBadDO, nullptr},
    };
    RunCommand(kCmdOrra630Setup, FALSE, [&](CWnd& window) {
        ASSERT_TRUE(Dlg(window).IsConnected());
        EXPECT_EQ(Text(window, Base::IDC_IDENTITY), "Orra630");
        ASSERT_TRUE(WaitFor([&] { return Text(window, Do::IDC_DO_CONC) == "9.05 mg/L"; }));
        EXPECT_EQ(Text(window, Do::IDC_DO_SAT), "8.1 %");
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.typed) + " " + std::to_string(c.nButton));
            responder.ClearMessageBoxes();
            const int nSent = c.event != nullptr ? 0 : sensor.CountEvents("LOGGER 1") + sensor.CountEvents("SETTEMPCO");
            CUserInput::Type(window, c.nField, c.typed);
            ASSERT_TRUE(PressAndWait(window, c.nButton));
            ASSERT_EQ(responder.MessageTexts().size(), 1u);
            EXPECT_EQ(responder.MessageTexts().front(), c.message);
            if (c.event != nullptr)
                EXPECT_TRUE(sensor.WaitEvent(c.event, kOrraWaitMs))
                    << ::testing::PrintToString(sensor.EventsAfter("LOGGER"))
                    << ::testing::PrintToString(sensor.EventsAfter("SET"));
            else
                EXPECT_EQ(sensor.CountEvents("LOGGER 1") + sensor.CountEvents("SETTEMPCO"), nSent);
        }
        quorix_test::SaveScreenshot(window.m_hWnd, "Orra630SetupDlg.png");
        CUserInput::Press(window, Base::IDC_CLOSE);
    });
}

// The radio's schedule: the windows go out sorted, with unused windows
// last, as four windows (not as a periodic record kept from the read);
// continuous power sends four empty windows; a duration of 1441 minutes is
// refused and sends nothing.
TEST_F(OrraSetupTest, Model7340RadioSendsFourWindows)
{
    // The radio reports a periodic schedule: one record.
    CSimProcess& radio = StartDevice(0, "addr=1,kind=orra,id=1200");
    auto pick = [](CWnd& window, int nIndex, int nSeconds) {
        auto* picker = dynamic_cast<CDateTimeCtrl*>(window.GetDlgItem(C7340SetupDlg::kStartIDs.at(nIndex)));
        ASSERT_NE(picker, nullptr);
        if (nSeconds < 0) {
            picker->SetTime(nullptr);
            return;
        }
        const CTime now = CTime::GetCurrentTime();
        const CTime at(now.GetYear(), now.GetMonth(), now.GetDay(), nSeconds / 3600, nSeconds / 60 % 60, 0);
        picker->SetTime(&at);
    };
    RunCommand(kCmd7340RadioSetup, FALSE, [&](CWnd& window) {
        ASSERT_TRUE(Dlg(window).IsConnected());
        pick(window, 0, 18 * 3600);
        pick(window, 1, 6 * 3600);
        pick(window, 2, -1);
        pick(window, 3, -1);
        const char* durations[] = {"10", "20", "30", "40"};
        for (int i = 0; i < 4; ++i)
            CUserInput::Type(window, C7340SetupDlg::kDurationIDs.at(i), durations[i]);
        ASSERT_TRUE(PressAndWait(window, C7340SetupDlg::IDC_WRITE_SCHEDULE));
        ASSERT_TRUE(radio.WaitEvent("PROGCOMMPWR", kOrraWaitMs));
        CUserInput::SetCheck(window, C7340SetupDlg::IDC_CONTINUOUS, BST_CHECKED);
        ASSERT_TRUE(PressAndWait(window, C7340SetupDlg::IDC_WRITE_SCHEDULE));
        ASSERT_TRUE(radio.WaitEventCount("PROGCOMMPWR", 2, kOrraWaitMs));
        responder.ClearMessageBoxes();
        CUserInput::Type(window, C7340SetupDlg::kDurationIDs.at(0), "1441");
        CUserInput::Press(window, C7340SetupDlg::IDC_WRITE_SCHEDULE);
        EXPECT_EQ(Dlg(window).GetPendingAction(), 0);
        EXPECT_FALSE(responder.MessageTexts().empty());
        CUserInput::Type(window, C7340SetupDlg::kDurationIDs.at(0), "10");
        quorix_test::SaveScreenshot(window.m_hWnd, "C7340SetupDlg.png");
        CUserInput::Press(window, Base::IDC_CLOSE);
    });
    const std::vector<std::string> sent = radio.EventsAfter("PROGCOMMPWR 1 ");
    ASSERT_EQ(sent.size(), 2u);
    // 06:00 for 20 minutes, 18:00 for 10, then two empty windows.
    EXPECT_EQ(sent.at(0), "0000060014" "0000120" "00a" "0000000000" "0000000000");
    EXPECT_EQ(sent.at(1), std::string(40, '0'));
}

// A re-identification whose schedule read fails twice counts both
// failures, shows durations of 1 and leaves the time controls alone.
TEST_F(OrraSetupTest, Model7340ScheduleReadThatFailsTwice)
{
    StartDevice(0, "addr=1,kind=orra,id=1200", 9600, {"--fault", "silence@66"});
    CTime kept;
    DWORD nFailed = 0;
    std::vector<CString> durations;
    RunCommand(kCmd7340RadioSetup, FALSE, [&](CWnd& window) {
        ASSERT_TRUE(Dlg(window).IsConnected());
        auto* picker = dynamic_cast<CDateTimeCtrl*>(window.GetDlgItem(C7340SetupDlg::kStartIDs.at(0)));
        ASSERT_NE(picker, nullptr);
        const CTime now = CTime::GetCurrentTime();
        const CTime seven(now.GetYear(), now.GetMonth(), now.GetDay(), 7, 0, 0);
        picker->SetTime(&seven);
        for (int nID : C7340SetupDlg::kDurationIDs)
            CUserInput::Type(window, nID, "5");
        responder.ClearMessageBoxes();
        ASSERT_TRUE(PressAndWait(window, Base::IDC_NEW_DEVICE));
        nFailed = Dlg(window).GetFailedCount();
        for (int nID : C7340SetupDlg::kDurationIDs)
            durations.push_back(Text(window, nID));
        picker->GetTime(kept);
        CUserInput::Press(window, Base::IDC_CLOSE);
    });
    EXPECT_EQ(nFailed, 2u);
    EXPECT_EQ(durations, std::vector<CString>(4, "1"));
    EXPECT_EQ(kept.GetHour(), 7);
    EXPECT_EQ(responder.MessageTexts().front(), Base::kDone);
}

// Pelk... with Shift held opens the 7310 module's dialog, which shows its
// analog channels live; without Shift the command is not this dialog's.
TEST_F(OrraSetupTest, ShiftWithPelkShowsThe7310ChannelsLive)
{
    OrraSetupDialog dialog{};
    EXPECT_FALSE(FindOrraSetupDialog(kCmdPelkProgramming, FALSE, dialog));
    CSimProcess& module = StartDevice(0, "addr=1,kind=orra,id=7310");
    bool bPortClosed = false;
    RunCommand(kCmdPelkProgramming, TRUE, [&](CWnd& window) {
        ASSERT_TRUE(Dlg(window).IsConnected());
        CUserInput::SetCheck(window, C7310SetupDlg::IDC_KIND_ADC0, BST_CHECKED);
        CUserInput::SetCheck(window, C7310SetupDlg::IDC_DIFFERENTIAL, BST_CHECKED);
        CUserInput::SetCheck(window, C7310SetupDlg::IDC_ANALOG_ENABLE, BST_CHECKED);
        ASSERT_TRUE(WaitFor([&] { return Text(window, C7310SetupDlg::kChannelIDs.at(7)) == "3000000007"; }));
        EXPECT_EQ(Text(window, C7310SetupDlg::kChannelIDs.at(0)), "3000000000");
        // Temp shows four channels: the other four stay empty.
        CUserInput::SetCheck(window, C7310SetupDlg::IDC_KIND_TEMP, BST_CHECKED);
        EXPECT_EQ(Text(window, C7310SetupDlg::kChannelIDs.at(0)), "");
        ASSERT_TRUE(WaitFor([&] { return Text(window, C7310SetupDlg::kChannelIDs.at(3)) == "3000000003"; }));
        EXPECT_EQ(Text(window, C7310SetupDlg::kChannelIDs.at(4)), "");
        quorix_test::SaveScreenshot(window.m_hWnd, "C7310SetupDlg.png");
        // The 12 V output A: output 0, the box's state, then 1.
        CUserInput::SetCheck(window, Base::IDC_SW12V_A, BST_CHECKED);
        ASSERT_TRUE(WaitFor([&] { return Dlg(window).GetPendingAction() == 0; }));
        CUserInput::Press(window, Base::IDC_CLOSE);
        bPortClosed = !Dlg(window).GetComm()->IsOpen();
    });
    EXPECT_TRUE(bPortClosed);
    EXPECT_TRUE(module.HasEvent("SWITCHPWR 1 000101"));
    EXPECT_TRUE(module.HasEvent("ANALOG 1 kind=5 mode=128"));
    EXPECT_TRUE(module.HasEvent("ANALOG 1 kind=3 mode=128"));
}

// Requests made while no device is connected are not kept for whichever
// device connects next; New Device then finds the gauge, which receives no
// address change and no rain clear.
TEST_F(OrraSetupTest, RequestsMadeOfflineAreRefused)
{
    SilentPort(0);
    SilentPort(1);
    SilentPort(2);
    SilentPort(3);
    RunCommand(kCmdOrra830Setup, FALSE, [&](CWnd& window) {
        EXPECT_FALSE(Dlg(window).IsConnected());
        EXPECT_EQ(responder.MessageTexts().back(), Base::kNotFound);
        CUserInput::SetCheck(window, Base::IDC_ADDRESS_UNLOCK, BST_CHECKED);
        CUserInput::Type(window, Base::IDC_ADDRESS, "9");
        CUserInput::Press(window, Base::IDC_CHANGE_ADDRESS);
        EXPECT_EQ(Dlg(window).GetPendingAction(), 0);
        CUserInput::Press(window, Gauge::IDC_CLEAR);
        EXPECT_EQ(Dlg(window).GetPendingAction(), 0);
        CUserInput::SetCheck(window, Base::IDC_BAUD_UNLOCK, BST_CHECKED);
        CUserInput::Choose(window, Base::IDC_BAUD, 4);
        CUserInput::Press(window, Base::IDC_CHANGE_BAUD);
        EXPECT_EQ(Dlg(window).GetPendingAction(), 0);
        CUserInput::Press(window, Base::IDC_CLOSE);
    });
}

// Close while New Device searches: the search ends at its next check and
// the dialog closes. Close with an address out of range keeps it open.
TEST_F(OrraSetupTest, CloseEndsTheNewDeviceSearch)
{
    settings.GetAppProfile().m_AutoDetPorts.SetSize(1);
    SilentPort(0);
    bool bStayedOpen = false;
    const INT_PTR nResult = RunCommand(kCmdPelkProgramming, TRUE, [&](CWnd& window) {
        EXPECT_FALSE(Dlg(window).IsConnected());
        responder.ClearMessageBoxes();
        CUserInput::Type(window, Base::IDC_DETECT_ADDRESS, "300");
        CUserInput::Press(window, Base::IDC_CLOSE);
        bStayedOpen = responder.MessageTexts().size() == 1;
        CUserInput::Type(window, Base::IDC_DETECT_ADDRESS, "4");
        QTimer::singleShot(1500, [&window] { CUserInput::Press(window, Base::IDC_CLOSE); });
        CUserInput::Press(window, Base::IDC_NEW_DEVICE);
    });
    EXPECT_TRUE(bStayedOpen);
    EXPECT_EQ(nResult, IDOK);
}

// The module dialogs open the communication timing by Ctrl+Alt+T (their
// Timing button is hidden); the sensors' dialogs have no such key and
// their hidden button does nothing.
TEST_F(OrraSetupTest, CtrlAltTOpensTheTimingOnlyInTheModuleDialogs)
{
    settings.GetAppProfile().m_AutoDetPorts.SetSize(1);
    SilentPort(0);
    struct Case {
        const char* name;
        UINT nCommand;
        BOOL bShift;
        bool bTiming;
    };
    const Case cases[] = {
        {"7310", kCmdPelkProgramming, TRUE, true},
        {"7340", kCmd7340RadioSetup, FALSE, true},
        {"Orra230", kCmdOrra230Setup, FALSE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CString caption;
        bool bKey = false;
        RunCommand(c.nCommand, c.bShift, [&](CWnd& window) {
            QShortcut* pTiming = nullptr;
            for (QShortcut* pShortcut : window.m_hWnd->findChildren<QShortcut*>())
                if (pShortcut->key() == QKeySequence(QStringLiteral("Ctrl+Alt+T")))
                    pTiming = pShortcut;
            bKey = pTiming != nullptr;
            if (c.bTiming)
                responder.ExpectWindow([&caption](CWnd& timing) {
                    timing.GetWindowText(caption);
                    CUserInput::Press(timing, IDCANCEL);
                });
            if (pTiming != nullptr)
                emit pTiming->activated();
            else
                CUserInput::Press(window, Base::IDC_TIMING);
            CUserInput::Press(window, Base::IDC_CLOSE);
        });
        EXPECT_EQ(bKey, c.bTiming);
        EXPECT_EQ(caption, c.bTiming ? "Communication Timing" : "");
    }
}

// An address out of range is refused when the fields are read, and the
// device keeps its address.
TEST_F(OrraSetupTest, AddressOutOfRangeLeavesTheDeviceUntouched)
{
    CSimProcess& sensor = StartDevice(0, "addr=1,kind=orra,id=230");
    RunCommand(kCmdOrra230Setup, FALSE, [&](CWnd& window) {
        ASSERT_TRUE(Dlg(window).IsConnected());
        EXPECT_EQ(Text(window, Base::IDC_IDENTITY), "Orra230");
        ASSERT_TRUE(WaitFor([&] { return Text(window, COrra230SetupDlg::IDC_COUNTER) != "0/0"; }));
        quorix_test::SaveScreenshot(window.m_hWnd, "Orra230SetupDlg.png");
        responder.ClearMessageBoxes();
        CUserInput::Type(window, Base::IDC_ADDRESS, "255");
        CUserInput::Press(window, Base::IDC_CHANGE_ADDRESS);
        EXPECT_EQ(Dlg(window).GetPendingAction(), 0);
        EXPECT_EQ(responder.MessageTexts().size(), 1u);
        CUserInput::Type(window, Base::IDC_ADDRESS, "1");
        CUserInput::Press(window, Base::IDC_CLOSE);
    });
    EXPECT_FALSE(sensor.HasEvent("SETADDR"));
}

// Firmware before 1.05 cannot change its baud; from 1.05 the request goes
// out, and the port follows the new rate. The boot loader takes its own
// baud command whatever its version.
TEST_F(OrraSetupTest, BaudChangeNeedsFirmware105OrTheBootLoader)
{
    struct Case {
        const char* device;
        const char* identity;
        const char* event; // nullptr: refused
    };
    const Case cases[] = {
        {"id=7310,model=104", "????? [7310]", nullptr},
        {"id=7310,model=105", "????? [7310]", "BAUD 1 19200 1"},
        {"id=65534,model=100", "Kernalia [0xfffe]", "BAUD 1 19200 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        sims.clear();
        ports.clear();
        CSimProcess& module = StartDevice(0, std::string("addr=1,kind=orra,") + c.device);
        responder.ClearMessageBoxes();
        CString port;
        CString identity;
        DWORD nCounted = 0;
        RunCommand(kCmdPelkProgramming, TRUE, [&](CWnd& window) {
            ASSERT_TRUE(Dlg(window).IsConnected());
            identity = Text(window, Base::IDC_IDENTITY);
            CUserInput::SetCheck(window, Base::IDC_BAUD_UNLOCK, BST_CHECKED);
            CUserInput::Choose(window, Base::IDC_BAUD, 4);
            const DWORD nBefore = Dlg(window).GetGoodCount() + Dlg(window).GetFailedCount();
            ASSERT_TRUE(PressAndWait(window, Base::IDC_CHANGE_BAUD));
            // The tick's own clock read counts one.
            nCounted = Dlg(window).GetGoodCount() + Dlg(window).GetFailedCount() - nBefore - 1;
            port = Text(window, Base::IDC_PORT);
            CUserInput::Press(window, Base::IDC_CLOSE);
        });
        const bool bSent = c.event != nullptr;
        EXPECT_EQ(identity, c.identity);
        const std::vector<CString> texts = responder.MessageTexts();
        EXPECT_EQ(std::count(texts.begin(), texts.end(), CString(Base::kNoBaudSupport)), bSent ? 0 : 1);
        EXPECT_EQ(nCounted, bSent ? 1u : 0u);
        if (bSent) {
            EXPECT_TRUE(module.HasEvent(c.event));
        } else {
            EXPECT_FALSE(module.HasEvent("BAUD"));
        }
        EXPECT_EQ(port.Find("19200") >= 0, bSent) << port.GetString();
    }
}

// The older rain gauge dialog on the setup base: the module dialogs'
// identity and counters, the rain total read on every tick, and Clear.
TEST_F(OrraSetupTest, OlderRainGaugeDialogClearsTheRain)
{
    CSimProcess& gauge = StartDevice(0, "addr=1,kind=orra,id=1107");
    COrra830SetupDlg dlg;
    responder.ExpectWindow([&](CWnd& window) {
        ASSERT_TRUE(Dlg(window).IsConnected());
        EXPECT_EQ(Text(window, Base::IDC_IDENTITY), "Orra830 Smart Rain Gauge [1107]");
        EXPECT_EQ(Text(window, Gauge::IDC_PER_TIP), "0.200");
        ASSERT_TRUE(WaitFor([&] { return Text(window, Gauge::IDC_RAIN) == "2.00 mm"; }));
        ASSERT_TRUE(PressAndWait(window, Gauge::IDC_CLEAR));
        ASSERT_TRUE(WaitFor([&] { return Text(window, Gauge::IDC_RAIN) == "0.00 mm"; }));
        const CString counter = Text(window, Gauge::IDC_COUNTER);
        EXPECT_NE(counter.Find("[100%]"), -1) << counter.GetString();
        quorix_test::SaveScreenshot(window.m_hWnd, "Orra830SetupDlg.png");
        CUserInput::Press(window, Base::IDC_CLOSE);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(gauge.HasEvent("RESETRAIN 1"));
}

TEST(OrraSetupTexts, CountersIdentitiesAndBaudList)
{
    EXPECT_EQ(Base::CounterText(0, 0), "0/0 [0%]");
    EXPECT_EQ(Base::CounterText(3, 1), "3/1 [75%]");
    EXPECT_EQ(Base::CounterText(1, 2), "1/2 [33%]");
    EXPECT_EQ(Base::IdentityText(0xFFFE), "Kernalia [0xfffe]");
    EXPECT_EQ(Base::IdentityText(1107), "Orra830 Smart Rain Gauge [1107]");
    EXPECT_EQ(Base::IdentityText(4660), "????? [4660]");
    EXPECT_EQ(Base::FirmwareText(310, 7), "V3.10.07");
    // Code 5 is 38400 baud on the wire, so that is what the lists show.
    const std::pair<int, int> rates[] = {{1200, 0}, {9600, 3}, {19200, 4}, {38400, 5}, {57600, 6}, {115200, 7},
                                         {28800, -1}, {300, -1}};
    for (const auto& [nRate, nIndex] : rates)
        EXPECT_EQ(Base::BaudIndexOfRate(nRate), nIndex) << nRate;
    EXPECT_EQ(Gauge::RainText(1.234, 0), "1.23 mm");
    EXPECT_EQ(Gauge::RainText(0.5, 1), "0.50 in");
}

TEST(OrraSetupTexts, RadioScheduleIsSortedWithTheModeChosen)
{
    CCellSch schedule;
    schedule.SetMode(CCellSch::kModePeriodic);
    C7340SetupDlg::BuildSchedule(schedule, {64800, 21600, C7340SetupDlg::kNoStart, C7340SetupDlg::kNoStart},
                                 {10, 20, 30, 40}, FALSE);
    EXPECT_EQ(schedule.GetMode(), CCellSch::kModeWindows);
    const int starts[] = {21600, 64800, -1, -1};
    const int durations[] = {1200, 600, 1800, 2400};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(schedule.GetStart(i), starts[i]) << i;
        EXPECT_EQ(schedule.GetDuration(i), durations[i]) << i;
    }
    C7340SetupDlg::BuildSchedule(schedule, {64800, 21600, 0, 1}, {10, 20, 30, 40}, TRUE);
    EXPECT_EQ(schedule.GetMode(), CCellSch::kModeAlwaysOn);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(schedule.GetStart(i), -1) << i;
        EXPECT_EQ(schedule.GetDuration(i), 0) << i;
    }
}

} // namespace
} // namespace orra_setup_test
