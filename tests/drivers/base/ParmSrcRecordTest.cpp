#include "drivers/base/CBaseParmSrc.h"

#include "ParmSrcTestSupport.h"
#include "tests/core/ArchiveBytes.h"

#include "comm/CCommConnection.h"
#include "platform/afx/CException.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using namespace parmsrctest;
using archivebytes::ArchiveFailure;
using archivebytes::Load;
using archivebytes::LoadFailure;
using archivebytes::PutInt;
using archivebytes::PutWord;
using archivebytes::Store;

void ParmSrcRecordAppend(std::vector<BYTE>& out, const std::vector<BYTE>& more)
{
    out.insert(out.end(), more.begin(), more.end());
}

template <class T>
std::vector<BYTE> RecordOf(T& object)
{
    return Store([&](CArchive& ar) { object.Serialize(ar); });
}

// Counts the calls a family gets while its record is read.
class CCountingParmSrc : public CBaseParmSrc {
public:
    BOOL initializeIODevice() override
    {
        ++initCalls;
        portIndexAtInit = GetPortInfo().GetPortIndex();
        return TRUE;
    }
    int initCalls = 0;
    int portIndexAtInit = -1;
};

class ParmSrcRecord : public ParmSrcTest {
protected:
    // The fields of an older record, written by hand: version, device id,
    // port settings, (from 2) the chain, the caches, (from 3) the address,
    // (from 4) the timing flag.
    std::vector<BYTE> OldRecord(int version, WORD deviceID, std::vector<CParmData*> caches, DWORD devAddr,
                                int hw4)
    {
        std::vector<BYTE> bytes;
        PutInt(bytes, static_cast<std::uint32_t>(version));
        PutWord(bytes, deviceID);
        CCommPortInfo port;
        port.SetPortIndex(6);
        ParmSrcRecordAppend(bytes, RecordOf(port));
        if (version >= 2) {
            CCommOption option;
            option.SetModemType("Test Modem");
            ParmSrcRecordAppend(bytes, RecordOf(option));
        }
        PutInt(bytes, static_cast<std::uint32_t>(caches.size()));
        for (CParmData* cache : caches)
            ParmSrcRecordAppend(bytes, RecordOf(*cache));
        if (version >= 3)
            PutInt(bytes, devAddr);
        if (version >= 4)
            PutInt(bytes, static_cast<std::uint32_t>(hw4));
        return bytes;
    }
};

