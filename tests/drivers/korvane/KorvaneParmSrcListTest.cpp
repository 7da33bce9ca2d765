// The logger-family source's parameter list: built from the device's NIDs
// and the requested units, and kept in step with the sensor entries and the
// derived parameters when parameters are removed, renamed or moved.

#include "KorvaneParmSrcTestSupport.h"
#include "tests/drivers/base/ParmSrcTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace korvanesrctest;
using namespace parmsrctest;

const DWORD kKorvaneParmSrcListPressure = MakeParmNID(1, 0);
const DWORD kPsi = MakeParmNID(1, 1);
const DWORD kKorvaneParmSrcListBattery = MakeParmNID(2, 0);

class KorvaneParmList : public ParmSrcTest {
protected:
    static void Fill(CDWordArray& array, const std::vector<DWORD>& values)
    {
        array.RemoveAll();
        for (DWORD value : values)
            array.Add(value);
    }

    static std::vector<WORD> Units(CKorvaneParmSrc& src)
    {
        CWordArray units;
        src.getParmUnitList(units);
        return std::vector<WORD>(units.GetData(), units.GetData() + units.GetSize());
    }

    static std::vector<DWORD> NIDs(CKorvaneParmSrc& src)
    {
        CDWordArray nids;
        src.getParmNIDList(nids);
        return Values(nids);
    }
};

