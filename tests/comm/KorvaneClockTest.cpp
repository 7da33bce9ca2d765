// Identification, the logger clocks and the basic commands against the
// simulated logger. Clock conversions are checked against the system's
// time-zone database through date(1), on days when the clocks change.

#include "comm/CCommKorvane.h"
#include "comm/CCommOption.h"
#include "comm/CommChain.h"
#include "comm/TimeZoneOffset.h"
#include "platform/win/WinUser.h"
#include "tests/comm/KorvaneTestRig.h"
#include "tests/core/ScopedTimeZone.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Runs date(1) in a time zone and returns its output without the line end.
std::string RunDate(const std::string& zone, const std::string& args)
{
    std::string command = "TZ='" + zone + "' date " + args;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return {};
    char buffer[128] = {};
    std::string output;
    while (std::fgets(buffer, sizeof(buffer), pipe) != nullptr)
        output += buffer;
    ::pclose(pipe);
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r'))
        output.pop_back();
    return output;
}

// One simulated logger on a direct link.
class CDirectLogger {
public:
    bool Open(const std::vector<std::string>& args, std::string& error)
    {
        if (!link.Start(args, error))
            return false;
        link.FillPortInfo(info);
        return OpenCommLink(&comm, &chain, info, nullptr) == TRUE;
    }

    CSimLink link;
    CCommOption chain;
    CCommPortInfo info;
    CCommKorvane comm;
};

class KorvaneClockTest : public ::testing::Test {
protected:
    void Open(const std::vector<std::string>& args)
    {
        std::string error;
        ASSERT_TRUE(m_logger.Open(args, error)) << error;
    }

    CKorvaneTestShell m_shell;
    CDirectLogger m_logger;
};

} // namespace

// The logger's calendar bytes against date(1) on both sides of each change
// of the clocks, the repeated autumn hour included.
TEST(KorvaneClockZoneTest, ClockBytesFollowTheTimeZoneDatabase)
{
    struct CZoneCase {
        const char* zone;
        const char* local; // a local time that exists once
        long long instant; // an instant written to the logger
    };
    const std::vector<CZoneCase> cases = {
        {"America/New_York", "2024-03-10 01:59:59", 1710053999},  // just before spring forward
        {"America/New_York", "2024-03-10 03:00:00", 1710054000},  // just after
        {"America/New_York", "2024-11-03 00:59:59", 1730609999},
        {"America/New_York", "2024-11-03 02:00:00", 1730613600},  // 01:00 EST, the repeated hour's second pass
        {"Europe/Berlin", "2024-03-31 03:30:00", 1711846800},   // 03:00 CEST, the first summer second
        {"Europe/Berlin", "2024-10-27 03:00:00", 1729991700},     // 02:15 CET, after the repeat
        {"Australia/Sydney", "2024-04-07 03:00:00", 1712417400},  // 02:30 AEDT, the repeated hour's first pass
        {"UTC", "2069-12-31 23:59:59", 3155759999},
    };
    for (const CZoneCase& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.local);
        CScopedTimeZone zone(c.zone);
        CKorvaneTestShell shell;
        // Reading: the logger shows the local time; the program gets the
        // instant date(1) gives for it.
        const std::string epoch = RunDate(c.zone, "-d '" + std::string(c.local) + "' +%s");
        ASSERT_FALSE(epoch.empty());
        const std::string bytes = RunDate(c.zone, "-d '" + std::string(c.local) + "' +%y/%-m/%-d/%w/%-H/%-M/%-S");
        CDirectLogger reader;
        std::string error;
        ASSERT_TRUE(reader.Open({"--device", "addr=1,rtc=" + bytes}, error)) << error;
        CTime time;
        int nError = -1;
        ASSERT_TRUE(reader.comm.RdRTC(time, 1, &nError));
        EXPECT_EQ(nError, 0);
        EXPECT_EQ(static_cast<long long>(time.GetTime()), std::stoll(epoch));

        // Writing: the logger receives the instant's local calendar.
        EXPECT_TRUE(reader.comm.WrRTC(CTime(static_cast<__time64_t>(c.instant)), 1));
        const std::string expected =
            RunDate(c.zone, "-d @" + std::to_string(c.instant) + " '+%-y %-m %-d %w %-H %-M %-S'");
        EXPECT_TRUE(reader.link.sim.HasEvent("WRRTC 1 " + expected)) << expected;
    }
}

