// What the project setup wizard's Logger and Sensor steps make, as a user
// sees it, on the sample project through Project > Setup Device Wizard: a
// new logger shows an id of its own past the sample loggers' ids, joins the
// default site (so the trees and pickers that walk the sites offer it), and
// a name typed for one device is not given to the next one unasked.

#include "tests/shell/MenuBarClicks.h"
#include "tests/shell/ProjectMapTestSupport.h"
#include "tests/shell/SampleProjectFixture.h"

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CGroupDataSrcObj.h"
#include "platform/ui/CPropertySheet.h"
#include "setup/CKiv2_ProjSetupSht.h"
#include "setup/CKiv2_ProjSetup_FinishPg.h"
#include "setup/CKiv2_SetupDumbSensorPg.h"
#include "setup/CKiv2_SetupLoggerPg.h"
#include "tests/support/Screenshot.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using NamesBasePg = CKiv2_ProjSetup_BasePg;
constexpr DWORD kNamesPelk = 0x00100001;
constexpr DWORD kNames420mA = 0x00270010;

// The logger setup sheet: the simulated logger's port, its address, Finish.
CScriptedResponder::WindowAction NamesFinishLoggerSheet()
{
    return [](CWnd& loggerSheet) {
        CWnd& page = *static_cast<CPropertySheet&>(loggerSheet).GetActivePage();
        projectmaptest::ChooseCom3(page);
        CUserInput::Type(page, CKiv2_SetupLoggerPg::IDC_LOGGER_ADDR, "5");
        CUserInput::Press(loggerSheet, ID_WIZFINISH);
    };
}

// The analog sheet on input AD<n>, then Finish.
CScriptedResponder::WindowAction NamesFinishAnalogSheet(int nInput)
{
    return [nInput](CWnd& window) {
        CWnd& page = *static_cast<CPropertySheet&>(window).GetActivePage();
        CUserInput::Choose(page, CKiv2_SetupDumbSensorPg::IDC_CHANNEL, nInput);
        CUserInput::Press(window, ID_WIZFINISH);
    };
}

class ProjectSetupNamesTest : public SampleProjectTest {
protected:
    // Project > Setup Device Wizard, chosen with the mouse.
    void RunWizardFromMenu(CScriptedResponder::WindowAction action)
    {
        responder.ExpectWindow(std::move(action));
        const std::string failure = menuclicks::ChooseFromMenuBar(app->m_pMainWnd->m_hWnd,
                                                                  CQuorixDoc::kCmdSetupDeviceWizard);
        EXPECT_EQ(failure, "");
        EXPECT_EQ(responder.PendingWindowActions(), 0);
    }
};

TEST_F(ProjectSetupNamesTest, NewLoggersAndSensorsAreNamedAndNumberedApart)
{
    CScopedEnv com3("QUORIX_COM3", loggers.PtyPath());
    CQuorixDoc* doc = OpenSample();
    ASSERT_NE(doc, nullptr) << DiagText();
    CKiv2_SiteObj& site = *doc->m_SiteArray.GetSiteAt(0);
    const int nDevsBefore = site.GetDevCount();
    int nLargestShownID = 0;
    for (int i = 0; i < doc->GetDataSrcCount(); ++i)
        nLargestShownID = std::max(nLargestShownID, static_cast<int>(doc->GetDataSrc(i)->GetDeviceID()));

    std::vector<CString> loggerLabels;
    std::vector<CString> nameAfterAdd;
    RunWizardFromMenu([&](CWnd& window) {
        auto& sheet = static_cast<CKiv2_ProjSetupSht&>(window);
        CUserInput::Press(window, ID_WIZNEXT);
        CUserInput::Press(window, ID_WIZNEXT);
        CKiv2_ProjSetup_LoggerPg& loggerPg = sheet.m_loggerPg;
        // Two loggers: the first named, the second left to the library.
        for (const char* name : {"North inlet", ""}) {
            projectmaptest::ClickSite(loggerPg, site);
            projectmaptest::PickDevice(loggerPg, kNamesPelk);
            if (*name != '\0')
                CUserInput::Type(loggerPg, NamesBasePg::IDC_NAME, name);
            responder.ExpectWindow(NamesFinishLoggerSheet());
            CUserInput::Press(loggerPg, NamesBasePg::IDC_ADD);
            nameAfterAdd.push_back(projectmaptest::Text(loggerPg, NamesBasePg::IDC_NAME));
        }
        ASSERT_EQ(site.GetDevCount(), nDevsBefore + 2);
        for (int d = nDevsBefore; d < site.GetDevCount(); ++d)
            loggerLabels.push_back(NodeNameWithID(*doc, *site.GetDev(d)));

        // Two sensors on the first new logger: the first named.
        CUserInput::Press(window, ID_WIZNEXT);
        CKiv2_ProjSetup_SensorPg& sensorPg = sheet.m_sensorPg;
        projectmaptest::ClickDevice(sensorPg, *doc, *site.GetDev(nDevsBefore));
        int nInput = 2;
        for (const char* name : {"Inlet level", ""}) {
            projectmaptest::PickDevice(sensorPg, kNames420mA);
            if (*name != '\0')
                CUserInput::Type(sensorPg, NamesBasePg::IDC_NAME, name);
            responder.ExpectWindow(NamesFinishAnalogSheet(nInput++));
            CUserInput::Press(sensorPg, NamesBasePg::IDC_ADD);
            nameAfterAdd.push_back(projectmaptest::Text(sensorPg, NamesBasePg::IDC_NAME));
        }
        quorix_test::SaveScreenshot(window.m_hWnd, "ProjectSetupNames-sensors.png");
        CUserInput::Press(window, IDCANCEL);
    });
    EXPECT_EQ(nameAfterAdd, (std::vector<CString>{"", "", "", ""}));

    // The ids the Project Map shows: past every id the project had, and
    // each new one of its own; the data files' ids apart as well.
    CString first, second;
    first.Format("North inlet[%d]", nLargestShownID + 1);
    second.Format("Pelk[%d]", nLargestShownID + 2);
    EXPECT_EQ(loggerLabels, (std::vector<CString>{first, second}));
    std::set<int> uniqueIDs;
    for (int i = 0; i < doc->GetDataSrcCount(); ++i)
        uniqueIDs.insert(doc->GetDataSrc(i)->GetDevUniqueID());
    EXPECT_EQ(static_cast<int>(uniqueIDs.size()), doc->GetDataSrcCount());

    // The sensors: the second one is not named like the first.
    const CKiv_DevNode& logger = *site.GetDev(nDevsBefore);
    ASSERT_EQ(logger.GetChildCount(), 2);
    EXPECT_EQ(logger.GetChild(0)->GetDisplayName(), "Inlet level");
    EXPECT_EQ(logger.GetChild(1)->GetName(), "");
    EXPECT_NE(logger.GetChild(1)->GetDisplayName(), "Inlet level");

    // Both new loggers are members of the default site, whose members the
    // parameter pickers of charts and display pages list.
    const CGroupDataSrcObj* pDefault = doc->m_GroupArray.FindDefaultSite();
    ASSERT_NE(pDefault, nullptr);
    std::set<int> members;
    for (int m = 0; m < pDefault->GetNumMembers(); ++m)
        members.insert(pDefault->GetMemberID(m));
    for (int d = nDevsBefore; d < site.GetDevCount(); ++d)
        EXPECT_EQ(members.count(site.GetDev(d)->GetDataSrcIdx()), 1u) << d;
}

} // namespace
