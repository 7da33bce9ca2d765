// The sheet of calculated parameters the logger computes, played as a user
// would over copies of the shipped library's entries and a logger's
// parameters: what each kind shows, the lookup table's edits and imports,
// the checks of Finish and what Finish writes into the working node (and
// that a refused Finish writes nothing).

#include "core/ui/InputDlgs.h"
#include "platform/ui/CListCtrl.h"
#include "platform/ui/CommonDialogs.h"
#include "setup/CKiv2_SetupCalcParmPg.h"
#include "setup/ParmUnitButtons.h"
#include "tests/setup/CalcParmSheetTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <string>
#include <vector>

namespace calc_parm_sheet_test {

using calc_parm_test::CalcParmSheetFixture;
using calc_parm_test::CopyShippedEntry;
using calc_parm_test::NodeValues;
using calc_parm_test::ParmNID;
using calc_parm_test::Shown;
using Pg = CKiv2_SetupCalcParmPg;
using sheet_test::ComboItems;
using sheet_test::Page;
using sheet_test::Text;

// The logger's parameters, by their index in its list.
enum Parm { kDepthIn, kVelocityFtS, kFlowFt3H, kWindDir, kCompass, kTgp, kBaro, kWaterTemp, kFlowLS, kParmCount };
constexpr DWORD kParmNIDs[] = {ParmNID(15, 4), ParmNID(62, 3), ParmNID(16, 2),   ParmNID(48, 0), ParmNID(90, 0),
                               ParmNID(1162, 0), ParmNID(41, 0), ParmNID(3, 0), ParmNID(16, 12)};
constexpr DWORD kVolumeNID = ParmNID(65, 0); // five units

constexpr DWORD kLevelToFlow = 0x2F0000;
constexpr DWORD kFlowRate = 0x2F0001;
constexpr DWORD kVolume = 0x2F0002;
constexpr DWORD kRoundPipe = 0x2F0003;
constexpr DWORD kWindCompass = 0x2F0004;
constexpr DWORD kTotalGas = 0x2F0005;
constexpr DWORD kRectangle = 0x2F0007;
constexpr DWORD kTriangle = 0x2F0008;
constexpr DWORD kTrapezoid = 0x2F0009;
constexpr DWORD kTrapezoidTriangle = 0x2F000A;


void SetTable(CKiv_DevLibNode& node, std::vector<std::pair<float, float>> rows)
{
    node.m_LookupTable.DeleteAll();
    for (const auto& row : rows)
        node.m_LookupTable.Add(new CCalcParmLookupTableEntry(row.first, row.second));
}

void SetResultNID(CKiv_DevLibNode& node, DWORD dwNID)
{
    node.GetDefParmList().GetAt(0)->m_dwNID = dwNID;
}

CString ListText(CWnd& page, int nRow, int nColumn)
{
    return static_cast<CListCtrl*>(page.GetDlgItem(Pg::IDC_TABLE))->GetItemText(nRow, nColumn);
}

class CalcParmSheetTest : public CalcParmSheetFixture {
protected:
    void SetUp() override
    {
        CalcParmSheetFixture::SetUp();
        if (HasFatalFailure())
            return;
        MakeLogger(kParmNIDs);
    }

    INT_PTR RunLogger(CKiv_DevLibNode& work, CScriptedResponder::WindowAction action)
    {
        return Run(SensorSheetKind::kCalcParm, work, std::move(action));
    }

    // Chooses the two sources and presses OK; a refusal that keeps the
    // page is ended with Cancel (an accepted Finish has ended the sheet).
    // A refused Finish: its one message, and the node as it was.
    void ExpectRefused(INT_PTR nResult, const char* message, const CKiv_DevLibNode& work, const NodeValues& before)
    {
        EXPECT_NE(nResult, ID_WIZFINISH);
        EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{message});
        EXPECT_TRUE(NodeValues(work) == before);
    }

    static void ChooseAndFinish(CWnd& window, int nSource1, int nSource2, bool bAccepted)
    {
        CUserInput::Choose(Page(window), Pg::IDC_SOURCE1, nSource1);
        CUserInput::Choose(Page(window), Pg::IDC_SOURCE2, nSource2);
        CUserInput::Press(window, ID_WIZFINISH);
        if (!bAccepted)
            CUserInput::Press(window, IDCANCEL);
    }
};

