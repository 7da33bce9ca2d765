#pragma once
// Support for the KS230 string tests: the logger of tests/sim/prog_sim.py
// reading a string of five sensors (ids reported in logger order) with a
// log memory of string records, reached over a pseudo-terminal as a COM
// port; a parameter library that knows the string's NIDs; a profile that
// lists the same sensors in another order; a storage that keeps what is
// appended; and the simulator's own list of the values it logged.

#include "tests/drivers/base/ParmSrcTestSupport.h"
#include "tests/drivers/base/TestParmAlarms.h"

#include "drivers/base/ParmSrcErrors.h"
#include "drivers/korvane/loggers/CKorvaneConfig.h"
#include "drivers/korvane/smartsensors/CKS230ParmSrc.h"

#include "model/CCreateDevContext.h"
#include "model/CKS230Profile.h"
#include "model/CKVParm.h"
#include "settings/CSettingsSet.h"
#include "settings/SettingsServices.h"
#include "tests/comm/KorvaneTestRig.h"
#include "tests/comm/OrraTestRig.h"
#include "tests/model/ParmTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace ks230test {

// One sensor of the string: its id as the simulator sends it (byte 0
// first, 16 hex digits), its position and correction in the profile.
struct StringSensor {
    std::string wireId;
    int position;
    double a, b, c;
};

// The sensors in the order the logger detects them.
inline const std::vector<StringSensor>& LoggerOrder()
{
    static const std::vector<StringSensor> sensors{
        {"1011121314151617", 3, 0.0, 0.0, 0.25},
        {"2021222324252627", 4, 0.0, 0.01, 0.0},
        {"3031323334353637", 2, 0.001, 0.0, -0.1},
        {"4041424344454647", 0, 0.0, 0.0, 0.0},
        {"5051525354555657", 1, 0.0, -0.02, 0.5},
    };
    return sensors;
}

// The profile lists them in yet another order.
constexpr int kProfileOrder[] = {2, 4, 0, 3, 1};

inline std::string LoggerIds()
{
    std::string ids;
    for (const StringSensor& sensor : LoggerOrder())
        ids += (ids.empty() ? "" : ",") + sensor.wireId;
    return ids;
}

inline CKS230SensorCfg* MakeSensorCfg(const StringSensor& sensor)
{
    auto* pSensor = new CKS230SensorCfg;
    for (int i = 0; i < CKS230SensorCfg::IdLength; ++i)
        pSensor->m_Id[static_cast<size_t>(i)] =
            static_cast<BYTE>(std::stoi(sensor.wireId.substr(static_cast<size_t>(2 * i), 2), nullptr, 16));
    pSensor->m_nPosition = sensor.position;
    pSensor->m_fCoefA = sensor.a;
    pSensor->m_fCoefB = sensor.b;
    pSensor->m_fCoefC = sensor.c;
    return pSensor;
}

inline void FillProfile(CKS230SensorCfgArray& profile)
{
    profile.DeleteAll();
    for (int i : kProfileOrder)
        profile.Add(MakeSensorCfg(LoggerOrder()[static_cast<size_t>(i)]));
    profile.m_strName = "/profiles/lake.ks1";
}

// One record of the simulator's values file: the logger's time stamp and
// the values it logged, sensors in logger order, then the sonar depth (when
// there is one) and the battery.
struct KS230LoggedRecord {
    long stamp = 0;
    std::vector<double> values;
};

inline std::vector<KS230LoggedRecord> ReadLoggedValues(const std::string& path)
{
    std::vector<KS230LoggedRecord> records;
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        KS230LoggedRecord record;
        fields >> record.stamp;
        double value = 0;
        while (fields >> value)
            record.values.push_back(value);
        records.push_back(record);
    }
    return records;
}

// The library: filler groups up to the string's, the depth group 15 (item
// 1 in feet), the battery group 35 and the string groups 200 to 207.
inline std::vector<TestGroup> StringGroups()
{
    std::vector<TestGroup> groups;
    for (int g = 0; g < 208; ++g) {
        TestGroup group{"G" + std::to_string(g), "G" + std::to_string(g), 0x1, 0, {}};
        group.units.push_back({"u", "u", 2, 0, 0, 1, 0, 1, -1000, 1000});
        if (g == 15)
            group.units.push_back({"ft", "ft", 2, 1, 0, 1, 0, 1, 0, 1000});
        groups.push_back(group);
    }
    return groups;
}