TEST_F(KorvaneParmList, RequestedNIDsMarkTheirDeviceNIDsInDeviceOrder)
{
    ASSERT_TRUE(libraryLoaded);
    struct Case {
        const char* name;
        std::vector<DWORD> device;
        std::vector<DWORD> requested;
        BOOL result;
        std::vector<DWORD> nids;  // every reference's NID
        std::vector<WORD> marks;  // every reference's unit-id mark
        int caches;
        const char* diag;         // a line the build writes; null for none
    };
    const std::vector<Case> cases = {
        {"another unit of the group", {kCelsius, kKorvaneParmSrcListPressure}, {kKelvin}, TRUE, {kKelvin, kKorvaneParmSrcListPressure}, {1, 0}, 2, nullptr},
        {"all requested", {kCelsius, kKorvaneParmSrcListPressure, kKorvaneParmSrcListBattery}, {kFahrenheit, kPsi, kKorvaneParmSrcListBattery}, TRUE,
         {kFahrenheit, kPsi, kKorvaneParmSrcListBattery}, {1, 1, 1}, 3, nullptr},
        {"out of order", {kCelsius, kKorvaneParmSrcListPressure}, {kKorvaneParmSrcListPressure, kCelsius}, FALSE, {kCelsius, kKorvaneParmSrcListPressure}, {0, 1}, 0,
         "buildDeviceParmList() - ID not found in device."},
        {"last one not offered", {kCelsius, kKorvaneParmSrcListPressure}, {kCelsius, kKorvaneParmSrcListBattery}, FALSE, {kCelsius, kKorvaneParmSrcListPressure}, {1, 0}, 0,
         "buildDeviceParmList() - input NID array incorrectly ordered."},
        {"unknown to the library", {kCelsius, kUnknownNID}, {kCelsius}, FALSE, {kCelsius, kUnknownNID}, {1, 0}, 0,
         "buildParmList() - Bad parameter ID: 2621443."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shell.diag.clear();
        CTestKorvaneSource src;
        Fill(src.GetDevNIDList(), c.device);
        CDWordArray requested;
        Fill(requested, c.requested);
        EXPECT_EQ(src.buildDeviceParmList(requested, 4), c.result);
        EXPECT_EQ(NIDs(src), c.nids);
        EXPECT_EQ(Units(src), c.marks);
        EXPECT_EQ(src.GetParmDataCount(), c.caches);
        if (c.diag != nullptr) {
            EXPECT_TRUE(shell.DiagHas(c.diag)) << shell.diag;
        }
        if (c.result) {
            for (int i = 0; i < src.GetParmDataCount(); ++i)
                EXPECT_EQ(src.GetParmData(i)->GetNID(), c.nids[static_cast<size_t>(i)]);
        }
    }
}

TEST_F(KorvaneParmList, NothingRequestedOrMoreThanOfferedGivesAnEmptyList)
{
    for (const std::vector<DWORD>& requested : {std::vector<DWORD>{}, std::vector<DWORD>{kCelsius, kKorvaneParmSrcListPressure}}) {
        shell.diag.clear();
        CTestKorvaneSource src;
        src.GetDevNIDList().Add(kCelsius);
        CDWordArray nids;
        Fill(nids, requested);
        EXPECT_TRUE(src.buildDeviceParmList(nids, 4));
        EXPECT_EQ(src.GetParmDataCount(), 0);
        EXPECT_TRUE(shell.DiagHas("buildDeviceParmList() - Empty parameter list.")) << shell.diag;
    }
}

TEST_F(KorvaneParmList, FlatIndexesWalkTheEntriesThenTheDerivedParameters)
{
    CTestKorvaneSource src;
    src.AddEntry({kCelsius, kKorvaneParmSrcListPressure});
    src.config.m_Channels.Add(nullptr); // a slot the logger left empty
    src.AddEntry({kKorvaneParmSrcListBattery});
    src.AddDerived(0x1E00000, {0, 2});
    EXPECT_EQ(src.countSensorParms(), 3);

    struct {
        int index;
        int entry; // -1: no entry holds it
        int first;
    } const cases[] = {{0, 0, 0}, {1, 0, 0}, {2, 2, 2}, {3, -1, 0}, {-1, -1, 0}};
    for (const auto& c : cases) {
        int first = -7;
        int entry = -7;
        C420maConfig* pEntry = src.findSensorConfigOfParm(c.index, first, entry);
        if (c.entry < 0) {
            EXPECT_EQ(pEntry, nullptr) << c.index;
            continue;
        }
        EXPECT_EQ(pEntry, src.config.m_Channels.GetAt(c.entry)) << c.index;
        EXPECT_EQ(entry, c.entry);
        EXPECT_EQ(first, c.first);
    }

    EXPECT_TRUE(src.setParmNID(1, kPsi));
    EXPECT_EQ(src.config.m_Channels.GetAt(0)->GetParmNIDAt(1), kPsi);
    EXPECT_FALSE(src.setParmNID(3, kPsi)) << "the derived parameter is in no entry";
}

TEST_F(KorvaneParmList, RemovingTakesTheParameterOutOfEveryList)
{
    ASSERT_TRUE(libraryLoaded);
    CTestKorvaneSource src;
    src.AddEntry({kCelsius, kKorvaneParmSrcListPressure});
    src.AddEntry({kKorvaneParmSrcListBattery});
    src.AddDerived(kFahrenheit, {0});
    ASSERT_TRUE(src.BuildFromEntries());
    ASSERT_EQ(src.createLogQueues(4, 8), 4);

    // The only NID of an entry takes the entry with it.
    EXPECT_TRUE(src.removeParm(2));
    EXPECT_EQ(src.config.m_Channels.GetSize(), 1);
    FlatLists expected{{kCelsius, kKorvaneParmSrcListPressure}, {kFahrenheit}, {kCelsius, kKorvaneParmSrcListPressure, kFahrenheit},
                       {kCelsius, kKorvaneParmSrcListPressure, kFahrenheit}, {kCelsius, kKorvaneParmSrcListPressure, kFahrenheit}};
    EXPECT_EQ(FlatOf(src), expected);
    EXPECT_EQ(src.GetLogDataQCount(), 3);

    // A derived parameter leaves the derived list.
    EXPECT_TRUE(src.removeParm(2));
    expected = {{kCelsius, kKorvaneParmSrcListPressure}, {}, {kCelsius, kKorvaneParmSrcListPressure}, {kCelsius, kKorvaneParmSrcListPressure}, {kCelsius, kKorvaneParmSrcListPressure}};
    EXPECT_EQ(FlatOf(src), expected);

    // One NID of an entry with more: the entry stays.
    EXPECT_TRUE(src.removeParm(0));
    expected = {{kKorvaneParmSrcListPressure}, {}, {kKorvaneParmSrcListPressure}, {kKorvaneParmSrcListPressure}, {kKorvaneParmSrcListPressure}};
    EXPECT_EQ(FlatOf(src), expected);
    EXPECT_EQ(src.config.m_Channels.GetSize(), 1);
}

// Five single-NID entries: the parameter moves just before the one at the
// target, or last for the count.
TEST_F(KorvaneParmList, MovingOneNIDEntriesFollowsTheTargetRule)
{
    ASSERT_TRUE(libraryLoaded);
    const std::vector<DWORD> five = {kCelsius, kFahrenheit, kKelvin, kKorvaneParmSrcListPressure, kPsi};
    struct {
        int target;
        int source;
        std::vector<DWORD> order;
    } const cases[] = {
        {4, 1, {kCelsius, kKelvin, kKorvaneParmSrcListPressure, kFahrenheit, kPsi}},
        {5, 1, {kCelsius, kKelvin, kKorvaneParmSrcListPressure, kPsi, kFahrenheit}},
        {1, 3, {kCelsius, kKorvaneParmSrcListPressure, kFahrenheit, kKelvin, kPsi}},
        {2, 2, five},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.source) + " to " + std::to_string(c.target));
        CTestKorvaneSource src;
        for (DWORD nid : five)
            src.AddEntry({nid});
        ASSERT_TRUE(src.BuildFromEntries());
        ASSERT_EQ(src.createLogQueues(5, 8), 5);
        CLogDataQ* moved = src.GetLogDataQ(c.source);
        EXPECT_TRUE(src.moveParm(c.target, c.source));
        const FlatLists expected{c.order, {}, c.order, c.order, c.order};
        EXPECT_EQ(FlatOf(src), expected);
        const auto at = std::find(c.order.begin(), c.order.end(), five[static_cast<size_t>(c.source)]);
        EXPECT_EQ(src.GetLogDataQ(static_cast<int>(at - c.order.begin())), moved) << "the queue moves along";
    }
}

