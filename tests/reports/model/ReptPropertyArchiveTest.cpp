// The report property read from files of every version, and written back.

#include "tests/reports/model/ReptRecordTestSupport.h"

#include "reports/model/CReptProperty.h"

#include <gtest/gtest.h>

using namespace repttest;

namespace {

constexpr int32_t kRef = 1600000000;
constexpr int32_t kFrom = 1590000000;
constexpr int32_t kTo = 1595000000;
constexpr int32_t kLastReport = 1598000000;

// A property as a file of the version holds it, laid out field by field
// after the record layout. Every stored value differs from its default.
Bytes PropertyBytes(int nVersion, int nMode = CReptProperty::kModeFixed)
{
    Bytes b;
    b.Int(nVersion).Int(CReptProperty::kTimeLimitCustom).Int(kRef).Int(kFrom).Int(kTo);
    b.Int(CReptProperty::kFilterBetween).Int(1).Double(10.5).Double(-2.25);
    b.Int(0).Int(1).Int(1);  // include graph, data, statistics
    if (nVersion >= 2)
        b.Int(nMode);
    if (nVersion >= 3)
        b.Int(1);  // include summary
    if (nVersion >= 4)
        b.Int(0);  // show field note
    if (nVersion >= 5)
        b.Int(1);  // descending
    if (nVersion >= 6)
        b.Int(1).Int(kLastReport);  // continue from last report, its timestamp
    return b;
}

} // namespace

struct PropertyGate {
    int nVersion;
    int nMode;           // time-limit mode after the load
    BOOL bSummary;
    BOOL bFieldNote;
    BOOL bDescending;
    BOOL bContinue;
    int nLastReport;
};

namespace {

} // namespace

class ReptPropertyVersions : public ReptRecordTest, public ::testing::WithParamInterface<PropertyGate> {};

TEST_P(ReptPropertyVersions, FieldsBeyondTheVersionKeepTheirDefaults)
{
    const PropertyGate& gate = GetParam();
    CReptProperty property;
    ASSERT_EQ(kSentinel, LoadAndReadNext(property, PropertyBytes(gate.nVersion).Int(kSentinel)));

    EXPECT_EQ(CReptProperty::kTimeLimitCustom, property.GetTimeLimitType());
    // A version 1 file has no mode: it loads as Current, which moves the
    // reference time to now and leaves the window.
    const CTime expectedRef = gate.nMode == CReptProperty::kModeCurrent ? clock.now : CTime(kRef);
    EXPECT_EQ(expectedRef, property.GetRefTime());
    EXPECT_EQ(CTime(kFrom), property.GetFrom());
    EXPECT_EQ(CTime(kTo), property.GetTo());
    EXPECT_EQ(CReptProperty::kFilterBetween, property.GetFilterType());
    EXPECT_TRUE(property.GetFilterInvert());
    EXPECT_EQ(10.5, property.GetUpperBound());
    EXPECT_EQ(-2.25, property.GetLowerBound());
    EXPECT_FALSE(property.GetIncludeGraph());
    EXPECT_TRUE(property.GetIncludeData());
    EXPECT_TRUE(property.GetIncludeStat());
    EXPECT_EQ(gate.nMode, property.GetTimeLimitMode());
    EXPECT_EQ(gate.bSummary, property.GetIncludeSummary());
    EXPECT_EQ(gate.bFieldNote, property.GetShowFieldNote());
    EXPECT_EQ(gate.bDescending, property.GetDescending());
    EXPECT_EQ(gate.bContinue, property.GetContinueFromLast());
    EXPECT_EQ(gate.nLastReport, property.GetLastReportTime());
}

