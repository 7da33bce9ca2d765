// Smart sensors through the project setup wizard's Sensor page on the
// sample project, whose inlet logger is simulated with an SDI-12 sensor
// (a sonde) on its bus and a Z-Node string on its ports: a generic SDI-12
// sensor typed as "?" that Test Port finds at 0, the sonde whose Detect
// lists its parameters after the warm-up, and the Z-Node string whose
// serials Detect reads and sorts. The project saved and opened again keeps
// them; Property on the site tree opens the same sheet on a copy, and
// Cancel there changes nothing.

#include "tests/shell/ProjectMapTestSupport.h"
#include "tests/shell/SiteTreeClicks.h"
#include "tests/shell/SampleProjectFixture.h"

#include "model/CParmDB.h"
#include "model/ParmLibServices.h"
#include "setup/CKiv2_ProjSetupSht.h"
#include "setup/CKiv2_SetupSmartSensorPg.h"
#include "setup/CKiv2_SetupZNodeSensorPg.h"
#include "shell/CMainFrame.h"
#include "shell/CNavigatorBar.h"
#include "shell/CQuorixApp.h"
#include "tests/setup/ConnectionTestDialog.h"
#include "tests/support/Screenshot.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace project_setup_smart_sensor_test {

using SmartPg = CKiv2_SetupSmartSensorPg;
using ZNodePg = CKiv2_SetupZNodeSensorPg;
using WizardBasePg = CKiv2_ProjSetup_BasePg;
using projectmaptest::ClickDevice;
using projectmaptest::PickDevice;

constexpr DWORD kGenericSDI12 = 0x001D0001;
constexpr DWORD kSondeV2 = 0x00140014;
constexpr DWORD kZNodeString = 0x00100108;
// The sonde's parameter codes on the simulated bus, as the library's ids.
constexpr DWORD kSondeCodes[] = {1, 6, 12};

CString ItemText(CWnd& window, int nID)
{
    CString text;
    window.GetDlgItemText(nID, text);
    return text;
}

std::vector<CString> Lines(CWnd& window, int nID)
{
    auto* pList = static_cast<CListBox*>(window.GetDlgItem(nID));
    std::vector<CString> items;
    for (int i = 0; i < pList->GetCount(); ++i) {
        CString item;
        pList->GetText(i, item);
        items.push_back(item);
    }
    return items;
}

int ComboIndex(CWnd& window, int nID, const char* text)
{
    auto* pCombo = static_cast<CComboBox*>(window.GetDlgItem(nID));
    return pCombo->FindStringExact(-1, text);
}

CKiv_DevNode* ChildNamed(CKiv_DevNode& logger, const char* name)
{
    for (int i = 0; i < logger.GetChildCount(); ++i) {
        if (logger.GetChild(i)->GetName() == name)
            return logger.GetChild(i);
    }
    return nullptr;
}

std::vector<DWORD> NIDsOf(const CKiv_DevLibNode& entry)
{
    CDWordArray nids;
    entry.GetParmNIDList(nids);
    return std::vector<DWORD>(nids.GetData(), nids.GetData() + nids.GetSize());
}

class ProjectSetupSmartSensorTest : public SampleProjectTest {
protected:
    void SetUp() override
    {
        inletFields = ",sdi=0,sdicount=1,sdipara=1/6/12,znodesn=305/12/4711";
        SampleProjectTest::SetUp();
    }

    // Property on the site tree's item of the label.
    void PropertyOf(const CString& label)
    {
        sitetreeclicks::ChooseOnItem(*app->m_pMainWnd, label, CKiv2_SiteTreeCtrl::ID_TREE_PROPERTY);
    }
};

// What the three sheets showed on the way.
struct SmartSeen {
    ConnectionTestSeen test;
    CString foundAddress;
    std::vector<CString> sondeLines;
    std::vector<CString> serialLines;
    std::vector<CString> messages;
};

