// What the report settings records compute: flagged-sample cells, page
// sizes, statistics switches and names.

#include "tests/reports/model/ReptRecordTestSupport.h"

#include "reports/model/CPDFReptProp.h"
#include "reports/model/CReptFlagOutput.h"
#include "reports/model/CReptStatOpt.h"

#include "core/CTimeStampData.h"

#include <gtest/gtest.h>

#include <functional>

using namespace repttest;

namespace {

CTimeStampData FlaggedSample(DWORD dwStatus, double dValue = 12.3456)
{
    return CTimeStampData(dwStatus, CTime(1700000000), dValue);
}

} // namespace

using ReptFlagOutput = ReptRecordTest;

TEST_F(ReptFlagOutput, ValueAndFlagCellsWithTheDefaultModes)
{
    struct Case {
        DWORD dwStatus;
        int nFlagColumnMode;
        const char* value;
        const char* flag;
    };
    const Case cases[] = {
        {0x00, CReptFlagOutput::kOutputBlank, "12.35", ""},
        // Bit 31 (not yet saved) is no flag.
        {0x80000000u, CReptFlagOutput::kOutputText, "12.35", ""},
        {0x01, CReptFlagOutput::kOutputText, "", ""},              // Empty: blank value, no flag cell ever
        {0x01, CReptFlagOutput::kOutputDecimal, "", ""},
        {0x02, CReptFlagOutput::kOutputText, "-Invalid-", "-Invalid-"},
        // Invalid and Error together count as Invalid.
        {0x06, CReptFlagOutput::kOutputDecimal, "-Invalid-", "6"},
        {0x04, CReptFlagOutput::kOutputValue, "-Error-", "12.35"},
        {0x08, CReptFlagOutput::kOutputText, "", "-Delete-"},
        {0x10, CReptFlagOutput::kOutputText, "12.35", "-NoSensorComm-"},
        {0x20, CReptFlagOutput::kOutputText, "", "-Disable-"},
        {0x40, CReptFlagOutput::kOutputHex, "-Suspect-", "0x00000040"},
        {0x800000C0u, CReptFlagOutput::kOutputHex, "-Suspect-", "0x000000c0"},
        {0x80000080u, CReptFlagOutput::kOutputDecimal, "-Bad-", "128"},
        // A status with none of the eight bits has no kind.
        {0x100, CReptFlagOutput::kOutputText, "Unknown", ""},
        {0x100, CReptFlagOutput::kOutputHex, "Unknown", ""},
        {0x02, 9, "-Invalid-", "Unknown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << "status 0x" << c.dwStatus << " column mode " << c.nFlagColumnMode);
        CReptFlagOutput flags;
        flags.SetFlagColumnMode(c.nFlagColumnMode);
        CString value("stale");
        CString flag("stale");
        flags.FormatSample(FlaggedSample(c.dwStatus), 2, value, flag);
        EXPECT_EQ(c.value, Text(value));
        EXPECT_EQ(c.flag, Text(flag));
    }
}

TEST_F(ReptFlagOutput, EachModeOfAValueCell)
{
    struct Case {
        int nMode;
        int nDecimals;
        const char* value;
    };
    const Case cases[] = {
        {CReptFlagOutput::kOutputBlank, 2, ""},
        {CReptFlagOutput::kOutputText, 2, "bad one"},
        {CReptFlagOutput::kOutputValue, 0, "12"},
        {CReptFlagOutput::kOutputValue, 3, "12.346"},
        {CReptFlagOutput::kOutputDecimal, 2, "128"},
        {CReptFlagOutput::kOutputHex, 2, "0x00000080"},
        {5, 2, "Unknown"},
        {-1, 2, "Unknown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nMode);
        CReptFlagOutput flags;
        flags.SetMode(CReptFlagOutput::kFlagBad, c.nMode);
        flags.SetText(CReptFlagOutput::kFlagBad, "bad one");
        CString value;
        CString flag;
        // A new (bit 31) Bad sample: the status words leave bit 31 out.
        flags.FormatSample(FlaggedSample(0x80000080u), c.nDecimals, value, flag);
        EXPECT_EQ(c.value, Text(value));
    }
}

TEST(ReptPageSize, InchesByPaperAndOrientation)
{
    struct Case {
        int nPaper;
        int nOrientation;
        float fWidth, fHeight;
        int nPaperAfter;
    };
    const Case cases[] = {
        {CPDFReptProp::kPaperLetter, CPDFReptProp::kPortrait, 8.5f, 11.0f, 0},
        {CPDFReptProp::kPaperLegal, CPDFReptProp::kPortrait, 8.5f, 14.0f, 1},
        {CPDFReptProp::kPaperOversize, CPDFReptProp::kLandscape, 17.0f, 11.0f, 2},
        {CPDFReptProp::kPaperCustom, CPDFReptProp::kPortrait, 7.25f, 10.5f, 3},
        {CPDFReptProp::kPaperCustom, CPDFReptProp::kLandscape, 10.5f, 7.25f, 3},
        // Outside the table: reset to Letter, in the record too.
        {4, CPDFReptProp::kLandscape, 11.0f, 8.5f, 0},
        {-1, CPDFReptProp::kPortrait, 8.5f, 11.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "paper " << c.nPaper << " orientation " << c.nOrientation);
        CPDFReptProp prop;
        prop.SetPaperSize(c.nPaper);
        prop.SetCustomSize(7250, 10500);
        prop.SetOrientation(c.nOrientation);
        EXPECT_FLOAT_EQ(c.fWidth, prop.GetPageWidth());
        EXPECT_EQ(c.nPaperAfter, prop.GetPaperSize());
        prop.SetPaperSize(c.nPaper);
        EXPECT_FLOAT_EQ(c.fHeight, prop.GetPageHeight());
        EXPECT_EQ(c.nPaperAfter, prop.GetPaperSize());
    }
}

TEST(ReptPageSize, EqualityComparesEveryField)
{
    const std::function<void(CPDFReptProp&)> edits[] = {
        [](CPDFReptProp& p) { p.SetPaperSize(1); },
        [](CPDFReptProp& p) { p.SetCustomSize(8500, 11001); },
        [](CPDFReptProp& p) { p.SetMargin(CPDFReptProp::kMarginBottom, 749); },
        [](CPDFReptProp& p) { p.SetPdfBreak(CPDFReptProp::kBreakBeforeData, FALSE); },
        [](CPDFReptProp& p) { p.SetHtmlBreak(CPDFReptProp::kBreakAfterSummary, FALSE); },
        [](CPDFReptProp& p) { p.SetFontSize(100); },
        [](CPDFReptProp& p) { p.SetScale(99); },
        [](CPDFReptProp& p) { p.SetOrientation(1); },
        [](CPDFReptProp& p) { p.SetYScaleOrientation(0); },
    };
    const CPDFReptProp base;
    for (size_t i = 0; i < std::size(edits); ++i) {
        SCOPED_TRACE(i);
        CPDFReptProp edited;
        EXPECT_TRUE(edited == base);
        edits[i](edited);
        EXPECT_TRUE(edited != base);
        CPDFReptProp assigned;
        assigned = edited;
        EXPECT_TRUE(assigned == edited);
    }
}

TEST(ReptStatOptions, CountsAndNames)
{
    CReptStatOpt opt;
    EXPECT_EQ(6, opt.GetCount());
    opt.SetFlag(CReptStatOpt::kStatSum, 0);
    opt.SetFlag(CReptStatOpt::kStatStd, 0);
    opt.SetFlag(6, 1);   // no such switch
    EXPECT_EQ(4, opt.GetCount());
    EXPECT_EQ(0, opt.GetFlag(6));
    EXPECT_EQ(0, opt.GetFlag(-1));
    const CReptStatOpt copy(opt);
    EXPECT_TRUE(copy == opt);

    const char* names[] = {"Samples", "Sum", "Avg", "Max", "Min", "Std"};
    for (int nKind = 0; nKind < CReptStatOpt::kNumStat; ++nKind)
        EXPECT_EQ(names[nKind], Text(CReptStatOpt::GetStatName(nKind)));
    EXPECT_EQ("", Text(CReptStatOpt::GetStatName(6)));
}
