#pragma once
// Support for the Pelk logger upload tests: the simulated logger of
// tests/sim/pelk_sim.py with a log memory of float records (firmware 800),
// reached over a pseudo-terminal, a TCP port, a dialled modem or a relaying
// logger; a Pelk source whose channels match the simulator's; a storage
// that keeps what is appended; and the simulator's own list of the values
// it logged, to compare the stored samples with.

#include "drivers/korvane/loggers/C420maConfig.h"
#include "drivers/korvane/loggers/CKorvaneConfig.h"
#include "drivers/korvane/loggers/CPelkParmSrc.h"

#include "KorvaneParmSrcTestSupport.h"
#include "tests/drivers/base/ParmSrcTestSupport.h"
#include "tests/drivers/base/SampleLogTestSupport.h"
#include "tests/drivers/base/TestParmAlarms.h"

#include "comm/CCommConnection.h"
#include "comm/CCommOption.h"
#include "settings/CSettingsSet.h"
#include "settings/SettingsServices.h"
#include "tests/comm/KorvaneTestRig.h"
#include "tests/comm/OrraTestRig.h"
#include "tests/core/ScopedTimeZone.h"
#include "tests/model/ParmTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace pelkuploadtest {

// One record of the simulator's values file: the logger's time stamp and
// the value of every parameter in flat order.
struct LoggedRecord {
    long stamp = 0;
    std::vector<double> values;
};

inline std::vector<LoggedRecord> ReadLoggedValues(const std::string& path)
{
    std::vector<LoggedRecord> records;
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        LoggedRecord record;
        fields >> record.stamp;
        double value = 0;
        while (fields >> value)
            record.values.push_back(value);
        records.push_back(record);
    }
    return records;
}

// A storage that keeps every appended sample and knows the newest time of
// each parameter, as the data files do.
class CKeepingStorage : public parmsrctest::CTestSampleStorage {
public:
    LONG GetMaxLastTime() const override
    {
        LONG newest = kUnknownLastTime;
        for (const auto& [parm, time] : lastTimes)
            newest = std::max(newest, time);
        return newest;
    }

    // (parameter, time) of every stored sample, in storing order.
    std::vector<std::pair<int, long>> Keys() const
    {
        std::vector<std::pair<int, long>> keys;
        for (const parmsrctest::StoredSample& sample : stored)
            keys.emplace_back(sample.parmIndex, sample.time);
        return keys;
    }
};

// How the computer reaches the logger.
enum class Transport { Pty, Tcp, Modem, Relay };

inline const char* TransportName(Transport transport)
{
    switch (transport) {
    case Transport::Pty:
        return "pty";
    case Transport::Tcp:
        return "tcp";
    case Transport::Modem:
        return "modem";
    case Transport::Relay:
        return "relay";
    }
    return "?";
}

// The simulator's log memory: two channels, a type-12 channel with two
// temperatures and a type-7 battery channel, logged every 15 minutes.
struct LogSetup {
    int count = 40;
    long start = 1700000100; // 2023-11-14 22:15:00 on the logger's clock
    int step = 900;
    std::string extra;       // more device fields, each starting with ","
};

// The simulated logger's device id.
constexpr WORD kLoggerDeviceID = 4660;

// The logged NIDs in flat order: the two temperatures, then the battery.
inline void FillLoggedNIDs(CDWordArray& nids)
{
    nids.RemoveAll();
    nids.Add(parmsrctest::kCelsius);
    nids.Add(parmsrctest::kKelvin);
    nids.Add(parmsrctest::kVolt);
}

inline void AddLoggedChannel(CKorvaneConfig& config, int nType, std::initializer_list<DWORD> nids)
{
    auto* pChannel = new C420maConfig;
    pChannel->m_nType = nType;
    pChannel->m_ParmNIDs.RemoveAll();
    for (DWORD nid : nids)
        pChannel->m_ParmNIDs.Add(nid);
    config.m_Channels.Add(pChannel);
}