// Two-digit years below 70 are this century's.
TEST_F(KorvaneClockTest, YearBytePivotsAt70AndBadCalendarsAreRefused)
{
    struct {
        const char* bytes;
        int year;
    } const pivots[] = {{"69/12/31/0/23/59/59", 2069}, {"70/1/1/4/0/0/0", 1970}, {"0/2/29/2/12/0/0", 2000},
                        {"99/6/15/2/8/30/0", 1999}};
    for (const auto& p : pivots) {
        CKorvaneTestShell shell;
        CDirectLogger logger;
        std::string error;
        ASSERT_TRUE(logger.Open({"--device", std::string("addr=1,rtc=") + p.bytes}, error)) << error;
        CTime time;
        ASSERT_TRUE(logger.comm.RdRTC(time, 1, nullptr)) << p.bytes;
        EXPECT_EQ(time.GetYear(), p.year) << p.bytes;
    }
    for (const char* bad : {"24/13/1/0/0/0/0", "24/1/0/0/0/0/0", "24/1/1/0/24/0/0", "24/1/1/0/0/60/0", "23/2/29/3/12/0/0",
                            "24/4/31/3/12/0/0"}) {
        CKorvaneTestShell shell;
        CDirectLogger logger;
        std::string error;
        ASSERT_TRUE(logger.Open({"--device", std::string("addr=1,rtc=") + bad}, error)) << error;
        CTime time(12345);
        int nError = 0;
        EXPECT_FALSE(logger.comm.RdRTC(time, 1, &nError)) << bad;
        EXPECT_EQ(nError, PELK_ERR_BAD_LENGTH);
        EXPECT_EQ(time.GetTime(), 12345);
    }
}

TEST_F(KorvaneClockTest, ClockSourceIsFoundOnTheFirstRead)
{
    struct {
        const char* clock;
        int source;
    } const cases[] = {{"hard", CCommKorvane::CLOCK_HARDWARE},
                       {"stuck", CCommKorvane::CLOCK_SOFT}, // answers 52 with a clock that does not run
                       {"soft", CCommKorvane::CLOCK_SOFT}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clock);
        CKorvaneTestShell shell;
        shell.trySoftRTC = TRUE;
        CDirectLogger logger;
        std::string error;
        ASSERT_TRUE(logger.Open({"--device", std::string("addr=1,clock=") + c.clock}, error)) << error;
        CTime time;
        ASSERT_TRUE(logger.comm.ReadClock(time, 1));
        EXPECT_EQ(logger.comm.GetClockSource(), c.source);
        const CTime target(static_cast<__time64_t>(1700000000));
        ASSERT_TRUE(logger.comm.WriteClock(target, 1));
        const bool bSoft = c.source == CCommKorvane::CLOCK_SOFT;
        EXPECT_EQ(logger.link.sim.HasEvent("WRSOFTRTC 1 1700000000"), bSoft);
        EXPECT_EQ(logger.link.sim.HasEvent("WRRTC 1"), !bSoft);
        if (std::string(c.clock) == "soft") {
            EXPECT_TRUE(shell.DiagHas("Try reading Soft RTC."));
        }
    }
}

// The default of "TZOffsetSec" is the zone's standard offset whatever the
// season, and follows a change of zone while the program runs.
TEST(ClockOffsetTest, DefaultOffsetIsTheStandardOffsetOfTheCurrentZone)
{
    struct CZoneCase {
        const char* zone;
        long nWestSec;
    };
    const CZoneCase cases[] = {
        {"UTC", 0}, {"America/New_York", 5 * 3600}, {"Europe/Berlin", -3600}, {"Asia/Kolkata", -(5 * 3600 + 1800)},
        {"Australia/Adelaide", -(9 * 3600 + 1800)},
    };
    CKorvaneSettings defaults;
    for (const CZoneCase& c : cases) {
        SCOPED_TRACE(c.zone);
        CScopedTimeZone zone(c.zone);
        EXPECT_EQ(StandardTimeOffsetSec(), c.nWestSec);
        EXPECT_EQ(defaults.GetTZOffsetSec(), c.nWestSec);
    }
}