// ---- Opening

struct LayoutCase {
    DWORD dwKind;
    const char* source1;
    const char* source2; // nullptr: the second source is hidden
    bool bLookup;
    std::vector<CString> dims;
};

TEST_F(CalcParmSheetTest, EachKindShowsItsSourcesCalculationAndDimensions)
{
    const LayoutCase cases[] = {
        {kLevelToFlow, "Level", nullptr, true, {}},
        {kFlowRate, "Flow rate", nullptr, false, {}},
        {kVolume, "Volume", nullptr, false, {}},
        {kWindCompass, "Wind Direction", "Compass Heading", false, {}},
        {kTotalGas, "TGP", "BP", false, {}},
        {kRoundPipe, "Level d", "Velocity", false, {"Diameter D (in)"}},
        {kRectangle, "Level d", "Velocity", false, {"Width W (in)", "Height H (in)"}},
        {kTriangle, "Level d", "Velocity", false, {"Base B (in)", "Height H (in)"}},
        {kTrapezoid, "Level d", "Velocity", false, {"Base B (in)", "Height H (in)", "Top T (in)"}},
        {kTrapezoidTriangle,
         "Level d",
         "Velocity",
         false,
         {"Base B (in)", "Height H1 (in)", "Top T (in)", "Height H2 (in)"}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.dwKind);
        CKiv_DevLibNode work;
        CopyShippedEntry(work, c.dwKind);
        const bool bAreaVelocity = !c.dims.empty();
        RunLogger(work, [&](CWnd& window) {
            CWnd& page = Page(window);
            EXPECT_EQ(Text(page, Pg::IDC_SOURCE1_LABEL), c.source1);
            EXPECT_EQ(Shown(page, Pg::IDC_SOURCE2), c.source2 != nullptr);
            if (c.source2 != nullptr) {
                EXPECT_EQ(Text(page, Pg::IDC_SOURCE2_LABEL), c.source2);
            }
            for (int nID : {Pg::IDC_CALC, Pg::IDC_TABLE, Pg::IDC_LOAD, Pg::IDC_EDIT_ENTRY})
                EXPECT_EQ(Shown(page, nID), c.bLookup) << nID;
            EXPECT_EQ(Shown(page, Pg::IDC_PICTURE), bAreaVelocity);
            std::vector<CString> dims;
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(Shown(page, Pg::kDimLabelIDs[i]), Shown(page, Pg::kDimEditIDs[i]));
                if (Shown(page, Pg::kDimEditIDs[i]))
                    dims.push_back(Text(page, Pg::kDimLabelIDs[i]));
            }
            EXPECT_EQ(dims, c.dims);
            const std::vector<CString> calcs = ComboItems(page, Pg::IDC_CALC);
            EXPECT_EQ(calcs.size(), bAreaVelocity ? 6u : 1u);
            EXPECT_EQ(calcs.front(), "Lookup table");
            // Both sources offer every parameter, the hidden one too.
            EXPECT_EQ(ComboItems(page, Pg::IDC_SOURCE1).size(), static_cast<size_t>(kParmCount));
            EXPECT_EQ(ComboItems(page, Pg::IDC_SOURCE2).size(), static_cast<size_t>(kParmCount));
            EXPECT_EQ(Text(page, Pg::IDC_DEVICE_GROUP), work.m_strModel);
            EXPECT_EQ(Text(page, Pg::IDC_UNIT_CAPTION), "Generic 4-20mA Unit");
            if (c.dwKind == kTrapezoidTriangle)
                quorix_test::SaveScreenshot(window.m_hWnd, "CKiv2_SetupCalcParmPg-trapezoid.png");
            CUserInput::Press(window, IDCANCEL);
        });
    }
}

