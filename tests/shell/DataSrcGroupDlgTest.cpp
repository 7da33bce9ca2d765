// The site and interrogation-group dialog, run modally through the scripted
// responder as a user would: the available list never shows a member of a
// group, devices move between the lists and reach the groups on OK, names
// are refused when empty or taken (compared with their case), deleting a
// site frees its devices and drops its web-data-service record, and Enter
// and Escape leave the dialog open. The project commands edit copies and
// save the project only on OK. Screenshot of the dialog for a person to
// look at.

#include "tests/support/ShellTest.h"

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CFloxwebInfo.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/ScriptedResponder.h"
#include "project/CQuorixDoc.h"
#include "settings/CSettingsSet.h"
#include "settings/SettingsServices.h"
#include "shell/CDataSrcGroupDlg.h"
#include "shell/CEnterDescriptionDlg.h"
#include "shell/CShellProjectServices.h"
#include "tests/core/CoreTestShell.h"
#include "tests/datasrc/StorageTestSupport.h"
#include "tests/support/Screenshot.h"

#include <QDir>
#include <QWidget>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

Texts ListTexts(CWnd& window, int nID)
{
    auto* pList = static_cast<CListBox*>(window.GetDlgItem(nID));
    Texts texts;
    for (int i = 0; i < pList->GetCount(); ++i) {
        CString text;
        pList->GetText(i, text);
        texts.emplace_back(text.GetString());
    }
    return texts;
}

Texts ComboTexts(CWnd& window)
{
    auto* pCombo = static_cast<CComboBox*>(window.GetDlgItem(CDataSrcGroupDlg::IDC_GROUP));
    Texts texts;
    for (int i = 0; i < pCombo->GetCount(); ++i) {
        CString text;
        pCombo->GetLBText(i, text);
        texts.emplace_back(text.GetString());
    }
    return texts;
}

std::string DataSrcGroupDlgText(CWnd& window, int nID)
{
    CString text;
    window.GetDlgItemText(nID, text);
    return text.GetString();
}

BOOL Enabled(CWnd& window, int nID)
{
    return window.GetDlgItem(nID)->IsWindowEnabled();
}

std::vector<int> MemberIDs(const CGroupDataSrcObj& group)
{
    std::vector<int> ids;
    for (int i = 0; i < group.GetNumMembers(); ++i)
        ids.push_back(group.GetMemberID(i));
    return ids;
}

class DataSrcGroupDlgTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        const char* names[] = {"Pier", "Inlet", "Outfall", "Weir"};
        for (const char* name : names) {
            owned.push_back(std::make_unique<CBaseDataSrc>());
            owned.back()->SetName(name);
            dialog.m_DataSrcList.push_back(owned.back().get());
        }
        owned[2]->SetOptionBit(CBaseDataSrc::kOptionDeleted, TRUE);
        AddGroup("Harbour", {0});
        AddGroup("Lake North", {1});
    }

    void AddGroup(const char* name, std::initializer_list<int> ids)
    {
        auto* pGroup = new CGroupDataSrcObj;
        pGroup->SetName(name);
        for (int id : ids)
            pGroup->AddDataSrc(id, owned[static_cast<std::size_t>(id)].get());
        dialog.m_GroupArray.Add(pGroup);
    }

    // Runs the dialog with the action as the user; the action ends it.
    INT_PTR Run(const CScriptedResponder::WindowAction& action)
    {
        responder.ExpectWindow(action);
        const INT_PTR result = dialog.DoModal();
        EXPECT_EQ(responder.PendingWindowActions(), 0);
        return result;
    }

    // The name dialog's next answer: the name typed and OK, or Cancel.
    void AnswerName(const char* name)
    {
        responder.ExpectWindow([name](CWnd& window) {
            if (name == nullptr) {
                CUserInput::Press(window, IDCANCEL);
                return;
            }
            CUserInput::Type(window, CEnterDescriptionDlg::IDC_NAME, name);
            CUserInput::Press(window, IDOK);
        });
    }

    Texts Messages() const
    {
        Texts texts;
        for (const CString& text : responder.MessageTexts())
            texts.emplace_back(text.GetString());
        return texts;
    }

    CScriptedResponder responder;
    std::vector<std::unique_ptr<CBaseDataSrc>> owned;
    CDataSrcGroupDlg dialog;
};

