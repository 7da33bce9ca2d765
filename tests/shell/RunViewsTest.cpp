// The all-devices live view and the device list view hosted on a project
// with test devices: the rows and columns of the live view, the texts its
// values take, the update hints each view follows, the device tree and what
// its selections, renames and buttons do to the project. Screenshots of both
// views for a person to look at.

#include "RunViewTestSupport.h"

#include "shell/CLabelWnd.h"
#include "shell/CRunCtrlView.h"
#include "shell/CRunDevAllView.h"
#include "shell/CValWnd.h"
#include "widgets/COXSeparator.h"

#include "core/CTimeStampData.h"
#include "settings/CAppProfile.h"
#include "platform/ui/ScriptedResponder.h"
#include "platform/ui/QtBridge.h"
#include "tests/support/Screenshot.h"

#include <QDir>
#include <QImage>
#include <QTreeWidget>

#include <memory>
#include <string>
#include <vector>

namespace {

using enginetest::Entries;
using runviewtest::ParmSpec;
using runviewtest::RunViewTest;

class RunViewsTest : public RunViewTest {
protected:
    RunViewsTest() : RunViewTest(640, 480) {}

    // A device named name with the parameters given, each bound to a
    // live-value cache.
    int AddDeviceWithParms(const std::string& name, const std::vector<ParmSpec>& specs)
    {
        const int nIndex = doc->GetDataSrcCount();
        AddDevice(name, static_cast<WORD>(nIndex + 1));
        SetParms(nIndex, specs);
        return nIndex;
    }

    // The lake project: a sonde with three parameters and a weather
    // station with two.
    void AddLakeDevices()
    {
        AddDeviceWithParms("Sonde", {{"Temperature", "degC", 2}, {"Conductivity", "uS/cm", 0}, {"pH", "", 1}});
        AddDeviceWithParms("Weather", {{"Air Temp", "degC", 1}, {"Rain", "mm", 2}});
    }

