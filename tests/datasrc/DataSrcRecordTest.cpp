#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CDataSrcCmd.h"
#include "datasrc/CDataSrcCmdPtrArray.h"

#include "DataSrcTestDoubles.h"
#include "DataSrcTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace datasrctest;

// A parameter source whose own record is its device id and its cache
// count; loading makes that many fresh caches.
class CRecordParmSrc : public CTestParmSrc {
public:
    using CTestParmSrc::CTestParmSrc;
    ~CRecordParmSrc() override { m_ParmData.DeleteAll(); }

    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << static_cast<int>(GetDeviceID()) << m_ParmData.GetSize();
            return;
        }
        int nID = 0;
        int nCount = 0;
        ar >> nID >> nCount;
        if (nCount < 0)
            AfxThrowArchiveException(CArchiveException::badIndex);
        m_ParmData.DeleteAll();
        for (int i = 0; i < nCount; ++i)
            m_ParmData.Add(new CParmData(4));
        SetDeviceID(static_cast<WORD>(nID));
    }
    void AddCache() { m_ParmData.Add(new CParmData(4)); }
};

// A registered maker that makes no command queue.
class CNoCmdQueueFactory : public CDataSrcCmdQueueFactory {
public:
    CNoCmdQueueFactory() { SetDataSrcCmdQueueFactory(this); }
    ~CNoCmdQueueFactory() override { SetDataSrcCmdQueueFactory(nullptr); }

    std::unique_ptr<CDataSrcCmdQueue> CreateCmdQueue() override { return nullptr; }
};

// Whether storing the object raises an archive error.
bool StoreRefused(CBaseDataSrc& dataSrc)
{
    try {
        StoreObject(dataSrc);
    } catch (CArchiveException* e) {
        e->Delete();
        return true;
    }
    return false;
}

struct Fixture {
    CTestAcquisitionServices services;
    CTestAppSettings settings;
    CTestScheduleFactory schedules;
    CTestCmdQueueFactory queues;
    CRecordParmSrc parmSrc{services};
    CTestDataSrc dataSrc{&parmSrc};
};

// Values unlike every default.
constexpr DWORD kDevType = 0x00020033;
constexpr int kDeviceID = 77;

std::vector<BYTE> FilterRecord()
{
    CFilter filter(std::make_unique<CTestFilterWindow>());
    filter.SetEnabled(1);
    static_cast<CTestFilterWindow&>(filter.GetWindow()).hours = 9;
    return StoreObject(filter);
}

std::vector<BYTE> ZentroRecord()
{
    CZentroInfo info;
    info.m_Texts1.SetAt(0, "viewer-a");
    info.m_Texts2.SetAt(0, "viewer-b");
    return StoreObject(info);
}

void Append(std::vector<BYTE>& out, const std::vector<BYTE>& part)
{
    out.insert(out.end(), part.begin(), part.end());
}

// A record of the version laid out item by item; the interrogation
// schedule's stored enabled flag is given.
std::vector<BYTE> Record(int v, int nInterrogateEnabled = 0)
{
    std::vector<BYTE> out;
    PutInt(out, v);
    PutInt(out, kDevType);
    PutShortString(out, "River");
    PutInt(out, 1);                   // initialised
    PutInt(out, 16);                  // ring size
    PutInt(out, kDeviceID);           // parameter source: id, no caches
    PutInt(out, 0);
    PutInt(out, CDataSrcSchedule::kKindFixedInterval); // sample scheduler
    PutInt(out, 60);
    PutInt(out, 1000);
    PutInt(out, 0);                   // no parameters
    if (v >= 2) {
        PutInt(out, nInterrogateEnabled);
        PutInt(out, 120);
    }
    if (v >= 12) {
        PutInt(out, 1);               // clock sync enabled
        PutInt(out, 5);
    }
    if (v >= 3)
        Append(out, ZentroRecord());
    if (v >= 4) {
        PutInt(out, CDataSrcSchedule::kKindFixedInterval);
        PutInt(out, 600);
        PutInt(out, 2000);
    }
    if (v >= 5)
        PutInt(out, 0);               // disabled
    if (v >= 6) {
        PutInt(out, 7);
        PutInt(out, 8);
    }
    if (v >= 7)
        Append(out, FilterRecord());
    if (v >= 8)
        PutInt(out, 4);
    if (v >= 9)
        PutInt(out, 2);
    if (v >= 10)
        PutInt(out, 3);
    if (v >= 11)
        PutShortString(out, "Alias");
    if (v >= 13)
        PutInt(out, 40);
    if (v >= 16)
        PutInt(out, 55);
    if (v >= 14) {
        PutInt(out, 1);
        PutShortString(out, "tbl");
    }
    if (v >= 15) {
        PutInt(out, 1);
        PutInt(out, 99);
    }
    return out;
}