// A storage that keeps every appended sample, with the newest time of
// each parameter.
class CKeepingStorage : public parmsrctest::CTestSampleStorage {
public:
    LONG GetMaxLastTime() const override
    {
        LONG newest = kUnknownLastTime;
        for (const auto& [parm, time] : lastTimes)
            newest = std::max(newest, time);
        return newest;
    }

    // The stored sample of the parameter at the time; null when none.
    const parmsrctest::StoredSample* Find(int nParm, long time) const
    {
        for (const parmsrctest::StoredSample& sample : stored) {
            if (sample.parmIndex == nParm && sample.time == time)
                return &sample;
        }
        return nullptr;
    }
    size_t CountOf(int nParm, long time) const
    {
        size_t count = 0;
        for (const parmsrctest::StoredSample& sample : stored)
            count += sample.parmIndex == nParm && sample.time == time ? 1 : 0;
        return count;
    }
};

struct CRegisteredSettings {
    CRegisteredSettings() { SetSettingsServices(&settings); }
    ~CRegisteredSettings() { SetSettingsServices(nullptr); }
    CSettingsSet settings;
};

class KS230Test : public ::testing::Test {
protected:
    static constexpr int kComNumber = 77;
    static constexpr int kStringPort = 2;
    static constexpr int kSonarPort = 3;
    static constexpr int kSensorCount = 5;
    // 2023-11-14 22:15:00 on the logger's clock, records every 15 minutes.
    static constexpr long kLogStart = 1700000100;
    static constexpr int kLogStep = 900;

    KS230Test()
    {
        WriteLibrary(home, StringGroups(), 6);
        parmDB.Load();
        appSettings.settings.GetAppProfile().m_bAutoSyncPelkClock = TRUE;
        std::filesystem::create_directories(home.Path() + "~tmp");
        valuesPath = home.Path() + "logged.txt";
        project = home.Path() + "Lake.qpr";
        context.m_pDataStorage = &storage;
        context.m_pszProject = project.c_str();
    }

    ~KS230Test() override { src.closeCommChannel(); }

    // The logger (m_device: model 230, firmware word 613) with the string, a sonar
    // when sonar is not empty, and count records in its log memory.
    void StartLogger(int count, const std::string& sonar = "", const std::string& deviceExtra = "")
    {
        m_sonar = sonar;
        std::string log = "count=" + std::to_string(count) + ",start=" + std::to_string(kLogStart) +
                          ",step=" + std::to_string(kLogStep) + ",values=" + valuesPath;
        if (!sonar.empty())
            log += ",sonar=" + sonar;
        src.closeCommChannel();
        sim.Stop();
        port.reset();
        std::vector<std::string> args{"--ks230-ids", m_ids, "--ks230-log", log, "--device", m_device + deviceExtra};
        args.insert(args.end(), m_more.begin(), m_more.end());
        ASSERT_TRUE(StartProgSim(sim, port, kComNumber, args));
        CCommPortInfo info;
        info.SetPortIndex(kComNumber - 1);
        info.SetBaudRate(9600);
        src.CopyPortInfo(info);
        if (src.GetCommOption().GetConnectionCount() == 0)
            src.GetCommOption().AddConnection(new CCommConnection(CONN_DIRECT));
    }

    // The configuration a new-device wizard hands over.
    void FillRequest(CKorvaneConfig& request, bool bSonar) const
    {
        request.m_dwKS230Port = kStringPort;
        request.m_dwSonarAttached = bSonar ? 1 : 0;
        request.m_dwSonarPort = kSonarPort;
        request.m_dMountingDepth = 12.5;
        request.m_dwLogInterval = 900;
        request.m_dwSampleInterval = 300;
        FillProfile(request.m_KS230Sensors);
    }

    // Detects and programs the string as a new source, then builds the
    // parameters as the data source does, every one stored.
    void CreateSource(bool bSonar)
    {
        CKorvaneConfig request;
        FillRequest(request, bSonar);
        CCreateDevContext create;
        create.m_pDevConfig = &request;
        CDWordArray nids;
        ASSERT_TRUE(src.detectDeviceParmList(nids, &create)) << shell.diag;
        ASSERT_TRUE(src.buildDeviceParmList(nids, 8));
        MarkAll();
        src.SetDeviceID(4660);
    }

    // Every parameter reference gets a unit, so that it is stored.
    void MarkAll()
    {
        for (int i = 0; i < src.GetParmRefs().GetSize(); ++i)
            src.GetParmRefs().GetAt(i)->SetUnitID(1);
    }