    static CString Text(CWnd* pWnd)
    {
        CString text;
        if (pWnd != nullptr)
            pWnd->GetWindowText(text);
        return text;
    }
};

const CTime kRunViewsSampleTime(2026, 6, 1, 14, 30, 0);

// ---- The all-devices live view

TEST_F(RunViewsTest, LiveViewListsAHeaderAndTheParametersOfEachEnabledDevice)
{
    AddLakeDevices();
    CRunDevAllView* pView = OpenView<CRunDevAllView>();
    ASSERT_TRUE(pView->IsInitialised());

    const CDWordArray& codes = pView->GetRowCodes();
    ASSERT_EQ(codes.GetSize(), 7);
    const DWORD expected[] = {
        CRunDevAllView::MakeHeaderCode(0, 1), CRunDevAllView::MakeParmCode(0, 0), CRunDevAllView::MakeParmCode(0, 1),
        CRunDevAllView::MakeParmCode(0, 2),   CRunDevAllView::MakeHeaderCode(1, 2), CRunDevAllView::MakeParmCode(1, 0),
        CRunDevAllView::MakeParmCode(1, 1),
    };
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(codes[k], expected[k]) << "row " << k;
    EXPECT_EQ(pView->GetRows().GetSize(), 7);
    EXPECT_EQ(pView->GetRowsPerColumn(), 7) << "7 rows fit one column of 12";

    // Headers carry the device's name, parameter rows the name and unit.
    auto* pHeader = dynamic_cast<COXSeparator*>(pView->GetDlgItem(CRunDevAllView::kHeaderIdBase + 4));
    ASSERT_NE(pHeader, nullptr);
    EXPECT_EQ(Text(pHeader), "Weather");
    EXPECT_EQ(pHeader->GetTextColor(), CRunDevAllView::kLabelText);
    EXPECT_EQ(Text(pView->GetDlgItem(CRunDevAllView::kLabelIdBase + 1)), "Temperature (degC)");
    EXPECT_EQ(Text(pView->GetDlgItem(CRunDevAllView::kLabelIdBase + 6)), "Rain (mm)");
    EXPECT_EQ(pView->GetDlgItem(CRunDevAllView::kValueIdBase + 0), nullptr) << "a header has no value window";
    EXPECT_EQ(pView->GetRows()[0]->GetValueWnd(), nullptr);
    EXPECT_TRUE(pView->GetRows()[1]->IsComplete());
    EXPECT_EQ(pView->GetTimeCaption()->GetFormat(), 36u);
    EXPECT_EQ(pView->GetTimeValue()->GetFormat(), 38u);
}

TEST_F(RunViewsTest, RowsFillColumnsEvenlyUpToTheSettingsRowsPerColumn)
{
    struct Case {
        int nRows;
        int nPerColumn;
        int nColumns;
        int nRowsPerColumn;
    };
    const Case cases[] = {
        {7, 12, 1, 7}, {20, 12, 2, 10}, {12, 12, 1, 12}, {13, 12, 2, 7}, {25, 0, 3, 9}, {0, 12, 0, 12}, {0, 0, 0, 12},
    };
    for (const Case& c : cases) {
        int nColumns = -1;
        int nRowsPerColumn = -1;
        CRunDevAllView::ColumnLayout(c.nRows, c.nPerColumn, nColumns, nRowsPerColumn);
        EXPECT_EQ(nColumns, c.nColumns) << c.nRows << " rows, " << c.nPerColumn << " a column";
        EXPECT_EQ(nRowsPerColumn, c.nRowsPerColumn) << c.nRows << " rows, " << c.nPerColumn << " a column";
    }
}

// The instrument tool bar's two changes: a new number of readouts per
// column (hint 15) lays the rows out again; the project's value colours
// (hint 14) are those the values are drawn with.
TEST_F(RunViewsTest, ReadoutsPerColumnAndTheProjectsValueColoursRedrawTheLiveView)
{
    appSettings.Settings().GetAppProfile().m_nNumReadoutPerCol = 12;
    AddDeviceWithParms("A", std::vector<ParmSpec>(9, ParmSpec{"Level", "m", 2}));
    AddDeviceWithParms("B", std::vector<ParmSpec>(9, ParmSpec{"Flow", "l/s", 1}));
    CRunDevAllView* pView = OpenView<CRunDevAllView>();
    ASSERT_EQ(pView->GetRowsPerColumn(), 10);
    appSettings.Settings().GetAppProfile().m_nNumReadoutPerCol = 5;
    doc->UpdateAllViews(nullptr, CRunDevAllView::kHintReadoutsPerColumn);
    EXPECT_EQ(pView->GetRowsPerColumn(), 5);

    CValWnd* pValue = pView->GetRows()[1]->GetValueWnd();
    ASSERT_NE(pValue, nullptr);
    EXPECT_EQ(pValue->GetTextColor(), doc->GetValueColorProp()->m_crText);
    doc->GetValueColorProp()->m_crText = RGB(10, 120, 30);
    doc->UpdateAllViews(nullptr, CRunDevAllView::kHintValueColors);
    EXPECT_EQ(pView->GetRows()[1]->GetValueWnd()->GetTextColor(), RGB(10, 120, 30));
}

TEST_F(RunViewsTest, TwentyRowsStandInTwoColumnsOfTen)
{
    appSettings.Settings().GetAppProfile().m_nNumReadoutPerCol = 12;
    AddDeviceWithParms("A", std::vector<ParmSpec>(9, ParmSpec{"Level", "m", 2}));
    AddDeviceWithParms("B", std::vector<ParmSpec>(9, ParmSpec{"Flow", "l/s", 1}));
    CRunDevAllView* pView = OpenView<CRunDevAllView>();
    ASSERT_EQ(pView->GetRows().GetSize(), 20);
    EXPECT_EQ(pView->GetRowsPerColumn(), 10);
    CRect first;
    CRect eleventh;
    CRect second;
    pView->GetRows()[0]->GetLabelWnd()->GetWindowRect(&first);
    pView->GetRows()[1]->GetLabelWnd()->GetWindowRect(&second);
    pView->GetRows()[10]->GetLabelWnd()->GetWindowRect(&eleventh);
    EXPECT_EQ(eleventh.top, first.top) << "row 10 starts the second column";
    EXPECT_GT(eleventh.left, first.left);
    EXPECT_EQ(second.top - first.top, first.Height() + 2);
}

TEST_F(RunViewsTest, ValuesShowTheirStatusTextOrTheValueWithTheParametersDecimals)
{
    CAppProfile& profile = appSettings.Settings().GetAppProfile();
    profile.m_bUseTimeFmt = FALSE;
    profile.m_strDateFmtLong = "%m/%d/%Y";
    profile.m_strTimeFmtShort = "%H:%M";
    AddLakeDevices();
    CRunDevAllView* pView = OpenView<CRunDevAllView>();
    struct Case {
        DWORD dwStatus;
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0, 3.14159, "3.14"}, {1, 3.0, "*Empty*"}, {2, 3.0, "*Invalid*"}, {4, 3.0, "*Error*"},
        {8, 3.0, "-----"},    {6, 3.0, "*Invalid*"}, {12, 3.0, "*Error*"},
    };
    const CParmObj& temperature = *doc->GetDataSrc(0)->GetParmObj(0);
    for (const Case& c : cases) {
        CTimeStampData record;
        record.SetTime(kRunViewsSampleTime);
        record.SetValue(c.value);
        record.SetStatus(c.dwStatus);
        EXPECT_EQ(CRunDevAllView::FormatValueText(temperature, record), c.text) << "status " << c.dwStatus;
    }