TEST(DataSrcRecordTest, EveryVersionReadsItsItemsAndDefaultsTheRest)
{
    for (int v = 1; v <= CBaseDataSrc::kRecordVersion; ++v) {
        SCOPED_TRACE("version " + std::to_string(v));
        Fixture f;
        LoadObject(Record(v), f.dataSrc);
        CBaseDataSrc& d = f.dataSrc;
        EXPECT_EQ(d.GetDevType(), kDevType);
        EXPECT_STREQ(d.GetName(), "River");
        EXPECT_EQ(d.GetRingSize(), 16);
        EXPECT_EQ(d.GetDeviceID(), kDeviceID);
        // Before version 2 the interrogation schedule keeps its default,
        // enabled, which switches both schedulers off.
        const bool bInterrogated = v < 2;
        EXPECT_EQ(f.dataSrc.Interrogate().enabled, bInterrogated ? TRUE : FALSE);
        EXPECT_EQ(f.dataSrc.Interrogate().offset, v >= 2 ? 120 : CBaseDataSrc::kDefaultInterrogateOffset);
        EXPECT_EQ(d.GetSampleInterval(), bInterrogated ? 0 : 60);
        EXPECT_EQ(d.GetLogInterval(), v >= 4 ? 600 : 0);
        auto& sync = static_cast<CTestInterrogateSchedule&>(*d.GetSyncRTCSch());
        EXPECT_EQ(sync.enabled, v >= 12 ? TRUE : FALSE);
        EXPECT_STREQ(d.GetZentroInfo().m_Texts1.GetAt(0), v >= 3 ? "viewer-a" : "");
        EXPECT_EQ(d.IsEnabled(), v >= 5 ? FALSE : TRUE);
        EXPECT_EQ(d.GetSpareFlag(), v >= 6 ? 7 : 1);
        EXPECT_EQ(d.GetSpareNumber(), v >= 6 ? 8 : kDeviceID);
        EXPECT_EQ(d.GetFilter()->GetEnabled(), v >= 7 ? 1 : 0);
        EXPECT_EQ(d.GetOptions(), v >= 8 ? 4 : 0);
        const int nEnabled = v >= 5 ? 0 : 1;
        EXPECT_EQ(d.GetFirstMonitorState(), v >= 9 ? 2 : nEnabled);
        EXPECT_EQ(d.GetSecondMonitorState(), v >= 10 ? 3 : nEnabled);
        EXPECT_STREQ(d.GetAlias(), v >= 11 ? "Alias" : "");
        EXPECT_EQ(d.GetNextParmUID(), v >= 13 ? 40 : 1);
        EXPECT_EQ(d.GetDevUniqueID(), v >= 16 ? 55 : -1);
        EXPECT_EQ(d.GetNextSensorID(), v >= 16 ? 1 : -1);
        EXPECT_EQ(d.IsCustomTable(), v >= 14 ? TRUE : FALSE);
        EXPECT_STREQ(d.GetCustomTableName(), v >= 14 ? "tbl" : "");
        const auto& queue = static_cast<CTestCmdQueue&>(*d.GetCmdQueue());
        EXPECT_EQ(queue.cmds, v >= 15 ? std::vector<int>{99} : std::vector<int>{});
    }
}

