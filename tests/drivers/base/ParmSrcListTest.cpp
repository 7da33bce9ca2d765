#include "drivers/base/CBaseParmSrc.h"
#include "drivers/base/sampledb/CLogDataQ.h"

#include "ParmSrcTestSupport.h"

#include "model/CCreateDevContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace parmsrctest;

std::vector<DWORD> NIDs(CBaseParmSrc& src)
{
    CDWordArray list;
    src.getParmNIDList(list);
    std::vector<DWORD> out;
    for (int i = 0; i < list.GetSize(); ++i)
        out.push_back(list.GetAt(i));
    return out;
}

void FillList(CDWordArray& list, const std::vector<DWORD>& nids)
{
    list.RemoveAll();
    for (DWORD nid : nids)
        list.Add(nid);
}

TEST_F(ParmSrcTest, BuildDeviceParmList)
{
    ASSERT_TRUE(libraryLoaded);
    struct Case {
        const char* name;
        std::vector<DWORD> nids;
        BOOL result;
        std::vector<DWORD> kept;
        const char* box;
    };
    const std::vector<Case> cases = {
        {"every NID known", {kCelsius, kVolt, kKelvin}, TRUE, {kCelsius, kVolt, kKelvin}, nullptr},
        {"an empty list succeeds with no parameters", {}, TRUE, {}, "buildDeviceParmList() - Empty parameter list."},
        {"one unknown NID in the middle leaves no parameters",
         {kCelsius, kUnknownNID, kVolt},
         FALSE,
         {},
         "buildParmList() - Bad parameter ID: 2621443."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shell.boxes.clear();
        CBaseParmSrc src;
        MakeParms(src, {kFahrenheit, kFahrenheit});
        CDWordArray list;
        FillList(list, c.nids);
        EXPECT_EQ(src.buildDeviceParmList(list, 16), c.result);
        EXPECT_EQ(NIDs(src), c.kept);
        for (int i = 0; i < src.GetParmDataCount(); ++i)
            EXPECT_EQ(src.GetParmData(i)->GetRingSize(), 16);
        if (c.box != nullptr) {
            EXPECT_TRUE(shell.Showed(c.box)) << (shell.boxes.empty() ? "no box" : shell.boxes.front());
        }
        // The queues are the family's business.
        EXPECT_EQ(src.GetLogDataQCount(), 2);
    }
}

// Five parameters a to e, tracked by the identity of their caches and
// queues.
TEST_F(ParmSrcTest, MoveParmKeepsCachesAndQueuesInStep)
{
    struct Case {
        int target;
        int source;
        std::string order;
    };
    const std::vector<Case> cases = {
        {3, 1, "acbde"}, // ends just before the one that stood at 3
        {5, 3, "abced"}, // the count: last
        {1, 3, "adbce"}, // backwards: at the target
        {2, 2, "abcde"}, // onto itself: nothing
        {0, 4, "eabcd"},
        {4, 0, "bcdae"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.source) + " to " + std::to_string(c.target));
        CBaseParmSrc src;
        MakeParms(src, {kCelsius, kCelsius, kCelsius, kCelsius, kCelsius});
        std::vector<CParmData*> caches;
        std::vector<CLogDataQ*> queues;
        for (int i = 0; i < 5; ++i) {
            caches.push_back(src.GetParmData(i));
            queues.push_back(src.GetLogDataQ(i));
        }
        EXPECT_TRUE(src.moveParm(c.target, c.source));
        std::string cacheOrder;
        std::string queueOrder;
        for (int i = 0; i < 5; ++i) {
            for (int k = 0; k < 5; ++k) {
                if (src.GetParmData(i) == caches[k])
                    cacheOrder += static_cast<char>('a' + k);
                if (src.GetLogDataQ(i) == queues[k])
                    queueOrder += static_cast<char>('a' + k);
            }
        }
        EXPECT_EQ(cacheOrder, c.order);
        EXPECT_EQ(queueOrder, c.order);
    }
}