    // Through the view: a sample flagged as an error and a valid one.
    Arrive(0, 0, kRunViewsSampleTime, 3.14159);
    Arrive(1, 1, kRunViewsSampleTime, 12.5, 4);
    doc->UpdateAllViews(nullptr, CRunDevAllView::kHintNewData, doc->GetDataSrc(1));
    EXPECT_EQ(Text(pView->GetDlgItem(CRunDevAllView::kValueIdBase + 1)), "3.14");
    EXPECT_EQ(Text(pView->GetDlgItem(CRunDevAllView::kValueIdBase + 6)), "*Error*");
    EXPECT_EQ(pView->GetTimeFormat(), " %m/%d/%Y %H:%M ");
    EXPECT_EQ(Text(pView->GetTimeValue()), " 06/01/2026 14:30 ");
    EXPECT_EQ(pView->GetTimeValue()->GetTextColor(), CRunDevAllView::kLabelText);
    EXPECT_TRUE(quorix_test::SaveScreenshot(pView->m_hWnd, "run-dev-all-view-two-devices.png"));
}

TEST_F(RunViewsTest, OnlyUpdatesForTheLastDeviceShownOrHint12ReachTheLiveView)
{
    AddLakeDevices();
    CRunDevAllView* pView = OpenView<CRunDevAllView>();
    Arrive(0, 0, kRunViewsSampleTime, 1.5);
    doc->UpdateAllViews(nullptr, CRunDevAllView::kHintNewData, doc->GetDataSrc(0));
    EXPECT_EQ(Text(pView->GetDlgItem(CRunDevAllView::kValueIdBase + 1)), "------")
        << "new data of a device before the last one waits for the last";
    doc->UpdateAllViews(nullptr, CRunDevAllView::kHintNewData, doc->GetDataSrc(1));
    EXPECT_EQ(Text(pView->GetDlgItem(CRunDevAllView::kValueIdBase + 1)), "1.50");

    // A value refresh that comes before the rebuild shows a disabled
    // device's values black on grey.
    doc->GetDataSrc(0)->SetEnabled(FALSE);
    doc->UpdateAllViews(nullptr, CRunDevAllView::kHintValueColors, doc->GetDataSrc(1));
    auto* pValue = dynamic_cast<CValWnd*>(pView->GetDlgItem(CRunDevAllView::kValueIdBase + 1));
    ASSERT_NE(pValue, nullptr);
    EXPECT_EQ(pValue->GetTextColor(), RGB(0, 0, 0));
    EXPECT_EQ(pValue->GetBackColor(), CRunDevAllView::kDisabledBack);
    EXPECT_EQ(pView->GetRows().GetSize(), 7);

    // Hint 12 (a device enabled or disabled) rebuilds without the device.
    doc->UpdateAllViews(nullptr, CRunDevAllView::kHintDeviceEnabled, nullptr);
    EXPECT_EQ(pView->GetRows().GetSize(), 3);
    EXPECT_EQ(Text(pView->GetDlgItem(CRunDevAllView::kHeaderIdBase + 0)), "Weather");

    // Hint 1 for the last device shown rebuilds too.
    doc->GetDataSrc(0)->SetEnabled(TRUE);
    doc->UpdateAllViews(nullptr, CRunDevAllView::kHintSettingsSaved, doc->GetDataSrc(1));
    EXPECT_EQ(pView->GetRows().GetSize(), 7);
}