TEST_F(CalcParmSheetTest, TheLookupTableListsFiftyRowsAndTheNoteShows)
{
    CKiv_DevLibNode work;
    CopyShippedEntry(work, kLevelToFlow);
    work.m_strSubModel = "V";
    work.m_strNote = "  Heads\\tin feet  ";
    SetTable(work, {{0.0f, 0.0f}, {1.5f, 12.25f}});
    std::vector<CString> rows;
    CString column1;
    RunLogger(work, [&](CWnd& window) {
        CWnd& page = Page(window);
        CUserInput::Choose(page, Pg::IDC_SOURCE1, kDepthIn);
        EXPECT_EQ(Text(page, Pg::IDC_DEVICE_GROUP), "Level to Flow-V");
        EXPECT_EQ(Text(page, Pg::IDC_NOTE), "Note: Heads\tin feet");
        auto* pList = static_cast<CListCtrl*>(page.GetDlgItem(Pg::IDC_TABLE));
        EXPECT_EQ(pList->GetItemCount(), Pg::TableRows);
        for (int nRow : {0, 1, 2, 49})
            rows.push_back(ListText(page, nRow, 0) + "|" + ListText(page, nRow, 1) + "|" + ListText(page, nRow, 2));
        quorix_test::SaveScreenshot(window.m_hWnd, "CKiv2_SetupCalcParmPg-lookup.png");
        CUserInput::Press(window, IDCANCEL);
    });
    const std::vector<CString> expected = {"1|0.000|0.000", "2|1.500|12.250", "3|<empty>|<empty>", "50|<empty>|<empty>"};
    EXPECT_EQ(rows, expected);
}

