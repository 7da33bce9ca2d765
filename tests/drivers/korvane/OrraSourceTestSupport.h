#pragma once
// Support for the Orra smart-sensor source tests: a parameter library with
// the sensors' groups, raw log records built byte by byte, a storage that
// keeps what is appended, and the simulated sensor of tests/sim/orra_sim.py
// reached over a pseudo-terminal, a TCP port or a relaying logger.

#include "drivers/korvane/loggers/CKorvaneConfig.h"
#include "drivers/base/sampledb/CLogDataQ.h"
#include "drivers/base/sampledb/CParmData.h"
#include "drivers/korvane/smartsensors/COrraParmSrc.h"

#include "PelkUploadTestSupport.h"
#include "tests/drivers/base/SampleLogTestSupport.h"
#include "tests/drivers/base/TestAcqStatus.h"

#include "comm/CCommConnection.h"
#include "comm/CCommOption.h"
#include "tests/core/ScopedTimeZone.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace orratest {

// Groups 0 to 188 of a library: every group the sensors name, each a
// one-unit group, with two units (C and F) for the temperature and three
// items for the rain.
inline std::vector<TestGroup> OrraGroups()
{
    std::vector<TestGroup> groups;
    for (int g = 0; g <= 188; ++g) {
        TestGroup group{"G" + std::to_string(g), "G" + std::to_string(g), 0x0, 0, {}};
        group.units.push_back({"u", "u", 2, 0, 0, 1, 0, 1, -1e7, 1e7});
        groups.push_back(group);
    }
    TestGroup& temperature = groups[3];
    temperature.attrib = 0x1;
    temperature.units = {{"C", "C", 2, 0, 0, 1, 0, 1, -40, 60}, {"F", "F", 1, 1, -32.0 * 5 / 9, 5.0 / 9, 32, 1.8, -40, 140}};
    TestGroup& rain = groups[0x2E];
    rain.attrib = 0x1;
    rain.units = {{"in", "in", 2, 0, 0, 1, 0, 1, 0, 100}, {"cm", "cm", 2, 0, 0, 1 / 2.54, 0, 2.54, 0, 100},
                  {"mm", "mm", 2, 0, 0, 1 / 25.4, 0, 25.4, 0, 1000}};
    return groups;
}