TEST_F(RunViewsTest, LiveViewIgnoresHintsBeforeItsFirstUpdate)
{
    AddLakeDevices();
    auto* pView = new CRunDevAllView;
    ASSERT_TRUE(pView->CreateView(&parent, AFX_IDW_PANE_FIRST, nullptr));
    doc->AddView(pView);
    doc->UpdateAllViews(nullptr, CRunDevAllView::kHintDeviceEnabled, nullptr);
    EXPECT_EQ(pView->GetRows().GetSize(), 0);
    EXPECT_EQ(pView->GetRowCodes().GetSize(), 0);
}

TEST_F(RunViewsTest, WithEveryDeviceDisabledTheTimeSaysNoActiveDevices)
{
    AddLakeDevices();
    doc->GetDataSrc(0)->SetEnabled(FALSE);
    doc->GetDataSrc(1)->SetEnabled(FALSE);
    CRunDevAllView* pView = OpenView<CRunDevAllView>();
    EXPECT_EQ(pView->GetRows().GetSize(), 0);
    EXPECT_EQ(Text(pView->GetTimeValue()), "No active QualSense");
}

TEST_F(RunViewsTest, RecordsWithoutDataLeaveTheTimeAsItWas)
{
    AddLakeDevices();
    CRunDevAllView* pView = OpenView<CRunDevAllView>();
    Arrive(1, 1, kRunViewsSampleTime, 2.0);
    doc->UpdateAllViews(nullptr, CRunDevAllView::kHintNewData, doc->GetDataSrc(1));
    const CString shown = Text(pView->GetTimeValue());
    EXPECT_EQ(shown, kRunViewsSampleTime.Format(pView->GetTimeFormat()));

    // Every parameter's latest record now has the no-data status.
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < doc->GetDataSrc(i)->GetParmObjCount(); ++j)
            Arrive(i, j, kRunViewsSampleTime + CTimeSpan(0, 0, 10, 0), 0.0, CRunDevAllView::kStatusNoData);
    }
    doc->UpdateAllViews(nullptr, CRunDevAllView::kHintNewData, doc->GetDataSrc(1));
    EXPECT_EQ(Text(pView->GetDlgItem(CRunDevAllView::kValueIdBase + 6)), "*Invalid*");
    EXPECT_EQ(Text(pView->GetTimeValue()), shown);
}

