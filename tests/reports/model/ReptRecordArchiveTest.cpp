// The smaller report settings records read from files of every version,
// field by field after their layouts, and written back.

#include "tests/reports/model/ReptRecordTestSupport.h"

#include "reports/model/CGraphProperty.h"
#include "reports/model/CPDFReptProp.h"
#include "reports/model/CReptFlagOutput.h"
#include "reports/model/CReptHeadFoot.h"
#include "reports/model/CReptParmSetting.h"
#include "reports/model/CReptStatOpt.h"
#include "reports/model/CSummaryProperty.h"

#include <gtest/gtest.h>

using namespace repttest;

namespace {

std::string Switches(const CReptStatOpt& opt)
{
    std::string text;
    for (int i = 0; i < CReptStatOpt::kNumStat; ++i)
        text += std::to_string(opt.GetFlag(i));
    return text;
}

// Every record read back from what it wrote writes the same bytes again.
template <class T>
void ExpectStableRoundTrip(T& record)
{
    const std::vector<BYTE> stored = StoreRecord(record);
    T copy;
    Load(copy, stored);
    EXPECT_EQ(stored, StoreRecord(copy));
}

} // namespace

using ReptRecordArchive = ReptRecordTest;

TEST_F(ReptRecordArchive, StatisticsOptionsKeepTheFirstSixStoredSwitches)
{
    struct Case {
        std::vector<int> stored;
        const char* expected;
    };
    const Case cases[] = {
        {{0, 1, 0, 1, 0, 1}, "010101"},
        // Further switches are read past; missing ones stay as they were.
        {{0, 0, 0, 0, 0, 0, 1, 1}, "000000"},
        {{0, 0}, "001111"},
        {{}, "111111"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        Bytes b;
        b.Int(1).Int(static_cast<int>(c.stored.size()));
        for (int n : c.stored)
            b.Int(n);
        CReptStatOpt opt;
        ASSERT_EQ(kSentinel, LoadAndReadNext(opt, b.Int(kSentinel)));
        EXPECT_EQ(c.expected, Switches(opt));
    }
    CReptStatOpt opt;
    opt.SetFlag(CReptStatOpt::kStatSum, 0);
    EXPECT_EQ(Bytes().Int(1).Int(6).Int(1).Int(0).Int(1).Int(1).Int(1).Int(1).Get(), StoreRecord(opt));
}

TEST_F(ReptRecordArchive, ParameterSettingAsTheLayoutSays)
{
    const Bytes file = Bytes().Int(1).Int(0x00C80003).Int(0x00020005).Int(3).Int(77).Int(2).Double(9.5).Double(-1.5)
        .Int(1).Int(6).Int(1).Int(1).Int(0).Int(0).Int(0).Int(1);
    CReptParmSetting setting;
    ASSERT_EQ(kSentinel, LoadAndReadNext(setting, Bytes(file).Int(kSentinel)));
    EXPECT_EQ(0x00C80003u, setting.GetSampleUnitId());
    EXPECT_EQ(0x00020005u, setting.GetParmAddr());
    EXPECT_EQ(3, setting.GetPrecision());
    EXPECT_EQ(77, setting.GetReserved());
    EXPECT_EQ(2, setting.GetFilterType());
    EXPECT_EQ(9.5, setting.GetUpperBound());
    EXPECT_EQ(-1.5, setting.GetLowerBound());
    EXPECT_EQ("110001", Switches(setting.GetStatOpt()));
    EXPECT_EQ(file.Get(), StoreRecord(setting));

    const CReptParmSetting fresh;
    EXPECT_EQ("001000", Switches(fresh.GetStatOpt()));
    CReptParmSetting assigned;
    assigned = setting;
    EXPECT_EQ(file.Get(), StoreRecord(assigned));
}

TEST_F(ReptRecordArchive, PageProperties)
{
    // Paper, custom size, margins, PDF breaks, font, scale, orientation.
    const Bytes common = Bytes().Int(CPDFReptProp::kPaperLegal).Int(9100).Int(12100).Int(300).Int(310).Int(320)
        .Int(330).Int(0).Int(1).Int(0).Int(100).Int(80).Int(CPDFReptProp::kLandscape);
    for (int nVersion = 1; nVersion <= 4; ++nVersion) {
        SCOPED_TRACE(nVersion);
        Bytes b = Bytes().Int(nVersion).Raw(common.Get());
        if (nVersion >= 2)
            b.Int(CPDFReptProp::kYScaleVertical);
        if (nVersion >= 3)
            b.Int(0).Int(1).Int(0);
        CPDFReptProp prop;
        ASSERT_EQ(kSentinel, LoadAndReadNext(prop, Bytes(b).Int(kSentinel)));
        EXPECT_EQ(CPDFReptProp::kPaperLegal, prop.GetPaperSize());
        EXPECT_EQ(9100, prop.GetCustomWidth());
        EXPECT_EQ(12100, prop.GetCustomHeight());
        EXPECT_EQ(300, prop.GetMargin(CPDFReptProp::kMarginLeft));
        EXPECT_EQ(310, prop.GetMargin(CPDFReptProp::kMarginTop));
        EXPECT_EQ(320, prop.GetMargin(CPDFReptProp::kMarginRight));
        EXPECT_EQ(330, prop.GetMargin(CPDFReptProp::kMarginBottom));
        EXPECT_FALSE(prop.GetPdfBreak(CPDFReptProp::kBreakBeforeStat));
        EXPECT_TRUE(prop.GetPdfBreak(CPDFReptProp::kBreakBeforeGraph));
        EXPECT_FALSE(prop.GetPdfBreak(CPDFReptProp::kBreakBeforeData));
        EXPECT_EQ(100, prop.GetFontSize());
        EXPECT_EQ(80, prop.GetScale());
        EXPECT_EQ(CPDFReptProp::kLandscape, prop.GetOrientation());
        EXPECT_EQ(nVersion >= 2 ? CPDFReptProp::kYScaleVertical : CPDFReptProp::kYScaleHorizontal,
                  prop.GetYScaleOrientation());
        EXPECT_EQ(nVersion < 3, prop.GetHtmlBreak(CPDFReptProp::kBreakAfterStat) != FALSE);
        EXPECT_TRUE(prop.GetHtmlBreak(CPDFReptProp::kBreakAfterGraph));
        EXPECT_EQ(nVersion < 3, prop.GetHtmlBreak(CPDFReptProp::kBreakAfterSummary) != FALSE);
        if (nVersion == 3) {
            EXPECT_EQ(b.Get(), StoreRecord(prop));
        }
        ExpectStableRoundTrip(prop);
    }
    const CPDFReptProp fresh;
    const std::vector<BYTE> defaults = Bytes().Int(3).Int(0).Int(8500).Int(11000).Int(500).Int(500).Int(500)
        .Int(750).Int(1).Int(1).Int(1).Int(120).Int(100).Int(0).Int(1).Int(1).Int(1).Int(1).Get();
    CPDFReptProp copy(fresh);
    EXPECT_EQ(defaults, StoreRecord(copy));
}

TEST_F(ReptRecordArchive, GraphPropertyMarkersByVersion)
{
    const CTime t[8] = {1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000};
    const char* texts[8] = {"a", "b", "c", "d", "e", "f", "g", "h"};
    struct Case {
        int nVersion;
        int nCount;        // counted list from version 3
        int nMarkersRead;
        BOOL bDisjoint;
    };
    const Case cases[] = {
        {1, 0, 0, FALSE},
        {2, 0, 5, FALSE},
        {3, 8, 8, FALSE},
        {3, 3, 3, FALSE},
        {4, 8, 8, TRUE},
        {5, 8, 8, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "version " << c.nVersion << " count " << c.nCount);
        Bytes b = Bytes().Int(c.nVersion).Int(6).Int(1);
        if (c.nVersion == 2) {
            for (int i = 0; i < 5; ++i)
                b.Int(t[i].GetTime());
            for (int i = 0; i < 5; ++i)
                b.Str(texts[i]);
        } else if (c.nVersion >= 3) {
            b.Int(c.nCount);
            for (int i = 0; i < c.nCount; ++i)
                b.Int(t[i].GetTime()).Str(texts[i]);
        }
        if (c.nVersion >= 4)
            b.Int(1);
        CGraphProperty graph;
        ASSERT_EQ(kSentinel, LoadAndReadNext(graph, b.Int(kSentinel)));
        EXPECT_EQ(6, graph.GetTracesPerGraph());
        EXPECT_TRUE(graph.GetCombineYAxis());
        EXPECT_EQ(c.bDisjoint, graph.GetDisjointGraph());
        for (int i = 0; i < CGraphProperty::kNumMarkers; ++i) {
            const bool bRead = i < c.nMarkersRead;
            EXPECT_EQ(bRead ? t[i] : CTime(0), graph.GetMarkerTime(i)) << "marker " << i;
            EXPECT_EQ(bRead ? texts[i] : "", Text(graph.GetMarkerText(i))) << "marker " << i;
        }
        ExpectStableRoundTrip(graph);
    }
}

TEST_F(ReptRecordArchive, GraphPropertyReadsPastMarkersBeyondTheEighth)
{
    Bytes b = Bytes().Int(4).Int(2).Int(0).Int(11);
    for (int i = 0; i < 11; ++i)
        b.Int(100 * (i + 1)).Str(std::string(1, static_cast<char>('a' + i)));
    b.Int(1).Int(kSentinel);
    CGraphProperty graph;
    ASSERT_EQ(kSentinel, LoadAndReadNext(graph, b));
    // The eight markers hold the first eight pairs, untouched by the
    // further three.
    for (int i = 0; i < CGraphProperty::kNumMarkers; ++i) {
        EXPECT_EQ(CTime(100 * (i + 1)), graph.GetMarkerTime(i));
        EXPECT_EQ(std::string(1, static_cast<char>('a' + i)), Text(graph.GetMarkerText(i)));
    }
    EXPECT_TRUE(graph.GetDisjointGraph());
}

TEST_F(ReptRecordArchive, GraphPropertyDisjointDefaultFromTheSettings)
{
    Profile().m_bDefaultDisjointGraph = TRUE;
    CGraphProperty graph;
    EXPECT_TRUE(graph.GetDisjointGraph());
    // A file from before the switch keeps the default.
    Load(graph, Bytes().Int(3).Int(1).Int(0).Int(0));
    EXPECT_TRUE(graph.GetDisjointGraph());
}

TEST_F(ReptRecordArchive, SummaryTextsInTheirStoredOrder)
{
    // Stored order: author, site, project, site description, report notes,
    // logo (2), content and device profile (3).
    const char* stored[] = {"author", "site", "project", "description", "notes", "logo.jpg", "content", "profile"};
    const int storedText[] = {CSummaryProperty::kAuthor, CSummaryProperty::kSite, CSummaryProperty::kProject,
                              CSummaryProperty::kSiteDescription, CSummaryProperty::kReportNotes,
                              CSummaryProperty::kLogoFile, CSummaryProperty::kContent, CSummaryProperty::kDeviceProfile};
    const int textsInVersion[] = {5, 6, 8, 8};
    for (int nVersion = 1; nVersion <= 4; ++nVersion) {
        SCOPED_TRACE(nVersion);
        const int nTexts = textsInVersion[nVersion - 1];
        Bytes b = Bytes().Int(nVersion);
        for (int i = 0; i < nTexts; ++i)
            b.Str(stored[i]);
        CSummaryProperty summary;
        ASSERT_EQ(kSentinel, LoadAndReadNext(summary, b.Int(kSentinel)));
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(i < nTexts ? stored[i] : "", Text(summary.GetText(storedText[i]))) << stored[i];
        ExpectStableRoundTrip(summary);
    }
}

TEST_F(ReptRecordArchive, HeaderGridKeepsTheCellsInsideTenByThree)
{
    struct Case {
        int nRows, nColumns;
    };
    for (const Case c : {Case{10, 3}, Case{12, 4}, Case{2, 2}, Case{0, 3}, Case{5, 0}}) {
        SCOPED_TRACE(::testing::Message() << c.nRows << " x " << c.nColumns);
        Bytes b = Bytes().Int(1).Int(c.nRows).Int(c.nColumns);
        for (int r = 0; r < c.nRows; ++r) {
            for (int col = 0; col < c.nColumns; ++col)
                b.Str(std::to_string(r) + "," + std::to_string(col));
        }
        CReptHeadFoot grid;
        ASSERT_EQ(kSentinel, LoadAndReadNext(grid, b.Int(kSentinel)));
        for (int r = 0; r < CReptHeadFoot::kRows; ++r) {
            for (int col = 0; col < CReptHeadFoot::kColumns; ++col) {
                const bool bStored = r < c.nRows && col < c.nColumns;
                EXPECT_EQ(bStored ? std::to_string(r) + "," + std::to_string(col) : "", Text(grid.GetText(r, col)));
            }
        }
        ExpectStableRoundTrip(grid);
    }
}

TEST_F(ReptRecordArchive, FlagOutputKindsBeyondTheEighthAreReadPast)
{
    for (int nCount : {8, 10, 3}) {
        SCOPED_TRACE(nCount);
        Bytes b = Bytes().Int(1).Int(CReptFlagOutput::kOutputHex).Int(nCount);
        for (int i = 0; i < nCount; ++i)
            b.Int(4 - i % 5).Str("k" + std::to_string(i));
        CReptFlagOutput flags;
        ASSERT_EQ(kSentinel, LoadAndReadNext(flags, b.Int(kSentinel)));
        EXPECT_EQ(CReptFlagOutput::kOutputHex, flags.GetFlagColumnMode());
        const CReptFlagOutput defaults;
        for (int i = 0; i < CReptFlagOutput::kNumFlagKinds; ++i) {
            EXPECT_EQ(i < nCount ? 4 - i % 5 : defaults.GetMode(i), flags.GetMode(i)) << i;
            EXPECT_EQ(i < nCount ? "k" + std::to_string(i) : Text(defaults.GetText(i)), Text(flags.GetText(i))) << i;
        }
        ExpectStableRoundTrip(flags);
    }
}