// Entries of several NIDs: a move across entries takes the whole entry, and
// the flat lists take its whole block, so both orders stay the same.
TEST_F(KorvaneParmList, MovingAcrossEntriesKeepsEntriesAndFlatListsInStep)
{
    ASSERT_TRUE(libraryLoaded);
    struct {
        int target;
        int source;
        BOOL result;
        std::vector<DWORD> sensors; // the entries' NIDs afterwards
        std::vector<DWORD> derived;
    } const cases[] = {
        // Entries {C, F}, {K}, {kPa, psi}; derived V, then C.
        {0, 3, TRUE, {kKorvaneParmSrcListPressure, kPsi, kCelsius, kFahrenheit, kKelvin}, {kKorvaneParmSrcListBattery, kCelsius}},
        {4, 0, TRUE, {kKelvin, kCelsius, kFahrenheit, kKorvaneParmSrcListPressure, kPsi}, {kKorvaneParmSrcListBattery, kCelsius}},
        {6, 0, TRUE, {kKelvin, kKorvaneParmSrcListPressure, kPsi, kCelsius, kFahrenheit}, {kKorvaneParmSrcListBattery, kCelsius}},
        {3, 2, TRUE, {kCelsius, kFahrenheit, kKelvin, kKorvaneParmSrcListPressure, kPsi}, {kKorvaneParmSrcListBattery, kCelsius}},
        {0, 1, TRUE, {kFahrenheit, kCelsius, kKelvin, kKorvaneParmSrcListPressure, kPsi}, {kKorvaneParmSrcListBattery, kCelsius}},
        {3, 4, TRUE, {kCelsius, kFahrenheit, kKelvin, kPsi, kKorvaneParmSrcListPressure}, {kKorvaneParmSrcListBattery, kCelsius}},
        {4, 3, TRUE, {kCelsius, kFahrenheit, kKelvin, kKorvaneParmSrcListPressure, kPsi}, {kKorvaneParmSrcListBattery, kCelsius}},
        {5, 6, TRUE, {kCelsius, kFahrenheit, kKelvin, kKorvaneParmSrcListPressure, kPsi}, {kCelsius, kKorvaneParmSrcListBattery}},
        {7, 5, TRUE, {kCelsius, kFahrenheit, kKelvin, kKorvaneParmSrcListPressure, kPsi}, {kCelsius, kKorvaneParmSrcListBattery}},
        {1, 5, FALSE, {kCelsius, kFahrenheit, kKelvin, kKorvaneParmSrcListPressure, kPsi}, {kKorvaneParmSrcListBattery, kCelsius}},
        {8, 0, FALSE, {kCelsius, kFahrenheit, kKelvin, kKorvaneParmSrcListPressure, kPsi}, {kKorvaneParmSrcListBattery, kCelsius}},
        {0, 7, FALSE, {kCelsius, kFahrenheit, kKelvin, kKorvaneParmSrcListPressure, kPsi}, {kKorvaneParmSrcListBattery, kCelsius}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.source) + " to " + std::to_string(c.target));
        CTestKorvaneSource src;
        src.AddEntry({kCelsius, kFahrenheit});
        src.AddEntry({kKelvin});
        src.AddEntry({kKorvaneParmSrcListPressure, kPsi});
        src.AddDerived(kKorvaneParmSrcListBattery, {0});
        src.AddDerived(kCelsius, {1});
        ASSERT_TRUE(src.BuildFromEntries());
        EXPECT_EQ(src.moveParm(c.target, c.source), c.result);
        std::vector<DWORD> flat = c.sensors;
        flat.insert(flat.end(), c.derived.begin(), c.derived.end());
        const FlatLists expected{c.sensors, c.derived, flat, flat, flat};
        EXPECT_EQ(FlatOf(src), expected);
    }
}