TEST_F(CalcParmSheetTest, ShapeArgumentsThatDoNotReadLeaveTheSourcesEmpty)
{
    const struct {
        DWORD dwKind;
        std::function<void(CKiv_DevLibNode&)> spoil;
        const char* message;
    } cases[] = {
        {kTrapezoid, [](CKiv_DevLibNode& n) { n.GetArgList().DeleteAt(2); }, "Trapezoidal chanel requires 3 arguments."},
        {kRoundPipe, [](CKiv_DevLibNode& n) { n.GetArgList().GetAt(0)->m_nType = ARG_FILE; },
         "Bad pipe diameter data type."},
        {kTrapezoidTriangle, [](CKiv_DevLibNode& n) { n.GetArgList().GetAt(3)->m_nType = ARG_STRING; },
         "Bad trapezoid-triangular height H2 data type."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        CKiv_DevLibNode work;
        CopyShippedEntry(work, c.dwKind);
        c.spoil(work);
        const NodeValues before(work);
        responder.ClearMessageBoxes();
        size_t nOffered = 99;
        const INT_PTR nResult = RunLogger(work, [&](CWnd& window) {
            nOffered = ComboItems(Page(window), Pg::IDC_SOURCE1).size();
            CUserInput::Press(window, ID_WIZFINISH);
            CUserInput::Press(window, IDCANCEL);
        });
        EXPECT_NE(nResult, ID_WIZFINISH);
        EXPECT_EQ(nOffered, 0u);
        EXPECT_EQ(responder.MessageTexts(), (std::vector<CString>{c.message, "Bad source parameter."}));
        EXPECT_TRUE(NodeValues(work) == before);
    }
}

// ---- Finish: totals from a flow rate

struct FlowCase {
    const char* name;
    DWORD dwKind;
    int nSource;
    int nUnitChoice;
    std::function<void(CKiv_DevLibNode&)> prepare;
    const char* message; // nullptr: accepted
    float fSeconds = 0.0f;
};

TEST_F(CalcParmSheetTest, ATotalTakesTheUnitOfItsFlowRateAndTheSecondsOfItsTimeBase)
{
    const FlowCase cases[] = {
        {"per hour, total unit 0", kVolume, kFlowFt3H, 0, nullptr, nullptr, 3600.0f},
        {"per second, total unit 4", kVolume, kFlowLS, 4, nullptr, nullptr, 1.0f},
        {"flow rate kind", kFlowRate, kFlowFt3H, 0, nullptr, nullptr, 3600.0f},
        {"per hour, total unit 1", kVolume, kFlowFt3H, 1, nullptr, "Total flow unit must match the source flow rate unit."},
        {"flow rate kind, total unit 2", kFlowRate, kFlowFt3H, 2, nullptr,
         "Volume unit must match the source flow rate unit."},
        {"not a flow", kVolume, kWaterTemp, 0, nullptr, "Source parameter is not flow rate."},
        {"no argument", kVolume, kFlowFt3H, 0, [](CKiv_DevLibNode& n) { n.GetArgList().DeleteAll(); },
         "Number of argument is less than 1."},
        {"text argument", kVolume, kFlowFt3H, 0, [](CKiv_DevLibNode& n) { n.GetArgList().GetAt(0)->m_nType = ARG_STRING; },
         "Bad argument type."},
    };
    for (const FlowCase& c : cases) {
        SCOPED_TRACE(c.name);
        CKiv_DevLibNode work;
        CopyShippedEntry(work, c.dwKind);
        SetResultNID(work, kVolumeNID);
        if (c.prepare)
            c.prepare(work);
        const NodeValues before(work);
        responder.ClearMessageBoxes();
        const INT_PTR nResult = RunLogger(work, [&](CWnd& window) {
            CUserInput::SetCheck(Page(window), kParmUnitButtonIDs[c.nUnitChoice], BST_CHECKED);
            ChooseAndFinish(window, c.nSource, kDepthIn, c.message == nullptr);
        });
        if (c.message != nullptr) {
            ExpectRefused(nResult, c.message, work, before);
            continue;
        }
        EXPECT_EQ(nResult, ID_WIZFINISH);
        EXPECT_TRUE(responder.MessageTexts().empty());
        EXPECT_EQ(work.GetArgList().GetAt(0)->m_fValue, c.fSeconds);
        EXPECT_EQ(work.GetDefParmList().GetAt(0)->m_dwNID, ParmNID(65, c.nUnitChoice));
        EXPECT_EQ(work.m_nCalcSrc1, c.nSource);
        EXPECT_EQ(work.m_nCalcSrc2, kDepthIn);
        EXPECT_EQ(work.GetDevAddr(), 0);
    }
}

// ---- Finish: area-velocity channels

struct ShapeCase {
    const char* name;
    DWORD dwKind;
    std::vector<const char*> dims;
    int nCalc;
    const char* message; // nullptr: accepted
    std::vector<float> args;
    int nDevAddr;
};

TEST_F(CalcParmSheetTest, ChannelDimensionsAreCheckedAndStoredWithTheCalculation)
{
    const ShapeCase cases[] = {
        {"rectangle", kRectangle, {"12", "6"}, 2, nullptr, {12.0f, 6.0f}, 2},
        {"pipe", kRoundPipe, {"8"}, 1, nullptr, {8.0f}, 1},
        {"trapezoid with a triangle", kTrapezoidTriangle, {"2", "1", "5", "0.5"}, 5, nullptr, {2, 1, 5, 0.5f}, 6},
        {"equal trapezoid bases", kTrapezoid, {"3", "2", "3"}, 4, "Top base must be greater than bottom base.", {}, 0},
        {"top below bottom", kTrapezoidTriangle, {"6", "1", "5", "1"}, 0, "Top base must be greater than bottom base.",
         {}, 0},
        {"zero height", kTriangle, {"4", "0"}, 3, "Bad input: zero or negative.", {}, 0},
        {"negative diameter", kRoundPipe, {"-1"}, 1, "Bad input: zero or negative.", {}, 0},
        {"not a number", kRectangle, {"12", "x"}, 2, "Please enter a number.", {}, 0},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        CKiv_DevLibNode work;
        CopyShippedEntry(work, c.dwKind);
        const NodeValues before(work);
        responder.ClearMessageBoxes();
        const INT_PTR nResult = RunLogger(work, [&](CWnd& window) {
            CWnd& page = Page(window);
            for (size_t i = 0; i < c.dims.size(); ++i)
                CUserInput::Type(page, Pg::kDimEditIDs[i], c.dims[i]);
            CUserInput::Choose(page, Pg::IDC_CALC, c.nCalc);
            ChooseAndFinish(window, kDepthIn, kVelocityFtS, c.message == nullptr);
        });
        if (c.message != nullptr) {
            ExpectRefused(nResult, c.message, work, before);
            continue;
        }
        EXPECT_EQ(nResult, ID_WIZFINISH);
        EXPECT_TRUE(responder.MessageTexts().empty());
        const NodeValues after(work);
        EXPECT_EQ(std::vector<float>(after.args.begin(), after.args.begin() + c.args.size()), c.args);
        EXPECT_EQ(work.GetDevAddr(), c.nDevAddr);
        EXPECT_EQ(work.m_nCalcSrc1, kDepthIn);
        EXPECT_EQ(work.m_nCalcSrc2, kVelocityFtS);
    }
}

// ---- Finish: the questions

struct QuestionCase {
    const char* name;
    DWORD dwKind;
    int nSource1;
    int nSource2;
    std::vector<int> answers;
    std::vector<CString> questions;
    bool bAccepted;
};

TEST_F(CalcParmSheetTest, QuestionsAboutUnexpectedSourcesLetTheUserGoOnOrStay)
{
    const CString depthTemp = "'Depth parameter' is neither Depth nor Level.  Do you want to select 'Water "
                              "Temperature' as 'depth parameter' anyway?";
    const CString depthInches = "'Depth parameter' unit is not in inches.  Do you want to proceed anyway?";
    const CString velocityTemp = "'Velocity parameter' is not Velocity.  Do you want to select 'Water Temperature' "
                                 "as 'Velocity parameter' anyway?";
    const CString velocityUnit = "'Velocity parameter' unit is not in f/s.  Do you want to proceed anyway?";
    const CString windTemp =
        "Source parameter is not wind direction.  Do you want to select 'Water Temperature' as source parameter?";
    const CString compassTemp = "Source parameter2 is not compass heading.  Do you want to select 'Water "
                                "Temperature' as source parameter2?";
    const CString levelFlow =
        "Source parameter is neither Depth nor Level.  Do you want to select 'Flow' as source parameter?";
    const CString tgpTemp = "Source parameter is not total dissolved gas pressure (TGP).  Do you want to select "
                            "'Water Temperature' as source parameter?";
    const CString baroDepth = "Source parameter 2 is not local barometric pressure.  Do you want to select 'Depth' "
                              "as source parameter 2?";
    const CString gasUnits = "TGP and BP units must be the same.Do you still want to proceed?";
    const QuestionCase cases[] = {
        {"depth from a temperature, no", kRectangle, kWaterTemp, kVelocityFtS, {IDNO}, {depthTemp}, false},
        {"depth from a temperature, yes", kRectangle, kWaterTemp, kVelocityFtS, {IDYES, IDYES},
         {depthTemp, depthInches}, true},
        {"velocity from a temperature", kRoundPipe, kDepthIn, kWaterTemp, {IDYES, IDNO}, {velocityTemp, velocityUnit},
         false},
        {"wind and compass", kWindCompass, kWindDir, kCompass, {}, {}, true},
        {"wind from a temperature", kWindCompass, kWaterTemp, kWaterTemp, {IDYES, IDNO}, {windTemp, compassTemp},
         false},
        {"level from a flow", kLevelToFlow, kFlowFt3H, kDepthIn, {IDYES}, {levelFlow}, true},
        {"level from a depth", kLevelToFlow, kDepthIn, kDepthIn, {}, {}, true},
        {"gas pressures", kTotalGas, kTgp, kBaro, {}, {}, true},
        {"gas from a temperature and a depth", kTotalGas, kWaterTemp, kDepthIn, {IDYES, IDYES, IDNO},
         {tgpTemp, baroDepth, gasUnits}, false},
    };
    for (const QuestionCase& c : cases) {
        SCOPED_TRACE(c.name);
        CKiv_DevLibNode work;
        CopyShippedEntry(work, c.dwKind);
        const NodeValues before(work);
        responder.ClearMessageBoxes();
        for (int nAnswer : c.answers)
            responder.AnswerMessageBox(nAnswer);
        const INT_PTR nResult =
            RunLogger(work, [&](CWnd& window) {
                // Dimensions that pass, where the kind has them.
                for (int nID : Pg::kDimEditIDs) {
                    if (Shown(Page(window), nID))
                        CUserInput::Type(Page(window), nID, "5");
                }
                ChooseAndFinish(window, c.nSource1, c.nSource2, c.bAccepted);
            });
        EXPECT_EQ(responder.MessageTexts(), c.questions);
        EXPECT_EQ(nResult == ID_WIZFINISH, c.bAccepted);
        if (!c.bAccepted) {
            EXPECT_TRUE(NodeValues(work) == before);
            continue;
        }
        EXPECT_EQ(work.m_nCalcSrc1, c.nSource1);
        EXPECT_EQ(work.m_nCalcSrc2, c.nSource2);
    }
}

// The second source is needed even where it is hidden.
TEST_F(CalcParmSheetTest, WithoutASecondSourceFinishIsRefused)
{
    MakeLogger(std::span<const DWORD>(&kParmNIDs[kDepthIn], 1));
    CKiv_DevLibNode work;
    CopyShippedEntry(work, kLevelToFlow);
    // A stored second source the logger no longer has, and no second entry
    // to fall back on.
    work.m_nCalcSrc2 = 5;
    const NodeValues before(work);
    const INT_PTR nResult = RunLogger(work, [](CWnd& window) {
        CUserInput::Press(window, ID_WIZFINISH);
        CUserInput::Press(window, IDCANCEL);
    });
    ExpectRefused(nResult, "Bad source parameter2.", work, before);
}

TEST_F(CalcParmSheetTest, AKindThePageDoesNotKnowIsRefused)
{
    CKiv_DevLibNode work;
    CopyShippedEntry(work, kLevelToFlow);
    work.m_dwNID = 0x2F000B;
    const INT_PTR nResult =
        RunLogger(work, [](CWnd& window) { ChooseAndFinish(window, kDepthIn, kDepthIn, false); });
    EXPECT_NE(nResult, ID_WIZFINISH);
    EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{"Unsupported calculated parameter."});
}

