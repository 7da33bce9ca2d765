#pragma once
// Support for the parameter-source base tests: a data storage stand-in that
// can refuse to open or to append, a Modbus settings stand-in with a record
// of its own, and a fixture with the shell, the alarm stand-ins, the settings
// and a small parameter library registered.

#include "drivers/base/CBaseParmSrc.h"
#include "drivers/base/CModbusOutputRecord.h"
#include "drivers/base/sampledb/CSampleLogStorage.h"

#include "TestParmAlarms.h"
#include "tests/model/ParmTestSupport.h"

#include "model/CParmNID.h"
#include "platform/afx/CArchive.h"
#include "settings/CSettingsSet.h"
#include "settings/SettingsServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace parmsrctest {

// Temperature in C, F and K; battery in V (groups of SampleGroups).
const DWORD kCelsius = MakeParmNID(0, 0);
const DWORD kFahrenheit = MakeParmNID(0, 1);
const DWORD kKelvin = MakeParmNID(0, 2);
const DWORD kVolt = MakeParmNID(2, 0);
const DWORD kUnknownNID = MakeParmNID(40, 3);

struct StoredSample {
    int parmIndex;
    DWORD status;
    long time;
    double value;
};

// Records what is stored and the newest time per parameter; refuses to
// open, or to append the n-th sample.
class CTestSampleStorage : public CSampleLogStorage {
public:
    BOOL OpenForLogging(LPCTSTR projectPath, CBaseDataSrc* /*pDataSrc*/, CTime time, int nMode) override
    {
        ++opens;
        openPath = projectPath != nullptr ? projectPath : "";
        openTime = static_cast<long>(time.GetTime());
        openMode = nMode;
        return refuseOpen ? FALSE : TRUE;
    }
    BOOL AppendRec(LPCTSTR /*projectPath*/, CBaseDataSrc* /*pDataSrc*/, CTimeStampData& rec, int nParmIndex) override
    {
        if (static_cast<int>(attempts++) == refuseAppendAt)
            return FALSE;
        const long time = static_cast<long>(rec.GetTime().GetTime());
        stored.push_back({nParmIndex, rec.GetStatus(), time, rec.GetValue()});
        LONG& last = lastTimes[nParmIndex];
        last = std::max<LONG>(last, static_cast<LONG>(time));
        return TRUE;
    }
    // The newest time appended, or set beforehand, for the parameter.
    LONG GetLastTime(int nParmIndex) const override
    {
        const auto found = lastTimes.find(nParmIndex);
        return found != lastTimes.end() ? found->second : kUnknownLastTime;
    }
    BOOL CloseAll() override
    {
        ++closes;
        return TRUE;
    }

    BOOL refuseOpen = FALSE;
    // The zero-based append attempt that fails; -1 for none.
    int refuseAppendAt = -1;
    int opens = 0;
    int closes = 0;
    unsigned attempts = 0;
    std::string openPath;
    long openTime = 0;
    int openMode = 0;
    std::vector<StoredSample> stored;
    std::map<int, LONG> lastTimes;
};

// Modbus settings whose record is a version word and the enabled flag and
// slave address.
class CTestModbusOutput : public CModbusOutputRecord {
public:
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << 1 << enabled << slave;
        } else {
            int version = 0;
            ar >> version >> enabled >> slave;
        }
    }
    BOOL IsEnabled() const override { return enabled; }
    BYTE GetSlaveAddress() const override { return static_cast<BYTE>(slave); }
    DWORD GetBeginRegister() const override { return beginRegister; }
    int GetWordOrder() const override { return wordOrder; }
    int GetTimeStampMode() const override { return timeStampMode; }
    // Keeps the frames it is given; fails when told to.
    int WritePacket(BYTE* pPacket) override
    {
        frames.emplace_back(pPacket + 2, pPacket + 2 + pPacket[1]);
        return writeResult;
    }

    int enabled = 0;
    int slave = 1;
    DWORD beginRegister = 0;
    int wordOrder = 0;
    int timeStampMode = 0;
    int writeResult = 1;
    std::vector<std::vector<BYTE>> frames;
};

inline std::unique_ptr<CModbusOutputRecord> MakeTestModbusOutput()
{
    return std::make_unique<CTestModbusOutput>();
}

class CRegisteredModbusOutput {
public:
    CRegisteredModbusOutput() { SetModbusOutputMaker(&MakeTestModbusOutput); }
    ~CRegisteredModbusOutput() { SetModbusOutputMaker(nullptr); }
};

// The shell (diagnostic output on, debug switch on), alarms, settings and a
// parameter library, registered for each test.
class ParmSrcTest : public ::testing::Test {
protected:
    ParmSrcTest()
    {
        shell.logDiagnosticData = TRUE;
        SetSettingsServices(&settings);
        WriteLibrary(home, SampleGroups(), 6);
        libraryLoaded = parmDB.Load();
    }
    ~ParmSrcTest() override { SetSettingsServices(nullptr); }

    // One cache per NID with a ring of four, and a queue of eight each.
    static void MakeParms(CBaseParmSrc& src, const std::vector<DWORD>& nids)
    {
        CDWordArray list;
        for (DWORD nid : nids)
            list.Add(nid);
        ASSERT_TRUE(src.buildDeviceParmList(list, 4));
        ASSERT_EQ(src.createLogQueues(static_cast<int>(nids.size()), 8), static_cast<int>(nids.size()));
    }

    CParmTestShell shell;
    CTestParmAlarmFactory alarms;
    CSettingsSet settings;
    CParmTempHome home;
    CParmDB parmDB;
    CParmTestServices services{parmDB};
    bool libraryLoaded = false;
};

} // namespace parmsrctest