TEST_F(ParmSrcTest, RemoveParmDropsCacheAndQueue)
{
    CBaseParmSrc src;
    MakeParms(src, {kCelsius, kVolt, kKelvin});
    CLogDataQ* lastQueue = src.GetLogDataQ(2);
    EXPECT_TRUE(src.removeParm(1));
    EXPECT_EQ(NIDs(src), (std::vector<DWORD>{kCelsius, kKelvin}));
    EXPECT_EQ(src.GetLogDataQCount(), 2);
    EXPECT_EQ(src.GetLogDataQ(1), lastQueue);
    EXPECT_EQ(src.GetLogDataQ(2), nullptr);
    EXPECT_EQ(src.GetParmData(2), nullptr);
}

TEST_F(ParmSrcTest, UnitListHasOneUnitPerParameter)
{
    CBaseParmSrc src;
    MakeParms(src, {kCelsius, kVolt});
    CWordArray units;
    units.Add(7);
    EXPECT_EQ(src.getParmUnitList(units), 2);
    ASSERT_EQ(units.GetSize(), 2);
    EXPECT_EQ(units.GetAt(0), 1);
    EXPECT_EQ(units.GetAt(1), 1);
}

TEST_F(ParmSrcTest, QueueCreationWithFailingInitialisationLeavesNullEntries)
{
    CBaseParmSrc src;
    MakeParms(src, {kCelsius, kVolt});
    // A capacity of 0 cannot be initialised.
    EXPECT_EQ(src.createLogQueues(2, 0), 0);
    EXPECT_EQ(src.GetLogDataQCount(), 2);
    EXPECT_EQ(src.GetLogDataQ(0), nullptr);
    EXPECT_EQ(src.GetLogDataQ(1), nullptr);
    EXPECT_TRUE(shell.DiagHas("Fail creating LogQ"));
    // A missing queue gives no sample rather than a crash.
    CTimeStampData sample;
    EXPECT_FALSE(src.dequeueParmSample(sample, 0));
    EXPECT_FALSE(src.dequeueAllParmSamples(sample));

    // A later creation replaces them all.
    EXPECT_EQ(src.createLogQueues(2, 4), 2);
    EXPECT_NE(src.GetLogDataQ(0), nullptr);
    EXPECT_EQ(src.GetLogDataQ(0)->GetCapacity(), 4);
}

TEST_F(ParmSrcTest, DequeueParmSampleMovesTheOldestIntoTheCache)
{
    CBaseParmSrc src;
    MakeParms(src, {kCelsius, kVolt});
    src.GetLogDataQ(1)->Push(CTimeStampData(0, CTime(100), 1.5));
    src.GetLogDataQ(1)->Push(CTimeStampData(0, CTime(200), 2.5));

    CTimeStampData sample;
    EXPECT_FALSE(src.dequeueParmSample(sample, 0)) << "empty queue";
    EXPECT_FALSE(src.dequeueParmSample(sample, 2)) << "past the last parameter";
    EXPECT_FALSE(src.dequeueParmSample(sample, -1));

    ASSERT_TRUE(src.dequeueParmSample(sample, 1));
    EXPECT_EQ(sample.GetTime(), CTime(100));
    EXPECT_EQ(sample.GetValue(), 1.5);
    EXPECT_EQ(src.GetParmData(1)->GetWriteIndex(), 1);
    EXPECT_EQ(src.GetParmData(1)->GetSample(0).GetTime(), CTime(100));
    EXPECT_EQ(src.GetParmData(0)->GetWriteIndex(), 0);
}

TEST_F(ParmSrcTest, DequeueIntoAFullRingOverwritesTheOldest)
{
    CBaseParmSrc src;
    MakeParms(src, {kCelsius});
    CParmData* cache = src.GetParmData(0);
    for (long t = 1; t <= 4; ++t)
        cache->AppendValue(CTime(t), 0.0, FALSE);
    ASSERT_TRUE(cache->IsRingFull());
    src.GetLogDataQ(0)->Push(CTimeStampData(0, CTime(50), 5.0));
    CTimeStampData sample;
    EXPECT_TRUE(src.dequeueParmSample(sample, 0));
    EXPECT_EQ(cache->GetSample(-1).GetTime(), CTime(50));
}

