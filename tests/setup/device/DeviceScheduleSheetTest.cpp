// The schedule sheet end to end: the program on the sample project opens it
// for the first logger from Project > Setup Schedule while the simulated
// loggers answer on COM1; the interrogation times and the clock
// synchronisation schedule set there are in the project opened again.

#include "tests/shell/SampleProjectFixture.h"

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CInterrogateSch.h"
#include "datasrc/CParmObj.h"
#include "model/CKiv2_SiteObj.h"
#include "model/CKiv_DevNode.h"
#include "platform/ui/CPropertySheet.h"
#include "setup/device/CKiv2_ParmPropDlg.h"
#include "setup/device/CKiv2_DevSetupInterSchPg.h"
#include "setup/device/CSDI12DiagDlg.h"
#include "setup/device/DevicePages.h"
#include "shell/CMainFrame.h"
#include "widgets/DevicePageHooks.h"
#include "shell/UnavailableCommands.h"
#include "tests/support/Screenshot.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using SchEd = CDailySchEditor;

CString ScheduleSheetText(CWnd& window, int nID)
{
    CString text;
    window.GetDlgItemText(nID, text);
    return text;
}

void SetScheduleTime(CDateTimeCtrl& picker, int nSeconds)
{
    const CTime shown = CDailySchEditor::OnToday(nSeconds);
    picker.SetTime(&shown);
}

std::array<int, 4> ScheduleTimes(const CInterrogateSchedule* pSchedule)
{
    std::array<int, 4> times{-2, -2, -2, -2};
    if (const auto* pSch = dynamic_cast<const CInterrogateSch*>(pSchedule))
        for (int i = 0; i < 4; ++i)
            times.at(static_cast<std::size_t>(i)) = pSch->GetDailySch().GetTime(i);
    return times;
}

class DeviceScheduleSheetTest : public SampleProjectTest {
protected:
    void SetUp() override
    {
        SampleProjectTest::SetUp();
        RegisterDevicePages();
    }
    void TearDown() override
    {
        SetDevicePageHooks(CDevicePageHooks());
        SampleProjectTest::TearDown();
    }
};

TEST_F(DeviceScheduleSheetTest, SetupScheduleSetsTheTimesOfDayAndTheClockSchedule)
{
    EXPECT_EQ(FindUnavailableCommand(CQuorixDoc::kCmdSetupPelkRTCAutoSync), nullptr);
    EXPECT_EQ(FindUnavailableCommand(36303), nullptr);
    CQuorixDoc* doc = OpenSample();
    ASSERT_NE(doc, nullptr) << DiagText();
    int nPages = 0;
    responder.ExpectWindow([&](CWnd& window) {
        auto& sheet = static_cast<CPropertySheet&>(window);
        nPages = sheet.GetPageCount();
        auto& interrogation = *static_cast<CKiv2_DevSetupInterSchPg*>(sheet.GetActivePage());
        CUserInput::SetCheck(interrogation, SchEd::IDC_ENABLE, BST_CHECKED);
        CUserInput::SetCheck(interrogation, SchEd::IDC_AT, BST_CHECKED);
        SetScheduleTime(interrogation.GetEditor().TimePicker(0), 18 * 3600);
        SetScheduleTime(interrogation.GetEditor().TimePicker(1), 6 * 3600);
        quorix_test::SaveScreenshot(window.m_hWnd, "DeviceSchedule-interrogation.png");
        ASSERT_TRUE(sheet.SetActivePage(1));
        auto& clock = *static_cast<CKiv2_DevSetupSyncRTCSchPg*>(sheet.GetActivePage());
        CUserInput::SetCheck(clock, SchEd::IDC_ENABLE, BST_CHECKED);
        CUserInput::SetCheck(clock, SchEd::IDC_AT, BST_CHECKED);
        SetScheduleTime(clock.GetEditor().TimePicker(0), 3 * 3600 + 30 * 60);
        quorix_test::SaveScreenshot(window.m_hWnd, "DeviceSchedule-clock.png");
        CUserInput::Press(window, IDOK);
    });
    app->m_pMainWnd->SendMessage(WM_COMMAND, CQuorixDoc::kCmdSetupSchedule, 0);
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    EXPECT_EQ(nPages, 2);

    app->CloseAllDocuments(FALSE);
    auto* reopened = dynamic_cast<CQuorixDoc*>(app->OpenDocumentFile(ProjectPath().c_str()));
    ASSERT_NE(reopened, nullptr);
    CBaseDataSrc& inlet = *reopened->GetDataSrc(0);
    EXPECT_EQ(ScheduleTimes(inlet.GetInterrogateSch()), (std::array<int, 4>{21600, 64800, -1, -1}));
    ASSERT_NE(inlet.GetSyncRTCSch(), nullptr);
    EXPECT_TRUE(inlet.GetSyncRTCSch()->IsEnabled());
    EXPECT_EQ(ScheduleTimes(inlet.GetSyncRTCSch()), (std::array<int, 4>{12600, -1, -1, -1}));
}

