// The live parameter grid of the run-mode device view: its layout from the
// setting, clearing values, colours and parameters of cells, drop-list
// choices reported to the parent, and the sort comparison.

#include "ShellSettings.h"
#include "tests/support/ShellTest.h"

#include "platform/ui/QtMessagePump.h"
#include "settings/CColorProp.h"
#include "shell/MyCug.h"
#include "tests/support/EventWait.h"
#include "tests/support/Screenshot.h"

#include <QPixmap>

#include <memory>
#include <vector>

namespace {

constexpr UINT IDC_GRID = 1300;

// Records the grid's drop-list messages.
class CGridParent : public CWnd {
public:
    struct Choice {
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<Choice> choices;

protected:
    LRESULT OnChoice(WPARAM wParam, LPARAM lParam)
    {
        choices.push_back({wParam, lParam});
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CGridParent, CWnd)
    ON_MESSAGE(MyCug::WM_GRID_DROPLIST_CHOICE, OnChoice)
END_MESSAGE_MAP()

class MyCugTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(parent.Create(nullptr, "Run view", WS_VISIBLE, CRect(0, 0, 360, 300), nullptr, 0));
    }

    void TearDown() override
    {
        grid.reset();
        parent.DestroyWindow();
        ShellTest::TearDown();
    }

    void CreateGrid()
    {
        grid = std::make_unique<MyCug>();
        ASSERT_TRUE(grid->CreateGrid(WS_CHILD | WS_VISIBLE, CRect(0, 0, 340, 280), &parent, IDC_GRID));
    }

    // A drop-list value cell of pair nPair with parameter value nParam.
    void MakeDropList(long nPair, const char* label, long nParam)
    {
        CUGCell cell;
        grid->GetCell(1, 2 * nPair, &cell);
        cell.SetCellType(UGCT_DROPLIST);
        cell.SetLabelText(label);
        grid->SetCell(1, 2 * nPair, &cell);
        ASSERT_EQ(grid->SetCellParam(1, 2 * nPair, nParam), UG_SUCCESS);
    }

    void WaitForChoices(size_t count)
    {
        quorix_test::WaitUntil([&] { return parent.choices.size() >= count; }, 5000);
    }