inline void PutLE(std::string& out, unsigned long value, int nBytes)
{
    for (int i = 0; i < nBytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// An Orra230 or Orra830 record: time and 16-bit count.
inline std::string CountRecord(long stamp, int count)
{
    std::string out;
    PutLE(out, static_cast<unsigned long>(stamp), 4);
    PutLE(out, static_cast<unsigned long>(count), 2);
    return out;
}

// One probe's counts as the Orra630 logs them.
struct ProbeCounts {
    int temperature;
    int mgL;
    int saturation;
};

// An Orra630 record: time, per probe temperature, mg/L and % saturation
// counts, the battery byte.
inline std::string DORecord(long stamp, const std::vector<ProbeCounts>& probes, int battery)
{
    std::string out;
    PutLE(out, static_cast<unsigned long>(stamp), 4);
    for (const ProbeCounts& probe : probes) {
        PutLE(out, static_cast<unsigned long>(probe.temperature), 2);
        PutLE(out, static_cast<unsigned long>(probe.mgL), 2);
        PutLE(out, static_cast<unsigned long>(probe.saturation), 2);
    }
    out.push_back(static_cast<char>(battery));
    return out;
}

// How the computer reaches the sensor.
enum class OrraLink { Pty, Tcp, BehindLogger };

inline const char* OrraLinkName(OrraLink link)
{
    switch (link) {
    case OrraLink::Pty:
        return "pty";
    case OrraLink::Tcp:
        return "tcp";
    case OrraLink::BehindLogger:
        return "behind_logger";
    }
    return "?";
}

// The NIDs of the Orra630 with one probe, battery last.
inline std::vector<DWORD> DONIDs(int nProbes)
{
    static const DWORD kProbes[4][3] = {{0x30000, 0x90000, 0xA0000},
                                        {0x970000, 0xB70000, 0xBA0000},
                                        {0x980000, 0xB80000, 0xBB0000},
                                        {0x990000, 0xB90000, 0xBC0000}};
    std::vector<DWORD> nids;
    for (int p = 0; p < nProbes; ++p)
        for (DWORD nid : kProbes[p])
            nids.push_back(nid);
    nids.push_back(0x230000);
    return nids;
}

class OrraSourceTest : public ::testing::Test {
protected:
    static constexpr int kSensorAddress = 3;
    static constexpr int kRelayAddress = 12;
    static constexpr WORD kDeviceID = 12;
    static constexpr int kComNumber = 58;

    OrraSourceTest()
    {
        shell.logDiagnosticData = TRUE;
        WriteLibrary(home, OrraGroups(), 2);
        EXPECT_TRUE(parmDB.Load());
        GetAppProfile().LoadProfile();
        project = home.Path() + "Lake.qpr";
        std::filesystem::create_directories(home.Path() + "~tmp");
        context.m_pDataStorage = &storage;
        context.m_pszProject = project.c_str();
    }

    // The source's configuration and parameter list: every NID, each in its
    // own unit, with a queue each.
    void Configure(COrraParmSrc& src, int nModel, int nHardwareRev, const std::vector<DWORD>& list)
    {
        CDWordArray nids;
        for (DWORD nid : list)
            nids.Add(nid);
        CKorvaneConfig& config = *src.GetKorvaneConfig();
        config.m_wModel = static_cast<WORD>(nModel);
        config.m_wHardwareRev = static_cast<WORD>(nHardwareRev);
        config.m_dwLogInterval = 900;
        config.m_dwSampleInterval = 900;
        src.GetDevNIDList().Copy(nids);
        ASSERT_TRUE(src.buildDeviceParmList(nids, 8)) << shell.diag;
        src.createLogQueues(nids.GetSize(), COrraParmSrc::kLogQueueCapacity);
        src.SetDeviceID(kDeviceID);
        src.SetDeviceAddress(kSensorAddress);
        view.parms.assign(static_cast<size_t>(nids.GetSize()), {"Parm", "u", TRUE, 2});
    }

    std::string WriteFile(const std::string& name, const std::string& bytes) const
    {
        const std::string path = home.Path() + name;
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        return path;
    }

    // Starts orra_sim.py with the sensor's device fields and gives the
    // source the port settings and chain of the link.
    void StartSensor(COrraParmSrc& src, const std::string& sensorFields, OrraLink link = OrraLink::Pty,
                     const std::vector<std::string>& more = {}, const std::string& script = "orra_sim.py")
    {
        const std::string sensor = "addr=" + std::to_string(kSensorAddress) + ",kind=orra," + sensorFields;
        std::vector<std::string> args;
        std::vector<std::pair<int, std::string>> hops;
        switch (link) {
        case OrraLink::Pty:
            args = {"--device", sensor};
            hops = {{CONN_DIRECT, ""}};
            break;
        case OrraLink::Tcp:
            args = {"--tcp", "--device", sensor};
            hops = {{CONN_CELL_TCP, "127.0.0.1"}};
            break;
        case OrraLink::BehindLogger:
            args = {"--device", "addr=" + std::to_string(kRelayAddress), "--device",
                    sensor + ",behind=" + std::to_string(kRelayAddress) + "/3"};
            hops = {{CONN_DIRECT, ""}, {CONN_PELK_ROUTE, std::to_string(kRelayAddress) + " 3"}};
            break;
        }
        args.insert(args.end(), more.begin(), more.end());
        sim.Stop();
        comPort.reset();
        std::string error;
        ASSERT_TRUE(sim.Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/" + script, args, error)) << error;
        CCommPortInfo info;
        info.SetPortIndex(kComNumber - 1);
        info.SetBaudRate(9600);
        if (sim.IsTcp()) {
            info.SetIPAddr("127.0.0.1");
            info.SetIPPort(sim.TcpPort());
        } else {
            comPort = std::make_unique<CScopedComPort>(kComNumber, sim.PtyPath());
        }
        src.CopyPortInfo(info);
        CCommOption& chain = src.GetCommOption();
        while (chain.GetConnectionCount() > 0)
            chain.RemoveConnection(0);
        for (const auto& [type, number] : hops) {
            auto* pHop = new CCommConnection(type);
            pHop->SetNumber(number.c_str());
            if (pHop->IsTcp())
                pHop->SetIPPort(sim.TcpPort());
            chain.AddConnection(pHop);
        }
        chain.SetTimeout(2);
    }

    // The start times the sensor was asked to upload from.
    std::vector<long> UploadStarts() const { return pelkuploadtest::UploadStarts(sim); }

    // The samples waiting in parameter nParm's queue, oldest first.
    static std::vector<CTimeStampData> Queued(COrraParmSrc& src, int nParm)
    {
        std::vector<CTimeStampData> samples;
        CLogDataQ* pQueue = src.GetLogDataQ(nParm);
        CTimeStampData sample;
        while (pQueue != nullptr && pQueue->Pop(sample))
            samples.push_back(sample);
        return samples;
    }

    // Sets the record buffer to the stream bytes with their count.
    static void SetStream(COrraParmSrc& src, const std::string& stream)
    {
        BYTE* pBuffer = src.GetRecordBuffer();
        pBuffer[0] = static_cast<BYTE>(stream.size() & 0xFF);
        pBuffer[1] = static_cast<BYTE>(stream.size() >> 8);
        std::copy(stream.begin(), stream.end(), pBuffer + 4);
    }

    int CountDiag(const std::string& text) const
    {
        int count = 0;
        for (size_t at = shell.diag.find(text); at != std::string::npos; at = shell.diag.find(text, at + 1))
            ++count;
        return count;
    }

    std::string Events() const
    {
        std::string all;
        for (const std::string& event : sim.Events())
            all += event + "\n";
        return all;
    }

    CScopedTimeZone utc{"UTC"};
    CKorvaneTestShell shell;
    CTestOrraSettings orraSettings;
    CSettingsSet settingsSet;
    struct SettingsRegistration {
        explicit SettingsRegistration(CSettingsSet& set) { SetSettingsServices(&set); }
        ~SettingsRegistration() { SetSettingsServices(nullptr); }
    } settingsRegistration{settingsSet};
    CTestAcqStatus acqStatus;
    CTestParmAlarmFactory alarms;
    parmsrctest::CRegisteredModbusOutput modbusMaker;
    CParmTempHome home;
    CParmDB parmDB;
    CParmTestServices services{parmDB};
    samplelogtest::CTestLogView view;
    pelkuploadtest::CKeepingStorage storage;
    std::string project;
    CInterogateDevContext context;
    CSimProcess sim;
    std::unique_ptr<CScopedComPort> comPort;
};

} // namespace orratest