// ---- The lookup table

TEST_F(CalcParmSheetTest, EditingAnEmptyRowAppendsAndARowWithAnEntryChangesIt)
{
    CKiv_DevLibNode work;
    CopyShippedEntry(work, kLevelToFlow);
    SetTable(work, {{0, 0}, {1, 10}, {2, 25}});
    std::vector<CString> entryNumbers;
    std::vector<CString> titles;
    CString row4;
    RunLogger(work, [&](CWnd& window) {
        CWnd& page = Page(window);
        CUserInput::Choose(page, Pg::IDC_SOURCE1, kDepthIn);
        auto edit = [&](const char* source, const char* result) {
            return [&, source, result](CWnd& dlg) {
                entryNumbers.push_back(Text(dlg, 2624));
                titles.push_back(Text(dlg, 2623) + "|" + Text(dlg, 2626));
                CUserInput::Type(dlg, 2625, source);
                CUserInput::Type(dlg, 2627, result);
                CUserInput::Press(dlg, IDOK);
            };
        };
        responder.ExpectWindow(edit("3.5", "40"));
        CUserInput::Choose(page, Pg::IDC_TABLE, 9);
        CUserInput::Press(page, Pg::IDC_EDIT_ENTRY);
        responder.ExpectWindow(edit("1.25", "12"));
        calc_parm_test::DoubleClickRow(page, Pg::IDC_TABLE, 1);
        row4 = ListText(page, 3, 1) + "|" + ListText(page, 3, 2);
        // The table changed at once: Cancel keeps the edits.
        CUserInput::Press(window, IDCANCEL);
    });
    EXPECT_EQ(entryNumbers, (std::vector<CString>{"4", "2"}));
    EXPECT_EQ(titles, (std::vector<CString>{"Depth|Generic 4-20mA", "Depth|Generic 4-20mA"}));
    EXPECT_EQ(row4, "3.500|40.000");
    EXPECT_EQ(NodeValues(work).table, (std::vector<std::pair<float, float>>{{0, 0}, {1.25f, 12}, {2, 25}, {3.5f, 40}}));
}

