// The PC alarm pages and the logger alert page of the device property
// sheet: the alarms shown are the parameters' own, the set points are
// checked before a parameter can be left, Apply stores what was typed into
// the parameters' alarm lists; the alert page shows the configuration's
// rule and writes only a changed one.

#include "DeviceSheetTestSupport.h"

#include "alarms/CAlarmObjArray.h"
#include "alarms/CThresholdAlarmFactory.h"
#include "datasrc/CParmObj.h"
#include "drivers/korvane/loggers/CKorvaneConfig.h"
#include "drivers/base/sampledb/CParmData.h"
#include "alarms/ui/CAlarmActDlg.h"
#include "core/ui/CoreUiStrings.h"
#include "setup/device/CDevAlarmPage.h"
#include "setup/device/CDevGeneralPage.h"
#include "setup/device/CDevPelkAlarmPg.h"
#include "setup/device/CDevPropSheet.h"

#include <memory>
#include <vector>

namespace {

using devpage_test::DevicePageTest;
using PropAlarmPg = CDevAlarmPage;

class DevAlarmPagesTest : public DevicePageTest {
protected:
    DevAlarmPagesTest()
    {
        for (const char* name : {"Stage", "Temp", "Cond"}) {
            auto* pParm = new CParmObj;
            pParm->SetCustomText(TRUE);
            pParm->SetLongName(name);
            pParm->SetLongUnit("u");
            pParm->SetShortName(name);
            caches.push_back(std::make_unique<CParmData>());
            pParm->SetParmData(caches.back().get());
            dataSrc.InsertParmObj(pParm, -1);
        }
    }

    CAlarmObjArray& Alarms(int nParm) { return *GetThresholdAlarms(dataSrc.GetParmObj(nParm)); }

    // Adds a threshold alarm with one flash-message action.
    CAlarmObj& AddAlarm(int nParm, int nCondType, BOOL bEnabled, double dSet, double dReset)
    {
        auto* pAlarm = new CAlarmObj;
        pAlarm->SetCondType(nCondType);
        pAlarm->SetEnabled(bEnabled);
        pAlarm->GetCond().SetSetValue1(dSet);
        pAlarm->GetCond().SetResetValue(dReset);
        pAlarm->GetAction(0)->SetType(CAlarmAct::kFlashMessage);
        Alarms(nParm).Add(pAlarm);
        return *pAlarm;
    }

    // The first alarm of the kind in a parameter's list, or null.
    CAlarmObj* Stored(int nParm, int nCondType)
    {
        for (int i = 0; i < Alarms(nParm).GetSize(); ++i)
            if (Alarms(nParm).GetAt(i)->GetCondType() == nCondType)
                return Alarms(nParm).GetAt(i);
        return nullptr;
    }

    // Selects the tree item of the parameter as a click does.
    static void ChooseParm(CDevAlarmPage& page, int nParm)
    {
        CTreeCtrl& tree = page.GetTree();
        for (HTREEITEM h = tree.GetNextItem(nullptr, TVGN_ROOT); h != nullptr; h = tree.GetNextDepthFirstItem(h))
            if (tree.GetParentItem(h) != nullptr || tree.GetChildItem(h) == nullptr)
                if (tree.GetItemData(h) == static_cast<DWORD_PTR>(nParm)) {
                    tree.SelectItem(h);
                    return;
                }
        FAIL() << "no item for parameter " << nParm;
    }