INSTANTIATE_TEST_SUITE_P(EveryVersion, ReptPropertyVersions,
    ::testing::Values(
        PropertyGate{1, CReptProperty::kModeCurrent, FALSE, TRUE, FALSE, FALSE, 0},
        PropertyGate{2, CReptProperty::kModeFixed, FALSE, TRUE, FALSE, FALSE, 0},
        PropertyGate{3, CReptProperty::kModeFixed, TRUE, TRUE, FALSE, FALSE, 0},
        PropertyGate{4, CReptProperty::kModeFixed, TRUE, FALSE, FALSE, FALSE, 0},
        PropertyGate{5, CReptProperty::kModeFixed, TRUE, FALSE, TRUE, FALSE, 0},
        PropertyGate{6, CReptProperty::kModeFixed, TRUE, FALSE, TRUE, TRUE, kLastReport},
        // A later version is read as the current one.
        PropertyGate{7, CReptProperty::kModeFixed, TRUE, FALSE, TRUE, TRUE, kLastReport}));

using ReptPropertyArchive = ReptRecordTest;

TEST_F(ReptPropertyArchive, OlderFilesLeaveTheLaterSwitchesAsTheyWere)
{
    CReptProperty property;
    property.SetDescending(TRUE);
    property.SetContinueFromLast(TRUE);
    property.SetLastReportTime(kLastReport);
    property.SetIncludeSummary(TRUE);
    property.SetShowFieldNote(FALSE);

    Load(property, PropertyBytes(2));

    // Summary and field note take their defaults below their versions; the
    // later switches keep what the record held.
    EXPECT_FALSE(property.GetIncludeSummary());
    EXPECT_TRUE(property.GetShowFieldNote());
    EXPECT_TRUE(property.GetDescending());
    EXPECT_TRUE(property.GetContinueFromLast());
    EXPECT_EQ(kLastReport, property.GetLastReportTime());
}

