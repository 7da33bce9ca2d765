// The parameter-selection model of the sensor setup pages, played through
// the analog sensor sheet: fixed lists, the parameter limit, library mode
// (groups taken off and put back, group 0 always on offer, records made by
// the page), list mode's one parameter per group, moves that show the
// stored values again, the empty list, and what Cancel leaves.

#include "setup/CKiv2_SetupDumbSensorSht.h"
#include "tests/setup/SensorSheetTestSupport.h"
#include "tests/support/Screenshot.h"

#include <string>

namespace parm_selection_test {

using namespace sensor_sheet_test;
using Pg = CKiv2_SetupDumbSensorPg;

class ParmSelectionPageTest : public SensorSheetFixture {
protected:
    void SetUp() override
    {
        SensorSheetFixture::SetUp();
        GetParmDB().GetGroupIDList(groups);
        ASSERT_GE(groups.GetSize(), 4);
    }

    INT_PTR Run(CScriptedResponder::WindowAction action)
    {
        work.CopyFrom(ref);
        before.CopyFrom(work);
        return RunSheet<CKiv2_SetupDumbSensorSht>(work, ref, 1, std::move(action), Pg::IDS_TITLE, Pg::IDS_SUBTITLE);
    }

    // Library mode: every group on offer, new records made from one
    // template.
    void MakeLibraryEntry(std::vector<CKiv_DevParm*> selected)
    {
        MakeAnalogEntry(ref, DEVTYPE_4_20MA, DEVCONN_SE, -1, selected, {MakeScalingParm(NID(0, 0), DEVCONN_SE, 0)});
    }

    // A group of the library other than 0, by position in its list.
    WORD Group(int nIndex) const
    {
        int nFound = 0;
        for (int i = 0; i < groups.GetSize(); ++i) {
            if (groups.GetAt(i) != 0 && nFound++ == nIndex)
                return groups.GetAt(i);
        }
        return 0;
    }

    // Adds the first Available item; the size of the Selected list after.
    static int AddFirstAvailable(CWnd& page)
    {
        CUserInput::Choose(page, Pg::IDC_AVAILABLE, 0);
        CUserInput::Press(page, Pg::IDC_ADD);
        return ListCount(page, Pg::IDC_SELECTED);
    }

    static void ChooseAvailable(CWnd& page, WORD wGroup)
    {
        const int nItem = FindListItem(page, Pg::IDC_AVAILABLE, GetParmDB().GetGroupName(wGroup));
        ASSERT_GE(nItem, 0);
        CUserInput::Choose(page, Pg::IDC_AVAILABLE, nItem);
    }

    CWordArray groups;
    CKiv_DevLibNode ref;
    CKiv_DevLibNode work;
    CKiv_DevLibNode before;
};

TEST_F(ParmSelectionPageTest, FixedListKeepsTheListButtonsDisabled)
{
    MakeAnalogEntry(ref, DEVTYPE_4_20MA, DEVCONN_SE, 0, {MakeScalingParm(NID(1, 0), DEVCONN_SE, 0)},
                    {MakeScalingParm(NID(2, 0), DEVCONN_SE, 1)});
    bool bAnyEnabled = true;
    int nAvailable = 0;
    const INT_PTR nResult = Run([&](CWnd& window) {
        CWnd& page = Page(window);
        nAvailable = ListCount(page, Pg::IDC_AVAILABLE);
        CUserInput::Choose(page, Pg::IDC_AVAILABLE, 0);
        CUserInput::Choose(page, Pg::IDC_SELECTED, 0);
        bAnyEnabled = Enabled(page, Pg::IDC_ADD) || Enabled(page, Pg::IDC_REMOVE) ||
                      Enabled(page, Pg::IDC_MOVE_UP) || Enabled(page, Pg::IDC_MOVE_DOWN);
        CUserInput::Press(window, ID_WIZFINISH);
    });
    EXPECT_EQ(nResult, ID_WIZFINISH);
    EXPECT_EQ(nAvailable, 1);
    EXPECT_FALSE(bAnyEnabled);
}

TEST_F(ParmSelectionPageTest, AddBeyondTheLimitIsRefused)
{
    struct Case {
        int nLimit;
        const char* message;
    };
    for (const Case& c : {Case{1, "Only 1 parameters is allowed."}, Case{3, "Only 3 parameters are allowed."}}) {
        SCOPED_TRACE(c.nLimit);
        ref.m_DefParmList.DeleteAll();
        ref.m_AltParmList.DeleteAll();
        std::vector<CKiv_DevParm*> selected;
        for (int i = 0; i < c.nLimit; ++i)
            selected.push_back(MakeScalingParm(NID(Group(i), 0), DEVCONN_SE, i));
        MakeAnalogEntry(ref, DEVTYPE_4_20MA, DEVCONN_SE, 1, selected,
                        {MakeScalingParm(NID(Group(5), 0), DEVCONN_SE, 9)});
        ref.m_nMaxNumParmAllow = c.nLimit;
        responder.ClearMessageBoxes();
        int nSelected = 0;
        const INT_PTR nResult = Run([&](CWnd& window) {
            CWnd& page = Page(window);
            nSelected = AddFirstAvailable(page);
            CUserInput::Press(window, IDCANCEL);
        });
        EXPECT_NE(nResult, ID_WIZFINISH);
        EXPECT_EQ(nSelected, c.nLimit);
        EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{c.message});
    }
}

