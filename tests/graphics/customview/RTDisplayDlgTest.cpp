// The chart view property dialog: how the two times are shown and read
// back (and refused), and the editing of the active parameter list.

#include "graphics/customview/CRTDisplayDlg.h"

#include "datasrc/CParmObj.h"
#include "platform/ui/CListCtrl.h"
#include "platform/ui/ScriptedResponder.h"
#include "tests/support/Screenshot.h"
#include "tests/widgets/SiteTreeTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace {

class RTDisplayDlgTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        device = std::make_unique<CSiteTreeDataSrc>(4, 5, "Inlet");
        device->SetName("Inlet");
        const char* names[] = {"Temp", "Level", "Flow", "pH"};
        for (int i = 0; i < 4; ++i) {
            device->GetParmObj(i)->SetLongName(names[i]);
            device->GetParmObj(i)->SetLongUnit(i == 3 ? "" : "u");
        }
    }
    void TearDown() override
    {
        device.reset();
        ShellTest::TearDown();
    }
    CParmObj* Parm(int i) const { return device->GetParmObj(i); }

    // Active: Temp, Level, Flow; candidate: pH.
    void FillLists(CRTDisplayDlg& dialog) const
    {
        for (int i = 0; i < 3; ++i)
            dialog.m_ActiveParms.Add(Parm(i));
        dialog.m_CandidateParms.Add(Parm(3));
    }
    static std::vector<std::string> Rows(CRTDisplayDlg& dialog)
    {
        auto& list = *static_cast<CListCtrl*>(dialog.GetDlgItem(CRTDisplayDlg::IDC_PARMS));
        std::vector<std::string> rows;
        for (int i = 0; i < list.GetItemCount(); ++i)
            rows.push_back(std::string(list.GetItemText(i, 0).GetString()) + "|" + list.GetItemText(i, 1).GetString());
        return rows;
    }
    static std::vector<CParmObj*> Entries(const CPtrArray& parms)
    {
        std::vector<CParmObj*> entries;
        for (int i = 0; i < parms.GetSize(); ++i)
            entries.push_back(static_cast<CParmObj*>(parms.GetAt(i)));
        return entries;
    }
    static CString Text(CWnd& dialog, int nID)
    {
        CString text;
        dialog.GetDlgItemText(nID, text);
        return text;
    }

    std::unique_ptr<CSiteTreeDataSrc> device;
};