TEST_F(ReptPropertyArchive, TheSettingsOverrideTheStoredMode)
{
    struct Case {
        const char* name;
        BOOL bReset;
        int nSettingMode;
        BOOL bEPATE;
        int nVersion;
        int nExpectedMode;
    };
    const Case cases[] = {
        {"stored mode kept", FALSE, CReptProperty::kModeInterval, FALSE, 6, CReptProperty::kModePrevious},
        {"reset takes the setting", TRUE, CReptProperty::kModeInterval, FALSE, 6, CReptProperty::kModeInterval},
        {"reset applies to version 1 too", TRUE, CReptProperty::kModeFixed, FALSE, 1, CReptProperty::kModeFixed},
        {"EPATE fixes it", FALSE, CReptProperty::kModeInterval, TRUE, 6, CReptProperty::kModeFixed},
        {"EPATE beats the reset", TRUE, CReptProperty::kModeInterval, TRUE, 1, CReptProperty::kModeFixed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Profile().m_bResetTimeLimitMode = c.bReset;
        Profile().m_nTimeLimitMode = c.nSettingMode;
        Profile().m_bEPATE = c.bEPATE;
        CReptProperty property;
        Load(property, PropertyBytes(c.nVersion, CReptProperty::kModePrevious));
        EXPECT_EQ(c.nExpectedMode, property.GetTimeLimitMode());
    }
}

TEST_F(ReptPropertyArchive, TheLoadAppliesTheTimeLimitOfTheResultingMode)
{
    // Interval mode on a custom range: the stored span ends now.
    Profile().m_bResetTimeLimitMode = TRUE;
    Profile().m_nTimeLimitMode = CReptProperty::kModeInterval;
    Profile().m_nCustReptOffsetSec = 600;
    CReptProperty property;
    Load(property, PropertyBytes(6));

    EXPECT_EQ(clock.now, property.GetRefTime());
    EXPECT_EQ(clock.now + CTimeSpan(600), property.GetTo());
    EXPECT_EQ(clock.now - CTimeSpan(kTo - kFrom) + CTimeSpan(600), property.GetFrom());
}

TEST_F(ReptPropertyArchive, WrittenAsTheLayoutSaysAndReadBack)
{
    CReptProperty property;
    property.SetTimeLimitMode(CReptProperty::kModeFixed);
    Load(property, PropertyBytes(6).Int(kSentinel));

    const std::vector<BYTE> stored = StoreRecord(property);
    EXPECT_EQ(PropertyBytes(6).Get(), stored);

    CReptProperty copy;
    Load(copy, stored);
    EXPECT_EQ(stored, StoreRecord(copy));
}

TEST_F(ReptPropertyArchive, AssignmentLeavesTheContinuationToTheDocument)
{
    CReptProperty document;
    Load(document, PropertyBytes(6));
    CReptProperty item;
    item = document;
    EXPECT_FALSE(item.GetContinueFromLast());
    EXPECT_EQ(0, item.GetLastReportTime());
    const CReptProperty copied(document);
    EXPECT_FALSE(copied.GetContinueFromLast());
    EXPECT_EQ(0, copied.GetLastReportTime());

    // Everything else travels: the stored forms differ only in the last two
    // fields.
    std::vector<BYTE> expected = StoreRecord(document);
    std::vector<BYTE> assigned = StoreRecord(item);
    ASSERT_EQ(expected.size(), assigned.size());
    expected.resize(expected.size() - 8);
    assigned.resize(assigned.size() - 8);
    EXPECT_EQ(expected, assigned);

    // Assignment keeps the target's own continuation.
    CReptProperty target;
    target.SetContinueFromLast(TRUE);
    target.SetLastReportTime(42);
    target = document;
    EXPECT_TRUE(target.GetContinueFromLast());
    EXPECT_EQ(42, target.GetLastReportTime());
}

TEST_F(ReptPropertyArchive, NewPropertiesFollowTheSettings)
{
    Profile().m_nTimeLimitMode = CReptProperty::kModeInterval;
    const CReptProperty plain;
    EXPECT_EQ(CReptProperty::kTimeLimitMonth, plain.GetTimeLimitType());
    EXPECT_EQ(CReptProperty::kModeInterval, plain.GetTimeLimitMode());
    EXPECT_FALSE(plain.GetIncludeData());
    EXPECT_EQ(clock.now, plain.GetRefTime());
    EXPECT_EQ(clock.now, plain.GetFrom());
    EXPECT_EQ(clock.now, plain.GetTo());

    Profile().m_bEPATE = TRUE;
    const CReptProperty epate;
    EXPECT_EQ(CReptProperty::kTimeLimitDay, epate.GetTimeLimitType());
    EXPECT_EQ(CReptProperty::kModeFixed, epate.GetTimeLimitMode());
    EXPECT_TRUE(epate.GetIncludeData());
}

TEST_F(ReptPropertyArchive, ValueFilter)
{
    struct Case {
        int nType;
        double dLower, dUpper;
        double dValue;
        BOOL bPass;
    };
    const Case cases[] = {
        {CReptProperty::kFilterAll, 0, 0, -1e9, TRUE},
        {CReptProperty::kFilterBelow, 0, 5, 5.0, TRUE},
        {CReptProperty::kFilterBelow, 0, 5, 5.01, FALSE},
        {CReptProperty::kFilterAbove, 2, 0, 2.0, TRUE},
        {CReptProperty::kFilterAbove, 2, 0, 1.99, FALSE},
        {CReptProperty::kFilterBetween, 1, 3, 1.0, TRUE},
        {CReptProperty::kFilterBetween, 1, 3, 3.0, TRUE},
        {CReptProperty::kFilterBetween, 1, 3, 3.5, FALSE},
        // Bounds reversed: nothing lies between them.
        {CReptProperty::kFilterBetween, 3, 1, 2.0, FALSE},
        {CReptProperty::kFilterBetween, 3, 1, 3.0, FALSE},
        {4, 0, 0, 0.0, FALSE},
        {-1, 0, 0, 0.0, FALSE},
    };
    for (const Case& c : cases) {
        for (BOOL bInvert : {FALSE, TRUE}) {
            SCOPED_TRACE(::testing::Message() << "type " << c.nType << " value " << c.dValue << " inverted " << bInvert);
            CReptProperty property;
            property.SetFilterType(c.nType);
            property.SetLowerBound(c.dLower);
            property.SetUpperBound(c.dUpper);
            property.SetFilterInvert(bInvert);
            EXPECT_EQ(bInvert ? !c.bPass : c.bPass, property.PassFilter(c.dValue));
        }
    }
}