TEST_F(ParmSelectionPageTest, LibraryModeTakesGroupsOffAndPutsThemBack)
{
    MakeLibraryEntry({MakeScalingParm(NID(Group(0), 0), DEVCONN_SE, 0)});
    const CString added = GetParmDB().GetGroupName(Group(1));
    const CString kept = GetParmDB().GetGroupName(Group(0));
    const CString zero = GetParmDB().GetGroupName(0);
    bool bAddedOffered = true, bKeptOffered = false, bPutBack = false, bZeroStays = false;
    int nUnitRadios = 0;
    const INT_PTR nResult = Run([&](CWnd& window) {
        CWnd& page = Page(window);
        // The groups of the parameters selected at start stay on offer.
        bKeptOffered = FindListItem(page, Pg::IDC_AVAILABLE, kept) >= 0;
        ChooseAvailable(page, Group(1));
        CUserInput::Choose(page, Pg::IDC_CHANNEL, 1);
        for (int nID : Pg::kUnitRadioIDs)
            nUnitRadios += Shown(page, nID) ? 1 : 0;
        CUserInput::Type(page, Pg::IDC_ENG2, "60");
        CUserInput::Press(page, Pg::IDC_ADD);
        bAddedOffered = FindListItem(page, Pg::IDC_AVAILABLE, added) >= 0;
        quorix_test::SaveScreenshot(window.m_hWnd, "ParmSelectionPage-library.png");
        CUserInput::Press(page, Pg::IDC_REMOVE);
        bPutBack = FindListItem(page, Pg::IDC_AVAILABLE, added) >= 0;
        ChooseAvailable(page, Group(1));
        CUserInput::Choose(page, Pg::IDC_CHANNEL, 1);
        CUserInput::Press(page, Pg::IDC_ADD);
        if (FindListItem(page, Pg::IDC_AVAILABLE, zero) >= 0) {
            ChooseAvailable(page, 0);
            CUserInput::Choose(page, Pg::IDC_CHANNEL, 2);
            CUserInput::Press(page, Pg::IDC_ADD);
            bZeroStays = FindListItem(page, Pg::IDC_AVAILABLE, zero) >= 0;
        } else {
            bZeroStays = true;
        }
        CUserInput::Press(window, ID_WIZFINISH);
    });
    ASSERT_EQ(nResult, ID_WIZFINISH);
    EXPECT_TRUE(bKeptOffered);
    EXPECT_GT(nUnitRadios, 0);
    EXPECT_FALSE(bAddedOffered);
    EXPECT_TRUE(bPutBack);
    EXPECT_TRUE(bZeroStays);
    ASSERT_GE(work.m_DefParmList.GetSize(), 2);
    const CKiv_DevParm& added1 = *work.m_DefParmList.GetAt(1);
    EXPECT_EQ(added1.m_dwNID >> 16, Group(1));
    EXPECT_EQ(added1.m_nConnType, DEVCONN_SE);
    // The template still stands alone in the offered list.
    EXPECT_EQ(work.m_AltParmList.GetSize(), 1);
}

TEST_F(ParmSelectionPageTest, LibraryModeWithNothingSelectedPreviewsTheLastGroup)
{
    MakeLibraryEntry({});
    int nAvailSel = -2;
    bool bRadio = false;
    const INT_PTR nResult = Run([&](CWnd& window) {
        CWnd& page = Page(window);
        nAvailSel = static_cast<CListBox*>(page.GetDlgItem(Pg::IDC_AVAILABLE))->GetCurSel();
        bRadio = Shown(page, Pg::kUnitRadioIDs[0]);
        CUserInput::Press(window, ID_WIZFINISH);
        CUserInput::Press(window, IDCANCEL);
    });
    EXPECT_NE(nResult, ID_WIZFINISH);
    EXPECT_GE(nAvailSel, 0);
    EXPECT_TRUE(bRadio);
    EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{"Empty parameter list."});
}