    // The stored value that record r's field k should give: the sensor's
    // corrected value at its position, or the sonar and battery as logged.
    struct Expected {
        int parm;
        double value;
        bool deleted;
    };
    std::vector<Expected> ExpectedOf(const KS230LoggedRecord& record) const
    {
        std::vector<Expected> expected;
        const double sonar = m_sonar.empty() ? 1e6 : std::stod(m_sonar);
        for (int k = 0; k < kSensorCount; ++k) {
            const StringSensor& s = LoggerOrder()[static_cast<size_t>(k)];
            const double v = record.values[static_cast<size_t>(k)];
            expected.push_back({s.position, v - (s.a * v * v + s.b * v + s.c), 3.0 * s.position > sonar});
        }
        for (size_t k = kSensorCount; k < record.values.size(); ++k)
            expected.push_back({static_cast<int>(k), record.values[k], false});
        return expected;
    }

    // Every logged value stored once at its record's time in its
    // parameter, except those the filter leaves out.
    template <class Skip>
    void ExpectStored(const std::vector<KS230LoggedRecord>& records, Skip skip) const
    {
        for (const KS230LoggedRecord& record : records) {
            for (const Expected& e : ExpectedOf(record)) {
                if (skip(e.parm, record.stamp))
                    continue;
                ASSERT_EQ(storage.CountOf(e.parm, record.stamp), 1u)
                    << "parameter " << e.parm << " at " << record.stamp;
                const parmsrctest::StoredSample* pSample = storage.Find(e.parm, record.stamp);
                EXPECT_NEAR(pSample->value, e.value, 1e-9) << "parameter " << e.parm << " at " << record.stamp;
                EXPECT_EQ((pSample->status & CTimeStampData::kDeleted) != 0, e.deleted)
                    << "parameter " << e.parm << " at " << record.stamp;
            }
        }
    }
    void ExpectStoredExactly(const std::vector<KS230LoggedRecord>& records) const
    {
        ExpectStored(records, [](int, long) { return false; });
        size_t count = 0;
        for (const KS230LoggedRecord& record : records)
            count += record.values.size();
        EXPECT_EQ(storage.stored.size(), count);
    }

    std::vector<KS230LoggedRecord> Logged() const { return ReadLoggedValues(valuesPath); }

    // The logger-clock starts of the uploads, in order.
    std::vector<long> UploadStarts() const
    {
        std::vector<long> starts;
        for (const std::string& event : sim.Events()) {
            const std::string prefix = "UPLOAD time=";
            if (event.rfind(prefix, 0) == 0)
                starts.push_back(std::stol(event.substr(prefix.size())));
        }
        return starts;
    }

    // The argument texts of the command's requests, a request sent again
    // after a late reply counted once.
    std::vector<std::string> Ops(int nCmd) const { return Collapsed(OrraOps(sim, nCmd)); }
    static std::vector<std::string> Collapsed(const std::vector<std::string>& lines)
    {
        std::vector<std::string> kept;
        for (const std::string& line : lines) {
            if (kept.empty() || kept.back() != line)
                kept.push_back(line);
        }
        return kept;
    }
    std::vector<std::string> Logger(int nCmd) const
    {
        std::vector<std::string> found;
        const std::string prefix = "LOGGER " + std::to_string(nCmd) + " ";
        for (const std::string& line : sim.Events()) {
            if (line.rfind(prefix, 0) == 0)
                found.push_back(line.substr(prefix.size()));
        }
        return Collapsed(found);
    }

    CKorvaneTestShell shell;
    CTestOrraSettings orraSettings;
    CRegisteredSettings appSettings;
    CTestParmAlarmFactory alarms;
    CParmTempHome home;
    CParmDB parmDB;
    CParmTestServices services{parmDB};
    CSimProcess sim;
    std::unique_ptr<CScopedComPort> port;
    // Registered before the source is made, so that its record can be kept.
    parmsrctest::CRegisteredModbusOutput modbus;
    CKS230ParmSrc src;
    CKeepingStorage storage;
    CInterogateDevContext context;
    std::string valuesPath;
    std::string project;
    std::string m_sonar;
    // The simulator's logger, the ids its string reports and further
    // arguments.
    std::string m_device = "addr=1,model=230,ver=101/2,id=4660";
    std::string m_ids = LoggerIds();
    std::vector<std::string> m_more;
};

} // namespace ks230test
