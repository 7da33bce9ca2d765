// A YSI 6500 over Modbus ASCII in the running program, against the sonde
// of tests/sim/modbus_ascii_sim.py on COM3: the new-device wizard adds it
// with three parameters picked on the manual parameter page, programs and
// verifies the sonde's list on the Summary page, and Finish puts it in the
// all-devices run view's list of devices; Project > Interrogate All reads it
// ten times (the project's site holds the sonde as a sensor of the
// computer, as the project setup wizard enters an instrument the computer
// reads), the status bar shows the link's success rate, and the read when
// the log (every minute) is due stores the values; the project is closed
// and opened again, still lists the sonde, its storage holds values the
// sonde sent, as pymodbus decodes them, and it is read again. Screenshots of the pages and the main window.

#include "DeviceRoadSupport.h"

#include "datasrc/CParmObj.h"
#include "model/CParmNID.h"
#include "setup/newdev/CNewDevWizDetSumaryPg.h"
#include "setup/newdev/CNewDevWizManParmPg.h"
#include "setup/newdev/CNewDevWizSumaryPg.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Screenshot.h"
#include "tests/support/SystemPython.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace devroad_test;

constexpr DWORD kYsi6500Type = 0x10281;
constexpr int kYsi6500Polls = 10;
// Water temperature in degrees C, pH and dissolved oxygen in mg/L, whose
// codes in the shipped parameter library are 10, 57 and 24.
const DWORD kYsi6500Parms[] = {MakeParmNID(3, 0), MakeParmNID(18, 0), MakeParmNID(10, 0)};

