// Manage Quorix Alarm from the Project menu on the sample project: the tree
// of e-mail and SMS alarms, an address added to the ticked device's alarms
// in bulk, the selected alarm's addresses, the refusals, the report, and
// that only Close ends the dialog.

#include "MenuBarClicks.h"
#include "SampleProjectFixture.h"

#include "alarms/CAlarmObj.h"
#include "alarms/CAlarmObjArray.h"
#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CParmObj.h"
#include "drivers/base/sampledb/CParmData.h"
#include "shell/CManageQuorixAlarmDlg.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TreeMouse.h"

#include <gtest/gtest.h>

namespace {

using Dlg = CManageQuorixAlarmDlg;

class AlarmManagerTest : public SampleProjectTest {
protected:
    std::string Choose(UINT nID) { return menuclicks::ChooseFromMenuBar(app->GetMainFrame()->m_hWnd, nID); }

    // An alarm on the parameter whose first action is of the type, with
    // the addresses.
    static CAlarmObj& AddAlarm(CBaseDataSrc& dataSrc, int nParm, int nType, std::vector<const char*> addresses)
    {
        auto& alarms = dynamic_cast<CAlarmObjArray&>(*dataSrc.GetParmObj(nParm)->GetParmData()->GetAlarmList());
        auto alarm = std::make_unique<CAlarmObj>();
        alarm->SetCondType(CAlarmObj::kHighThreshold);
        alarm->GetAction(0)->SetType(nType);
        for (const char* address : addresses)
            alarm->GetAction(0)->GetAddresses().Add(address);
        CAlarmObj& added = *alarm;
        alarms.Add(std::move(alarm));
        return added;
    }
    static std::vector<std::string> AddressesOf(const CAlarmObj& alarm)
    {
        std::vector<std::string> out;
        const CMyStringArray& list = alarm.GetAction(0)->GetAddresses();
        for (int i = 0; i < list.GetSize(); ++i)
            out.emplace_back(list.GetAt(i));
        return out;
    }
    static std::vector<std::string> Children(CTreeCtrl& tree, HTREEITEM hParent)
    {
        std::vector<std::string> out;
        for (HTREEITEM h = tree.GetChildItem(hParent); h != nullptr; h = tree.GetNextSiblingItem(h))
            out.emplace_back(tree.GetItemText(h));
        return out;
    }
};

TEST_F(AlarmManagerTest, AnAddressIsAddedToEveryAlarmOfTheTickedDevice)
{
    CQuorixDoc* doc = OpenSample();
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->GetDataSrcCount(), 2);
    CBaseDataSrc& inlet = *doc->GetDataSrc(0);
    CBaseDataSrc& outfall = *doc->GetDataSrc(1);
    ASSERT_GE(inlet.GetParmObjCount(), 2);
    CAlarmObj& inletMail = AddAlarm(inlet, 0, CAlarmAct::kSendEmail, {"ops@lake.test"});
    CAlarmObj& inletSms = AddAlarm(inlet, 1, CAlarmAct::kSendSMS, {"+15550100"});
    CAlarmObj& outfallMail = AddAlarm(outfall, 0, CAlarmAct::kSendEmail, {"Ops@Lake.test ", "lab@lake.test"});
    const std::string reportPath = (UsersFolder() / "Sample1_alarm.txt").string();

