#include "datasrc/CFilter.h"
#include "datasrc/CFilterWindow.h"
#include "datasrc/CZentroInfo.h"

#include "platform/afx/CArchive.h"
#include "platform/afx/CTime.h"

#include "DataSrcTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using namespace datasrctest;

// A window that answers as told, records the times it was asked about and
// stores a small record of its own.
class ScriptedWindow : public CFilterWindow {
public:
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << record;
        else
            ar >> record;
    }
    BOOL IsInWindow(const CTime& time) const override
    {
        asked.push_back(time.GetTime());
        return inside;
    }

    BOOL inside = TRUE;
    int record = 0x5A5A;
    mutable std::vector<__time64_t> asked;
};

struct FilterSetup {
    std::unique_ptr<CFilter> filter;
    ScriptedWindow* window;
};

FilterSetup MakeFilter()
{
    auto window = std::make_unique<ScriptedWindow>();
    ScriptedWindow* raw = window.get();
    return {std::make_unique<CFilter>(std::move(window)), raw};
}

TEST(FilterTest, OnlyTheTimeWindowModeExcludesTimesOutsideTheWindow)
{
    struct Case {
        int enabled;
        BOOL inside;
        BOOL outside;
        bool asksWindow;
    };
    const Case cases[] = {
        {0, TRUE, FALSE, false},
        {0, FALSE, FALSE, false},
        {1, TRUE, FALSE, true},
        {1, FALSE, TRUE, true},
        {2, FALSE, FALSE, false},
        {-1, FALSE, FALSE, false},
    };
    const CTime when(1700000000);
    for (const Case& c : cases) {
        FilterSetup setup = MakeFilter();
        setup.filter->SetEnabled(c.enabled);
        setup.window->inside = c.inside;
        EXPECT_EQ(setup.filter->IsTimeWindowMode(), c.enabled == 1);
        EXPECT_EQ(setup.filter->IsOutsideWindow(when), c.outside) << "enabled " << c.enabled << " inside "
                                                                  << c.inside;
        if (c.asksWindow) {
            ASSERT_EQ(setup.window->asked.size(), 1u);
            EXPECT_EQ(setup.window->asked[0], when.GetTime()) << "the window sees the sample's own time";
        } else {
            EXPECT_TRUE(setup.window->asked.empty());
        }
    }
}

TEST(FilterTest, NewFilterIsOffAndNeedsAWindow)
{
    FilterSetup setup = MakeFilter();
    EXPECT_EQ(setup.filter->GetEnabled(), 0);
    EXPECT_EQ(&setup.filter->GetWindow(), setup.window);
    EXPECT_THROW(CFilter(nullptr), std::invalid_argument);
}

std::vector<BYTE> FilterFilterRecord(int version, int enabled, int windowRecord, std::uint32_t word0, int int2,
                               double d1)
{
    std::vector<BYTE> bytes;
    PutInt(bytes, static_cast<std::uint32_t>(version));
    PutInt(bytes, static_cast<std::uint32_t>(enabled));
    PutInt(bytes, static_cast<std::uint32_t>(windowRecord));
    // Value filter: version, two words, three ints, two doubles.
    PutInt(bytes, 1);
    PutInt(bytes, word0);
    PutInt(bytes, 0);
    PutInt(bytes, 0);
    PutInt(bytes, 0);
    PutInt(bytes, static_cast<std::uint32_t>(int2));
    PutDouble(bytes, 0.0);
    PutDouble(bytes, d1);
    return bytes;
}

TEST(FilterTest, RecordHoldsFlagWindowAndValueFilter)
{
    FilterSetup setup = MakeFilter();
    EXPECT_EQ(StoreObject(*setup.filter), FilterFilterRecord(1, 0, 0x5A5A, 0, 0, 0.0))
        << "an all-zero value filter is stored too";

    setup.filter->SetEnabled(1);
    setup.window->record = 77;
    setup.filter->GetValFilter().m_dwWord[0] = 9;
    setup.filter->GetValFilter().m_nValue[2] = -4;
    setup.filter->GetValFilter().m_dValue[1] = 2.5;
    EXPECT_EQ(StoreObject(*setup.filter), FilterFilterRecord(1, 1, 77, 9, -4, 2.5));

    for (int version : {1, 0, 3}) {
        FilterSetup loaded = MakeFilter();
        LoadObject(FilterFilterRecord(version, 1, 31, 8, 6, -1.25), *loaded.filter);
        EXPECT_EQ(loaded.filter->GetEnabled(), 1) << version;
        EXPECT_EQ(loaded.window->record, 31) << version;
        EXPECT_EQ(loaded.filter->GetValFilter().m_dwWord[0], 8u) << version;
        EXPECT_EQ(loaded.filter->GetValFilter().m_nValue[2], 6) << version;
        EXPECT_EQ(loaded.filter->GetValFilter().m_dValue[1], -1.25) << version;
    }
}

TEST(FilterTest, CompanionViewerTextsStartWithOneEmptyStringEach)
{
    CZentroInfo info;
    ASSERT_EQ(info.m_Texts1.GetSize(), 1);
    ASSERT_EQ(info.m_Texts2.GetSize(), 1);
    EXPECT_TRUE(info.m_Texts1[0].IsEmpty());

    // version, then each list: a WORD count and the strings.
    std::vector<BYTE> empty = {1, 0, 0, 0, 1, 0, 0, 1, 0, 0};
    EXPECT_EQ(StoreObject(info), empty);

    info.m_Texts1.RemoveAll();
    info.m_Texts1.Add("site");
    info.m_Texts1.Add("http://viewer");
    info.m_Texts2.RemoveAll();
    std::vector<BYTE> expected = {1, 0, 0, 0, 2, 0};
    PutShortString(expected, "site");
    PutShortString(expected, "http://viewer");
    expected.push_back(0);
    expected.push_back(0);
    EXPECT_EQ(StoreObject(info), expected);

    CZentroInfo loaded;
    LoadObject(expected, loaded);
    ASSERT_EQ(loaded.m_Texts1.GetSize(), 2);
    EXPECT_EQ(loaded.m_Texts1[1], "http://viewer");
    EXPECT_EQ(loaded.m_Texts2.GetSize(), 0);
}

} // namespace