TEST(DataSrcRecordTest, CurrentVersionStoresTheLayoutAndRoundTrips)
{
    Fixture f;
    LoadObject(Record(CBaseDataSrc::kRecordVersion), f.dataSrc);
    EXPECT_EQ(StoreObject(f.dataSrc), Record(CBaseDataSrc::kRecordVersion));
}

TEST(DataSrcRecordTest, EnabledInterrogationSwitchesBothSchedulersOff)
{
    Fixture f;
    LoadObject(Record(CBaseDataSrc::kRecordVersion, 1), f.dataSrc);
    EXPECT_EQ(f.dataSrc.GetSampleInterval(), 0);
    EXPECT_EQ(f.dataSrc.GetLogInterval(), 0);
}

TEST(DataSrcRecordTest, ParametersRoundTripBoundToTheirCaches)
{
    CLoadedParmLibrary library;
    ASSERT_TRUE(library.Loaded());
    Fixture f;
    f.parmSrc.SetDeviceID(kDeviceID);
    CDWordArray nids;
    nids.Add(MakeParmNID(0, 0));
    nids.Add(MakeParmNID(1, 0));
    ASSERT_TRUE(f.dataSrc.SetDeviceParmNIDList(nids, 4));
    const std::vector<BYTE> bytes = StoreObject(f.dataSrc);

    Fixture g;
    LoadObject(bytes, g.dataSrc);
    ASSERT_EQ(g.dataSrc.GetParmObjCount(), 2);
    for (int i = 0; i < 2; ++i) {
        CParmObj* pParm = g.dataSrc.GetParmObj(i);
        EXPECT_EQ(pParm->GetDevParmNID(), nids.GetAt(i));
        EXPECT_EQ(pParm->GetPosition(), i);
        EXPECT_EQ(pParm->GetOwner(), &g.dataSrc);
        EXPECT_EQ(pParm->GetParmData(), g.parmSrc.GetParmData(i));
    }
}

// Two device kinds put a saved calibrate mark back to the library's
// default; others keep it.
TEST(DataSrcRecordTest, CalibrateMarksOfSomeKindsFollowTheLibrary)
{
    CLoadedParmLibrary library;
    ASSERT_TRUE(library.Loaded());
    const struct {
        DWORD devType;
        BOOL expected;
    } cases[] = {{0x00010181, TRUE}, {0x00010280, TRUE}, {kDevType, FALSE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.devType);
        Fixture f;
        f.dataSrc.SetDevType(c.devType);
        CDWordArray nids;
        nids.Add(MakeParmNID(0, 0)); // calibratable in the library
        ASSERT_TRUE(f.dataSrc.SetDeviceParmNIDList(nids, 4));
        f.dataSrc.GetParmObj(0)->SetCanCalibrate(FALSE);
        const std::vector<BYTE> bytes = StoreObject(f.dataSrc);

        Fixture g;
        LoadObject(bytes, g.dataSrc);
        EXPECT_EQ(g.dataSrc.GetParmObj(0)->CanCalibrate(), c.expected);
    }
}