TEST_F(KorvaneClockTest, SyncSendsLocalTimeTwoSecondsAheadShiftedByTheSetting)
{
    CScopedTimeZone zone("America/Denver");
    ASSERT_NO_FATAL_FAILURE(Open({}));
    // Read back through the simulated clock, which keeps what it was given.
    auto loggerAhead = [&]() {
        CTime time;
        EXPECT_TRUE(m_logger.comm.ReadClock(time, 1));
        return static_cast<long long>(time.GetTime()) - static_cast<long long>(std::time(nullptr));
    };
    ASSERT_TRUE(m_logger.comm.SyncClockToPC(1));
    long long ahead = loggerAhead();
    EXPECT_GE(ahead, 1);
    EXPECT_LE(ahead, 3);
    m_shell.tzOffsetSet = true;
    m_shell.tzOffsetSec = static_cast<int>(StandardTimeOffsetSec()) + 3600; // one hour further west
    ASSERT_TRUE(m_logger.comm.SyncClockToPC(1));
    ahead = loggerAhead();
    EXPECT_GE(ahead, -3600 + 1);
    EXPECT_LE(ahead, -3600 + 3);
}

TEST_F(KorvaneClockTest, UnsetClockIsSetAndASetOneLeftAlone)
{
    for (const char* bytes : {"0/1/1/6/0/0/5", "24/5/1/3/9/0/0"}) {
        CKorvaneTestShell shell;
        CDirectLogger logger;
        std::string error;
        ASSERT_TRUE(logger.Open({"--device", std::string("addr=1,rtc=") + bytes}, error)) << error;
        EXPECT_TRUE(logger.comm.FixClockIfUnset(1));
        EXPECT_EQ(logger.link.sim.HasEvent("WRRTC 1"), bytes[0] == '0') << bytes;
    }
}

// Identity by model code: the last two reply bytes mean different things
// to different logger generations.
TEST_F(KorvaneClockTest, IdentityFieldsFollowTheModelCode)
{
    struct {
        int model;
        WORD firmware;
        WORD hardware; // IdentifyDevice
        WORD hardwareRd; // RdDeviceID
    } const cases[] = {
        {500, 0, 0x0703, 0x0703}, {605, 0, 0x0703, 0x0703}, {598, 7, 3, 3}, {612, 7, 3, 3}, {800, 7, 3, 8},
    };
    for (const auto& c : cases) {
        CKorvaneTestShell shell;
        CDirectLogger logger;
        std::string error;
        ASSERT_TRUE(logger.Open({"--device", "addr=2,id=9,ver=3/7,model=" + std::to_string(c.model)}, error))
            << error;
        WORD deviceID = 0, model = 0, firmware = 0, hardware = 0;
        int address = 2;
        ASSERT_TRUE(logger.comm.IdentifyDevice(deviceID, model, firmware, hardware, address));
        EXPECT_EQ(model, c.model);
        EXPECT_EQ(firmware, c.firmware) << c.model;
        EXPECT_EQ(hardware, c.hardware) << c.model;
        address = 0; // asks the reply who answered
        ASSERT_TRUE(logger.comm.RdDeviceID(deviceID, model, firmware, hardware, address));
        EXPECT_EQ(hardware, c.hardwareRd) << c.model;
        EXPECT_EQ(address, 2);
    }
}

TEST(KorvaneAddressTest, AddressChangeMustBeAnsweredFromTheNewAddress)
{
    for (bool bKeeps : {false, true}) {
        CKorvaneTestShell shell;
        CDirectLogger logger;
        std::string error;
        ASSERT_TRUE(logger.Open({"--device", bKeeps ? "addr=3,keepaddr=1" : "addr=3"}, error)) << error;
        EXPECT_EQ(logger.comm.SetAddress(8, 3), bKeeps ? FALSE : TRUE);
        EXPECT_EQ(logger.link.sim.HasEvent("SETADDR 3 8"), !bKeeps);
        WORD deviceID = 0, model = 0, firmware = 0, hardware = 0;
        int address = bKeeps ? 3 : 8;
        EXPECT_TRUE(logger.comm.IdentifyDevice(deviceID, model, firmware, hardware, address));
    }
}

