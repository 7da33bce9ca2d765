// The nano-Q link through the real path: the 1-Wire kit on a pseudo-terminal
// to tests/sim/onewire_sim.py, which plays the serial adapter and the
// loggers. The download is held against tests/sim/nanoq_mission.py, a second
// reading of the same logger file; the writes of a mission start and a
// clock set are checked in the simulator's WRITE events.

#include "tests/core/CoreTestShell.h"
#include "tests/sim/NanoQMissionScript.h"
#include "tests/sim/PtyPair.h"
#include "tests/sim/SimProcess.h"

#include "drivers/korvane/smartsensors/CNanoQConfig.h"
#include "protocols/CCommNanoQ.h"

#include "comm/CCommPortInfo.h"
#include "platform/onewire/OneWireKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kNanoQComNumber = 43;
constexpr int kNanoQEventWaitMs = 20000;
const std::string kNanoQSimDir = std::string(QUORIX_SOURCE_DIR) + "/tests/sim/";

std::string NanoQRomHex(const CNanoQLink::RomID& rom)
{
    std::string text;
    char digits[3];
    for (BYTE b : rom) {
        std::snprintf(digits, sizeof digits, "%02X", b);
        text += digits;
    }
    return text;
}

std::vector<BYTE> NanoQBytesOfHex(const std::string& text)
{
    std::vector<BYTE> bytes;
    for (size_t i = 0; i + 1 < text.size(); i += 2)
        bytes.push_back(static_cast<BYTE>(std::stoi(text.substr(i, 2), nullptr, 16)));
    return bytes;
}

class NanoQLinkTest : public ::testing::Test {
protected:
    NanoQLinkTest() { owClearErrors(); }
    ~NanoQLinkTest() override
    {
        link.reset();
        port.reset();
    }

    std::string TempPath(const std::string& name) const
    {
        return (std::filesystem::temp_directory_path() /
                ("nanoq_" + std::to_string(::getpid()) + "_" + name))
            .string();
    }

    // A logger file from nanoq_mission.py's generator.
    std::string Generate(const std::string& name, const std::string& options = "")
    {
        const std::string path = TempPath(name + ".json");
        EXPECT_TRUE(nanoqmission::Generate(path, options)) << path;
        return path;
    }

    // A logger file with the registers given (address 0x200 on).
    std::string WriteLogger(const std::string& name, const std::string& rom, const std::string& registersHex,
                            const char* clock = "running")
    {
        const std::string path = TempPath(name + ".json");
        std::ofstream(path) << "{\"rom\": \"" << rom << "\", \"clock\": \"" << clock
                            << "\", \"memory\": {\"0x0200\": \"" << registersHex << "\"}}";
        return path;
    }

    std::vector<nanoqmission::Channel> Expected(const std::string& logger)
    {
        return nanoqmission::Convert(logger);
    }

    void StartSim(const std::vector<std::string>& loggers, std::vector<std::string> extra = {})
    {
        if (link)
            link->Close();
        port.reset();
        std::vector<std::string> args;
        for (const std::string& logger : loggers) {
            args.push_back("--logger");
            args.push_back(logger);
        }
        args.insert(args.end(), extra.begin(), extra.end());
        sim = std::make_unique<CSimProcess>();
        std::string error;
        ASSERT_TRUE(sim->Start(kNanoQSimDir + "onewire_sim.py", args, error)) << error;
        port = std::make_unique<CScopedComPort>(kNanoQComNumber, sim->PtyPath());
        if (!link)
            link = std::make_unique<CCommNanoQ>();
        CCommPortInfo info;
        info.SetPortIndex(kNanoQComNumber - 1);
        link->CopyPortInfo(info);
        ASSERT_TRUE(link->Open());
    }

    // The bytes of the first WRITE event at the address.
    std::vector<BYTE> Written(const std::string& rom, const char* address) const
    {
        const std::string prefix = "WRITE " + rom + " " + address + " ";
        const std::vector<std::string> rest = sim->EventsAfter(prefix);
        return rest.empty() ? std::vector<BYTE>{} : NanoQBytesOfHex(rest.front());
    }

