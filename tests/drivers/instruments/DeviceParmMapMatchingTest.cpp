// Matching the project's parameters against an instrument's device list:
// which entries a request puts in use, under which NID, the requests that
// are refused and what a refused build leaves; and the samples made of an
// entry's raw reading.

#include "tests/drivers/instruments/PolledStationTestSupport.h"

#include "drivers/instruments/base/CDeviceParmMap.h"
#include "drivers/base/sampledb/CParmData.h"
#include "drivers/base/sampledb/CParmDataPtrArray.h"

#include "core/CTimeStampData.h"
#include "model/CParmNID.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const DWORD kMapA = MakeParmNID(10, 0);
const DWORD kMapTempC = MakeParmNID(3, 0);
const DWORD kMapTempF = MakeParmNID(3, 1);
const DWORD kMapB = MakeParmNID(12, 0);
const DWORD kMapC = MakeParmNID(13, 0);

class DeviceParmMapMatchingTest : public ::testing::Test {
protected:
    DeviceParmMapMatchingTest()
    {
        WriteLibrary(home, polledsourcetest::PolledGroups(), 6);
        EXPECT_TRUE(parmDB.Load());
        map.SetDeviceNIDs(Array({kMapA, kMapTempC, kMapB, kMapC}));
    }

    // The NIDs as the array the map takes, kept by the fixture.
    const CDWordArray& Array(const std::vector<DWORD>& nids)
    {
        arrays.push_back(std::make_unique<CDWordArray>());
        for (DWORD nid : nids)
            arrays.back()->Add(nid);
        return *arrays.back();
    }

    std::vector<DWORD> CacheNIDs() const
    {
        std::vector<DWORD> nids;
        for (int i = 0; i < caches.GetSize(); ++i)
            nids.push_back(caches.GetAt(i)->GetNID());
        return nids;
    }

    std::vector<int> InUse() const
    {
        std::vector<int> used;
        for (int i = 0; i < map.m_ParmRefs.GetSize(); ++i)
            used.push_back(map.m_ParmRefs.GetAt(i)->GetUnitID());
        return used;
    }

    CParmTestShell shell;
    CParmTempHome home;
    CParmDB parmDB;
    CParmTestServices services{parmDB};
    CDeviceParmMap map;
    CParmDataPtrArray caches;
    std::vector<std::unique_ptr<CDWordArray>> arrays;
};

TEST_F(DeviceParmMapMatchingTest, RequestsBuildTheEntriesInUseOrAreRefused)
{
    struct Case {
        std::vector<DWORD> requested;
        BOOL result;
        std::vector<DWORD> caches;
        std::vector<int> inUse; // empty: not checked
        const char* box;        // null: none
    } const cases[] = {
        {{kMapA, kMapTempC, kMapB, kMapC}, TRUE, {kMapA, kMapTempC, kMapB, kMapC}, {1, 1, 1, 1}, nullptr},
        // Entries skipped and after the last match stay unused; the unit may
        // be the project's own.
        {{kMapA, kMapTempF}, TRUE, {kMapA, kMapTempF}, {1, 1, 0, 0}, nullptr},
        {{kMapTempF, kMapC}, TRUE, {kMapTempF, kMapC}, {0, 1, 0, 1}, nullptr},
        {{kMapB, kMapA}, FALSE, {}, {0, 0, 1, 0}, "buildDeviceParmList() - input NID array incorrectly ordered."},
        {{kMapC, kMapA}, FALSE, {}, {}, "buildDeviceParmList() - ID not found in device."},
        {{kMapA, MakeParmNID(99, 0), kMapB}, FALSE, {}, {}, "buildDeviceParmList() - ID not found in device."},
        {{MakeParmNID(99, 0)}, FALSE, {}, {}, "buildDeviceParmList() - input NID array incorrectly ordered."},
        // The library must know both NIDs of every entry in use.
        {{kMapA, MakeParmNID(3, 7)}, FALSE, {}, {}, "buildParmList() - Bad parameter ID: 196615."},
        // Nothing to build counts as built.
        {{}, TRUE, {}, {}, "buildDeviceParmList() - Empty parameter list."},
        {{kMapA, kMapTempC, kMapB, kMapC, kMapA}, TRUE, {}, {}, "buildDeviceParmList() - Empty parameter list."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.requested));
        shell.boxes.clear();
        // A build that fails or builds nothing leaves none of the caches
        // of the build before.
        ASSERT_TRUE(map.buildDeviceParmList(Array({kMapA}), 8, caches));
        ASSERT_EQ(caches.GetSize(), 1);
        EXPECT_EQ(map.buildDeviceParmList(Array(c.requested), 8, caches, true), c.result);
        EXPECT_EQ(CacheNIDs(), c.caches);
        if (!c.inUse.empty()) {
            EXPECT_EQ(InUse(), c.inUse);
        }
        if (c.box != nullptr)
            EXPECT_EQ(shell.boxes, std::vector<std::string>{c.box});
        else
            EXPECT_TRUE(shell.boxes.empty()) << ::testing::PrintToString(shell.boxes);
        EXPECT_TRUE(map.IsPairingComplete());
    }
    // The sondes' lists name a request whose last position was taken too
    // early by its order, not by a missing NID.
    shell.boxes.clear();
    EXPECT_FALSE(map.buildDeviceParmList(Array({kMapC, kMapA}), 8, caches));
    EXPECT_EQ(shell.boxes, std::vector<std::string>{"buildDeviceParmList() - input NID array incorrectly ordered."});
}

TEST_F(DeviceParmMapMatchingTest, NewDeviceListDropsThePairings)
{
    ASSERT_TRUE(map.buildDeviceParmList(Array({kMapA, kMapB}), 8, caches));
    EXPECT_TRUE(map.IsEntryInUse(2));
    map.SetDeviceNIDs(Array({kMapA, kMapB, kMapC}));
    EXPECT_EQ(map.m_ParmRefs.GetSize(), 0);
    EXPECT_FALSE(map.IsPairingComplete());
    EXPECT_FALSE(map.IsEntryInUse(0));
}

TEST_F(DeviceParmMapMatchingTest, EntrySampleIsConvertedAndNoReadingIsNoData)
{
    ASSERT_TRUE(map.buildDeviceParmList(Array({kMapA, kMapTempF}), 8, caches));
    const CTime at(1700000000);
    CTimeStampData sample;
    map.MakeEntrySample(1, 100.0, at, sample);
    EXPECT_NEAR(sample.GetValue(), 212.0, 1e-9);
    EXPECT_EQ(sample.GetTime(), at);
    EXPECT_EQ(sample.GetStatus() & CTimeStampData::kNoData, 0u);

    map.MakeEntrySample(0, -9999999.0, at, sample);
    EXPECT_DOUBLE_EQ(sample.GetValue(), -9999999.0);
    EXPECT_NE(sample.GetStatus() & CTimeStampData::kNoData, 0u);
    // A sample used again loses the mark with a reading.
    map.MakeEntrySample(0, 2.5, at, sample);
    EXPECT_EQ(sample.GetStatus() & CTimeStampData::kNoData, 0u);
}

} // namespace