TEST_F(RunViewsTest, MoreThanAHundredRowsGiveNoRowsAndNoCrash)
{
    // 2 headers and 99 + 1 parameters: 102 rows.
    AddDeviceWithParms("Profiler", std::vector<ParmSpec>(99, ParmSpec{"Depth", "m", 1}));
    AddDeviceWithParms("Buoy", {{"Wind", "m/s", 1}});
    CRunDevAllView* pView = OpenView<CRunDevAllView>();
    EXPECT_EQ(pView->GetRowCodes().GetSize(), 102);
    EXPECT_EQ(pView->GetRows().GetSize(), 0);
    EXPECT_EQ(pView->GetDlgItem(CRunDevAllView::kLabelIdBase + 1), nullptr) << "every row window went";
    // Codes and rows out of step: a refresh leaves the values alone.
    doc->UpdateAllViews(nullptr, CRunDevAllView::kHintNewData, doc->GetDataSrc(1));
    EXPECT_EQ(pView->GetRows().GetSize(), 0);

    // Back under the limit, the rows come back.
    doc->GetDataSrc(0)->SetEnabled(FALSE);
    doc->UpdateAllViews(nullptr, CRunDevAllView::kHintDeviceEnabled, nullptr);
    EXPECT_EQ(pView->GetRows().GetSize(), 2);
}

// ---- The device list view

class RunCtrlViewTest : public RunViewsTest {
protected:
    // Two groups of two devices each.
    CRunCtrlView* OpenListView()
    {
        AddSiteOfDevices({"Sonde", "Weather", "Pump", "Gate"});
        AddGroup("North", {0, 1}, FALSE);
        AddGroup("South", {2, 3}, FALSE);
        return OpenView<CRunCtrlView>(240, 400);
    }

    static HTREEITEM ChildAt(CTreeCtrl& tree, HTREEITEM hParent, int n)
    {
        HTREEITEM hItem = hParent == nullptr ? tree.GetRootItem() : tree.GetChildItem(hParent);
        while (hItem != nullptr && n-- > 0)
            hItem = tree.GetNextSiblingItem(hItem);
        return hItem;
    }
};

TEST_F(RunCtrlViewTest, TheTreeShowsTheGroupsAndTheirDevicesAndFollowsSelections)
{
    CRunCtrlView* pView = OpenListView();
    ASSERT_TRUE(pView->IsInitialised());
    CRunDevTree& tree = pView->GetDeviceTree();
    HTREEITEM hNorth = ChildAt(tree, nullptr, 0);
    HTREEITEM hSouth = ChildAt(tree, nullptr, 1);
    ASSERT_NE(hSouth, nullptr);
    EXPECT_EQ(ChildAt(tree, nullptr, 2), nullptr) << "two folders";
    EXPECT_EQ(tree.GetItemText(hNorth), "North");
    EXPECT_EQ(tree.GetItemData(hSouth), 0x80000001u);
    EXPECT_TRUE(CRunDevTree::IsGroupData(static_cast<DWORD>(tree.GetItemData(hSouth))));
    HTREEITEM hGate = ChildAt(tree, hSouth, 1);
    ASSERT_NE(hGate, nullptr);
    EXPECT_EQ(tree.GetItemText(hGate), "Gate");
    EXPECT_EQ(tree.GetItemData(hGate), 3u);

    int nImage = -1;
    int nSelected = -1;
    tree.GetItemImage(hSouth, nImage, nSelected);
    EXPECT_EQ(nImage, CRunDevTree::kImageClosed);
    auto* widget = qobject_cast<QTreeWidget*>(tree.m_hWnd);
    ASSERT_NE(widget, nullptr);
    widget->expandItem(widget->topLevelItem(1)); // as the user opens it
    tree.GetItemImage(hSouth, nImage, nSelected);
    EXPECT_EQ(nImage, CRunDevTree::kImageOpen) << "an opened folder shows the open image";

    log.clear();
    tree.SelectItem(hGate);
    EXPECT_EQ(doc->m_nCurDevIndex, 3);
    EXPECT_EQ(Entries(log, "hint "), (enginetest::CallLog{"hint 4 Gate"}));
    tree.SelectItem(hSouth);
    EXPECT_EQ(doc->m_nSelGroup, 1);
    EXPECT_EQ(doc->m_nCurDevIndex, 3) << "selecting a group leaves the current device";

    tree.Expand(hNorth, TVE_EXPAND);
    EXPECT_EQ(tree.SelectItemByData(1), 1);
    EXPECT_EQ(doc->m_nCurDevIndex, 1);
    EXPECT_EQ(tree.SelectItemByData(99), 0);
    EXPECT_TRUE(quorix_test::SaveScreenshot(pView->m_hWnd, "run-ctrl-view-device-list.png"));
}