    void ExpectSamplesMatch(const std::vector<float>& buffer, int nOffset, int nCount, const nanoqmission::Channel& c)
    {
        ASSERT_EQ(static_cast<size_t>(nCount), c.values.size());
        int nBad = 0;
        for (int i = 0; i < nCount && nBad < 5; ++i) {
            if (std::fabs(buffer[static_cast<size_t>(nOffset + i)] - c.values[static_cast<size_t>(i)]) > 1e-3) {
                ADD_FAILURE() << "sample " << i << ": " << buffer[static_cast<size_t>(nOffset + i)] << " vs "
                              << c.values[static_cast<size_t>(i)];
                ++nBad;
            }
        }
    }

    CCoreTestShell shell;
    std::unique_ptr<CSimProcess> sim;
    std::unique_ptr<CScopedComPort> port;
    std::unique_ptr<CCommNanoQ> link;
};

// A stopped type 5 logger: registers 0x200 to 0x226 with a clock, no rate.
std::string NanoQStoppedType5Registers()
{
    std::vector<BYTE> regs(0x60, 0);
    const BYTE clock[6] = {0x00, 0x00, 0x12, 0x15, 0x86, 0x26};
    std::copy(clock, clock + 6, regs.begin());
    regs[0x26] = 0x40;
    std::string hex;
    char digits[3];
    for (BYTE b : regs) {
        std::snprintf(digits, sizeof digits, "%02X", b);
        hex += digits;
    }
    return hex;
}

} // namespace

TEST_F(NanoQLinkTest, FindsTheLoggerAndReadsItsStatus)
{
    const std::string logger = Generate("status");
    ASSERT_NO_FATAL_FAILURE(StartSim({logger}));
    CNanoQLink::RomID rom{};
    ASSERT_TRUE(link->RdDeviceID(rom));
    EXPECT_EQ(rom[0], 0x41);
    EXPECT_TRUE(shell.DiagHas("RdDeviceID(): Found nano-Q (0x41) '" + NanoQRomHex(rom) + "'"));
    CNanoQConfig config;
    ASSERT_TRUE(link->rdStatus(config));
    EXPECT_EQ(config.m_RomID, rom);
    EXPECT_EQ(config.m_nModel, 5);
    EXPECT_EQ(config.m_nMissionSampleCount, 5000);
    EXPECT_EQ(config.m_nLogInterval, 600);
    EXPECT_EQ(config.m_nSampleCapacity, 4096);
    EXPECT_TRUE(config.m_bRollover);
    EXPECT_TRUE(config.m_bRolledOver);
    EXPECT_TRUE(config.m_bMissionRunning);
    EXPECT_FALSE(config.m_bHighResolution);
    EXPECT_EQ(config.m_MissionStartTime.GetTime(), Expected(logger)[0].nFirst - 904L * 600);
    EXPECT_LE(std::labs(static_cast<long>(config.m_DeviceClockTime.GetTime() - std::time(nullptr))), 5);
    // The three register pages, from 0x200.
    EXPECT_TRUE(sim->HasEvent("READ " + NanoQRomHex(rom) + " 16"));
    EXPECT_TRUE(sim->HasEvent("READ " + NanoQRomHex(rom) + " 18"));
    EXPECT_FALSE(sim->HasEvent("READ " + NanoQRomHex(rom) + " 19"));
}