    CShellTestSettings settings;
    CGridParent parent;
    std::unique_ptr<MyCug> grid;
};

TEST_F(MyCugTest, LayoutHasAPairOfRowsPerParameter)
{
    CreateGrid();
    EXPECT_EQ(grid->GetNumberCols(), 2);
    EXPECT_EQ(grid->GetNumberRows(), 128);
    EXPECT_EQ(grid->QuickGetText(0, 0), "Parameter Name ");
    EXPECT_EQ(grid->QuickGetText(0, 1), "(unit) ");
    EXPECT_EQ(grid->QuickGetText(1, 0), "Value");

    CUGCell name, unit, value;
    grid->GetCell(0, 10, &name);
    grid->GetCell(0, 11, &unit);
    grid->GetCell(1, 10, &value);
    EXPECT_EQ(name.GetFontFace(), "Verdana");
    EXPECT_EQ(name.GetFontHeight(), 14);
    EXPECT_EQ(name.GetFontWeight(), 700);
    EXPECT_EQ(name.GetAlignment(), UG_ALIGNRIGHT | UG_ALIGNBOTTOM);
    EXPECT_EQ(name.GetBorder(), UG_BDR_BTHIN);
    EXPECT_EQ(name.GetBorderColor(), RGB(255, 255, 224));
    EXPECT_EQ(unit.GetFontHeight(), 12);
    EXPECT_EQ(unit.GetFontWeight(), 400);
    EXPECT_EQ(unit.GetAlignment(), UG_ALIGNRIGHT | UG_ALIGNTOP);
    EXPECT_EQ(value.GetFontHeight(), 20);
    EXPECT_EQ(value.GetFontWeight(), 800);
    EXPECT_EQ(value.GetAlignment(), UG_ALIGNLEFT | UG_ALIGNVCENTER);
    EXPECT_EQ(value.GetBackColor(), RGB(255, 255, 224));

    int col = 1;
    long row = 11;
    grid->GetJoinStartCell(&col, &row);
    EXPECT_EQ(row, 10) << "the value cell joins both rows of its pair";
    EXPECT_EQ(grid->GetRowHeight(5), MyCug::DefRowHeight);

    const int usable = 340 - grid->GetVScrollWidth();
    EXPECT_EQ(grid->GetColWidth(0), static_cast<int>(5.5 / 10 * usable));
    EXPECT_EQ(grid->GetColWidth(0) + grid->GetColWidth(1), usable);
}

TEST_F(MyCugTest, NumberOfPairsComesFromTheSetting)
{
    settings.appProfile.m_nQuickViewDataPanelNumParm = 3;
    CreateGrid();
    EXPECT_EQ(grid->GetNumberRows(), 6);
}

TEST_F(MyCugTest, ClearValuesEmptiesEveryPairButTheFirst)
{
    CreateGrid();
    CColorProp alarm;
    alarm.m_crAlarmBack = RGB(200, 0, 0);
    for (long row = 0; row < grid->GetNumberRows(); ++row) {
        grid->QuickSetText(0, row, "name");
        grid->SetCellColors(1, row, alarm, TRUE);
    }
    grid->QuickSetText(1, 126, "7.5");
    grid->ClearValues();

    EXPECT_EQ(grid->QuickGetText(0, 0), "name");
    EXPECT_EQ(grid->QuickGetText(0, 1), "name");
    CUGCell first;
    grid->GetCell(1, 0, &first);
    EXPECT_EQ(first.GetBackColor(), RGB(200, 0, 0));
    for (long row = 2; row < 128; ++row) {
        CUGCell value;
        grid->GetCell(1, row, &value);
        EXPECT_EQ(grid->QuickGetText(0, row), "") << row;
        EXPECT_EQ(value.GetTextLength(), 0) << row;
        EXPECT_EQ(value.GetBackColor(), RGB(255, 255, 224)) << row;
    }
}

TEST_F(MyCugTest, CellColoursTakeTheNormalOrTheAlarmPair)
{
    CreateGrid();
    CColorProp colors;
    colors.m_crText = RGB(1, 2, 3);
    colors.m_crBack = RGB(4, 5, 6);
    colors.m_crAlarmText = RGB(7, 8, 9);
    colors.m_crAlarmBack = RGB(10, 11, 12);
    CUGCell cell;
    grid->SetCellColors(1, 4, colors, FALSE);
    grid->GetCell(1, 4, &cell);
    EXPECT_EQ(cell.GetTextColor(), RGB(1, 2, 3));
    EXPECT_EQ(cell.GetBackColor(), RGB(4, 5, 6));
    grid->SetCellColors(1, 4, colors, TRUE);
    grid->GetCell(1, 4, &cell);
    EXPECT_EQ(cell.GetTextColor(), RGB(7, 8, 9));
    EXPECT_EQ(cell.GetBackColor(), RGB(10, 11, 12));
    grid->SetCellTextColor(1, 4, colors);
    grid->GetCell(1, 4, &cell);
    EXPECT_EQ(cell.GetTextColor(), RGB(1, 2, 3));
    EXPECT_EQ(cell.GetBackColor(), RGB(10, 11, 12));
}

TEST_F(MyCugTest, SetCellParamFailsOutsideTheGrid)
{
    CreateGrid();
    EXPECT_EQ(grid->SetCellParam(1, 6, 0x00030002), UG_SUCCESS);
    CUGCell cell;
    grid->GetCell(1, 6, &cell);
    EXPECT_EQ(cell.GetParam(), 0x00030002);
    EXPECT_EQ(grid->SetCellParam(2, 6, 1), UG_ERROR);
    EXPECT_EQ(grid->SetCellParam(0, 128, 1), UG_ERROR);
}

TEST_F(MyCugTest, DropListChoicePostsTheEntryIndexToTheParent)
{
    CreateGrid();
    MakeDropList(2, "a\nb\nc\n", 17);
    EXPECT_TRUE(grid->ChooseDropListEntry(1, 5, "b")) << "a click on the lower row of the joined cell";
    WaitForChoices(1);
    ASSERT_EQ(parent.choices.size(), 1u);
    EXPECT_EQ(parent.choices[0].wParam, 17u);
    EXPECT_EQ(parent.choices[0].lParam, 1);
    EXPECT_EQ(grid->QuickGetText(1, 4), "b");
}

TEST_F(MyCugTest, DropListRefusesAChoiceThatIsNotAnEntry)
{
    CreateGrid();
    MakeDropList(1, "low\nhigh", 5);
    grid->QuickSetText(1, 2, "low");
    EXPECT_FALSE(grid->ChooseDropListEntry(1, 2, "high")) << "the last entry has no line feed";
    EXPECT_FALSE(grid->ChooseDropListEntry(1, 2, "medium"));
    EXPECT_TRUE(grid->ChooseDropListEntry(1, 2, "low"));
    WaitForChoices(1);
    ASSERT_EQ(parent.choices.size(), 1u);
    EXPECT_EQ(parent.choices[0].lParam, 0);
}

TEST(MyCugEntryTest, EntryIndexTable)
{
    struct Case {
        const char* label;
        const char* choice;
        int index;
    };
    const Case cases[] = {
        {"a\nb\nc\n", "a", 0}, {"a\nb\nc\n", "b", 1}, {"a\nb\nc\n", "c", 2}, {"a\nb\nc", "c", -1},
        {"", "", -1},          {"\n", "", 0},         {"ab\nb\n", "b", 1},   {"a\nb\n", "B", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MyCug::DropListEntryIndex(c.label, c.choice), c.index) << c.label << " / " << c.choice;
}

TEST_F(MyCugTest, HeadingCellsShowTheirNumbersAndHintsName)
{
    CreateGrid();
    CUGCell cell;
    grid->GetCell(-1, 7, &cell);
    EXPECT_STREQ(cell.GetText(), "7");
    grid->GetCell(1, -1, &cell);
    EXPECT_STREQ(cell.GetText(), "1");
    EXPECT_EQ(grid->GetHintText(1, 42), "Col:1 Row:42");
}

TEST(MyCugSortTest, EvaluateComparesByTheFirstCellsType)
{
    MyCug grid;
    auto text = [](const char* t) {
        CUGCell cell;
        cell.SetText(t);
        return cell;
    };
    auto number = [](double d) {
        CUGCell cell;
        cell.SetNumber(d);
        return cell;
    };
    CUGCell a = text("apple"), b = text("banana"), empty = text(""), empty2 = text("");
    CUGCell n9 = number(9), n10 = number(10);
    CUGCell t1 = text("10:00"), t2 = text("09:00");
    t1.SetDataType(UGCELLDATA_TIME);

    EXPECT_EQ(grid.OnSortEvaluate(nullptr, nullptr, UG_SORT_ASCENDING), 0);
    EXPECT_EQ(grid.OnSortEvaluate(nullptr, &a, UG_SORT_ASCENDING), 1);
    EXPECT_EQ(grid.OnSortEvaluate(&a, nullptr, UG_SORT_ASCENDING), -1);
    EXPECT_LT(grid.OnSortEvaluate(&a, &b, UG_SORT_ASCENDING), 0);
    EXPECT_GT(grid.OnSortEvaluate(&a, &b, UG_SORT_DESCENDING), 0);
    EXPECT_EQ(grid.OnSortEvaluate(&empty, &empty2, UG_SORT_ASCENDING), 0);
    EXPECT_EQ(grid.OnSortEvaluate(&empty, &a, UG_SORT_ASCENDING), 1);
    EXPECT_EQ(grid.OnSortEvaluate(&a, &empty, UG_SORT_ASCENDING), -1);
    EXPECT_EQ(grid.OnSortEvaluate(&n9, &n10, UG_SORT_ASCENDING), -1) << "numbers, not texts";
    EXPECT_EQ(grid.OnSortEvaluate(&n10, &n9, UG_SORT_ASCENDING), 1);
    EXPECT_EQ(grid.OnSortEvaluate(&n9, &n9, UG_SORT_ASCENDING), 0);
    EXPECT_GT(grid.OnSortEvaluate(&t1, &t2, UG_SORT_ASCENDING), 0);
}

TEST_F(MyCugTest, Screenshot)
{
    settings.appProfile.m_nQuickViewDataPanelNumParm = 6;
    CreateGrid();
    const char* names[] = {"Water level", "Temperature", "Conductivity"};
    const char* units[] = {"(m)", "(degC)", "(uS/cm)"};
    const char* values[] = {"1.245", "12.8", "431"};
    for (long pair = 0; pair < 3; ++pair) {
        grid->QuickSetText(0, 2 * pair, names[pair]);
        grid->QuickSetText(0, 2 * pair + 1, units[pair]);
        grid->QuickSetText(1, 2 * pair, values[pair]);
    }
    CColorProp alarm;
    alarm.m_crAlarmText = RGB(255, 255, 255);
    alarm.m_crAlarmBack = RGB(200, 0, 0);
    grid->SetCellColors(1, 4, alarm, TRUE);
    QCoreApplication::processEvents();
    EXPECT_TRUE(quorix_test::SaveScreenshot(parent.m_hWnd, "MyCug.png"));
}

} // namespace