TEST_F(RunCtrlViewTest, RenamingSavesOnlyWhenTheNameChanges)
{
    CRunCtrlView* pView = OpenListView();
    struct Case {
        UINT message;
        int nIndex;
        const char* text;
        bool saved;
    };
    const Case cases[] = {
        {CRunDevTree::WM_RUNTREE_RENAME_DEVICE, 1, "Weather", false},
        {CRunDevTree::WM_RUNTREE_RENAME_DEVICE, 1, "Met Station", true},
        {CRunDevTree::WM_RUNTREE_RENAME_GROUP, 0, "North", false},
        {CRunDevTree::WM_RUNTREE_RENAME_GROUP, 0, "Upper Lake", true},
    };
    for (const Case& c : cases) {
        log.clear();
        EXPECT_EQ(pView->SendMessage(c.message, static_cast<WPARAM>(c.nIndex), reinterpret_cast<LPARAM>(c.text)), 0);
        EXPECT_EQ(Entries(log, "save ").size(), c.saved ? 1u : 0u) << c.text;
    }
    EXPECT_EQ(doc->GetDataSrc(1)->GetName(), "Met Station");
    EXPECT_EQ(doc->m_GroupArray.GetAt(0)->GetName(), "Upper Lake");
}

TEST_F(RunCtrlViewTest, TheToggleButtonFollowsTheCurrentDeviceOnHint12)
{
    CRunCtrlView* pView = OpenListView();
    doc->m_nCurDevIndex = 2;
    EXPECT_EQ(Text(pView->GetDlgItem(CRunCtrlView::IDC_TOGGLE)), "&Disable");
    shell.answers.push_back(IDNO); // the note question after the toggle
    CUserInput::Press(*pView, CRunCtrlView::IDC_TOGGLE);
    EXPECT_FALSE(doc->GetDataSrc(2)->IsEnabled());
    EXPECT_EQ(Text(pView->GetDlgItem(CRunCtrlView::IDC_TOGGLE)), "&Enable") << "hint 12 turned the text";

    // Hints 6 and 7 refill the tree.
    doc->m_GroupArray.GetAt(1)->SetName("Outflow");
    doc->UpdateAllViews(nullptr, CRunCtrlView::kHintDeviceAdded, nullptr);
    EXPECT_EQ(pView->GetDeviceTree().GetItemText(ChildAt(pView->GetDeviceTree(), nullptr, 1)), "Outflow");
}

TEST_F(RunCtrlViewTest, RemoveAsksFirstAndWithoutACurrentDeviceSaysSo)
{
    CRunCtrlView* pView = OpenListView();
    doc->m_nCurDevIndex = -1;
    shell.answers.push_back(IDOK);
    pView->OnRemove();
    ASSERT_EQ(shell.boxes.size(), 1u);
    EXPECT_EQ(shell.boxes[0], "Error: No device selected.");
    shell.answers.push_back(IDOK);
    pView->OnToggle();
    EXPECT_EQ(shell.boxes.back(), "Error: No device selected.");

    doc->m_nCurDevIndex = 1;
    shell.answers.push_back(IDNO);
    CUserInput::Press(*pView, CRunCtrlView::IDC_REMOVE);
    EXPECT_EQ(shell.boxes.back(), "Removing device 'Weather'");
    EXPECT_EQ(doc->GetDataSrcCount(), 4) << "No keeps the device";
}

} // namespace