    CThresholdAlarmRegistration registration;
    std::vector<std::unique_ptr<CParmData>> caches;
};

// The older page opens on the first parameter with its stored high alarm;
// a low alarm typed for the second parameter and OK land in its list.
TEST_F(DevAlarmPagesTest, AlarmPageShowsTheParametersAlarmsAndOkStoresThem)
{
    AddAlarm(0, CAlarmObj::kHighThreshold, TRUE, 50.0, 45.0);
    AddAlarm(1, CAlarmObj::kLowThreshold, FALSE, 0.0, 0.0);
    CDevPropSheet sheet(&dataSrc, nullptr);
        sheet.GetGeneralPage()->PresetFromDataSrc();
    CString highSet;
    int nHighEnabled = -1;
    std::vector<CString> tree;
    responder.ExpectWindow([&](CWnd& window) {
        auto& shown = static_cast<CPropertySheet&>(window);
        ASSERT_TRUE(shown.SetActivePage(sheet.GetAlarmPage()));
        CDevAlarmPage& page = *sheet.GetAlarmPage();
        CTreeCtrl& ctrl = page.GetTree();
        for (HTREEITEM h = ctrl.GetNextItem(nullptr, TVGN_ROOT); h != nullptr; h = ctrl.GetNextDepthFirstItem(h))
            tree.push_back(ctrl.GetItemText(h));
        highSet = sheet_test::Text(page, PropAlarmPg::IDC_HIGH_SET);
        nHighEnabled = static_cast<int>(page.IsDlgButtonChecked(PropAlarmPg::IDC_HIGH_ENABLE));
        quorix_test::SaveScreenshot(shown.m_hWnd, "DevAlarmPage.png");
        ChooseParm(page, 1);
        EXPECT_EQ(page.GetTree().GetItemData(page.GetTree().GetSelectedItem()), 1u);
        CUserInput::SetCheck(page, PropAlarmPg::IDC_LOW_ENABLE, BST_CHECKED);
        CUserInput::Type(page, PropAlarmPg::IDC_LOW_SET, "10");
        CUserInput::Type(page, PropAlarmPg::IDC_LOW_RESET, "12");
        CUserInput::Press(shown, IDOK);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_TRUE(responder.MessageTexts().empty()) << ::testing::PrintToString(responder.MessageTexts());
    EXPECT_EQ(tree, (std::vector<CString>{"Inlet", "Stage (u)", "Temp (u)", "Cond (u)"}));
    EXPECT_EQ(highSet, "50");
    EXPECT_EQ(nHighEnabled, 1);
    ASSERT_NE(Stored(1, CAlarmObj::kLowThreshold), nullptr);
    EXPECT_TRUE(Stored(1, CAlarmObj::kLowThreshold)->IsEnabled());
    EXPECT_EQ(Stored(1, CAlarmObj::kLowThreshold)->GetCond().GetSetValue1(), 10.0);
    EXPECT_EQ(Stored(1, CAlarmObj::kLowThreshold)->GetCond().GetResetValue(), 12.0);
    EXPECT_EQ(Alarms(1).GetSize(), 1);
    EXPECT_EQ(Stored(0, CAlarmObj::kHighThreshold)->GetCond().GetSetValue1(), 50.0);
    // A parameter without alarms gets none added for alarms left off.
    EXPECT_EQ(Alarms(2).GetSize(), 0);
}

// Set points on the wrong side of their reset points, or an enabled alarm
// without an action, keep the user on the parameter; nothing is stored.
TEST_F(DevAlarmPagesTest, SetPointsAreCheckedBeforeTheParameterIsLeft)
{
    AddAlarm(0, CAlarmObj::kHighThreshold, FALSE, 0.0, 0.0);
    AddAlarm(0, CAlarmObj::kLowThreshold, FALSE, 0.0, 0.0);
    CString lowSetPoint;
    CString highSetPoint;
    lowSetPoint.LoadString(PropAlarmPg::IDS_LOW_SET_POINT);
    highSetPoint.LoadString(PropAlarmPg::IDS_HIGH_SET_POINT);
    struct Case {
        int nEnable;
        const char* set;
        const char* reset;
        CString message;
    };
    const Case cases[] = {
        {PropAlarmPg::IDC_LOW_ENABLE, "10", "10", lowSetPoint},
        {PropAlarmPg::IDC_HIGH_ENABLE, "50", "50", highSetPoint},
        {PropAlarmPg::IDC_HIGH_ENABLE, "50", "55", highSetPoint},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set + std::string("/") + c.reset);
        responder.ClearMessageBoxes();
        CDevPropSheet sheet(&dataSrc, nullptr);
        sheet.GetGeneralPage()->PresetFromDataSrc();
        HTREEITEM hAfter = nullptr;
        HTREEITEM hBefore = nullptr;
        responder.ExpectWindow([&](CWnd& window) {
            auto& shown = static_cast<CPropertySheet&>(window);
            ASSERT_TRUE(shown.SetActivePage(sheet.GetAlarmPage()));
            CDevAlarmPage& page = *sheet.GetAlarmPage();
            hBefore = page.GetTree().GetSelectedItem();
            const bool bLow = c.nEnable == PropAlarmPg::IDC_LOW_ENABLE;
            CUserInput::SetCheck(page, c.nEnable, BST_CHECKED);
            CUserInput::Type(page, bLow ? PropAlarmPg::IDC_LOW_SET : PropAlarmPg::IDC_HIGH_SET, c.set);
            CUserInput::Type(page, bLow ? PropAlarmPg::IDC_LOW_RESET : PropAlarmPg::IDC_HIGH_RESET, c.reset);
            ChooseParm(page, 1);
            hAfter = page.GetTree().GetSelectedItem();
            CUserInput::Press(shown, IDCANCEL);
        });
        sheet.DoModal();
        EXPECT_EQ(hAfter, hBefore);
        ASSERT_FALSE(responder.MessageTexts().empty());
        EXPECT_EQ(responder.MessageTexts()[0], c.message);
        EXPECT_FALSE(Stored(0, CAlarmObj::kHighThreshold)->IsEnabled());
        EXPECT_FALSE(Stored(0, CAlarmObj::kLowThreshold)->IsEnabled());
    }
}

// The device setup sheet's twin lists the parameters alone and stores the
// same way.
TEST_F(DevAlarmPagesTest, FlatAlarmPageListsParametersAndStores)
{
    AddAlarm(2, CAlarmObj::kHighThreshold, FALSE, 0.0, 0.0);
    CKiv2_DevSetupQuorixAlarmPg page(&dataSrc);
    std::vector<CString> items;
    RunSheet(page, [&](CWnd& window) {
        CTreeCtrl& tree = page.GetTree();
        for (HTREEITEM h = tree.GetNextItem(nullptr, TVGN_ROOT); h != nullptr; h = tree.GetNextDepthFirstItem(h))
            items.push_back(tree.GetItemText(h));
        ChooseParm(page, 2);
        CUserInput::SetCheck(page, PropAlarmPg::IDC_HIGH_ENABLE, BST_CHECKED);
        CUserInput::Type(page, PropAlarmPg::IDC_HIGH_SET, "30");
        CUserInput::Type(page, PropAlarmPg::IDC_HIGH_RESET, "25");
        quorix_test::SaveScreenshot(window.m_hWnd, "DevSetupQuorixAlarmPage.png");
        CUserInput::Press(window, IDOK);
    });
    EXPECT_EQ(items, (std::vector<CString>{"Stage (u)", "Temp (u)", "Cond (u)"}));
    ASSERT_NE(Stored(2, CAlarmObj::kHighThreshold), nullptr);
    EXPECT_TRUE(Stored(2, CAlarmObj::kHighThreshold)->IsEnabled());
    EXPECT_EQ(Stored(2, CAlarmObj::kHighThreshold)->GetCond().GetSetValue1(), 30.0);
}

// The second action of an alarm may not repeat the first one's kind: the
// edit is refused and the action stays as it was; "None" twice is allowed.
TEST_F(DevAlarmPagesTest, AnActionMayNotRepeatTheOtherActionsKind)
{
    AddAlarm(0, CAlarmObj::kHighThreshold, TRUE, 50.0, 45.0);
    struct Case {
        const char* kind;
        bool bRefused;
    };
    const Case cases[] = {{"Flash", true}, {"None", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        responder.ClearMessageBoxes();
        CDevPropSheet sheet(&dataSrc, nullptr);
        sheet.GetGeneralPage()->PresetFromDataSrc();
        CString label;
        responder.ExpectWindow([&](CWnd& window) {
            auto& shown = static_cast<CPropertySheet&>(window);
            ASSERT_TRUE(shown.SetActivePage(sheet.GetAlarmPage()));
            CWnd& page = *shown.GetActivePage();
            responder.ExpectWindow([&](CWnd& dialog) {
                const std::vector<CString> kinds = sheet_test::ComboItems(dialog, CAlarmActDlg::IDC_ACTION);
                for (int i = 0; i < static_cast<int>(kinds.size()); ++i)
                    if (kinds[static_cast<std::size_t>(i)].Find(c.kind) == 0) {
                        CUserInput::Choose(dialog, CAlarmActDlg::IDC_ACTION, i);
                        break;
                    }
                CUserInput::Press(dialog, IDC_GUARDED_OK);
            });
            CUserInput::Press(page, PropAlarmPg::IDC_HIGH_ACTION2);
            label = sheet_test::Text(page, PropAlarmPg::IDC_HIGH_ACTION2_LABEL);
            CUserInput::Press(shown, IDCANCEL);
        });
        sheet.DoModal();
        EXPECT_EQ(responder.MessageTexts().empty(), !c.bRefused) << ::testing::PrintToString(responder.MessageTexts());
        if (c.bRefused) {
            EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{PropAlarmPg::kDuplicateAction});
            EXPECT_EQ(label, "None");
        }
    }
}

// The alert page shows the configuration's rule, builds the message format
// from the chosen parameter and condition, and sends nothing when OK finds
// the rule unchanged.
TEST_F(DevAlarmPagesTest, AlertPageShowsTheRuleAndSendsOnlyAChange)
{
    ASSERT_NO_FATAL_FAILURE(StartLogger(5));
    dataSrc.SetDevType(0x10084);
    auto& config = *dynamic_cast<CKorvaneConfig*>(dataSrc.GetDevConfig());
    config.m_AlertLogic.m_byRuleState = CAlertLogic::RuleGreaterOrEqual;
    config.m_AlertLogic.m_byParm = 1;
    config.m_AlertLogic.m_fValue = 25.5f;
    config.m_AlertLogic.m_nAction = CAlertLogic::ActionEmail;
    config.m_AlertLogic.m_strDestination = "ops@example.org";
    CString label;
    CString value;
    {
        CDevPropSheet sheet(&dataSrc, nullptr);
        sheet.GetGeneralPage()->PresetFromDataSrc();
        responder.ExpectWindow([&](CWnd& window) {
            auto& shown = static_cast<CPropertySheet&>(window);
            ASSERT_TRUE(shown.SetActivePage(sheet.GetLoggerAlertPage()));
            CWnd& page = *shown.GetActivePage();
            label = sheet_test::Text(page, CDevPelkAlarmPg::IDC_DESTINATION_LABEL);
            value = sheet_test::Text(page, CDevPelkAlarmPg::IDC_VALUE);
            quorix_test::SaveScreenshot(shown.m_hWnd, "DevPelkAlarmPage.png");
            CUserInput::Press(shown, IDOK);
        });
        EXPECT_EQ(sheet.DoModal(), IDOK);
    }
    EXPECT_EQ(label, "Email address");
    EXPECT_EQ(value, "25.5");
    EXPECT_FALSE(sim.HasEvent("RX")) << ::testing::PrintToString(sim.Events());

    CString format;
    {
        CDevPropSheet sheet(&dataSrc, nullptr);
        sheet.GetGeneralPage()->PresetFromDataSrc();
        responder.ExpectWindow([&](CWnd& window) {
            auto& shown = static_cast<CPropertySheet&>(window);
            ASSERT_TRUE(shown.SetActivePage(sheet.GetLoggerAlertPage()));
            CWnd& page = *shown.GetActivePage();
            CUserInput::Choose(page, CDevPelkAlarmPg::IDC_PARM, 2);
            format = sheet_test::Text(page, CDevPelkAlarmPg::IDC_FORMAT);
            CUserInput::Press(shown, IDCANCEL);
        });
        sheet.DoModal();
    }
    // The parameter keeps its 2 decimals.
    EXPECT_EQ(format, "ALERT: HI Cond\\r%2.2");
}

} // namespace