TEST_F(NanoQLinkTest, DownloadOfARolledOverMissionMatchesTheSecondReading)
{
    const std::string logger = Generate("rolled");
    ASSERT_NO_FATAL_FAILURE(StartSim({logger}));
    const std::vector<nanoqmission::Channel> expected = Expected(logger);
    ASSERT_EQ(expected.size(), 2u);
    CNanoQConfig config;
    ASSERT_TRUE(link->rdStatus(config));
    std::vector<float> buffer(CNanoQLink::kMaxMissionSamples);
    int nTemp = 0;
    int nRH = -1;
    ASSERT_TRUE(link->PollLogData(buffer.data(), nTemp, nRH, config));
    EXPECT_EQ(nTemp, 4096);
    EXPECT_EQ(nRH, 0);
    EXPECT_EQ(config.m_FirstTempTime.GetTime(), expected[0].nFirst);
    EXPECT_EQ(config.m_FirstTempTime.GetTime(), config.m_MissionStartTime.GetTime() + 904L * 600);
    ExpectSamplesMatch(buffer, 0, nTemp, expected[0]);
    // The whole log, 256 pages from 0x1000.
    EXPECT_EQ(sim->CountEvents("READ " + NanoQRomHex(config.m_RomID) + " 128"), 1);
    EXPECT_TRUE(sim->HasEvent("READ " + NanoQRomHex(config.m_RomID) + " 383"));
}

TEST_F(NanoQLinkTest, CountsPastTheCapacityAreCutToIt)
{
    // Without rollover the first 4096 of 5000 samples, from the start.
    const std::string logger = Generate("norollover", "--mission-control 0x05");
    ASSERT_NO_FATAL_FAILURE(StartSim({logger}));
    const std::vector<nanoqmission::Channel> expected = Expected(logger);
    CNanoQConfig config;
    ASSERT_TRUE(link->rdStatus(config));
    EXPECT_FALSE(config.m_bRolledOver);
    std::vector<float> buffer(CNanoQLink::kMaxMissionSamples);
    int nTemp = 0;
    int nRH = 0;
    ASSERT_TRUE(link->PollLogData(buffer.data(), nTemp, nRH, config));
    EXPECT_EQ(nTemp, 4096);
    EXPECT_EQ(config.m_FirstTempTime.GetTime(), config.m_MissionStartTime.GetTime());
    ExpectSamplesMatch(buffer, 0, nTemp, expected[0]);
}

TEST_F(NanoQLinkTest, HumidityLoggerDownloadMatchesTheSecondReading)
{
    // Type 4, both channels 16-bit, 300 samples: humidity at 0x2000 and
    // corrected for temperature.
    const std::string logger = Generate("humidity", "--config 0x20 --mission-control 0x0F --samples 300");
    ASSERT_NO_FATAL_FAILURE(StartSim({logger}));
    const std::vector<nanoqmission::Channel> expected = Expected(logger);
    CNanoQConfig config;
    ASSERT_TRUE(link->rdStatus(config));
    std::vector<float> buffer(CNanoQLink::kMaxMissionSamples);
    int nTemp = 0;
    int nRH = 0;
    ASSERT_TRUE(link->PollLogData(buffer.data(), nTemp, nRH, config));
    EXPECT_EQ(nTemp, 300);
    EXPECT_EQ(nRH, 300);
    EXPECT_EQ(config.m_nModel, 4);
    EXPECT_EQ(config.m_FirstHumidityTime.GetTime(), expected[1].nFirst);
    ExpectSamplesMatch(buffer, 0, nTemp, expected[0]);
    ExpectSamplesMatch(buffer, nTemp, nRH, expected[1]);
}

TEST_F(NanoQLinkTest, PageCrcFailureResumesAtTheFailedPage)
{
    // Log page 200 of 256 is page 328 of the logger.
    const std::string logger = Generate("badcrc");
    ASSERT_NO_FATAL_FAILURE(StartSim({logger}, {"--bad-crc", "328"}));
    const std::vector<nanoqmission::Channel> expected = Expected(logger);
    CNanoQConfig config;
    ASSERT_TRUE(link->rdStatus(config));
    std::vector<float> buffer(CNanoQLink::kMaxMissionSamples);
    int nTemp = 0;
    int nRH = 0;
    ASSERT_TRUE(link->PollLogData(buffer.data(), nTemp, nRH, config));
    EXPECT_TRUE(sim->HasEvent("BADCRC 328"));
    EXPECT_TRUE(shell.DiagHas("Fail CRC."));
    const std::string rom = NanoQRomHex(config.m_RomID);
    EXPECT_EQ(sim->CountEvents("READ " + rom + " 328"), 2);
    EXPECT_EQ(sim->CountEvents("READ " + rom + " 327"), 1);
    EXPECT_EQ(sim->CountEvents("READ " + rom + " 128"), 1);
    ExpectSamplesMatch(buffer, 0, nTemp, expected[0]);
}