// The source's configuration holds the channels as the simulator logs
// them; firmware 800, hardware revision 8 from an earlier identification.
// The parameter list is built by the caller from FillLoggedNIDs.
inline void ConfigureLoggedChannels(CPelkParmSrc& source)
{
    CKorvaneConfig& config = *source.GetKorvaneConfig();
    config.m_wModel = 800;
    config.m_wFirmware = 800;
    config.m_wHardwareRev = 8;
    AddLoggedChannel(config, 12, {parmsrctest::kCelsius, parmsrctest::kKelvin});
    AddLoggedChannel(config, C420maConfig::TypeBattery, {parmsrctest::kVolt});
    CDWordArray nids;
    FillLoggedNIDs(nids);
    source.GetDevNIDList().Copy(nids);
}

// The simulator's --device fields of a logger at the address with the log
// memory, writing its values to valuesPath.
inline std::string LoggerDeviceFields(int nAddress, const LogSetup& log, const std::string& valuesPath)
{
    return "addr=" + std::to_string(nAddress) + ",model=800,ver=1/5,id=" + std::to_string(kLoggerDeviceID) +
           ",logch=12:2/7:1,logn=" + std::to_string(log.count) + ",logstart=" + std::to_string(log.start) +
           ",logstep=" + std::to_string(log.step) + ",logvalues=" + valuesPath + log.extra;
}

// The start times the logger was asked to upload from, in order.
inline std::vector<long> UploadStarts(const CSimProcess& sim)
{
    std::vector<long> starts;
    for (const std::string& event : sim.Events()) {
        const std::string prefix = "UPLOAD time=";
        if (event.rfind(prefix, 0) == 0)
            starts.push_back(std::stol(event.substr(prefix.size())));
    }
    return starts;
}

// Every logged value stored once, at the record's time, in its parameter,
// and nothing else.
inline void ExpectStoredExactly(const std::vector<parmsrctest::StoredSample>& stored,
                                const std::vector<LoggedRecord>& records)
{
    std::map<std::pair<int, long>, double> expected;
    for (const LoggedRecord& record : records) {
        for (size_t i = 0; i < record.values.size(); ++i)
            expected[{static_cast<int>(i), record.stamp}] = record.values[i];
    }
    std::map<std::pair<int, long>, int> seen;
    for (const parmsrctest::StoredSample& sample : stored) {
        const std::pair<int, long> key{sample.parmIndex, sample.time};
        ++seen[key];
        const auto found = expected.find(key);
        if (found == expected.end()) {
            ADD_FAILURE() << "stored but not logged: parameter " << key.first << " at " << key.second;
            continue;
        }
        EXPECT_FLOAT_EQ(static_cast<float>(sample.value), static_cast<float>(found->second))
            << "parameter " << key.first << " at " << key.second;
    }
    for (const auto& [key, count] : seen)
        EXPECT_EQ(count, 1) << "parameter " << key.first << " at " << key.second << " stored " << count << " times";
    for (const auto& [key, value] : expected)
        EXPECT_TRUE(seen.count(key)) << "logged but not stored: parameter " << key.first << " at " << key.second;
}

class PelkUploadTest : public ::testing::Test {
protected:
    static constexpr int kLoggerAddress = 5;
    static constexpr int kRelayAddress = 12;

    PelkUploadTest()
    {
        shell.logDiagnosticData = TRUE;
        WriteLibrary(home, SampleGroups(), 6);
        parmDB.Load();
        GetAppProfile().LoadProfile();
        view.parms = {{"Temp", "C", TRUE, 2}, {"TempK", "K", TRUE, 2}, {"Batt", "V", TRUE, 1}};
        project = home.Path() + "Lake.qpr";
        valuesPath = home.Path() + "logged.txt";
        // The program makes its temporary folder at start-up.
        std::filesystem::create_directories(home.Path() + "~tmp");
        context.m_pDataStorage = &storage;
        context.m_pszProject = project.c_str();
        ConfigureSource(src);
    }

    static void ConfigureSource(CPelkParmSrc& source)
    {
        ConfigureLoggedChannels(source);
        CDWordArray nids;
        FillLoggedNIDs(nids);
        ASSERT_TRUE(source.buildDeviceParmList(nids, 8));
        source.createLogQueues(3, CPelkParmSrc::kLogQueueCapacity);
        source.SetDeviceID(kLoggerDeviceID);
    }