TEST_F(ParmSrcTest, DequeueAllStopsAtTheFirstEmptyQueue)
{
    CBaseParmSrc src;
    MakeParms(src, {kCelsius, kVolt, kKelvin});
    src.GetLogDataQ(0)->Push(CTimeStampData(0, CTime(10), 1.0));
    src.GetLogDataQ(2)->Push(CTimeStampData(0, CTime(10), 3.0));

    CTimeStampData sample;
    EXPECT_FALSE(src.dequeueAllParmSamples(sample));
    EXPECT_EQ(src.GetParmData(0)->GetWriteIndex(), 1) << "dequeued before the empty one";
    EXPECT_EQ(src.GetParmData(1)->GetWriteIndex(), 0);
    EXPECT_EQ(src.GetParmData(2)->GetWriteIndex(), 0) << "left queued after it";
    EXPECT_FALSE(src.GetLogDataQ(2)->IsEmpty());

    src.GetLogDataQ(1)->Push(CTimeStampData(0, CTime(10), 2.0));
    src.GetLogDataQ(0)->Push(CTimeStampData(0, CTime(20), 1.0));
    EXPECT_TRUE(src.dequeueAllParmSamples(sample));
    EXPECT_EQ(sample.GetValue(), 3.0) << "the caller's record holds the last parameter's sample";
}

// Records which way a new device's parameter list was looked for.
class CDetectingParmSrc : public CBaseParmSrc {
public:
    BOOL useContextParmList(CDWordArray& /*nids*/, CCreateDevContext* /*pContext*/) override
    {
        path += "context";
        return TRUE;
    }
    BOOL queryDeviceParmList(CDWordArray& /*nids*/, CCreateDevContext* /*pContext*/) override
    {
        path += "device";
        return 7;
    }
    std::string path;
};

TEST_F(ParmSrcTest, DetectDeviceParmListChoosesThePath)
{
    struct Case {
        int ctxParmList;
        int ctxParmList2;
        const char* path;
        BOOL result;
    };
    const std::vector<Case> cases = {
        {0, 0, "device", 7},
        {1, 0, "context", TRUE},
        {0, 1, "context", TRUE},
        {1, 1, "context", TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.ctxParmList) + "/" + std::to_string(c.ctxParmList2));
        CDetectingParmSrc src;
        CCreateDevContext context;
        context.m_bCtxParmList = c.ctxParmList;
        context.m_bCtxParmList2 = c.ctxParmList2;
        CDWordArray nids;
        EXPECT_EQ(src.detectDeviceParmList(nids, &context), c.result);
        EXPECT_EQ(src.path, c.path);
    }

    CDetectingParmSrc src;
    CDWordArray nids;
    EXPECT_FALSE(src.detectDeviceParmList(nids, nullptr));
    EXPECT_EQ(src.path, "");
    EXPECT_TRUE(shell.DiagHas("CBaseParmSrc::detectDeviceParmList() - NULL CreateDevContext arg."));
}

TEST_F(ParmSrcTest, ParmPropListHasOnePropertyPerNID)
{
    CParmPropPtrArray props;
    props.Add(new CParmProp());
    CDWordArray list;
    FillList(list, {kCelsius, kVolt});
    EXPECT_EQ(CBaseParmSrc::buildParmPropList(props, list), 2);
    ASSERT_EQ(props.GetSize(), 2);
    EXPECT_EQ(props.GetAt(0)->m_dwNID, kCelsius);
    EXPECT_EQ(props.GetAt(1)->m_dwNID, kVolt);
    EXPECT_EQ(props.GetAt(1)->m_nFlag, 0);
}

} // namespace