// The logger answers at its old speed and then listens at the new one; a
// port left at the old speed garbles every byte the logger hears.
TEST_F(KorvaneClockTest, SpeedChangeMovesBothEndsOrNeither)
{
    ASSERT_NO_FATAL_FAILURE(Open({"--check-baud"}));
    EXPECT_EQ(CCommKorvane::BaudFromIndex(7), 115200);
    EXPECT_EQ(CCommKorvane::BaudFromIndex(8), -1);
    ASSERT_TRUE(m_logger.comm.SetPortBaud(7, 1));
    EXPECT_TRUE(m_logger.link.sim.HasEvent("BAUD 1 115200 1"));
    EXPECT_EQ(m_logger.comm.GetPortInfo().GetBaudRate(), 115200);
    WORD deviceID = 0, model = 0, firmware = 0, hardware = 0;
    int address = 1;
    EXPECT_TRUE(m_logger.comm.IdentifyDevice(deviceID, model, firmware, hardware, address));

    // An index the logger refuses: both commands fail, the port stays.
    EXPECT_FALSE(m_logger.comm.SetPortBaud(9, 1));
    EXPECT_EQ(m_logger.comm.GetPortInfo().GetBaudRate(), 115200);
    EXPECT_TRUE(m_logger.comm.IdentifyDevice(deviceID, model, firmware, hardware, address));
    EXPECT_FALSE(m_logger.link.sim.HasEvent("GARBLED"));
}

TEST_F(KorvaneClockTest, PowerWindowsTravelAsSecondsMinutesHoursAndDuration)
{
    ASSERT_NO_FATAL_FAILURE(Open({}));
    CCellPowerWindows single;
    single.nMode = CCellPowerWindows::ModeSingle;
    single.nStart[0] = 6 * 3600 + 30 * 60 + 15;
    single.nDuration[0] = 90 * 60;
    ASSERT_TRUE(m_logger.comm.SetCommDevPower(single, 1));
    EXPECT_TRUE(m_logger.link.sim.HasEvent("PROGCOMMPWR 1 0f1e06005a"));
    CCellPowerWindows read;
    ASSERT_TRUE(m_logger.comm.RdCommDevPower(read, 1));
    EXPECT_EQ(read.nMode, CCellPowerWindows::ModeSingle);
    EXPECT_EQ(read.nStart[0], single.nStart[0]);
    EXPECT_EQ(read.nDuration[0], single.nDuration[0]);

    CCellPowerWindows four;
    four.nMode = 1;
    four.nStart[1] = 23 * 3600;
    four.nDuration[1] = 300 * 60; // crosses the high byte
    ASSERT_TRUE(m_logger.comm.SetCommDevPower(four, 1));
    EXPECT_TRUE(m_logger.link.sim.HasEvent("PROGCOMMPWR 1 " + std::string(10, '0') + "000017012c" + std::string(20, '0')));
    ASSERT_TRUE(m_logger.comm.RdCommDevPower(read, 1));
    EXPECT_EQ(read.nMode, 1);
    EXPECT_EQ(read.nStart[0], CCellPowerWindows::Unused);
    EXPECT_EQ(read.nStart[1], 23 * 3600);
    EXPECT_EQ(read.nDuration[1], 300 * 60);
}

// A single window of no length would cut the logger off for good: three
// questions, and a No to any of them sends nothing.
TEST_F(KorvaneClockTest, PermanentPowerOffIsAskedThreeTimes)
{
    ASSERT_NO_FATAL_FAILURE(Open({}));
    CCellPowerWindows off;
    off.nMode = CCellPowerWindows::ModeSingle;
    off.nStart[0] = 3600;
    off.nDuration[0] = 30; // under a minute
    m_shell.boxAnswer = IDNO;
    EXPECT_TRUE(m_logger.comm.SetCommDevPower(off, 1));
    EXPECT_EQ(m_shell.boxes.size(), 1u);
    EXPECT_FALSE(m_logger.link.sim.HasEvent("PROGCOMMPWR"));
    m_shell.boxAnswer = IDYES;
    EXPECT_TRUE(m_logger.comm.SetCommDevPower(off, 1));
    ASSERT_EQ(m_shell.boxes.size(), 4u);
    EXPECT_EQ(m_shell.boxes[3].rfind("Last WARNING:", 0), 0u);
    EXPECT_TRUE(m_logger.link.sim.HasEvent("PROGCOMMPWR 1 0000010000"));
}