    responder.ExpectWindow([&](CWnd& window) {
        auto& dialog = static_cast<Dlg&>(window);
        CTreeCtrl& tree = dialog.m_Tree;
        const HTREEITEM hInlet = tree.GetRootItem();
        ASSERT_NE(hInlet, nullptr);
        const HTREEITEM hOutfall = tree.GetNextSiblingItem(hInlet);
        ASSERT_NE(hOutfall, nullptr);
        EXPECT_EQ(std::string(tree.GetItemText(hInlet)), std::string(inlet.GetNameWithID()));
        // Only e-mail alarms at first; SMS ticked adds the SMS alarm.
        EXPECT_EQ(Children(tree, hInlet).size(), 1u);
        CUserInput::SetCheck(dialog, Dlg::IDC_SMS, BST_CHECKED);
        const HTREEITEM hInletAgain = tree.GetRootItem();
        EXPECT_EQ(Children(tree, hInletAgain).size(), 2u);
        EXPECT_EQ(Children(tree, hInletAgain).front(),
                  std::string(inlet.GetParmObj(0)->GetNameUnit()) + ".High threshold Alarm");

        // Selecting the outfall's alarm shows its addresses.
        TreeMouse mouse(tree);
        const HTREEITEM hOutfallAlarm = tree.GetChildItem(tree.GetNextSiblingItem(hInletAgain));
        mouse.Click(mouse.LabelOf(hOutfallAlarm));
        CString shown;
        dialog.GetDlgItemText(Dlg::IDC_ADDRESSES, shown);
        EXPECT_EQ(std::string(shown), "Ops@Lake.test \r\nlab@lake.test\r\n");

        // The inlet ticked: its two alarms take the new address, once.
        mouse.Click(mouse.CheckBoxOf(hInletAgain));
        ASSERT_TRUE(tree.GetCheck(hInletAgain));
        CUserInput::Type(dialog, Dlg::IDC_ADDRESSES, "duty@lake.test\r\n+15550199");
        responder.AnswerMessageBox(IDYES);
        CUserInput::Press(dialog, Dlg::IDC_ADD_ADDRESS);
        EXPECT_TRUE(quorix_test::SaveScreenshot(dialog.m_hWnd, "manage-quorix-alarm.png"));

        // Refusals: no text, and Update with a device selected.
        CUserInput::Type(dialog, Dlg::IDC_ADDRESSES, "  ");
        CUserInput::Press(dialog, Dlg::IDC_DEL_ADDRESS);
        CUserInput::Type(dialog, Dlg::IDC_ADDRESSES, "x@lake.test");
        mouse.Click(mouse.LabelOf(hInletAgain));
        CUserInput::Press(dialog, Dlg::IDC_UPDATE_ADDRESS);

        CUserInput::Press(dialog, Dlg::IDC_DUMP_ALL);
        CUserInput::PressEscape(dialog);
        CUserInput::PressEnter(dialog);
        ASSERT_NE(dialog.m_hWnd, nullptr);
        EXPECT_TRUE(dialog.m_hWnd->isVisible());
        // The close box is Close.
        CUserInput::CloseWindow(dialog);
        EXPECT_TRUE(dialog.HasEnded());
    });
    ASSERT_EQ(Choose(CQuorixDoc::kCmdManageQuorixAlarm), "");
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_EQ(AddressesOf(inletMail), (std::vector<std::string>{"ops@lake.test", "duty@lake.test", "+15550199"}));
    EXPECT_EQ(AddressesOf(inletSms), (std::vector<std::string>{"+15550100", "duty@lake.test", "+15550199"}));
    EXPECT_EQ(AddressesOf(outfallMail), (std::vector<std::string>{"Ops@Lake.test ", "lab@lake.test"}));

    const std::vector<CString> texts = responder.MessageTexts();
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(std::string(texts[0]), "Are you sure you want to add the following contacts to the checked alarms?\n\n"
                                     "duty@lake.test\r\n+15550199");
    EXPECT_EQ(std::string(texts[1]), "Done!");
    EXPECT_EQ(std::string(texts[2]), "Please enter an address to delete.");
    EXPECT_EQ(std::string(texts[3]), "Selected item is not alarm or alert item.");
    EXPECT_EQ(std::string(texts[4]),
              "Quorix alarms for project 'Sample1' have been saved to file '" + reportPath + "'.");
    const std::string report = ReadWholeFile(reportPath);
    EXPECT_NE(report.find("\tEmail Address  1: duty@lake.test\r\n"), std::string::npos) << report;
    EXPECT_NE(report.find("\tPhone Number  2 : +15550199\r\n"), std::string::npos) << report;
}

} // namespace