TEST_F(DataSrcGroupDlgTest, OpensWithTheUnassignedDevicesAndTheTextsOfItsMode)
{
    const struct {
        int nMode;
        const char* title;
        const char* label;
        const char* rename;
        const char* remove;
        const char* add;
    } cases[] = {
        {CDataSrcGroupDlg::kModeSites, "Site Setup", "&Site", "R&ename Site", "&Delete Site", "&New Site"},
        {CDataSrcGroupDlg::kModeGroups, "Group Interrogation Setup", "&Group", "R&ename Group", "&Delete Group",
         "&New Group"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        dialog.m_nMode = c.nMode;
        Run([&](CWnd& window) {
            CString title;
            window.GetWindowText(title);
            EXPECT_EQ(std::string(title.GetString()), c.title);
            EXPECT_EQ(DataSrcGroupDlgText(window, CDataSrcGroupDlg::IDC_GROUP_LABEL), c.label);
            EXPECT_EQ(DataSrcGroupDlgText(window, CDataSrcGroupDlg::IDC_RENAME), c.rename);
            EXPECT_EQ(DataSrcGroupDlgText(window, CDataSrcGroupDlg::IDC_DELETE), c.remove);
            EXPECT_EQ(DataSrcGroupDlgText(window, CDataSrcGroupDlg::IDC_NEW), c.add);
            // A deleted device is marked; members of any group are not offered.
            EXPECT_EQ(ListTexts(window, CDataSrcGroupDlg::IDC_AVAILABLE), (Texts{"Outfall [0]*", "Weir [0]"}));
            EXPECT_EQ(ComboTexts(window), (Texts{"Harbour", "Lake North"}));
            EXPECT_EQ(ListTexts(window, CDataSrcGroupDlg::IDC_MEMBERS), (Texts{"Pier [0]"}));
            EXPECT_TRUE(Enabled(window, CDataSrcGroupDlg::IDC_ADD));
            EXPECT_FALSE(Enabled(window, CDataSrcGroupDlg::IDC_REMOVE));
            EXPECT_TRUE(Enabled(window, CDataSrcGroupDlg::IDC_NEW));
            CUserInput::Press(window, CDataSrcGroupDlg::IDC_CANCEL_BUTTON);
        });
    }
}

TEST_F(DataSrcGroupDlgTest, DevicesMoveBetweenTheListsAndOKStoresTheGroups)
{
    const INT_PTR result = Run([&](CWnd& window) {
        CUserInput::Choose(window, CDataSrcGroupDlg::IDC_AVAILABLE, 1);
        CUserInput::Press(window, CDataSrcGroupDlg::IDC_ADD);
        EXPECT_EQ(ListTexts(window, CDataSrcGroupDlg::IDC_MEMBERS), (Texts{"Pier [0]", "Weir [0]"}));
        EXPECT_EQ(ListTexts(window, CDataSrcGroupDlg::IDC_AVAILABLE), (Texts{"Outfall [0]*"}));

        // The other group takes the flag; its only member goes back.
        CUserInput::Choose(window, CDataSrcGroupDlg::IDC_GROUP, 1);
        EXPECT_EQ(ListTexts(window, CDataSrcGroupDlg::IDC_MEMBERS), (Texts{"Inlet [0]"}));
        CUserInput::SetCheck(window, CDataSrcGroupDlg::IDC_COMMON_COMM, BST_CHECKED);
        CUserInput::Choose(window, CDataSrcGroupDlg::IDC_MEMBERS, 0);
        CUserInput::Press(window, CDataSrcGroupDlg::IDC_REMOVE);
        EXPECT_TRUE(ListTexts(window, CDataSrcGroupDlg::IDC_MEMBERS).empty());
        EXPECT_EQ(ListTexts(window, CDataSrcGroupDlg::IDC_AVAILABLE), (Texts{"Inlet [0]", "Outfall [0]*"}));

        // Back on the first group, it still shows the device added to it.
        CUserInput::Choose(window, CDataSrcGroupDlg::IDC_GROUP, 0);
        EXPECT_EQ(ListTexts(window, CDataSrcGroupDlg::IDC_MEMBERS), (Texts{"Pier [0]", "Weir [0]"}));
        EXPECT_EQ(window.IsDlgButtonChecked(CDataSrcGroupDlg::IDC_COMMON_COMM), static_cast<UINT>(BST_UNCHECKED));
        CUserInput::Choose(window, CDataSrcGroupDlg::IDC_GROUP, 1);
        EXPECT_EQ(window.IsDlgButtonChecked(CDataSrcGroupDlg::IDC_COMMON_COMM), static_cast<UINT>(BST_CHECKED));
        CUserInput::Press(window, CDataSrcGroupDlg::IDC_OK_BUTTON);
    });

    EXPECT_EQ(result, IDOK);
    ASSERT_EQ(dialog.m_GroupArray.GetSize(), 2);
    const CGroupDataSrcObj& harbour = *dialog.m_GroupArray.GetAt(0);
    EXPECT_EQ(MemberIDs(harbour), (std::vector<int>{0, 3}));
    EXPECT_EQ(harbour.GetMemberDataSrc(1), owned[3].get());
    EXPECT_FALSE(harbour.GetCommonComm());
    EXPECT_TRUE(dialog.m_GroupArray.GetAt(1)->GetCommonComm());
    EXPECT_EQ(dialog.m_GroupArray.GetAt(1)->GetNumMembers(), 0);
}

TEST_F(DataSrcGroupDlgTest, AddingWithoutAGroupAsksForOneAndNewIsOffMoreWhenEveryDeviceIsPlaced)
{
    dialog.m_GroupArray.DeleteAll();
    Run([&](CWnd& window) {
        EXPECT_FALSE(Enabled(window, CDataSrcGroupDlg::IDC_DELETE));
        EXPECT_FALSE(Enabled(window, CDataSrcGroupDlg::IDC_COMMON_COMM));
        window.SendMessage(WM_COMMAND, CDataSrcGroupDlg::IDC_ADD, 0);
        EXPECT_EQ(ListTexts(window, CDataSrcGroupDlg::IDC_AVAILABLE).size(), 4u);
        CUserInput::Press(window, CDataSrcGroupDlg::IDC_CANCEL_BUTTON);
    });
    EXPECT_EQ(Messages(), (Texts{"Please select an existing or create a new site."}));

    AddGroup("Everything", {0, 1, 2, 3});
    Run([&](CWnd& window) {
        EXPECT_TRUE(ListTexts(window, CDataSrcGroupDlg::IDC_AVAILABLE).empty());
        EXPECT_FALSE(Enabled(window, CDataSrcGroupDlg::IDC_NEW));
        EXPECT_FALSE(Enabled(window, CDataSrcGroupDlg::IDC_ADD));
        CUserInput::Press(window, CDataSrcGroupDlg::IDC_CANCEL_BUTTON);
    });
}

// Names are compared with their case: "harbour" is new beside "Harbour",
// although "DEFAULT SITE" in any case names the default site.
TEST_F(DataSrcGroupDlgTest, NewSiteRefusesEmptyAndTakenNamesAndAddsAWebRecordSlot)
{
    dialog.m_WebInfoArray.SetSizeEmpty(2);
    responder.ExpectWindow([&](CWnd& window) {
        CUserInput::Press(window, CDataSrcGroupDlg::IDC_NEW);
        EXPECT_EQ(ComboTexts(window), (Texts{"Harbour", "Lake North", "harbour"}));
        EXPECT_TRUE(ListTexts(window, CDataSrcGroupDlg::IDC_MEMBERS).empty());
        CUserInput::Press(window, CDataSrcGroupDlg::IDC_OK_BUTTON);
    });
    // Empty: the name dialog stays open and takes the next name.
    responder.ExpectWindow([](CWnd& window) {
        CUserInput::Press(window, IDOK);
        EXPECT_TRUE(window.IsWindowVisible());
        CUserInput::Type(window, CEnterDescriptionDlg::IDC_NAME, "Harbour");
        CUserInput::Press(window, IDOK);
    });
    AnswerName("harbour");
    EXPECT_EQ(dialog.DoModal(), IDOK);

    EXPECT_EQ(Messages(), (Texts{"Please enter site name.", "Group name 'Harbour' already exist."}));
    ASSERT_EQ(dialog.m_GroupArray.GetSize(), 3);
    EXPECT_EQ(std::string(dialog.m_GroupArray.GetAt(2)->GetName().GetString()), "harbour");
    EXPECT_EQ(dialog.m_WebInfoArray.GetSize(), 3);
}

TEST_F(DataSrcGroupDlgTest, RenameRefusesTheUnchangedNameAndCancelKeepsIt)
{
    const struct {
        const char* label;
        std::vector<const char*> answers;
        const char* expected;
        Texts messages;
    } cases[] = {
        {"unchanged, then new", {"Harbour", "Marina"}, "Marina", {"Group name 'Harbour' already exist."}},
        {"another's name, then cancel", {"Lake North", nullptr}, "Harbour", {"Group name 'Lake North' already exist."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        dialog.m_GroupArray.GetAt(0)->SetName("Harbour");
        responder.ClearMessageBoxes();
        responder.ExpectWindow([&](CWnd& window) {
            CUserInput::Press(window, CDataSrcGroupDlg::IDC_RENAME);
            EXPECT_EQ(ComboTexts(window)[0], c.expected);
            EXPECT_EQ(static_cast<CComboBox*>(window.GetDlgItem(CDataSrcGroupDlg::IDC_GROUP))->GetCurSel(), 0);
            CUserInput::Press(window, CDataSrcGroupDlg::IDC_OK_BUTTON);
        });
        for (const char* answer : c.answers)
            AnswerName(answer);
        dialog.DoModal();
        EXPECT_EQ(Messages(), c.messages);
        EXPECT_EQ(std::string(dialog.m_GroupArray.GetAt(0)->GetName().GetString()), c.expected);
    }
}

TEST_F(DataSrcGroupDlgTest, DeletingASiteFreesItsDevicesAndDropsItsWebRecord)
{
    for (int i = 0; i < 2; ++i) {
        auto* pInfo = new CFloxwebInfo;
        dialog.m_WebInfoArray.Add(pInfo);
    }
    CFloxwebInfo* pSecond = dialog.m_WebInfoArray.GetAt(1);
    responder.AnswerMessageBox(IDNO);
    responder.AnswerMessageBox(IDYES);
    Run([&](CWnd& window) {
        CUserInput::Press(window, CDataSrcGroupDlg::IDC_DELETE);
        EXPECT_EQ(ComboTexts(window).size(), 2u);
        CUserInput::Press(window, CDataSrcGroupDlg::IDC_DELETE);
        EXPECT_EQ(ComboTexts(window), (Texts{"Lake North"}));
        EXPECT_EQ(ListTexts(window, CDataSrcGroupDlg::IDC_MEMBERS), (Texts{"Inlet [0]"}));
        EXPECT_EQ(ListTexts(window, CDataSrcGroupDlg::IDC_AVAILABLE), (Texts{"Pier [0]", "Outfall [0]*", "Weir [0]"}));
        CUserInput::Press(window, CDataSrcGroupDlg::IDC_OK_BUTTON);
    });
    EXPECT_EQ(Messages(), (Texts{"Are you sure you want to delete site 'Harbour'?",
                                 "Are you sure you want to delete site 'Harbour'?"}));
    EXPECT_EQ(responder.MessageBoxes()[0].nType, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
    ASSERT_EQ(dialog.m_GroupArray.GetSize(), 1);
    ASSERT_EQ(dialog.m_WebInfoArray.GetSize(), 1);
    EXPECT_EQ(dialog.m_WebInfoArray.GetAt(0), pSecond);

    // The default site as the only site takes the whole list with it, also
    // when the list is longer than the sites.
    dialog.m_GroupArray.DeleteAll();
    AddGroup("DEFAULT SITE", {0});
    dialog.m_WebInfoArray.SetSizeEmpty(3);
    responder.AnswerMessageBox(IDYES);
    Run([&](CWnd& window) {
        CUserInput::Press(window, CDataSrcGroupDlg::IDC_DELETE);
        EXPECT_TRUE(ListTexts(window, CDataSrcGroupDlg::IDC_MEMBERS).empty());
        EXPECT_FALSE(Enabled(window, CDataSrcGroupDlg::IDC_RENAME));
        CUserInput::Press(window, CDataSrcGroupDlg::IDC_OK_BUTTON);
    });
    EXPECT_EQ(dialog.m_GroupArray.GetSize(), 0);
    EXPECT_EQ(dialog.m_WebInfoArray.GetSize(), 0);
}

TEST_F(DataSrcGroupDlgTest, EnterAndEscapeLeaveTheDialogOpen)
{
    const INT_PTR result = Run([&](CWnd& window) {
        CUserInput::PressEnter(window);
        CUserInput::PressEscape(window);
        EXPECT_TRUE(window.IsWindowVisible());
        quorix_test::SaveScreenshot(window.m_hWnd, "DataSrcGroupDialog.png");
        CUserInput::Press(window, CDataSrcGroupDlg::IDC_CANCEL_BUTTON);
    });
    EXPECT_EQ(result, IDCANCEL);
}

// Members that name no device of the list, or a device another member
// holds, are dropped with one message before the dialog shows; the devices
// they named stay, and OK stores the groups without them.
TEST_F(DataSrcGroupDlgTest, MembersOfNoDeviceOrRepeatedAreDroppedWithAMessage)
{
    dialog.m_GroupArray.GetAt(0)->AddDataSrc(7, nullptr);
    dialog.m_GroupArray.GetAt(1)->AddDataSrc(0, owned[0].get());
    Run([&](CWnd& window) {
        EXPECT_EQ(ListTexts(window, CDataSrcGroupDlg::IDC_MEMBERS), (Texts{"Pier [0]"}));
        EXPECT_EQ(ListTexts(window, CDataSrcGroupDlg::IDC_AVAILABLE), (Texts{"Outfall [0]*", "Weir [0]"}));
        CUserInput::Choose(window, CDataSrcGroupDlg::IDC_GROUP, 1);
        EXPECT_EQ(ListTexts(window, CDataSrcGroupDlg::IDC_MEMBERS), (Texts{"Inlet [0]"}));
        CUserInput::Press(window, CDataSrcGroupDlg::IDC_OK_BUTTON);
    });
    EXPECT_EQ(Messages(), (Texts{"The project's sites name data sources that it does not have, or one data source "
                                 "twice. These members were removed; every data source and its data are kept:\n"
                                 "'Harbour': member 2 names data source 7, which the project does not have.\n"
                                 "'Lake North': data source 0 is already in 'Harbour'."}));
    EXPECT_EQ(MemberIDs(*dialog.m_GroupArray.GetAt(0)), (std::vector<int>{0}));
    EXPECT_EQ(MemberIDs(*dialog.m_GroupArray.GetAt(1)), (std::vector<int>{1}));
}

// ---- The project's commands

class GroupSetupCommandTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        SetSettingsServices(&settings);
        SetProjectServices(&services);
        doc.SetPathName(project.Path().c_str(), FALSE);
        // No data sources: the groups are stored by index alone.
        doc.m_GroupArray.ResetToDefault(std::vector<CBaseDataSrc*>{});
        auto* pNightRun = new CGroupDataSrcObj;
        pNightRun->SetName("Night run");
        doc.m_GroupIntrgArray.Add(pNightRun);
        doc.m_SiteWebInfoArray.SetSizeEmpty(1);
    }

    void TearDown() override
    {
        SetProjectServices(nullptr);
        SetSettingsServices(nullptr);
        ShellTest::TearDown();
    }

    CCoreTestShell shell;
    CScriptedResponder responder;
    CSettingsSet settings;
    CShellProjectServices services;
    CTestProject project;
    CQuorixDoc doc;
};

TEST_F(GroupSetupCommandTest, OKReplacesTheGroupsAndSavesCancelLeavesThem)
{
    const struct {
        UINT nCommand;
        int nButton;
        bool changed;
    } cases[] = {
        {CQuorixDoc::kCmdSetupGroupInterrogation, CDataSrcGroupDlg::IDC_CANCEL_BUTTON, false},
        {CQuorixDoc::kCmdSetupGroupInterrogation, CDataSrcGroupDlg::IDC_OK_BUTTON, true},
        {CQuorixDoc::kCmdSetupSite, CDataSrcGroupDlg::IDC_CANCEL_BUTTON, false},
        {CQuorixDoc::kCmdSetupSite, CDataSrcGroupDlg::IDC_OK_BUTTON, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nCommand << " " << c.nButton);
        std::filesystem::remove(project.Path());
        const bool bSites = c.nCommand == CQuorixDoc::kCmdSetupSite;
        CGroupDataSrcArray& edited = bSites ? doc.m_GroupArray : doc.m_GroupIntrgArray;
        const CString before = edited.GetAt(0)->GetName();
        std::string title;
        responder.ExpectWindow([&](CWnd& window) {
            CString text;
            window.GetWindowText(text);
            title = text.GetString();
            CUserInput::Press(window, CDataSrcGroupDlg::IDC_RENAME);
            CUserInput::Press(window, c.nButton);
        });
        responder.ExpectWindow([](CWnd& window) {
            CUserInput::Type(window, CEnterDescriptionDlg::IDC_NAME, "Spillway");
            CUserInput::Press(window, IDOK);
        });
        doc.OnCmdMsg(c.nCommand, CN_COMMAND, nullptr, nullptr);

        EXPECT_EQ(responder.PendingWindowActions(), 0);
        EXPECT_EQ(title, bSites ? "Site Setup" : "Group Interrogation Setup");
        ASSERT_EQ(edited.GetSize(), 1);
        EXPECT_EQ(edited.GetAt(0)->GetName(), c.changed ? CString("Spillway") : before);
        EXPECT_EQ(std::filesystem::exists(project.Path()), c.changed) << shell.diag;
        EXPECT_TRUE(responder.MessageTexts().empty());
        if (bSites) {
            EXPECT_EQ(doc.m_SiteWebInfoArray.GetSize(), 1);
        }
        EXPECT_FALSE(doc.m_bSetup);
    }
}

} // namespace