TEST_F(NanoQLinkTest, LoggerPulledMidDownloadAbortsAndKeepsTheLastMission)
{
    const std::string logger = Generate("pulled");
    ASSERT_NO_FATAL_FAILURE(StartSim({logger}));
    CNanoQConfig config;
    ASSERT_TRUE(link->rdStatus(config));
    std::vector<float> buffer(CNanoQLink::kMaxMissionSamples);
    int nTemp = 0;
    int nRH = 0;
    ASSERT_TRUE(link->PollLogData(buffer.data(), nTemp, nRH, config));
    const std::vector<float> before(link->GetTempSamples().samples.begin(),
                                    link->GetTempSamples().samples.begin() + nTemp);

    // The same logger again, pulled after 100 pages (3 status, 97 log).
    ASSERT_NO_FATAL_FAILURE(StartSim({logger}, {"--remove-after-pages", "100"}));
    ASSERT_FALSE(link->PollLogData(buffer.data(), nTemp, nRH, config));
    EXPECT_TRUE(sim->HasEvent("REMOVED"));
    EXPECT_TRUE(shell.DiagHas("Timeout.  Aborting script!"));
    EXPECT_TRUE(shell.DiagHas("uploadDataFromDev(): DownloadThemo Failed!"));
    ASSERT_EQ(link->GetTempSamples().nCount, 4096);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), link->GetTempSamples().samples.begin()));
}

TEST_F(NanoQLinkTest, StartingAMissionStopsClearsAndWritesTheRegisters)
{
    const std::string logger = Generate("start");
    ASSERT_NO_FATAL_FAILURE(StartSim({logger}));
    CNanoQConfig config;
    ASSERT_TRUE(link->rdStatus(config));
    const std::string rom = NanoQRomHex(config.m_RomID);
    config.m_nLogInterval = 900;
    config.m_bSyncClock = 1;
    config.m_BeginLogTime = CTime(0);
    config.m_bRollover = 1;
    config.m_bHighResolution = 0;
    ASSERT_TRUE(link->starttMission(config)) << shell.diag;
    EXPECT_TRUE(sim->HasEvent("STOP " + rom));
    EXPECT_TRUE(sim->HasEvent("CLEAR " + rom));
    EXPECT_TRUE(sim->HasEvent("START " + rom));
    EXPECT_TRUE(shell.DiagHas("StartMission(): OK!"));
    // The clock: PC time, a sample rate set, the oscillator on.
    const std::vector<BYTE> clock = Written(rom, "0200");
    ASSERT_EQ(clock.size(), 32u);
    EXPECT_EQ(clock[0x12] & 0x03, 0x01);
    // The mission registers from 0x206: 15 minutes, the alarms, the
    // temperature channel with rollover, the start delay to the next
    // quarter hour.
    const std::vector<BYTE> mission = Written(rom, "0206");
    ASSERT_EQ(mission.size(), 26u);
    EXPECT_EQ(mission[0], 15);
    EXPECT_EQ(mission[1], 0);
    EXPECT_EQ(mission[2], 82);
    EXPECT_EQ(mission[3], 182);
    EXPECT_EQ(mission[4], 64);
    EXPECT_EQ(mission[5], 189);
    EXPECT_EQ(mission[0x10 - 6], 0);
    EXPECT_EQ(mission[0x11 - 6], 0);
    EXPECT_EQ(mission[0x12 - 6], 0x01);
    EXPECT_EQ(mission[0x13 - 6], 0x11);
    const long nDelay = mission[0x16 - 6] | (mission[0x17 - 6] << 8) | (mission[0x18 - 6] << 16);
    EXPECT_LE(nDelay, 14);
    EXPECT_TRUE(config.m_bMissionRunning);
    EXPECT_EQ(config.m_nLogInterval, 900);
    EXPECT_EQ(config.m_nMissionSampleCount, 0);
    // The status says where the mission will start: on a quarter hour.
    std::time_t start = config.m_MissionStartTime.GetTime();
    std::tm tm{};
    localtime_r(&start, &tm);
    // (The status was read again a moment after the delay was reckoned.)
    EXPECT_LE(tm.tm_min % 15, 1) << tm.tm_hour << ":" << tm.tm_min;
}