// Property on the first parameter of the first logger in the site tree:
// the display unit and the decimals chosen in the dialog are in the project
// opened again.
TEST_F(DeviceScheduleSheetTest, PropertyOnAParameterChangesItsUnitAndDecimals)
{
    CQuorixDoc* doc = OpenSample();
    ASSERT_NE(doc, nullptr) << DiagText();
    const CKiv_DevNode* pLogger = doc->m_SiteArray.GetSiteAt(0)->GetDev(0);
    ASSERT_NE(pLogger, nullptr);
    // The first sensor of the logger with a parameter; a sensor index with
    // no sensor addresses the logger's own parameters.
    int nSensor = 0;
    while (pLogger->GetChild(nSensor) != nullptr && pLogger->GetChild(nSensor)->GetParmAddrCount() == 0)
        ++nSensor;
    const CKiv_DevNode* pNode = pLogger->GetChild(nSensor) != nullptr ? pLogger->GetChild(nSensor) : pLogger;
    ASSERT_GT(pNode->GetParmAddrCount(), 0);
    const CKiv_ParmAddr& parmAddr = *pNode->GetParmAddr(0);
    const int nDataSrc = parmAddr.m_nDataSrcIdx;
    const int nParm = parmAddr.m_nParmIdx;
    const DWORD dwBefore = doc->GetDataSrc(nDataSrc)->GetParmObj(nParm)->GetParmNID();
    int nUnits = 0;
    responder.ExpectWindow([&](CWnd& dialog) {
        auto* pUnits = static_cast<CComboBox*>(dialog.GetDlgItem(CKiv2_ParmPropDlg::IDC_UNIT));
        nUnits = pUnits->GetCount();
        CUserInput::Choose(dialog, CKiv2_ParmPropDlg::IDC_UNIT, (pUnits->GetCurSel() + 1) % nUnits);
        CUserInput::Choose(dialog, CKiv2_ParmPropDlg::IDC_PRECISION, 4);
        quorix_test::SaveScreenshot(dialog.m_hWnd, "ParmPropertyDialog-sample.png");
        CUserInput::Press(dialog, IDOK);
    });
    doc->m_SelItemAddr.m_nSiteIdx = 0;
    doc->m_SelItemAddr.m_nDevIdx = 0;
    doc->m_SelItemAddr.m_nSensorIdx = nSensor;
    doc->m_SelItemAddr.m_nParmIdx = 0;
    doc->OnCmdMsg(CQuorixDoc::kCmdProperty, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    ASSERT_GT(nUnits, 1) << "the parameter's group has one unit only";

    app->CloseAllDocuments(FALSE);
    auto* reopened = dynamic_cast<CQuorixDoc*>(app->OpenDocumentFile(ProjectPath().c_str()));
    ASSERT_NE(reopened, nullptr);
    const CParmObj& parm = *reopened->GetDataSrc(nDataSrc)->GetParmObj(nParm);
    EXPECT_EQ(parm.GetPrecision(), 3);
    EXPECT_EQ(parm.GetParmNID() >> 16, dwBefore >> 16);
    EXPECT_EQ(static_cast<int>(parm.GetParmNID() & 0xFFFF), static_cast<int>((dwBefore & 0xFFFF) + 1) % nUnits);
}

// Advanced > SDI-12... on the sample's loggers (COM1): the terminal finds
// the logger answering address 0 and passes the command on; the logger has
// no SDI-12 sensor and refuses it.
TEST_F(DeviceScheduleSheetTest, TheSDI12TerminalOpensFromTheFrameAndTalksThroughTheLogger)
{
    ASSERT_NE(OpenSample(), nullptr) << DiagText();
    CString address;
    CString result;
    responder.ExpectWindow([&](CWnd& dialog) {
        CUserInput::Type(dialog, CSDI12DiagDlg::IDC_ADDRESS, "0");
        CUserInput::Press(dialog, CSDI12DiagDlg::IDC_OPEN);
        address = ScheduleSheetText(dialog, CSDI12DiagDlg::IDC_ADDRESS);
        CUserInput::Type(dialog, CSDI12DiagDlg::IDC_COMMAND, "0I!");
        CUserInput::Press(dialog, CSDI12DiagDlg::IDC_SEND);
        result = ScheduleSheetText(dialog, CSDI12DiagDlg::IDC_RESULT);
        CUserInput::Press(dialog, CSDI12DiagDlg::IDC_EXIT);
    });
    app->m_pMainWnd->SendMessage(WM_COMMAND, CMainFrame::kCmdSDI12Diag, 0);
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    EXPECT_EQ(address, "5");
    EXPECT_EQ(result, "NAK");
    EXPECT_TRUE(loggers.HasEvent("LOGGER 240 02304921"));
}

} // namespace