// A loaded record that is refused leaves the data source, its parameters
// and their caches as they were.
TEST(DataSrcRecordTest, RefusedRecordsChangeNothing)
{
    std::vector<BYTE> unknownOld = Record(1);
    unknownOld[0] = 0;
    std::vector<BYTE> unknownNew = Record(1);
    unknownNew[0] = CBaseDataSrc::kRecordVersion + 1;
    std::vector<BYTE> negativeCount = Record(CBaseDataSrc::kRecordVersion);
    // The parameter count follows version, type, name, flag, ring size,
    // the source's two numbers and the scheduler's three.
    const std::size_t countAt = 4 + 4 + 1 + 5 + 4 + 4 + 8 + 12;
    for (int i = 0; i < 4; ++i)
        negativeCount[countAt + i] = 0xFF;
    std::vector<BYTE> tooManyParms = Record(CBaseDataSrc::kRecordVersion);
    tooManyParms[countAt] = 3;
    std::vector<BYTE> cut = Record(CBaseDataSrc::kRecordVersion);
    cut.resize(cut.size() - 2);
    const struct {
        const char* name;
        std::vector<BYTE> bytes;
        int cause;
    } cases[] = {
        {"version 0", unknownOld, CArchiveException::badSchema},
        {"version 17", unknownNew, CArchiveException::badSchema},
        {"negative count", negativeCount, CArchiveException::badIndex},
        {"more parameters than caches", tooManyParms, CArchiveException::badIndex},
        {"cut", cut, CArchiveException::endOfFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CLoadedParmLibrary library;
        ASSERT_TRUE(library.Loaded());
        Fixture f;
        f.parmSrc.SetDeviceID(3);
        CDWordArray nids;
        nids.Add(MakeParmNID(0, 0));
        ASSERT_TRUE(f.dataSrc.SetDeviceParmNIDList(nids, 4));
        f.dataSrc.SetAlias("kept");
        const std::vector<BYTE> before = StoreObject(f.dataSrc);

        EXPECT_EQ(LoadCause(c.bytes, f.dataSrc), c.cause);
        EXPECT_EQ(StoreObject(f.dataSrc), before);
        EXPECT_EQ(f.dataSrc.GetParmObj(0)->GetParmData(), f.parmSrc.GetParmData(0));
    }
}

TEST(DataSrcRecordTest, WithoutAMakerTheRecordIsRefused)
{
    CTestAcquisitionServices services;
    CTestAppSettings settings;
    CRecordParmSrc parmSrc{services};
    {
        // No command queue: a record of version 15 or later cannot be
        // written or read. (Without a maker the first data source registers
        // the program's own; a maker that makes none stands for its
        // absence.)
        CNoCmdQueueFactory queues;
        CTestScheduleFactory schedules;
        CTestDataSrc dataSrc{&parmSrc};
        ASSERT_EQ(dataSrc.GetCmdQueue(), nullptr);
        EXPECT_TRUE(StoreRefused(dataSrc));
        EXPECT_NE(LoadCause(Record(CBaseDataSrc::kRecordVersion), dataSrc), -1);
        EXPECT_STREQ(dataSrc.GetName(), "Lake");
        // An older record without a queue loads.
        LoadObject(Record(14), dataSrc);
        EXPECT_STREQ(dataSrc.GetName(), "River");
    }
    // A schedule maker that makes none: no record either way.
    CTestCmdQueueFactory queues;
    CNoScheduleFactory noSchedules;
    CTestDataSrc dataSrc{&parmSrc};
    EXPECT_TRUE(StoreRefused(dataSrc));
    EXPECT_NE(LoadCause(Record(1), dataSrc), -1);
}

// The program's own queue is what a data source gets, and it travels in
// the data source's record.
TEST(DataSrcRecordTest, DataSourcesGetTheCommandQueueAndSaveItInTheirRecord)
{
    CTestAcquisitionServices services;
    CTestAppSettings settings;
    CTestScheduleFactory schedules;
    CRecordParmSrc parmSrc{services};
    CTestDataSrc dataSrc{&parmSrc};
    ASSERT_NE(dynamic_cast<CDataSrcCmdPtrArray*>(dataSrc.GetCmdQueue()), nullptr);
    ASSERT_TRUE(dataSrc.AddCommand(1, CDWordList({1, 3, 900})));
    ASSERT_TRUE(dataSrc.AddCommand(1, CDWordList({0, 2, 60})));
    const std::vector<BYTE> bytes = StoreObject(dataSrc);

    CRecordParmSrc otherParmSrc{services};
    CTestDataSrc other{&otherParmSrc};
    LoadObject(bytes, other);
    ASSERT_NE(other.GetCommand(1), nullptr);
    EXPECT_EQ(other.GetCommand(0)->GetRunWhen(), 1);
    EXPECT_EQ(other.GetCommand(0)->GetArg(0), 900u);
    EXPECT_EQ(other.GetCommand(1)->GetRetry(), 2);
    EXPECT_EQ(other.GetCommand(2), nullptr);
    EXPECT_EQ(StoreObject(other), bytes);
}

} // namespace