TEST_F(KorvaneClockTest, BasicCommandsCheckTheirReplyLengths)
{
    ASSERT_NO_FATAL_FAILURE(Open({}));
    BYTE ee[32] = {};
    ASSERT_TRUE(m_logger.comm.RdEEVar(4, ee, 1));
    EXPECT_EQ(ee[0], 4);
    EXPECT_EQ(ee[31], 35);
    EXPECT_TRUE(m_logger.comm.RdEEVar(4, nullptr, 1));
    DWORD signature = 0;
    ASSERT_TRUE(m_logger.comm.RdCpuSignature(signature, 1));
    EXPECT_EQ(signature, 0x02971Eu);
    BYTE flash[16] = {};
    ASSERT_TRUE(m_logger.comm.RdFlash(1, flash, 0x012345, 16));
    EXPECT_EQ(flash[0], 0x45);
    EXPECT_EQ(flash[15], 0x54);
    BOOL bOn = FALSE;
    ASSERT_TRUE(m_logger.comm.RdSwitchPower(2, bOn, 1));
    EXPECT_TRUE(bOn);
    BOOL bFlag = FALSE;
    ASSERT_TRUE(m_logger.comm.RdFlag54(bFlag, 1));
    EXPECT_TRUE(bFlag);
    BYTE value = 0;
    ASSERT_TRUE(m_logger.comm.RdByte55(value, 1));
    EXPECT_EQ(value, 0x5A);
    EXPECT_TRUE(m_logger.comm.SwitchPower(1, 1, 0, 1));
    EXPECT_TRUE(m_logger.comm.WrSlotCmd104(16, 3, 1));
    EXPECT_TRUE(m_logger.comm.WrSlotCmd101(15, 2, 0x1234, 1));
    EXPECT_TRUE(m_logger.comm.EraseFlash(1));
    EXPECT_TRUE(m_logger.comm.CheckBootLoader(1));
    EXPECT_TRUE(m_logger.comm.RunAppCode(1));
    EXPECT_TRUE(m_logger.link.sim.HasEvent("SWITCHPWR 1 010100"));
    EXPECT_TRUE(m_logger.link.sim.HasEvent("SLOT104 1 0203"));
    EXPECT_TRUE(m_logger.link.sim.HasEvent("SLOT101 1 01023412"));
    EXPECT_TRUE(m_logger.link.sim.HasEvent("RUNPROG 1 01"));
    // A command the logger does not know: NAK with its error name.
    CPelkPacket packet;
    packet.SetCmd(200);
    packet.SetArgs(nullptr, 0);
    m_logger.comm.PrepPacket(packet, 1);
    EXPECT_FALSE(m_logger.comm.Transact(packet));
    EXPECT_EQ(packet.GetLastError(), PELK_ERR_NAK);
    EXPECT_STREQ(m_logger.comm.GetNakErrorText(packet), "CERR_BADCMD");
}

TEST(KorvaneReplyParseTest, EightByteEntriesGiveTheirFirstFourBytes)
{
    CPelkPacket packet;
    BYTE* r = packet.GetResponse();
    r[5] = 32;
    for (int i = 0; i < 32; ++i)
        r[6 + i] = static_cast<BYTE>(i);
    CDWordArray values;
    ASSERT_TRUE(CCommKorvane::ParseDWordReply(values, 3, packet)); // four entries
    ASSERT_EQ(values.GetSize(), 4);
    EXPECT_EQ(values[0], 0x03020100u);
    EXPECT_EQ(values[3], 0x1B1A1918u);
    EXPECT_FALSE(CCommKorvane::ParseDWordReply(values, 0, packet)); // one entry wants 8 bytes
    EXPECT_FALSE(CCommKorvane::ParseDWordReply(values, 7, packet));
    EXPECT_EQ(CCommKorvane::BcdToDec(0x59), 59);
}