TEST_F(NanoQLinkTest, ShortIntervalOnlyStopsAfterTheQuestion)
{
    const std::string logger = Generate("short");
    ASSERT_NO_FATAL_FAILURE(StartSim({logger}));
    CNanoQConfig config;
    ASSERT_TRUE(link->rdStatus(config));
    const std::string rom = NanoQRomHex(config.m_RomID);
    config.m_nLogInterval = 59;
    shell.answers.push_back(IDNO);
    EXPECT_TRUE(link->starttMission(config));
    EXPECT_TRUE(shell.Showed(
        "Setting sample interval to 0 mininute will stop the nano-Q logger.  Do you want to continue?"));
    EXPECT_FALSE(sim->HasEvent("STOP " + rom));
    shell.answers.push_back(IDYES);
    EXPECT_TRUE(link->starttMission(config));
    EXPECT_TRUE(sim->HasEvent("STOP " + rom));
    EXPECT_FALSE(sim->HasEvent("START " + rom));
    EXPECT_FALSE(sim->HasEvent("CLEAR " + rom));
}

TEST_F(NanoQLinkTest, ClockSetOnAStoppedLoggerGivesItASampleRate)
{
    // A ROM id needs its CRC: take the one the kit computes.
    std::vector<BYTE> rom = NanoQBytesOfHex("41AABBCCDDEEFF00");
    rom[7] = OneWireCrc8(rom.data(), 7);
    char crc[3];
    std::snprintf(crc, sizeof crc, "%02X", rom[7]);
    const std::string romText = std::string("41AABBCCDDEEFF") + crc;
    const std::string good = WriteLogger("stopped", romText, NanoQStoppedType5Registers());
    ASSERT_NO_FATAL_FAILURE(StartSim({good}));
    long nBefore = 0;
    ASSERT_TRUE(link->rdCurrentDeviceTime(nBefore));
    ASSERT_TRUE(link->syncDevClockToPC());
    EXPECT_TRUE(shell.DiagHas("syncDevClockToPC(): writeMemory() OK!"));
    const std::vector<BYTE> written = Written(romText, "0200");
    ASSERT_EQ(written.size(), 32u);
    EXPECT_EQ(written[6], 0xFF);
    EXPECT_EQ(written[7], 0x3F);
    EXPECT_EQ(written[0x12], 0x01);
    long nAfter = 0;
    ASSERT_TRUE(link->rdCurrentDeviceTime(nAfter));
    EXPECT_LE(std::labs(nAfter - static_cast<long>(std::time(nullptr))), 5);
    EXPECT_GT(std::labs(nAfter - nBefore), 3600);
}