TEST_F(ProjectSetupSmartSensorTest, SmartSensorsAddedThroughTheSensorPageAndKeptInTheProject)
{
    CQuorixDoc* doc = OpenSample();
    ASSERT_NE(doc, nullptr) << DiagText();
    CKiv_DevNode* logger = doc->m_SiteArray.GetSiteAt(0)->GetDev(0);
    const int nSensorsBefore = logger->GetChildCount();
    SmartSeen seen;

    const CScriptedResponder::WindowAction sdi12Sheet = [&](CWnd& window) {
        CWnd& page = *static_cast<CPropertySheet&>(window).GetActivePage();
        responder.ExpectWindow(ConnectionTestDialog(seen.test, "ProjectSetupSmart-testport.png"));
        CUserInput::Type(page, SmartPg::IDC_ADDRESS, "?");
        CUserInput::Press(page, SmartPg::IDC_TEST_PORT);
        seen.foundAddress = ItemText(page, SmartPg::IDC_ADDRESS);
        CUserInput::Press(window, ID_WIZFINISH);
    };
    const CScriptedResponder::WindowAction sondeSheet = [&](CWnd& window) {
        CWnd& page = *static_cast<CPropertySheet&>(window).GetActivePage();
        CUserInput::Choose(page, SmartPg::IDC_PORT, ComboIndex(page, SmartPg::IDC_PORT, "SDI-12"));

        CUserInput::Type(page, SmartPg::IDC_ADDRESS, "0");
        CUserInput::Press(page, SmartPg::IDC_DETAIL);
        CUserInput::Choose(page, SmartPg::IDC_PWR_TYPE, 1);
        CUserInput::Type(page, SmartPg::IDC_PWR_DURATION, "1");
        CUserInput::Press(page, SmartPg::IDC_DETECT);
        seen.sondeLines = Lines(page, SmartPg::IDC_SELECTED);
        quorix_test::SaveScreenshot(window.m_hWnd, "ProjectSetupSmart-sonde.png");
        CUserInput::Press(window, ID_WIZFINISH);
    };
    const CScriptedResponder::WindowAction zNodeSheet = [&](CWnd& window) {
        CWnd& page = *static_cast<CPropertySheet&>(window).GetActivePage();
        responder.AnswerMessageBox(IDYES);
        CUserInput::Press(page, ZNodePg::IDC_DETECT);
        seen.serialLines = Lines(page, ZNodePg::IDC_SELECTED);
        quorix_test::SaveScreenshot(window.m_hWnd, "ProjectSetupSmart-znode.png");
        CUserInput::Press(window, ID_WIZFINISH);
    };
    struct Sensor {
        DWORD dwNID;
        const char* name;
        const CScriptedResponder::WindowAction& sheet;
    };
    const Sensor sensors[] = {
        {kGenericSDI12, "Stage", sdi12Sheet},
        {kSondeV2, "Sonde", sondeSheet},
        {kZNodeString, "String", zNodeSheet},
    };
    responder.ExpectWindow([&](CWnd& window) {
        for (int i = 0; i < 3; ++i)
            CUserInput::Press(window, ID_WIZNEXT);
        auto& sheet = static_cast<CKiv2_ProjSetupSht&>(window);
        ASSERT_EQ(sheet.GetActivePage(), &sheet.m_sensorPg);
        CKiv2_ProjSetup_SensorPg& page = sheet.m_sensorPg;
        for (const Sensor& sensor : sensors) {
            ClickDevice(page, *doc, *logger);
            PickDevice(page, sensor.dwNID);
            CUserInput::Type(page, WizardBasePg::IDC_NAME, sensor.name);
            responder.ExpectWindow(sensor.sheet);
            CUserInput::Press(page, WizardBasePg::IDC_ADD);
        }
        seen.messages = responder.MessageTexts();
        quorix_test::SaveScreenshot(window.m_hWnd, "ProjectSetupSmart-sensors.png");
        CUserInput::Press(window, IDCANCEL);
    });
    app->m_pMainWnd->SendMessage(WM_COMMAND, CQuorixDoc::kCmdSetupDeviceWizard, 0);
    EXPECT_EQ(responder.PendingWindowActions(), 0);

    EXPECT_TRUE(seen.test.bOpened);
    EXPECT_EQ(seen.foundAddress, "0");
    // The sonde's three codes, through the program's parameter library.
    std::vector<CString> sondeLabels;
    for (DWORD dwCode : kSondeCodes)
        sondeLabels.push_back(GetParmDB().GetNIDLabel(GetParmDB().FindParmIndex(dwCode)));
    EXPECT_EQ(seen.sondeLines, sondeLabels);
    EXPECT_EQ(seen.serialLines, (std::vector<CString>{"000012", "000305", "004711"}));
    // Only Detect's question of the string: no refusal, no failure.
    ASSERT_EQ(seen.messages.size(), 1u) << DiagText();
    EXPECT_EQ(seen.messages[0].Find("Warning: current Z-Node serial number list will be replaced"), 0);
    ASSERT_EQ(logger->GetChildCount(), nSensorsBefore + 3);

    // Saved and opened again, the project keeps what the sheets set.
    ASSERT_TRUE(doc->OnSaveDocument(ProjectPath().c_str())) << DiagText();
    EndApp();
    ASSERT_TRUE(Start({"/nodoc"}));
    doc = dynamic_cast<CQuorixDoc*>(app->OpenDocumentFile(ProjectPath().c_str()));
    ASSERT_NE(doc, nullptr) << DiagText();
    app->m_pMainWnd->m_hWnd->resize(900, 600);
    logger = doc->m_SiteArray.GetSiteAt(0)->GetDev(0);
    CKiv_DevNode* stage = ChildNamed(*logger, "Stage");
    CKiv_DevNode* sonde = ChildNamed(*logger, "Sonde");
    CKiv_DevNode* string = ChildNamed(*logger, "String");
    ASSERT_TRUE(stage != nullptr && sonde != nullptr && string != nullptr);
    EXPECT_EQ(stage->GetLibNode().GetDevAddr(), 0);
    EXPECT_TRUE(stage->GetLibNode().IsSDI12Conn());
    EXPECT_TRUE(sonde->GetLibNode().IsSDI12Conn());
    EXPECT_EQ(NIDsOf(sonde->GetLibNode()).size(), std::size(kSondeCodes));
    EXPECT_EQ(sonde->GetLibNode().GetPwrChannel(), 1);
    const CMyDWordArray& serials = string->GetLibNode().m_dwValueList;
    ASSERT_EQ(serials.GetSize(), 3);
    EXPECT_EQ(serials.GetAt(0), 12u);
    EXPECT_EQ(serials.GetAt(2), 4711u);
    EXPECT_EQ(NIDsOf(string->GetLibNode()).back(), static_cast<DWORD>(202) << 16);

    // Property opens the smart sheet on a copy: Cancel changes nothing.
    const std::string fileBefore = ReadWholeFile(ProjectPath());
    CString caption;
    CString shownAddress;
    responder.ExpectWindow([&](CWnd& window) {
        window.GetWindowText(caption);
        CWnd& page = *static_cast<CPropertySheet&>(window).GetActivePage();
        shownAddress = ItemText(page, SmartPg::IDC_ADDRESS);
        CUserInput::Type(page, SmartPg::IDC_ADDRESS, "5");
        quorix_test::SaveScreenshot(window.m_hWnd, "ProjectSetupSmart-property.png");
        CUserInput::Press(window, IDCANCEL);
    });
    PropertyOf("Stage");
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    EXPECT_EQ(caption, "Smart Sensor Properties");
    EXPECT_EQ(shownAddress, "0");
    EXPECT_EQ(stage->GetLibNode().GetDevAddr(), 0);
    EXPECT_EQ(ReadWholeFile(ProjectPath()), fileBefore) << "Cancel saved the project";
}

} // namespace project_setup_smart_sensor_test
