// The logger-family source's project record: its layout after the base's,
// older versions with their defaults, and damaged records, which must be
// refused with an archive error while the source keeps everything it had.

#include "KorvaneParmSrcTestSupport.h"
#include "tests/drivers/base/ParmSrcTestSupport.h"
#include "tests/core/ArchiveBytes.h"

#include "comm/CCommConnection.h"
#include "comm/CCommOrra.h"
#include "platform/afx/CException.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using namespace korvanesrctest;
using namespace parmsrctest;
using archivebytes::Load;
using archivebytes::LoadFailure;
using archivebytes::PutInt;
using archivebytes::Store;

const DWORD kKorvaneParmSrcRecordPressure = MakeParmNID(1, 0);
const DWORD kKorvaneParmSrcRecordBattery = MakeParmNID(2, 0);

void KorvaneParmSrcRecordAppend(std::vector<BYTE>& out, const std::vector<BYTE>& more)
{
    out.insert(out.end(), more.begin(), more.end());
}

class KorvaneParmRecord : public ParmSrcTest {
protected:
    // The base's record of a source with caches for these NIDs.
    std::vector<BYTE> BaseRecord(const std::vector<DWORD>& cacheNIDs, int portIndex, DWORD address,
                                 const std::vector<CCommConnection*>& hops = {})
    {
        CBaseParmSrc base;
        CDWordArray nids;
        for (DWORD nid : cacheNIDs)
            nids.Add(nid);
        EXPECT_TRUE(base.buildDeviceParmList(nids, 4));
        base.GetPortInfo().SetPortIndex(portIndex);
        base.SetDeviceAddress(address);
        for (CCommConnection* pHop : hops)
            base.GetCommOption().AddConnection(pHop);
        return Store([&](CArchive& ar) { base.Serialize(ar); });
    }

    static std::vector<BYTE> NIDArray(const std::vector<DWORD>& nids)
    {
        CDWordArray array;
        for (DWORD nid : nids)
            array.Add(nid);
        return Store([&](CArchive& ar) { array.Serialize(ar); });
    }

    // The references' array: version 1, the count, then (id, NID, unit id)
    // for each of the NIDs (which need not be as many as the count).
    static std::vector<BYTE> RefArray(int count, const std::vector<DWORD>& nids)
    {
        std::vector<BYTE> bytes;
        PutInt(bytes, 1);
        PutInt(bytes, static_cast<std::uint32_t>(count));
        for (DWORD nid : nids) {
            PutInt(bytes, 1);
            PutInt(bytes, nid);
            PutInt(bytes, nid);
            PutInt(bytes, 1);
        }
        return bytes;
    }

    static std::vector<BYTE> DerivedArray(const std::vector<std::vector<DWORD>>& inputs)
    {
        CDeriveParmPtrArray derived;
        for (const std::vector<DWORD>& list : inputs) {
            auto* pParm = new CDeriveParm;
            pParm->SetNID(kKorvaneParmSrcRecordBattery);
            for (DWORD input : list)
                pParm->GetInputIndexes().Add(input);
            derived.Add(pParm);
        }
        return Store([&](CArchive& ar) { derived.Serialize(ar); });
    }

    // A whole record: the base's, then the family's fields in order.
    static std::vector<BYTE> Record(const std::vector<BYTE>& base, int version, const std::vector<DWORD>& nids,
                                    const std::vector<BYTE>& refs, const std::vector<BYTE>& derived)
    {
        std::vector<BYTE> bytes = base;
        PutInt(bytes, static_cast<std::uint32_t>(version));
        KorvaneParmSrcRecordAppend(bytes, NIDArray(nids));
        KorvaneParmSrcRecordAppend(bytes, refs);
        KorvaneParmSrcRecordAppend(bytes, derived);
        return bytes;
    }

    CRegisteredModbusOutput modbus;
};

