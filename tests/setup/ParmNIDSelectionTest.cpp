// The parameter-NID option of the page base, on a page made for the test
// over the analog sensor dialog: groups on offer with their units, the
// chosen NIDs in order, group 0 always on offer, and Finish rebuilding the
// entry's parameter list from the NIDs.

#include "setup/CKiv2_SetupParmSelPg.h"
#include "setup/CKiv2_SetupParmSelSht.h"
#include "tests/setup/SensorSheetTestSupport.h"

namespace parm_nid_test {

using sensor_sheet_test::FindListItem;
using sensor_sheet_test::ListCount;
using sensor_sheet_test::MakeAnalogEntry;
using sensor_sheet_test::MakeScalingParm;
using sensor_sheet_test::NID;
using sensor_sheet_test::Page;
using sensor_sheet_test::SensorSheetFixture;
using sensor_sheet_test::Shown;

class CNIDTestSht;

class CNIDTestPg : public CKiv2_SetupParmSelPg {
public:
    CNIDTestPg();
};

class CNIDTestSht : public CKiv2_SetupParmSelShtOf<CNIDTestPg, 63021> {
    DECLARE_DYNAMIC(CNIDTestSht)
public:
    using CKiv2_SetupParmSelShtOf::CKiv2_SetupParmSelShtOf;
};

IMPLEMENT_DYNAMIC(CNIDTestSht, CKiv2_SetupParmSelSht)

CNIDTestPg::CNIDTestPg()
    : CKiv2_SetupParmSelPg(23202, 0, 0, RUNTIME_CLASS(CNIDTestSht), SelectedOption::kParmNIDs)
{
}

using Pg = CKiv2_SetupParmSelPg;

class ParmNIDSelectionTest : public SensorSheetFixture {};

TEST_F(ParmNIDSelectionTest, ChosenUnitsBecomeTheEntrysParameters)
{
    CWordArray groups;
    GetParmDB().GetGroupIDList(groups);
    WORD wFirst = 0, wSecond = 0;
    for (int i = 0; i < groups.GetSize() && wSecond == 0; ++i) {
        if (groups.GetAt(i) == 0 || GetParmDB().GetNIDUnitCount(NID(groups.GetAt(i), 0)) < 2)
            continue;
        (wFirst == 0 ? wFirst : wSecond) = groups.GetAt(i);
    }
    ASSERT_NE(wSecond, 0);
    CKiv_DevLibNode ref, work;
    MakeAnalogEntry(ref, DEVTYPE_MODBUS, DEVCONN_RS232, -1, {MakeScalingParm(NID(wFirst, 0), DEVCONN_RS232, 0)});
    work.CopyFrom(ref);
    const CString firstName = GetParmDB().GetGroupName(wFirst);
    const CString secondName = GetParmDB().GetGroupName(wSecond);
    bool bFirstOfferedAtStart = true, bSecondOfferedAfterAdd = true, bFirstBack = false, bRadio = false;
    int nSelectedAfterRemove = 0;
    responder.ExpectWindow([&](CWnd& window) {
        CWnd& page = Page(window);
        bFirstOfferedAtStart = FindListItem(page, Pg::IDC_AVAILABLE, firstName) >= 0;
        CUserInput::Choose(page, Pg::IDC_AVAILABLE, FindListItem(page, Pg::IDC_AVAILABLE, secondName));
        bRadio = Shown(page, Pg::kUnitRadioIDs[1]);
        CUserInput::SetCheck(page, Pg::kUnitRadioIDs[1], BST_CHECKED);
        CUserInput::Press(page, Pg::IDC_ADD);
        bSecondOfferedAfterAdd = FindListItem(page, Pg::IDC_AVAILABLE, secondName) >= 0;
        CUserInput::Press(page, Pg::IDC_MOVE_UP);
        CUserInput::Choose(page, Pg::IDC_SELECTED, 1);
        CUserInput::Press(page, Pg::IDC_REMOVE);
        nSelectedAfterRemove = ListCount(page, Pg::IDC_SELECTED);
        bFirstBack = FindListItem(page, Pg::IDC_AVAILABLE, firstName) >= 0;
        CUserInput::Press(window, ID_WIZFINISH);
    });
    CNIDTestSht sheet(nullptr, &work, &ref, nullptr, 0, 0);
    const INT_PTR nResult = sheet.DoModal();
    ASSERT_EQ(nResult, ID_WIZFINISH);
    EXPECT_FALSE(bFirstOfferedAtStart);
    EXPECT_TRUE(bRadio);
    EXPECT_FALSE(bSecondOfferedAfterAdd);
    EXPECT_EQ(nSelectedAfterRemove, 1);
    EXPECT_TRUE(bFirstBack);
    ASSERT_EQ(work.m_DefParmList.GetSize(), 1);
    EXPECT_EQ(work.m_DefParmList.GetAt(0)->m_dwNID, NID(wSecond, 1));
}

} // namespace parm_nid_test