TEST_F(RTDisplayDlgTest, TimesAreShownInTheirUnits)
{
    struct SShowCase {
        int interval = 0;
        int duration = 0;
        const char* intervalText = "";
        const char* durationText = "";
    };
    const SShowCase cases[] = {
        {90, 86400, "90", "24"},
        {60, 5400, "60", "1:30:0"},
        {5, 1830, "5", "30:30"},
        {0, 0, "0", "0"},
    };
    for (const SShowCase& c : cases) {
        SCOPED_TRACE(c.durationText);
        CRTDisplayDlg dialog;
        dialog.m_nInterval = c.interval;
        dialog.m_nDuration = c.duration;
        CScriptedResponder responder;
        responder.ExpectWindow([&](CWnd& window) {
            EXPECT_EQ(Text(window, CRTDisplayDlg::IDC_INTERVAL), CString(c.intervalText));
            EXPECT_EQ(Text(window, CRTDisplayDlg::IDC_DURATION), CString(c.durationText));
            CUserInput::Press(window, CRTDisplayDlg::IDC_CANCEL);
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    }
}

TEST_F(RTDisplayDlgTest, OkTakesValidTimesAndRefusesTheRest)
{
    struct SReadCase {
        const char* interval = "";
        const char* duration = "";
        const char* message = nullptr; // nullptr: accepted
        int seconds = 0;
        int durationSeconds = 0;
    };
    const SReadCase cases[] = {
        {"90", "2", nullptr, 90, 7200},
        {"1:30", "1:30:0", nullptr, 90, 5400},
        {" 15 ", "0:45", nullptr, 15, 45},
        {"0", "2", "Zero time input."},
        {"10", "0", "Zero time input."},
        {"abc", "2", "Invalid time input."},
        {"10", "two", "Invalid time input."},
        {"10", "1.5", "Invalid time input."},
        {"10", "1:2:3:4", "Invalid time input."},
        {"", "2", "Invalid time input."},
    };
    for (const SReadCase& c : cases) {
        SCOPED_TRACE(std::string(c.interval) + " / " + c.duration);
        CRTDisplayDlg dialog;
        dialog.m_nInterval = 60;
        dialog.m_nDuration = 3600;
        CScriptedResponder responder;
        responder.ExpectWindow([&](CWnd& window) {
            CUserInput::Type(window, CRTDisplayDlg::IDC_INTERVAL, c.interval);
            CUserInput::Type(window, CRTDisplayDlg::IDC_DURATION, c.duration);
            CUserInput::Press(window, CRTDisplayDlg::IDC_OK);
            if (c.message != nullptr) {
                ASSERT_EQ(responder.MessageTexts(), std::vector<CString>{CString(c.message)});
                // Refused: the fields show the values kept.
                EXPECT_EQ(Text(window, CRTDisplayDlg::IDC_INTERVAL), CString("60"));
                EXPECT_EQ(Text(window, CRTDisplayDlg::IDC_DURATION), CString("1"));
                CUserInput::Press(window, CRTDisplayDlg::IDC_CANCEL);
            }
        });
        const INT_PTR result = dialog.DoModal();
        if (c.message == nullptr) {
            EXPECT_EQ(result, IDOK);
            EXPECT_TRUE(responder.MessageTexts().empty());
            EXPECT_EQ(dialog.m_nInterval, c.seconds);
            EXPECT_EQ(dialog.m_nDuration, c.durationSeconds);
        } else {
            EXPECT_EQ(result, IDCANCEL);
            EXPECT_EQ(dialog.m_nInterval, 60);
            EXPECT_EQ(dialog.m_nDuration, 3600);
        }
    }
}

TEST_F(RTDisplayDlgTest, UpDownAddAndDelEditTheActiveList)
{
    CRTDisplayDlg dialog;
    dialog.m_nInterval = 60;
    dialog.m_nDuration = 3600;
    FillLists(dialog);
    CScriptedResponder responder;
    responder.ExpectWindow([&](CWnd& window) {
        EXPECT_EQ(Rows(dialog), (std::vector<std::string>{"Temp (u)|Inlet [5]", "Level (u)|Inlet [5]",
                                                          "Flow (u)|Inlet [5]"}));
        // Up on the first row and Down on the last change nothing.
        CUserInput::Choose(window, CRTDisplayDlg::IDC_PARMS, 0);
        CUserInput::Press(window, CRTDisplayDlg::IDC_UP);
        CUserInput::Choose(window, CRTDisplayDlg::IDC_PARMS, 2);
        CUserInput::Press(window, CRTDisplayDlg::IDC_DOWN);
        EXPECT_EQ(Entries(dialog.m_ActiveParms), (std::vector<CParmObj*>{Parm(0), Parm(1), Parm(2)}));
        // Flow up twice: the row and the entry move together.
        CUserInput::Press(window, CRTDisplayDlg::IDC_UP);
        CUserInput::Press(window, CRTDisplayDlg::IDC_UP);
        EXPECT_EQ(Entries(dialog.m_ActiveParms), (std::vector<CParmObj*>{Parm(2), Parm(0), Parm(1)}));
        EXPECT_EQ(Rows(dialog)[0], "Flow (u)|Inlet [5]");
        CUserInput::Press(window, CRTDisplayDlg::IDC_DOWN);
        EXPECT_EQ(Entries(dialog.m_ActiveParms), (std::vector<CParmObj*>{Parm(0), Parm(2), Parm(1)}));
        // Deleting the last row returns it to the candidates, the mark
        // moving one up.
        CUserInput::Choose(window, CRTDisplayDlg::IDC_PARMS, 2);
        CUserInput::Press(window, CRTDisplayDlg::IDC_DEL);
        EXPECT_EQ(Entries(dialog.m_ActiveParms), (std::vector<CParmObj*>{Parm(0), Parm(2)}));
        EXPECT_EQ(Entries(dialog.m_CandidateParms), (std::vector<CParmObj*>{Parm(3), Parm(1)}));
        CUserInput::Press(window, CRTDisplayDlg::IDC_DEL);
        EXPECT_EQ(Entries(dialog.m_ActiveParms), (std::vector<CParmObj*>{Parm(0)}));
        // Add takes the chosen candidate (pH, without a unit) to the end.
        responder.ExpectWindow([&](CWnd& add) {
            CUserInput::Choose(add, 1155, 2);
            CUserInput::Press(add, 977);
        });
        CUserInput::Press(window, CRTDisplayDlg::IDC_ADD);
        EXPECT_EQ(Entries(dialog.m_ActiveParms), (std::vector<CParmObj*>{Parm(0), Parm(3)}));
        EXPECT_EQ(Entries(dialog.m_CandidateParms), (std::vector<CParmObj*>{Parm(1), Parm(2)}));
        EXPECT_EQ(Rows(dialog), (std::vector<std::string>{"Temp (u)|Inlet [5]", "pH|Inlet [5]"}));
        EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, "chart-view-property-dialog.png"));
        CUserInput::Press(window, CRTDisplayDlg::IDC_OK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

TEST_F(RTDisplayDlgTest, DeletingTheOnlyRowEmptiesTheList)
{
    CRTDisplayDlg dialog;
    dialog.m_nInterval = 60;
    dialog.m_nDuration = 3600;
    dialog.m_ActiveParms.Add(Parm(0));
    CScriptedResponder responder;
    responder.ExpectWindow([&](CWnd& window) {
        CUserInput::Choose(window, CRTDisplayDlg::IDC_PARMS, 0);
        CUserInput::Press(window, CRTDisplayDlg::IDC_DEL);
        EXPECT_TRUE(Rows(dialog).empty());
        // Nothing marked: a second Del changes nothing.
        CUserInput::Press(window, CRTDisplayDlg::IDC_DEL);
        CUserInput::Press(window, CRTDisplayDlg::IDC_OK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_ActiveParms.GetSize(), 0);
    EXPECT_EQ(Entries(dialog.m_CandidateParms), (std::vector<CParmObj*>{Parm(0)}));
}

} // namespace
