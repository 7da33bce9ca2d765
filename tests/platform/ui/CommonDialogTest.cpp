// File, colour and font dialogs and pop-up menus answered by the responder.

#include "UiTest.h"

#include "platform/ui/CMenu.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/ScriptedResponder.h"

#include <QTemporaryDir>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using CommonDialogTest = UiTest;

TEST(FileFilter, WindowsFiltersBecomeQtFilters)
{
    struct Case {
        const char* windows;
        const char* qt;
    };
    const Case cases[] = {
        {"Project Files (*.qpr)|*.qpr|All Files (*.*)|*.*||", "Project Files (*.qpr);;All Files (*)"},
        {"Data (*.csv;*.txt)|*.csv;*.txt||", "Data (*.csv *.txt)"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(AfxQtFileFilter(c.windows), c.qt) << c.windows;
}

TEST_F(CommonDialogTest, TheResponderChoosesFilesColoursAndFonts)
{
    CScriptedResponder responder;
    responder.ExpectCommonDialog([](CCommonDialog& dialog) {
        auto& files = dynamic_cast<CFileDialog&>(dialog);
        EXPECT_TRUE(files.IsOpenDialog());
        files.SetChosenPaths({"/data/a.qpr", "/data/b.qpr"});
        return IDOK;
    });
    responder.ExpectCommonDialog([](CCommonDialog& dialog) {
        dynamic_cast<CColorDialog&>(dialog).SetCurrentColor(RGB(2, 15, 125));
        return IDOK;
    });
    responder.ExpectCommonDialog([](CCommonDialog& dialog) {
        dynamic_cast<CFontDialog&>(dialog).SetChosenFont("Courier", 90, 700, FALSE, TRUE, FALSE, RGB(255, 0, 0));
        return IDOK;
    });
    responder.ExpectCommonDialog([](CCommonDialog&) { return IDCANCEL; });

    CFileDialog open(TRUE, "qpr", nullptr, OFN_ALLOWMULTISELECT, "Projects (*.qpr)|*.qpr||");
    ASSERT_EQ(open.DoModal(), IDOK);
    EXPECT_STREQ(open.GetPathName(), "/data/a.qpr");
    EXPECT_STREQ(open.GetFileName(), "a.qpr");
    EXPECT_STREQ(open.GetFileTitle(), "a");
    EXPECT_STREQ(open.GetFileExt(), "qpr");
    std::vector<CString> all;
    for (POSITION pos = open.GetStartPosition(); pos != nullptr;)
        all.push_back(open.GetNextPathName(pos));
    EXPECT_EQ(all, (std::vector<CString>{"/data/a.qpr", "/data/b.qpr"}));

    CColorDialog colour(RGB(0, 0, 0));
    ASSERT_EQ(colour.DoModal(), IDOK);
    EXPECT_EQ(colour.GetColor(), 0x7D0F02u);

    CFontDialog font;
    ASSERT_EQ(font.DoModal(), IDOK);
    EXPECT_STREQ(font.GetFaceName(), "Courier");
    EXPECT_EQ(font.GetSize(), 90);
    EXPECT_TRUE(font.IsBold());
    EXPECT_TRUE(font.IsUnderline());

    CFileDialog save(FALSE);
    EXPECT_EQ(save.DoModal(), IDCANCEL);
    EXPECT_STREQ(save.GetPathName(), "");
}

// The question about an existing file goes through the responder like any
// message box; "No", the default, shows the dialog again.
TEST_F(CommonDialogTest, ASaveDialogAsksBeforeItNamesAnExistingFile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string existing = folder.filePath("Lake.qpr").toStdString();
    const std::string fresh = folder.filePath("River.qpr").toStdString();
    std::ofstream(existing) << "kept";
    constexpr int kDefault = 0; // the box's default button
    struct Case {
        const char* name;
        BOOL bOpen;
        DWORD dwFlags;
        std::vector<std::string> choices;
        int nAnswer;
        std::string expected;
        bool bAsked;
    };
    const Case cases[] = {
        {"replace: yes", FALSE, OFN_OVERWRITEPROMPT, {existing}, IDYES, existing, true},
        {"replace: enter keeps the file", FALSE, OFN_OVERWRITEPROMPT, {existing, fresh}, kDefault, fresh, true},
        {"replace: no, then cancel", FALSE, OFN_OVERWRITEPROMPT, {existing, ""}, IDNO, "", true},
        {"new file", FALSE, OFN_OVERWRITEPROMPT, {fresh}, kDefault, fresh, false},
        {"no prompt asked for", FALSE, 0, {existing}, kDefault, existing, false},
        {"open dialog", TRUE, OFN_OVERWRITEPROMPT, {existing}, kDefault, existing, false},
    };
    for (const Case& c : cases) {
        CScriptedResponder responder;
        for (const std::string& choice : c.choices) {
            responder.ExpectCommonDialog([choice](CCommonDialog& dialog) {
                if (choice.empty())
                    return IDCANCEL;
                static_cast<CFileDialog&>(dialog).SetChosenPaths({CString(choice.c_str())});
                return IDOK;
            });
        }
        if (c.nAnswer != kDefault)
            responder.AnswerMessageBox(c.nAnswer);
        CFileDialog dialog(c.bOpen, "qpr", nullptr, c.dwFlags, "Projects (*.qpr)|*.qpr||");
        EXPECT_EQ(dialog.DoModal(), c.expected.empty() ? IDCANCEL : IDOK) << c.name;
        EXPECT_STREQ(dialog.GetPathName(), c.expected.c_str()) << c.name;
        const std::vector<CString> asked = responder.MessageTexts();
        EXPECT_EQ(asked, c.bAsked ? std::vector<CString>{"Lake.qpr already exists.\nDo you want to replace it?"}
                                  : std::vector<CString>{})
            << c.name;
    }
    std::ifstream in(existing);
    std::string text;
    in >> text;
    EXPECT_EQ(text, "kept");
}

TEST_F(CommonDialogTest, DialogsWithNobodyToAnswerFail)
{
    CFileDialog open(TRUE);
    EXPECT_THROW(open.DoModal(), std::logic_error);
    CScriptedResponder responder;
    CColorDialog colour;
    EXPECT_THROW(colour.DoModal(), std::logic_error);
}

class CMenuOwner : public CWnd {
public:
    std::vector<UINT> commands;

protected:
    void OnCommandRange(UINT nID) { commands.push_back(nID); }
    void OnUpdateGreyed(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CMenuOwner, CWnd)
    ON_COMMAND_RANGE(700, 709, OnCommandRange)
    ON_UPDATE_COMMAND_UI(702, OnUpdateGreyed)
END_MESSAGE_MAP()

TEST_F(CommonDialogTest, PopupMenusUpdateTheirItemsAndSendTheChoice)
{
    CMenuOwner owner;
    ASSERT_TRUE(owner.Create(nullptr, "owner", 0, CRect(0, 0, 10, 10), nullptr, 0));
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 700, "&Rename");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, 702, "&Delete");
    menu.AppendMenu(MF_STRING, 799, "&Nobody");
    EXPECT_EQ(menu.GetMenuItemCount(), 4u);
    EXPECT_EQ(menu.GetMenuItemID(1), 0u);

    CScriptedResponder responder;
    responder.ChoosePopupCommand(700);
    responder.ChoosePopupCommand(702);
    responder.ChoosePopupCommand(0);
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 0, 0, &owner), 700);
    EXPECT_EQ(menu.GetMenuState(702, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
    EXPECT_EQ(menu.GetMenuState(799, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
    EXPECT_THROW(menu.TrackPopupMenu(0, 0, 0, &owner), std::logic_error);
    EXPECT_FALSE(menu.TrackPopupMenu(0, 0, 0, &owner));

    responder.ChoosePopupCommand(700);
    EXPECT_TRUE(menu.TrackPopupMenu(TPM_LEFTALIGN, 0, 0, &owner));
    EXPECT_TRUE(owner.commands.empty()); // the command is posted
    QCoreApplication::processEvents();
    EXPECT_EQ(owner.commands, std::vector<UINT>{700});
    EXPECT_EQ(menu.CheckMenuItem(700, MF_CHECKED), MF_UNCHECKED);
    EXPECT_EQ(menu.GetMenuState(700, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    EXPECT_EQ(menu.EnableMenuItem(4242, MF_GRAYED), static_cast<UINT>(-1));
}

} // namespace