TEST_F(CalcParmSheetTest, EditingWithoutARowSelectedAsksForOne)
{
    CKiv_DevLibNode work;
    CopyShippedEntry(work, kLevelToFlow);
    RunLogger(work, [](CWnd& window) {
        CUserInput::Press(Page(window), Pg::IDC_EDIT_ENTRY);
        CUserInput::Press(window, IDCANCEL);
    });
    EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{"Please select an entry to edit."});
}

struct ImportCase {
    const char* name;
    std::string content; // empty: the file dialog is cancelled
    std::vector<CString> messages;
    size_t nEntries;
    std::pair<float, float> first;
    std::pair<float, float> last;
};

std::string NumberedLines(int nCount)
{
    std::string text;
    for (int i = 0; i < nCount; ++i)
        text += std::to_string(i) + "," + std::to_string(i * 10) + "\r\n";
    return text;
}

TEST_F(CalcParmSheetTest, ImportTakesTheFilesValidPairsUpToFifty)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::vector<std::pair<float, float>> kept = {{0, 0}, {1, 10}, {2, 25}};
    const ImportCase cases[] = {
        {"sixty lines", NumberedLines(60), {}, 50, {0, 0}, {49, 490}},
        {"garbage between", "level,flow\r\nabc\r\n0.5,2\r\nnan,3\r\n1,inf\r\n\r\n2.5, 7.75\r\n", {}, 2, {0.5f, 2},
         {2.5f, 7.75f}},
        {"no pair", "level;flow\r\nnan,nan\r\n1 2\r\n", {}, 3, {0, 0}, {2, 25}},
        {"cancelled", "", {"Fail to open file."}, 3, {0, 0}, {2, 25}},
    };
    for (const ImportCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = QDir(folder.path()).filePath(QString("%1.csv").arg(c.name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.content.data(), static_cast<qint64>(c.content.size()));
        file.close();
        CKiv_DevLibNode work;
        CopyShippedEntry(work, kLevelToFlow);
        SetTable(work, kept);
        responder.ClearMessageBoxes();
        CString row50;
        RunLogger(work, [&](CWnd& window) {
            CWnd& page = Page(window);
            CUserInput::Choose(page, Pg::IDC_SOURCE1, kDepthIn);
            responder.ExpectCommonDialog([&](CCommonDialog& dialog) {
                if (c.content.empty())
                    return IDCANCEL;
                static_cast<CFileDialog&>(dialog).SetChosenPaths({CString(path.toUtf8().constData())});
                return IDOK;
            });
            CUserInput::Press(page, Pg::IDC_LOAD);
            row50 = ListText(page, 49, 1);
            CUserInput::Press(window, IDCANCEL);
        });
        std::vector<CString> messages = c.messages;
        if (std::string(c.name) == "no pair") {
            messages = {"File '" + CString(path.toUtf8().constData()) +
                        "' holds no lookup table entry.  The table is left unchanged."};
        }
        EXPECT_EQ(responder.MessageTexts(), messages);
        const NodeValues after(work);
        ASSERT_EQ(after.table.size(), c.nEntries);
        EXPECT_EQ(after.table.front(), c.first);
        EXPECT_EQ(after.table.back(), c.last);
        EXPECT_EQ(row50, c.nEntries == 50 ? "49.000" : "<empty>");
    }
}

