// The multi-channel 4-20 mA and mV page inside the wizard, driven as a user
// would: the add dialogs with the checks that refuse a channel, the order
// and delete buttons, the rain gauge's bucket and Next's interval check.

#include "drivers/korvane/loggers/C420maConfig.h"
#include "platform/ui/CListCtrl.h"
#include "setup/CSel1ParmDlg.h"
#include "setup/newdev/CAdd420maParmDlg.h"
#include "setup/newdev/CAddmVParmDlg.h"
#include "tests/setup/SensorSheetTestSupport.h"
#include "tests/setup/newdev/NewDevWizPageTestSupport.h"

#include <algorithm>
#include <vector>

namespace newdevwiz_test {
namespace {

using Pg = CNewDevWizMulti420maPg;

class Multi420maPageTest : public NewDevWizPageFixture {
protected:
    void SetUp() override
    {
        NewDevWizPageFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(sensor_sheet_test::CShippedParmLib::Loaded());
        CWordArray all;
        GetParmDB().GetGroupIDList(all);
        for (int i = 0; i < all.GetSize() && wOtherGroup == 0; ++i)
            if (all.GetAt(i) > 2 && GetParmDB().GetGroupItemCount(all.GetAt(i)) > 0)
                wOtherGroup = all.GetAt(i);
        ASSERT_NE(wOtherGroup, 0);
    }

    static std::vector<CString> Channels(CWnd& page)
    {
        auto& view = *static_cast<CListCtrl*>(page.GetDlgItem(Pg::IDC_CHANNELS));
        std::vector<CString> texts;
        for (int i = 0; i < view.GetItemCount(); ++i)
            texts.push_back(view.GetItemText(i, 0));
        return texts;
    }

    static int Selected(CWnd& page)
    {
        return static_cast<CListCtrl*>(page.GetDlgItem(Pg::IDC_CHANNELS))->GetNextItem(-1, LVNI_SELECTED);
    }

    // Picks the other group's first unit in the Select Parameter dialog.
    void PickOtherParm(CWnd& dlg)
    {
        responder.ExpectWindow([this](CWnd& pick) {
            const std::vector<CString> groups = ListItems(pick, CSel1ParmDlg::IDC_AVAILABLE);
            const auto it = std::find(groups.begin(), groups.end(), GetParmDB().GetGroupName(wOtherGroup));
            ASSERT_NE(it, groups.end());
            CUserInput::Choose(pick, CSel1ParmDlg::IDC_AVAILABLE, static_cast<int>(it - groups.begin()));
            CUserInput::Press(pick, CSel1ParmDlg::IDC_OK);
        });
        CUserInput::Press(dlg, CAdd420maParmDlg::IDC_PICK_PARM);
    }

    // Presses Add; the dialog takes the channel, logged value and (with
    // bOtherParm) the other parameter. A refused channel reopens the
    // dialog, which is then cancelled.
    void Add(CWnd& page, int nChannel, int nLoggedRadio, bool bOtherParm, bool bRefused)
    {
        responder.ExpectWindow([=, this](CWnd& dlg) {
            CUserInput::Choose(dlg, CAdd420maParmDlg::IDC_CHANNEL, nChannel);
            CUserInput::SetCheck(dlg, nLoggedRadio, BST_CHECKED);
            if (bOtherParm)
                PickOtherParm(dlg);
            if (bRefused)
                responder.ExpectWindow([](CWnd& reopened) { CUserInput::Press(reopened, IDCANCEL); });
            CUserInput::Press(dlg, IDOK);
        });
        CUserInput::Press(page, Pg::IDC_ADD);
    }