TEST_F(ParmSelectionPageTest, ListModeRefusesASecondParameterOfAGroup)
{
    MakeAnalogEntry(ref, DEVTYPE_4_20MA, DEVCONN_SE, 1, {MakeScalingParm(NID(Group(0), 0), DEVCONN_SE, 0)},
                    {MakeScalingParm(NID(Group(0), 1), DEVCONN_SE, 1)});
    int nSelected = 0;
    const INT_PTR nResult = Run([&](CWnd& window) {
        CWnd& page = Page(window);
        nSelected = AddFirstAvailable(page);
        CUserInput::Press(window, ID_WIZFINISH);
    });
    EXPECT_EQ(nResult, ID_WIZFINISH);
    EXPECT_EQ(nSelected, 1);
    CString expected;
    expected.Format("'%s' already been selected.", GetParmDB().GetGroupName(Group(0)).GetString());
    EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{expected});
    EXPECT_EQ(work.m_AltParmList.GetSize(), 1);
}

TEST_F(ParmSelectionPageTest, MovingAParameterShowsItsStoredValuesAgain)
{
    MakeAnalogEntry(ref, DEVTYPE_4_20MA, DEVCONN_SE, 1,
                    {MakeScalingParm(NID(Group(0), 0), DEVCONN_SE, 0), MakeScalingParm(NID(Group(1), 0), DEVCONN_SE, 1)});
    CString shownAfterMove;
    const INT_PTR nResult = Run([&](CWnd& window) {
        CWnd& page = Page(window);
        CUserInput::Type(page, Pg::IDC_ENG2, "555");
        CUserInput::Press(page, Pg::IDC_MOVE_DOWN);
        shownAfterMove = Text(page, Pg::IDC_ENG2);
        CUserInput::Press(window, ID_WIZFINISH);
    });
    ASSERT_EQ(nResult, ID_WIZFINISH);
    EXPECT_EQ(shownAfterMove, "100.00");
    ASSERT_EQ(work.m_DefParmList.GetSize(), 2);
    EXPECT_EQ(work.m_DefParmList.GetAt(1)->m_dwNID, NID(Group(0), 0));
    EXPECT_FLOAT_EQ(work.m_DefParmList.GetAt(1)->m_ArgList.GetAt(3)->m_fValue, 100.0f);
}

TEST_F(ParmSelectionPageTest, EmptyListIsRefusedOnFinish)
{
    MakeAnalogEntry(ref, DEVTYPE_4_20MA, DEVCONN_SE, 1, {MakeScalingParm(NID(Group(0), 0), DEVCONN_SE, 0)});
    bool bStayed = false;
    int nAvailable = 0;
    const INT_PTR nResult = Run([&](CWnd& window) {
        CWnd& page = Page(window);
        CUserInput::Choose(page, Pg::IDC_SELECTED, 0);
        CUserInput::Press(page, Pg::IDC_REMOVE);
        nAvailable = ListCount(page, Pg::IDC_AVAILABLE);
        CUserInput::Press(window, ID_WIZFINISH);
        bStayed = window.IsWindowVisible() != FALSE;
        CUserInput::Press(window, IDCANCEL);
    });
    EXPECT_NE(nResult, ID_WIZFINISH);
    EXPECT_TRUE(bStayed);
    EXPECT_EQ(nAvailable, 1);
    EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{"Empty parameter list."});
    EXPECT_TRUE(SameEditedValues(work, before));
}

// Cancel after records were made, also after a Finish the input check
// refused (the made records had already gone into the working lists):
// the working copy comes back as it was and nothing is freed twice.
TEST_F(ParmSelectionPageTest, CancelDeletesMadeRecordsAndLeavesTheWorkingCopy)
{
    for (bool bFinishFirst : {false, true}) {
        SCOPED_TRACE(bFinishFirst);
        while (logger.GetChildCount() > 0)
            delete logger.DetachChild(0);
        if (bFinishFirst)
            AddOtherSensor({0});
        ref.m_DefParmList.DeleteAll();
        ref.m_AltParmList.DeleteAll();
        MakeLibraryEntry({MakeScalingParm(NID(Group(0), 0), DEVCONN_SE, 0)});
        responder.ClearMessageBoxes();
        const INT_PTR nResult = Run([&](CWnd& window) {
            CWnd& page = Page(window);
            ChooseAvailable(page, Group(2));
            CUserInput::Press(page, Pg::IDC_ADD);
            ChooseAvailable(page, Group(3));
            CUserInput::Press(page, Pg::IDC_ADD);
            CUserInput::Choose(page, Pg::IDC_SELECTED, 0);
            CUserInput::Press(page, Pg::IDC_REMOVE);
            if (bFinishFirst)
                CUserInput::Press(window, ID_WIZFINISH);
            CUserInput::Press(window, IDCANCEL);
        });
        EXPECT_NE(nResult, ID_WIZFINISH);
        EXPECT_TRUE(SameEditedValues(work, before));
        if (bFinishFirst) {
            EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{"Chanel 'AD0' is not free."});
        }
    }
}

} // namespace parm_selection_test