TEST_F(NanoQLinkTest, FamilyTwentyOneMissionRunsItsScript)
{
    // A type 1 logger (family 0x21).
    std::vector<BYTE> rom = {0x21, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0};
    rom[7] = OneWireCrc8(rom.data(), 7);
    char text[17];
    for (int i = 0; i < 8; ++i)
        std::snprintf(text + 2 * i, 3, "%02X", rom[i]);
    const std::string romText = text;
    // 2026-10-15 10:30:00 (a Thursday), a 5-minute mission running.
    std::string regs = "00301005159026";
    regs += std::string(2 * (0x0D - 7), '0') + "05" + std::string(2 * (0x14 - 0x0E), '0') + "20";
    regs += std::string(2 * (0x20 - 0x15), '0');
    const std::string logger = WriteLogger("family21", romText, regs);
    ASSERT_NO_FATAL_FAILURE(StartSim({logger}));
    CNanoQConfig config;
    ASSERT_TRUE(link->rdStatus(config));
    EXPECT_EQ(config.m_nModel, 1);
    EXPECT_EQ(config.m_nSampleCapacity, 2048);
    ASSERT_TRUE(config.m_bMissionRunning);
    EXPECT_EQ(config.m_nLogInterval, 300);
    config.m_nLogInterval = 600;
    config.m_bSyncClock = 0;
    config.m_BeginLogTime = CTime(0);
    config.m_bRollover = 0;
    ASSERT_TRUE(link->starttMission(config)) << shell.diag;
    // The running mission was stopped by a write to 0x211 first.
    EXPECT_EQ(Written(romText, "0211").size(), 1u);
    EXPECT_TRUE(sim->HasEvent("STOP " + romText));
    EXPECT_TRUE(shell.DiagHas("thermoStep(): clear memory verified OK!"));
    EXPECT_EQ(Written(romText, "020E"), std::vector<BYTE>({0x40}));
    EXPECT_EQ(Written(romText, "0200").size(), 13u);
    EXPECT_EQ(Written(romText, "020D"), std::vector<BYTE>({10}));
    EXPECT_TRUE(sim->HasEvent("START " + romText));
    EXPECT_TRUE(config.m_bMissionRunning);
    // 10:30 with 10 minutes: 9 minutes to 10:40.
    const std::vector<std::string> controls = sim->EventsAfter("WRITE " + romText + " 020E ");
    ASSERT_EQ(controls.size(), 2u);
    const std::vector<BYTE> seven = NanoQBytesOfHex(controls[1]);
    ASSERT_EQ(seven.size(), 7u);
    EXPECT_EQ(seven[0], 0x40);
    EXPECT_EQ(seven[4] | (seven[5] << 8), 9);
}

TEST_F(NanoQLinkTest, RefusesOtherFamiliesAndDamagedIds)
{
    // A thermometer of another family with a good CRC, and a nano-Q whose
    // ROM id fails its CRC.
    std::vector<BYTE> other = {0x28, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0};
    other[7] = OneWireCrc8(other.data(), 7);
    char text[17];
    for (int i = 0; i < 8; ++i)
        std::snprintf(text + 2 * i, 3, "%02X", other[i]);
    ASSERT_NO_FATAL_FAILURE(StartSim({WriteLogger("other", text, "00")}));
    CNanoQLink::RomID rom{};
    EXPECT_FALSE(link->RdDeviceID(rom));
    EXPECT_TRUE(shell.DiagHas("RdDeviceID(): No nano-Q (0x21/0x41) found for port handle"));
    CNanoQConfig config;
    EXPECT_FALSE(link->rdStatus(config));
    EXPECT_TRUE(shell.DiagHas("rdStatus(): rdDeviceID Failed!"));

    std::vector<BYTE> damaged = {0x41, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0};
    damaged[7] = static_cast<BYTE>(OneWireCrc8(damaged.data(), 7) ^ 0x5A);
    for (int i = 0; i < 8; ++i)
        std::snprintf(text + 2 * i, 3, "%02X", damaged[i]);
    shell.diag.clear();
    ASSERT_NO_FATAL_FAILURE(StartSim({WriteLogger("damaged", text, NanoQStoppedType5Registers())}));
    EXPECT_FALSE(link->RdDeviceID(rom));
    EXPECT_FALSE(link->rdStatus(config));
    EXPECT_FALSE(sim->HasEvent("READ"));
}