    sensor_sheet_test::CShippedParmLib parmLib;
    WORD wOtherGroup = 0;
};

constexpr int kNorm = CAdd420maParmDlg::IDC_LOGGED_NORM;
constexpr int kAvg = CAdd420maParmDlg::IDC_LOGGED_AVG;

TEST_F(Multi420maPageTest, AddRefusesATakenChannelOrParameterAndTheButtonsOrderAndDelete)
{
    CNewDevWizSheet sheet(nullptr, "Wizard");
    Pg& page = sheet.m_multi420maPg;
    std::vector<std::vector<CString>> steps;
    std::vector<int> selections;
    RunPage(sheet, page, Pg::kTypeMulti420ma, [&](CWnd& sh, CWnd& pg) {
        EXPECT_EQ(Text(pg, Pg::IDC_LOG_INTERVAL), "30");
        EXPECT_EQ(pg.IsDlgButtonChecked(Pg::IDC_LOG_BATTERY), BST_CHECKED);
        EXPECT_FALSE(pg.GetDlgItem(Pg::IDC_RAIN_BUCKET)->IsWindowVisible());
        Add(pg, 1, kNorm, false, false);
        Add(pg, 1, kNorm, true, true);  // channel taken
        Add(pg, 3, kAvg, false, true);  // parameter taken
        Add(pg, 3, kAvg, true, false);
        steps.push_back(Channels(pg));
        quorix_test::SaveScreenshot(sh.m_hWnd, "NewDevWizMulti420maPg.png");
        CUserInput::Choose(pg, Pg::IDC_CHANNELS, 1);
        CUserInput::Press(pg, Pg::IDC_UP);
        steps.push_back(Channels(pg));
        selections.push_back(Selected(pg));
        CUserInput::Press(pg, Pg::IDC_UP); // first row: nothing
        CUserInput::Choose(pg, Pg::IDC_CHANNELS, 1);
        CUserInput::Press(pg, Pg::IDC_DOWN); // last row: nothing
        steps.push_back(Channels(pg));
        CUserInput::Press(pg, Pg::IDC_DEL);
        steps.push_back(Channels(pg));
        selections.push_back(Selected(pg));
        CUserInput::Press(pg, Pg::IDC_DEL);
        steps.push_back(Channels(pg));
        selections.push_back(Selected(pg));
        EXPECT_TRUE(PressNext(sh, pg)) << "an empty list is accepted";
    });
    const CString note = "For the same log and sample interval, avg, min, and max are the same as norm value.";
    EXPECT_EQ(responder.MessageTexts(),
              (std::vector<CString>{"AD channel already allocated.", note, "Parameter already exist.", note}));
    const std::vector<std::vector<CString>> expected = {
        {"AD1", "AD3"}, {"AD3", "AD1"}, {"AD3", "AD1"}, {"AD3"}, {}};
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(selections, (std::vector<int>{0, 0, -1}));
    EXPECT_EQ(page.GetConfig().GetSize(), 0);
}

TEST_F(Multi420maPageTest, AcceptedChannelsKeepTheirValuesInOrder)
{
    CNewDevWizSheet sheet(nullptr, "Wizard");
    Pg& page = sheet.m_multi420maPg;
    RunPage(sheet, page, Pg::kTypeMulti420ma, [&](CWnd& sh, CWnd& pg) {
        Add(pg, 4, kNorm, true, false);
        Add(pg, 2, kNorm, false, false);
        EXPECT_TRUE(PressNext(sh, pg));
    });
    const C420maConfigPtrArray& list = page.GetConfig();
    ASSERT_EQ(list.GetSize(), 2);
    EXPECT_EQ(list.GetAt(0)->GetChannel(), 4);
    EXPECT_EQ(list.GetAt(0)->GetParmNID(), static_cast<DWORD>(wOtherGroup) << 16);
    EXPECT_EQ(list.GetAt(1)->GetChannel(), 2);
    EXPECT_EQ(list.GetAt(1)->GetParmNID(), 0x7F0000U);
    EXPECT_EQ(list.GetAt(1)->m_StoredScaling, list.GetAt(1)->m_Scaling);
}

TEST_F(Multi420maPageTest, MillivoltPointsMustDiffer)
{
    CNewDevWizSheet sheet(nullptr, "Wizard");
    Pg& page = sheet.m_multi420maPg;
    RunPage(sheet, page, Pg::kTypeMultimV, [&](CWnd&, CWnd& pg) {
        for (const char* point2 : {"0", "2500"}) {
            responder.ExpectWindow([=](CWnd& dlg) {
                CUserInput::Choose(dlg, CAddmVParmDlg::IDC_CHANNEL, 0);
                CUserInput::Type(dlg, CAddmVParmDlg::IDC_POINT2_MV, point2);
                CUserInput::Press(dlg, IDOK);
            });
        }
        CUserInput::Press(pg, Pg::IDC_ADD);
    });
    EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{"Invalid value."});
    ASSERT_EQ(page.GetConfig().GetSize(), 1);
    EXPECT_EQ(page.GetConfig().GetAt(0)->m_nType, C420maConfig::TypeMillivolt);
    EXPECT_EQ(page.GetConfig().GetAt(0)->GetParmNID(), 0x7E0000U);
}

struct IntervalCase {
    const char* log;
    const char* sample;
    bool bAccepted;
};

TEST_F(Multi420maPageTest, NextWantsALogIntervalThatIsAMultipleOfTheSampleInterval)
{
    const IntervalCase cases[] = {
        {"15", "5", true}, {"10", "4", false}, {"4", "5", false}, {"7", "0", true}};
    for (const IntervalCase& c : cases) {
        SCOPED_TRACE(std::string(c.log) + "/" + c.sample);
        responder.ClearMessageBoxes();
        CNewDevWizSheet sheet(nullptr, "Wizard");
        Pg& page = sheet.m_multi420maPg;
        bool bLeft = false;
        RunPage(sheet, page, Pg::kTypeMulti420ma, [&](CWnd& sh, CWnd& pg) {
            CUserInput::Type(pg, Pg::IDC_LOG_INTERVAL, c.log);
            CUserInput::Type(pg, Pg::IDC_SAMPLE_INTERVAL, c.sample);
            CUserInput::SetCheck(pg, Pg::IDC_LOG_TO_PC, BST_CHECKED);
            CUserInput::SetCheck(pg, Pg::IDC_LOG_TEMPERATURE, BST_CHECKED);
            CUserInput::SetCheck(pg, Pg::IDC_LOG_BATTERY, BST_UNCHECKED);
            CUserInput::SetCheck(pg, Pg::IDC_LOG_RAIN, BST_CHECKED);
            EXPECT_TRUE(pg.GetDlgItem(Pg::IDC_RAIN_BUCKET)->IsWindowVisible());
            CUserInput::Choose(pg, Pg::IDC_RAIN_BUCKET, 1);
            bLeft = PressNext(sh, pg);
        });
        EXPECT_EQ(bLeft, c.bAccepted);
        const C420maConfigPtrArray& list = page.GetConfig();
        if (c.bAccepted) {
            EXPECT_TRUE(responder.MessageTexts().empty());
            EXPECT_EQ(list.GetLogInterval(), static_cast<DWORD>(std::atoi(c.log) * 60));
            EXPECT_EQ(list.GetSampleInterval(), static_cast<DWORD>(std::atoi(c.sample) * 60));
            EXPECT_EQ(list.m_dwLoggerAttached, 1U);
            EXPECT_EQ(list.m_dwTemperatureRecord, 1U);
            EXPECT_EQ(list.m_dwBatteryRecord, 0U);
            EXPECT_EQ(list.m_dwRainRecord, 1U);
            EXPECT_EQ(list.m_dwRainBucketKind, 1U);
        } else {
            EXPECT_EQ(responder.MessageTexts(),
                      std::vector<CString>{"Log interval must be multiple of sample interval."});
            EXPECT_EQ(list.GetLogInterval(), 1800U) << "nothing written";
            EXPECT_EQ(list.m_dwBatteryRecord, 1U);
            EXPECT_EQ(list.m_dwRainRecord, 0U);
        }
    }
}

} // namespace
} // namespace newdevwiz_test