// ---- Through the device library

TEST_F(CalcParmSheetTest, AFinishedParameterComesBackFromTheStoredNode)
{
    CKiv_DevLibNode work;
    CopyShippedEntry(work, kTrapezoid);
    SetTable(work, {{0, 0}, {1, 10}});
    ASSERT_EQ(RunLogger(work,
                        [](CWnd& window) {
                            CWnd& page = Page(window);
                            CUserInput::SetCheck(page, kParmUnitButtonIDs[0], BST_CHECKED);
                            for (int i = 0; i < 3; ++i)
                                CUserInput::Type(page, Pg::kDimEditIDs[i], i == 2 ? "9" : "2.5");
                            CUserInput::Choose(page, Pg::IDC_CALC, 4);
                            ChooseAndFinish(window, kDepthIn, kVelocityFtS, true);
                        }),
              ID_WIZFINISH);
    const std::unique_ptr<CKiv_DevLibNode> pRead = calc_parm_test::StoredAndRead(work);
    EXPECT_TRUE(NodeValues(*pRead) == NodeValues(work));
    EXPECT_EQ(pRead->GetDevNID(), kTrapezoid);
    EXPECT_EQ(NodeValues(*pRead).args, (std::vector<float>{2.5f, 2.5f, 9.0f}));
    EXPECT_EQ(pRead->GetDevAddr(), 5);
    EXPECT_EQ(pRead->m_nCalcSrc2, kVelocityFtS);
}

} // namespace calc_parm_sheet_test