TEST_F(NanoQLinkTest, ComAdapterSearchAndALoggerlessAdapter)
{
    // A nano-Q on COM3: the search passes the empty COM1 and COM2 and
    // stores index 2, which opens COM3 again.
    const std::string logger = Generate("search");
    sim = std::make_unique<CSimProcess>();
    std::string error;
    ASSERT_TRUE(sim->Start(kNanoQSimDir + "onewire_sim.py", {"--logger", logger}, error)) << error;
    // Every other COM port the search tries leads nowhere, never to a
    // serial port of the machine.
    std::vector<std::unique_ptr<CScopedComPort>> nowhere;
    for (int n = 1; n <= 15; ++n) {
        if (n != 3)
            nowhere.push_back(std::make_unique<CScopedComPort>(n, "/nonexistent/nanoq-com" + std::to_string(n)));
    }
    auto com3 = std::make_unique<CScopedComPort>(3, sim->PtyPath());
    CCommNanoQ searcher;
    CNanoQLink::RomID rom{};
    int nPortIndex = -1;
    ASSERT_TRUE(searcher.SearchCOMPortsForNanoQDev(rom, nPortIndex));
    EXPECT_EQ(nPortIndex, 2);
    EXPECT_EQ(rom[0], 0x41);
    EXPECT_TRUE(shell.DiagHas("SearchCOMPortsForNanoQDev(): found dev on '{3,5}'"));
    EXPECT_FALSE(searcher.IsOpen());
    CCommPortInfo info;
    info.SetPortIndex(nPortIndex);
    searcher.CopyPortInfo(info);
    EXPECT_EQ(searcher.GetPortIndex(), 3);
    ASSERT_TRUE(searcher.Open());
    EXPECT_TRUE(shell.DiagHas("CCommNanoQ::Open(): owAcquireEx('{3,5}') OK."));
    CNanoQLink::RomID again{};
    EXPECT_TRUE(searcher.RdDeviceID(again));
    EXPECT_EQ(again, rom);
    searcher.Close();
    EXPECT_TRUE(shell.DiagHas("CCommNanoQ::Close(): Port '0x03' successfully closed."));

    // The same adapter with only a thermometer of another family on it:
    // the adapter opens, the logger is not found.
    std::vector<BYTE> other = {0x28, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0};
    other[7] = OneWireCrc8(other.data(), 7);
    char text[17];
    for (int i = 0; i < 8; ++i)
        std::snprintf(text + 2 * i, 3, "%02X", other[i]);
    com3.reset();
    sim = std::make_unique<CSimProcess>();
    ASSERT_TRUE(sim->Start(kNanoQSimDir + "onewire_sim.py", {"--logger", WriteLogger("alone", text, "00")}, error))
        << error;
    com3 = std::make_unique<CScopedComPort>(3, sim->PtyPath());
    ASSERT_TRUE(searcher.Open());
    EXPECT_FALSE(searcher.RdDeviceID(again));
    searcher.Close();
    EXPECT_FALSE(searcher.SearchCOMPortsForNanoQDev(rom, nPortIndex));
}

TEST_F(NanoQLinkTest, StartWithoutTheLoggerSaysTheStatusCouldNotBeRead)
{
    const std::string logger = Generate("absent");
    ASSERT_NO_FATAL_FAILURE(StartSim({logger}, {"--remove-after-pages", "0"}));
    CNanoQConfig config;
    EXPECT_FALSE(link->rdStatus(config));
    config.m_RomID = {0x41, 0x5A, 0x12, 0x34, 0x56, 0x78, 0x00, 0xC8};
    config.m_nLogInterval = 600;
    EXPECT_FALSE(link->starttMission(config));
    EXPECT_TRUE(shell.Showed("ERROR: Fail reading current nano-Q device status"));
    EXPECT_TRUE(shell.DiagHas("Timeout.  Aborting script!"));
    EXPECT_FALSE(sim->HasEvent("WRITE"));
    EXPECT_FALSE(sim->HasEvent("START"));
}