TEST_F(ParmSrcRecord, VersionFiveRoundTrip)
{
    CRegisteredModbusOutput modbus;
    CBaseParmSrc src;
    MakeParms(src, {kCelsius, kVolt});
    src.GetParmData(1)->AppendValue(CTime(5000), 12.5, FALSE);
    src.SetDeviceID(0x1234);
    src.SetDeviceAddress(0x89ABCDEF);
    src.SetHW4Timing(TRUE);
    src.GetPortInfo().SetPortIndex(3);
    src.GetCommOption().SetModemType("Test Modem");
    auto* output = static_cast<CTestModbusOutput*>(src.GetModbusOutput());
    ASSERT_NE(output, nullptr);
    output->enabled = 1;
    output->slave = 17;

    const std::vector<BYTE> bytes = RecordOf(src);

    // The layout: version, 16-bit device id, then the embedded records in
    // order, the address, the flag and the Modbus settings.
    std::vector<BYTE> expected;
    PutInt(expected, 5);
    PutWord(expected, 0x1234);
    ParmSrcRecordAppend(expected, RecordOf(src.GetPortInfo()));
    ParmSrcRecordAppend(expected, RecordOf(src.GetCommOption()));
    PutInt(expected, 2);
    ParmSrcRecordAppend(expected, RecordOf(*src.GetParmData(0)));
    ParmSrcRecordAppend(expected, RecordOf(*src.GetParmData(1)));
    PutInt(expected, 0x89ABCDEF);
    PutInt(expected, 1);
    PutInt(expected, 1);
    PutInt(expected, 1);
    PutInt(expected, 17);
    EXPECT_EQ(bytes, expected);

    CCountingParmSrc loaded;
    Load(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(loaded.GetDeviceID(), 0x1234);
    EXPECT_EQ(loaded.GetDevAddr(), 0x89ABCDEFu);
    EXPECT_TRUE(loaded.IsHW4Timing());
    EXPECT_EQ(loaded.GetPortInfo().GetPortIndex(), 3);
    EXPECT_EQ(loaded.GetCommOption().GetModemType(), CString("Test Modem"));
    ASSERT_EQ(loaded.GetParmDataCount(), 2);
    EXPECT_EQ(loaded.GetParmData(0)->GetNID(), kCelsius);
    EXPECT_EQ(loaded.GetParmData(1)->GetNID(), kVolt);
    EXPECT_EQ(loaded.GetParmData(1)->GetSample(0).GetValue(), 12.5);
    EXPECT_EQ(static_cast<CTestModbusOutput*>(loaded.GetModbusOutput())->slave, 17);
    EXPECT_EQ(loaded.initCalls, 1);
    EXPECT_EQ(loaded.portIndexAtInit, 3) << "the family sets up its device from the settings just read";
    EXPECT_EQ(loaded.GetLogDataQCount(), 0) << "queues are not stored";
}

TEST_F(ParmSrcRecord, OlderVersionsTakeTheirDefaults)
{
    CRegisteredModbusOutput modbus;
    CParmData cache(3);
    cache.SetNID(kKelvin);
    struct Case {
        int version;
        DWORD storedAddr;
        int storedHW4;
        DWORD addr;
        int hw4;
        const char* modemType;
    };
    const std::vector<Case> cases = {
        {1, 0, 0, 0x0205, 0, CCommOption::DefaultModemType},
        {2, 0, 0, 0x0205, 0, "Test Modem"},
        {3, 77, 0, 77, 0, "Test Modem"},
        {4, 77, 1, 77, 1, "Test Modem"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        CCountingParmSrc src;
        src.SetHW4Timing(TRUE);
        auto* output = static_cast<CTestModbusOutput*>(src.GetModbusOutput());
        Load(OldRecord(c.version, 0x0205, {&cache}, c.storedAddr, c.storedHW4),
             [&](CArchive& ar) { src.Serialize(ar); });
        EXPECT_EQ(src.GetDeviceID(), 0x0205);
        EXPECT_EQ(src.GetDevAddr(), c.addr);
        EXPECT_EQ(src.IsHW4Timing(), c.hw4);
        EXPECT_EQ(src.GetPortInfo().GetPortIndex(), 6);
        EXPECT_EQ(src.GetCommOption().GetModemType(), CString(c.modemType));
        ASSERT_EQ(src.GetParmDataCount(), 1);
        EXPECT_EQ(src.GetParmData(0)->GetNID(), kKelvin);
        EXPECT_EQ(src.GetParmData(0)->GetRingSize(), 3);
        EXPECT_EQ(output->enabled, 0) << "the Modbus output stays off";
        EXPECT_EQ(src.initCalls, 1);
    }
}

TEST_F(ParmSrcRecord, RecordsItCannotReadOrWriteFail)
{
    std::vector<BYTE> future;
    PutInt(future, 6);
    PutWord(future, 1);
    {
        CRegisteredModbusOutput modbus;
        CBaseParmSrc src;
        MakeParms(src, {kCelsius});
        EXPECT_EQ(LoadFailure(src, future),
                  CArchiveException::badSchema);
        EXPECT_EQ(src.GetParmDataCount(), 1) << "the source keeps its parameters";

        std::vector<BYTE> negative = OldRecord(4, 1, {}, 1, 0);
        negative[negative.size() - 12] = 0xFF; // the count becomes negative
        negative[negative.size() - 11] = 0xFF;
        negative[negative.size() - 10] = 0xFF;
        negative[negative.size() - 9] = 0xFF;
        EXPECT_EQ(LoadFailure(src, negative),
                  CArchiveException::genericException);
        EXPECT_EQ(src.GetParmDataCount(), 1);
    }

    // Without the Modbus subsystem the settings cannot be written or read,
    // which must not pass for a record without them.
    CBaseParmSrc bare;
    EXPECT_EQ(bare.GetModbusOutput(), nullptr);
    EXPECT_EQ(ArchiveFailure([&] { RecordOf(bare); }), CArchiveException::genericException);
    std::vector<BYTE> current;
    PutInt(current, 5);
    PutWord(current, 1);
    EXPECT_EQ(LoadFailure(bare, current),
              CArchiveException::genericException);
    // An older record has no Modbus settings and reads without them.
    EXPECT_EQ(LoadFailure(bare, OldRecord(4, 9, {}, 9, 0)), -1);
    EXPECT_EQ(bare.GetDeviceID(), 9);
}

} // namespace
