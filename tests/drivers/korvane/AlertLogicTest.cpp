#include "drivers/korvane/loggers/CAlertLogic.h"

#include "tests/core/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using archivebytes::Load;
using archivebytes::LoadFailure;
using archivebytes::PutInt;
using archivebytes::Store;

void PutFloat(std::vector<BYTE>& out, float f)
{
    std::uint32_t v;
    std::memcpy(&v, &f, 4);
    PutInt(out, v);
}

void PutShortString(std::vector<BYTE>& out, const std::string& s)
{
    out.push_back(static_cast<BYTE>(s.size()));
    out.insert(out.end(), s.begin(), s.end());
}

void FillExample(CAlertLogic& rule)
{
    rule.m_byRuleState = CAlertLogic::RuleGreaterOrEqual;
    rule.m_bySecond = 3;
    rule.m_byThird = 11;
    rule.m_byParm = 4;
    rule.m_fValue = 12.5f;
    rule.m_nCount = 7;
    rule.m_strMsgFormat = "Level %1.2\\r";
    rule.m_nAction = CAlertLogic::ActionEmail;
    rule.m_strDestination = "ops@example.org";
}

// The record up to the count, as both versions hold it.
std::vector<BYTE> RecordWithoutCount(int version)
{
    std::vector<BYTE> r;
    PutInt(r, static_cast<std::uint32_t>(version));
    for (BYTE b : {2, 3, 11, 4})
        r.push_back(b);
    PutFloat(r, 12.5f);
    PutShortString(r, "Level %1.2\\r");
    PutInt(r, 1);
    PutShortString(r, "ops@example.org");
    return r;
}

TEST(AlertLogic, DefaultsOfANewRule)
{
    CAlertLogic rule;
    EXPECT_EQ(rule.m_byRuleState, CAlertLogic::RuleDisabled);
    EXPECT_EQ(rule.m_byThird, 10);
    EXPECT_EQ(rule.m_nCount, 2);
    EXPECT_EQ(rule.m_nAction, CAlertLogic::ActionSMS);
    EXPECT_TRUE(rule.m_strDestination.IsEmpty());
}

TEST(AlertLogic, VersionTwoLayoutAndRoundTrip)
{
    CAlertLogic rule;
    FillExample(rule);
    std::vector<BYTE> expected = RecordWithoutCount(2);
    expected.push_back(7);
    const std::vector<BYTE> bytes = Store([&](CArchive& ar) { rule.Serialize(ar); });
    EXPECT_EQ(bytes, expected);

    CAlertLogic loaded;
    Load(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_TRUE(loaded.IsEqual(rule));
}

TEST(AlertLogic, VersionOneRecordKeepsCountTwo)
{
    CAlertLogic loaded;
    loaded.m_nCount = 9;
    Load(RecordWithoutCount(1), [&](CArchive& ar) { loaded.Serialize(ar); });
    CAlertLogic expected;
    FillExample(expected);
    expected.m_nCount = 2;
    EXPECT_TRUE(loaded.IsEqual(expected));
}

TEST(AlertLogic, UnreadableRecordLeavesTheRuleAsItWas)
{
    std::vector<BYTE> cut = RecordWithoutCount(2);  // the count byte is missing
    struct Case {
        const char* what;
        std::vector<BYTE> bytes;
        int cause;
    };
    const Case cases[] = {
        {"newer version", RecordWithoutCount(3), CArchiveException::badSchema},
        {"version 0", RecordWithoutCount(0), CArchiveException::badSchema},
        {"record cut short", cut, CArchiveException::endOfFile},
    };
    for (const Case& c : cases) {
        CAlertLogic rule;
        rule.m_strDestination = "+15550100";
        EXPECT_EQ(LoadFailure(rule, c.bytes), c.cause) << c.what;
        CAlertLogic expected;
        expected.m_strDestination = "+15550100";
        EXPECT_TRUE(rule.IsEqual(expected)) << c.what;
    }
}

TEST(AlertLogic, CopyAndCompareCoverEveryMember)
{
    const std::vector<std::pair<const char*, std::function<void(CAlertLogic&)>>> changes = {
        {"rule state", [](CAlertLogic& r) { r.m_byRuleState = CAlertLogic::RuleLessOrEqual; }},
        {"second byte", [](CAlertLogic& r) { r.m_bySecond = 4; }},
        {"third byte", [](CAlertLogic& r) { r.m_byThird = 12; }},
        {"parameter", [](CAlertLogic& r) { r.m_byParm = 5; }},
        {"value", [](CAlertLogic& r) { r.m_fValue = 12.500001f; }},
        {"count", [](CAlertLogic& r) { r.m_nCount = 8; }},
        {"message format", [](CAlertLogic& r) { r.m_strMsgFormat = "Level %1.3\\r"; }},
        {"action", [](CAlertLogic& r) { r.m_nAction = CAlertLogic::ActionSMS; }},
        {"destination", [](CAlertLogic& r) { r.m_strDestination = "ops@example.net"; }},
    };
    CAlertLogic original;
    FillExample(original);
    for (const auto& [what, change] : changes) {
        CAlertLogic changed;
        FillExample(changed);
        change(changed);
        EXPECT_FALSE(changed.IsEqual(original)) << what;
        EXPECT_FALSE(original.IsEqual(changed)) << what;
        CAlertLogic copy;
        copy.CopyFrom(changed);
        EXPECT_TRUE(copy.IsEqual(changed)) << what;
    }
}

} // namespace