class Ysi6500ModbusRoadTest : public DeviceRoadTest {
protected:
    void SetUp() override
    {
        DeviceRoadTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartWithDevice(QUORIX_SOURCE_DIR "/tests/sim/modbus_ascii_sim.py", {"--ysi6500"}, 3,
                                                MakeProjectWithComputerSensor("Estuary.qpr", kYsi6500Type,
                                                                              "YSI 6500")));
    }

    // pymodbus's reading of the lines the sonde heard and answered.
    std::vector<std::string> Decoded() const
    {
        const fs::path events = home.Path() / "ysi6500-events.txt";
        {
            std::ofstream out(events);
            for (const std::string& line : device.Events())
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

    static void Settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    int CountDecoded(const std::string& line) const
    {
        int nCount = 0;
        for (const std::string& decoded : Decoded())
            nCount += decoded == line ? 1 : 0;
        return nCount;
    }
};

TEST_F(Ysi6500ModbusRoadTest, AddedPolledTenTimesStoredSavedAndReopened)
{
    const int nDevID = doc->NewDevUniqueID();
    std::vector<std::string> summary;
    std::string programmedOnSummary;
    int nParmsListed = 0;
    ExpectWizard([&](CWnd& window) {
        ASSERT_NO_FATAL_FAILURE(WalkToDevicePage(window, kYsi6500Type, "1", 2, CNewDevWizManParmPg::IDD));
        CWnd& page = ActivePage(window);
        responder.ExpectWindow([](CWnd& dlg) {
            for (DWORD dwNID : kYsi6500Parms)
                PickParm(dlg, dwNID);
            CUserInput::Press(dlg, CSelParmDlg::IDC_OK);
        });
        CUserInput::Press(page, CNewDevWizManParmPg::IDC_ADD_REMOVE);
        CUserInput::Type(page, CNewDevWizManParmPg::IDC_LOG_INTERVAL, "1");
        Screenshot(window, "ysi6500-parameters");
        Press(window, kNext);
        ASSERT_EQ(ActivePageID(window), CNewDevWizSumaryPg::IDD);
        for (int nID : {CNewDevWizSumaryPg::IDC_DEVICE, CNewDevWizSumaryPg::IDC_COMMUNICATION}) {
            CString text;
            ActivePage(window).GetDlgItemText(nID, text);
            summary.emplace_back(text.GetString());
        }
        Screenshot(window, "ysi6500-summary");
        // Next makes the device: the sonde's list is written and checked.
        Press(window, kNext);
        ASSERT_EQ(ActivePageID(window), CNewDevWizDetSumaryPg::IDD) << DiagText();
        for (const std::string& line : Decoded())
            programmedOnSummary += line + "\n";
        nParmsListed = static_cast<CListBox*>(ActivePage(window).GetDlgItem(CNewDevWizDetSumaryPg::IDC_PARMS))
                           ->GetCount();
        Screenshot(window, "ysi6500-detected");
        Press(window, kFinish);
    });
    ASSERT_EQ(doc->AddNewDevice(), 1) << DiagText();
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
    ASSERT_EQ(summary.size(), 2U);
    EXPECT_TRUE(Contains(summary[1], "COM3")) << summary[1];
    EXPECT_EQ(programmedOnSummary, "REQ 1 WRITE 128 10,57,24,0\nANSWER 1 OTHER 16\n"
                                   "REQ 1 READ 256 3\nANSWER 1 REGS 0,0,0\n");
    EXPECT_EQ(nParmsListed, 3);

    ASSERT_EQ(doc->GetDataSrcCount(), 1);
    const std::string name = doc->GetDataSrc(0)->GetName().GetString();
    EXPECT_EQ(doc->GetDataSrc(0)->GetDeviceID(), nDevID);
    EXPECT_EQ(doc->GetDataSrc(0)->GetDevType(), kYsi6500Type);
    EXPECT_EQ(doc->GetDataSrc(0)->GetParmObjCount(), 3);
    EXPECT_EQ(doc->GetDataSrc(0)->GetSampleInterval(), 60);
    EXPECT_EQ(doc->GetDataSrc(0)->GetLogInterval(), 60);
    ASSERT_NE(OpenAllDevicesView(), nullptr);
    EXPECT_EQ(RunViewDeviceNames(), std::vector<std::string>{name});

    // Ten times Interrogate All: each reads the sonde's values once more
    // (the program's own schedule may read it besides). The last one comes
    // when the log (every minute) is due, and stores the values.
    responder.ClearMessageBoxes();
    app->m_pMainWnd->m_hWnd->resize(1200, 900);
    CBaseDataSrc* pSonde = doc->GetDataSrc(0);
    const CTime logDue = pSonde->GetLogSchedule()->GetNextTime();
    const std::string dataRead = "REQ 1 READ 384 6";
    for (int i = 0; i < kYsi6500Polls; ++i) {
        SCOPED_TRACE(i);
        if (i == kYsi6500Polls - 1) {
            ASSERT_TRUE(WaitFor([&] { return CTime::GetCurrentTime() > logDue; }, 90000));
        }
        const int nReadsBefore = CountDecoded(dataRead);
        ASSERT_NO_FATAL_FAILURE(InterrogateAll());
        ASSERT_GT(CountDecoded(dataRead), nReadsBefore) << DiagText();
    }
    EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
    EXPECT_EQ(StatusPane(2), "CommQuality: 100 %");
    EXPECT_GE(pSonde->GetSuccessCount(), kYsi6500Polls);
    EXPECT_EQ(pSonde->GetFailCount(), 0);
    Settle();
    quorix_test::SaveScreenshot(app->m_pMainWnd->m_hWnd, "ysi6500-polled.png");
    quorix_test::SaveScreenshot(allDevicesHost->m_hWnd, "ysi6500-all-devices.png");

    // Closed (and saved) and opened again: the sonde is there, in the list,
    // its storage holds the logged values, each a value the sonde sent for
    // its parameter as pymodbus reads the answers, and it is read again.
    ASSERT_NE(Reopen(), nullptr);
    ASSERT_EQ(doc->GetDataSrcCount(), 1);
    EXPECT_EQ(std::string(doc->GetDataSrc(0)->GetName().GetString()), name);
    EXPECT_EQ(doc->GetDataSrc(0)->GetParmObjCount(), 3);
    ASSERT_NE(OpenAllDevicesView(), nullptr);
    EXPECT_EQ(RunViewDeviceNames(), std::vector<std::string>{name});
    std::vector<std::vector<float>> answered(3);
    for (const std::string& line : Decoded()) {
        if (line.rfind("ANSWER 1 FLOATS ", 0) != 0)
            continue;
        std::istringstream words(line.substr(16));
        double value = 0;
        for (size_t i = 0; i < answered.size() && words >> value; ++i)
            answered[i].push_back(static_cast<float>(value));
    }
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const CTimeStampData stored = StoredLast(0, i);
        EXPECT_GE(stored.GetTime().GetTime(), logDue.GetTime());
        const auto& sent = answered[static_cast<size_t>(i)];
        EXPECT_NE(std::find(sent.begin(), sent.end(), static_cast<float>(stored.GetValue())), sent.end())
            << stored.GetValue() << " of " << ::testing::PrintToString(sent);
    }
    const int nReadsBefore = CountDecoded(dataRead);
    ASSERT_NO_FATAL_FAILURE(InterrogateAll());
    EXPECT_GT(CountDecoded(dataRead), nReadsBefore) << DiagText();
    EXPECT_EQ(doc->GetDataSrc(0)->GetFailCount(), 0);
    EXPECT_EQ(StatusPane(2), "CommQuality: 100 %");
}

} // namespace