TEST_F(KorvaneParmList, DevicesGetTheirRatioAndEvaporationParametersByThemselves)
{
    const DWORD kA = MakeParmNID(37, 0);
    const DWORD kA2 = MakeParmNID(540, 1);
    const DWORD kB = MakeParmNID(41, 3);
    const DWORD kPan = MakeParmNID(60, 0);
    const DWORD kPan2 = MakeParmNID(124, 1);
    struct Derived {
        DWORD nid;
        std::vector<DWORD> inputs;
        bool operator==(const Derived&) const = default;
    };
    struct {
        const char* name;
        std::vector<DWORD> nids;
        BOOL evaporation;
        std::vector<Derived> derived;
    } const cases[] = {
        {"ratios to the first group-41 value", {kB, kA, kA2, kB}, FALSE, {{0x1E00000, {1, 0}}, {0x1E10000, {2, 0}}}},
        {"no group-41 value", {kA, kPan}, FALSE, {}},
        {"a ratio is there already", {kA, kB, MakeParmNID(480, 0)}, FALSE, {}},
        {"evaporation asked", {kPan, kA, kB, kPan2}, TRUE,
         {{0x1E00000, {1, 2}}, {0xC50002, {0}}, {0xC60002, {3}}}},
        {"evaporation not asked", {kPan, kPan2}, FALSE, {}},
        {"evaporation there already", {kPan, MakeParmNID(198, 2)}, TRUE, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CTestKorvaneSource src;
        src.AddDerived(kKorvaneParmSrcListBattery, {}); // replaced
        CDWordArray nids;
        for (DWORD nid : c.nids)
            nids.Add(nid);
        src.buildAutoDerivedParms(nids, c.evaporation);
        std::vector<Derived> got;
        CDeriveParmPtrArray& derived = *src.getDerivedParmArray();
        for (int i = 0; i < derived.GetSize(); ++i)
            got.push_back({derived.GetAt(i)->GetNID(), Values(derived.GetAt(i)->GetInputIndexes())});
        EXPECT_EQ(got, c.derived);
        const bool evaporation = std::any_of(c.derived.begin(), c.derived.end(),
                                             [](const Derived& d) { return d.nid >> 16 == 197 || d.nid >> 16 == 198; });
        EXPECT_EQ(src.hasEvaporationParm(), evaporation ? TRUE : FALSE);
    }
}

} // namespace