    std::string LoggerDevice(const LogSetup& log) const
    {
        return LoggerDeviceFields(kLoggerAddress, log, valuesPath);
    }

    // Starts the simulator with the log memory and gives the source the
    // port settings and the chain of the transport.
    void Start(Transport transport, const LogSetup& log, const std::vector<std::string>& more = {})
    {
        std::vector<std::string> args;
        std::vector<std::pair<int, std::string>> hops;
        const std::string logger = LoggerDevice(log);
        switch (transport) {
        case Transport::Pty:
            args = {"--device", logger};
            hops = {{CONN_DIRECT, ""}};
            break;
        case Transport::Tcp:
            args = {"--tcp", "--device", logger};
            hops = {{CONN_CELL_TCP, "127.0.0.1"}};
            break;
        case Transport::Modem:
            args = {"--modem", "--guard-ms", std::to_string(CKorvaneTestShell::SimGuardMs), "--connect-ms", "150",
                    "--device", logger};
            hops = {{CONN_DIRECT, ""}, {CONN_LANDLINE_PELK, "5551234"}};
            break;
        case Transport::Relay:
            args = {"--device", "addr=" + std::to_string(kRelayAddress), "--device",
                    logger + ",behind=" + std::to_string(kRelayAddress) + "/3"};
            hops = {{CONN_DIRECT, ""}, {CONN_PELK_ROUTE, std::to_string(kRelayAddress) + " 3"}};
            break;
        }
        args.insert(args.end(), more.begin(), more.end());
        link = std::make_unique<CSimLink>();
        std::string error;
        ASSERT_TRUE(link->Start(args, error)) << error;
        CCommPortInfo info;
        link->FillPortInfo(info);
        src.CopyPortInfo(info);
        CCommOption& chain = src.GetCommOption();
        while (chain.GetConnectionCount() > 0)
            chain.RemoveConnection(0);
        for (const auto& [type, number] : hops) {
            auto* pHop = new CCommConnection(type);
            pHop->SetNumber(number.c_str());
            if (pHop->IsTcp())
                pHop->SetIPPort(link->sim.TcpPort());
            chain.AddConnection(pHop);
        }
        chain.SetTimeout(2);
        src.SetDeviceAddress(kLoggerAddress);
    }

    std::vector<LoggedRecord> Logged() const { return ReadLoggedValues(valuesPath); }

    void ExpectStoredExactly(const std::vector<LoggedRecord>& records) const
    {
        pelkuploadtest::ExpectStoredExactly(storage.stored, records);
    }

    std::vector<long> UploadStarts() const { return pelkuploadtest::UploadStarts(link->sim); }

    // The simulator's events, one a line, for failure messages.
    std::string Events() const
    {
        std::string all;
        for (const std::string& event : link->sim.Events())
            all += event + "\n";
        return all;
    }

    int CountDiag(const std::string& text) const
    {
        int count = 0;
        for (size_t at = shell.diag.find(text); at != std::string::npos; at = shell.diag.find(text, at + 1))
            ++count;
        return count;
    }

    CScopedTimeZone utc{"UTC"};
    CKorvaneTestShell shell;
    CTestOrraSettings orraSettings;
    CSettingsSet settingsSet;
    struct SettingsRegistration {
        explicit SettingsRegistration(CSettingsSet& set) { SetSettingsServices(&set); }
        ~SettingsRegistration() { SetSettingsServices(nullptr); }
    } settingsRegistration{settingsSet};
    CTestParmAlarmFactory alarms;
    // Made before the source, which takes its Modbus output settings from it.
    parmsrctest::CRegisteredModbusOutput modbusMaker;
    CParmTempHome home;
    CParmDB parmDB;
    CParmTestServices services{parmDB};
    samplelogtest::CTestLogView view;
    CKeepingStorage storage;
    std::string project;
    std::string valuesPath;
    CInterogateDevContext context;
    std::unique_ptr<CSimLink> link;
    CPelkParmSrc src;
};

} // namespace pelkuploadtest