TEST_F(KorvaneParmRecord, VersionThreeRoundTrip)
{
    ASSERT_TRUE(libraryLoaded);
    CTestKorvaneSource src;
    src.AddEntry({kCelsius, kKorvaneParmSrcRecordPressure});
    src.AddDerived(kKorvaneParmSrcRecordBattery, {0, 1});
    ASSERT_TRUE(src.BuildFromEntries());
    src.GetParmRefs().GetAt(1)->SetUnitID(0);
    src.SetDeviceAddress(0x77);
    src.GetPortInfo().SetPortIndex(3);

    const std::vector<BYTE> bytes = Store([&](CArchive& ar) { src.Serialize(ar); });
    std::vector<BYTE> expected = Store([&](CArchive& ar) { src.CBaseParmSrc::Serialize(ar); });
    PutInt(expected, 3);
    KorvaneParmSrcRecordAppend(expected, NIDArray({kCelsius, kKorvaneParmSrcRecordPressure, kKorvaneParmSrcRecordBattery}));
    PutInt(expected, 1);
    PutInt(expected, 3);
    for (DWORD nid : {kCelsius, kKorvaneParmSrcRecordPressure, kKorvaneParmSrcRecordBattery}) {
        PutInt(expected, 1);
        PutInt(expected, nid);
        PutInt(expected, nid);
        PutInt(expected, nid == kKorvaneParmSrcRecordPressure ? 0 : 1);
    }
    KorvaneParmSrcRecordAppend(expected, Store([&](CArchive& ar) { src.getDerivedParmArray()->Serialize(ar); }));
    EXPECT_EQ(bytes, expected);

    CTestKorvaneSource loaded;
    Load(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    FlatLists lists = FlatOf(loaded);
    const std::vector<DWORD> all = {kCelsius, kKorvaneParmSrcRecordPressure, kKorvaneParmSrcRecordBattery};
    EXPECT_EQ(lists.devNIDs, all);
    EXPECT_EQ(lists.refNIDs, all);
    EXPECT_EQ(lists.cacheNIDs, all);
    EXPECT_EQ(lists.derivedNIDs, std::vector<DWORD>{kKorvaneParmSrcRecordBattery});
    EXPECT_EQ(Values(loaded.getDerivedParmArray()->GetAt(0)->GetInputIndexes()), (std::vector<DWORD>{0, 1}));
    EXPECT_EQ(loaded.GetParmRefs().GetAt(1)->GetUnitID(), 0);
    EXPECT_EQ(loaded.GetDevAddr(), 0x77u);
    EXPECT_EQ(loaded.GetPortInfo().GetPortIndex(), 3);
    EXPECT_EQ(loaded.GetOrraComm()->GetPortInfo().GetPortIndex(), 3) << "the protocol object takes the settings";
}

TEST_F(KorvaneParmRecord, OlderVersionsTakeTheirDefaults)
{
    ASSERT_TRUE(libraryLoaded);
    const std::vector<DWORD> nids = {kCelsius, kKorvaneParmSrcRecordPressure};
    auto routeHop = [] {
        auto* pHop = new CCommConnection(CONN_PELK_ROUTE);
        pHop->SetNumber("12 3");
        return pHop;
    };
    struct Case {
        const char* name;
        std::vector<BYTE> record;
        DWORD address;
        int caches;
    };
    const std::vector<Case> cases = {
        {"version 2 keeps its address, has no derived parameters",
         Record(BaseRecord(nids, 1, 0x55, {routeHop()}), 2, nids, RefArray(2, nids), {}), 0x55, 2},
        {"version 1 takes the address of the first logger hop",
         Record(BaseRecord(nids, 1, 0x55, {new CCommConnection(CONN_DIRECT), routeHop()}), 1, nids,
                RefArray(2, nids), {}),
         12, 2},
        {"version 1 without a logger hop", Record(BaseRecord(nids, 1, 0x55), 1, nids, RefArray(2, nids), {}), 1, 2},
        {"detected, not built yet", Record(BaseRecord({}, 1, 0x55), 3, nids, RefArray(0, {}), DerivedArray({{1}})),
         0x55, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTestKorvaneSource src;
        src.AddDerived(kKorvaneParmSrcRecordBattery, {});
        ASSERT_EQ(LoadFailure(src, c.record), -1);
        EXPECT_EQ(FlatOf(src).devNIDs, nids);
        EXPECT_EQ(src.GetDevAddr(), c.address);
        EXPECT_EQ(src.GetParmDataCount(), c.caches);
    }
}

// A damaged record changes nothing: not the family's lists, and not the
// base's part read before them either.
TEST_F(KorvaneParmRecord, RefusedRecordsLeaveTheSourceAsItWas)
{
    ASSERT_TRUE(libraryLoaded);
    const std::vector<DWORD> three = {kCelsius, kKorvaneParmSrcRecordPressure, kKorvaneParmSrcRecordBattery};
    const std::vector<BYTE> base3 = BaseRecord(three, 1, 0x55);
    std::vector<BYTE> cutShort = Record(base3, 3, three, RefArray(3, three), DerivedArray({{0}}));
    cutShort.resize(cutShort.size() - 3);
    std::vector<DWORD> tooMany(CKorvaneParmSrc::kMaxFlatParms + 1, kCelsius);

    struct Case {
        const char* name;
        std::vector<BYTE> record;
        int cause;
    };
    const std::vector<Case> cases = {
        {"unknown version", Record(base3, 4, three, RefArray(3, three), {}), CArchiveException::badSchema},
        {"version 0", Record(base3, 0, three, RefArray(3, three), {}), CArchiveException::badSchema},
        {"cut short", cutShort, CArchiveException::endOfFile},
        {"negative reference count", Record(base3, 3, three, RefArray(-1, {}), {}), CArchiveException::badIndex},
        {"reference count past any logger",
         Record(base3, 3, three, RefArray(CKorvaneParmSrc::kMaxFlatParms + 1, three), {}),
         CArchiveException::badIndex},
        {"device NID count past any logger", Record(BaseRecord({}, 1, 0x55), 3, tooMany, RefArray(0, {}), DerivedArray({})),
         CArchiveException::badIndex},
        {"fewer references than device NIDs",
         Record(BaseRecord({}, 1, 0x55), 3, three, RefArray(2, {kCelsius, kKorvaneParmSrcRecordPressure}), DerivedArray({})),
         CArchiveException::badIndex},
        {"more caches than references",
         Record(BaseRecord(three, 1, 0x55), 3, {kCelsius, kKorvaneParmSrcRecordPressure}, RefArray(2, {kCelsius, kKorvaneParmSrcRecordPressure}),
                DerivedArray({})),
         CArchiveException::badIndex},
        {"caches without references", Record(base3, 3, three, RefArray(0, {}), DerivedArray({})),
         CArchiveException::badIndex},
        {"derived input past the parameters", Record(base3, 3, three, RefArray(3, three), DerivedArray({{0, 3}})),
         CArchiveException::badIndex},
        {"derived input far out", Record(base3, 3, three, RefArray(3, three), DerivedArray({{0xFFFFFFFF}})),
         CArchiveException::badIndex},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTestKorvaneSource src;
        src.AddEntry({kCelsius});
        src.AddDerived(kKorvaneParmSrcRecordPressure, {0});
        ASSERT_TRUE(src.BuildFromEntries());
        src.GetPortInfo().SetPortIndex(9);
        src.SetDeviceAddress(0x99);
        const FlatLists before = FlatOf(src);

        EXPECT_EQ(LoadFailure(src, c.record), c.cause);
        EXPECT_EQ(FlatOf(src), before);
        EXPECT_EQ(Values(src.getDerivedParmArray()->GetAt(0)->GetInputIndexes()), std::vector<DWORD>{0});
        EXPECT_EQ(src.GetPortInfo().GetPortIndex(), 9);
        EXPECT_EQ(src.GetDevAddr(), 0x99u);
    }
}

} // namespace
