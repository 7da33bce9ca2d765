#include "platform/onewire/OneWireKit.h"
#include "platform/onewire/SerialOneWireAdapter.h"

#include "tests/sim/PtyPair.h"
#include "tests/sim/SimProcess.h"
#include "tests/support/SystemPython.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr int kKitComNumber = 41;
constexpr const char* kKitPortText = "{41,5}";
constexpr int kSlowestAnswerMs = 15000;

const std::string kRom21 = "210A0B0C0D0E0FF2";
const std::string kRom41 = "41112233445566B2";

std::vector<BYTE> FromHex(const std::string& text)
{
    std::vector<BYTE> bytes;
    for (size_t i = 0; i + 1 < text.size(); i += 2)
        bytes.push_back(static_cast<BYTE>(std::stoi(text.substr(i, 2), nullptr, 16)));
    return bytes;
}

std::string ToHex(const BYTE* data, int length)
{
    std::string text;
    char digits[3];
    for (int i = 0; i < length; ++i) {
        std::snprintf(digits, sizeof(digits), "%02X", data[i]);
        text += digits;
    }
    return text;
}

// 64 log bytes that differ from page to page, and include the data-mode
// escape byte 0xE3 of the serial line driver.
std::string LogBytesHex()
{
    std::string text;
    char digits[3];
    for (int i = 0; i < 64; ++i) {
        std::snprintf(digits, sizeof(digits), "%02X", (i * 37 + 0xE3) & 0xFF);
        text += digits;
    }
    return text;
}

std::vector<int> PopAllErrors()
{
    std::vector<int> errors;
    while (owHasErrors())
        errors.push_back(owGetErrorNum());
    return errors;
}

bool Contains(const std::vector<int>& errors, int error)
{
    for (int e : errors)
        if (e == error)
            return true;
    return false;
}

class OneWireKitTest : public ::testing::Test {
protected:
    void SetUp() override { owClearErrors(); }

    void TearDown() override
    {
        if (m_handle >= 0)
            owRelease(m_handle);
    }

    std::string WriteLoggerFile(const std::string& name, const std::string& rom)
    {
        const std::string path = (std::filesystem::temp_directory_path() / (name + ".json")).string();
        std::ofstream(path) << "{\"rom\": \"" << rom << "\", \"clock\": \"stopped\", \"memory\": {\"0x1000\": \""
                            << LogBytesHex() << "\"}}";
        return path;
    }

    // Starts the simulator with the loggers named and the extra arguments,
    // and maps the kit's COM port to it.
    void StartSim(const std::vector<std::string>& roms, std::vector<std::string> extra = {})
    {
        std::vector<std::string> args;
        int index = 0;
        for (const std::string& rom : roms) {
            args.push_back("--logger");
            args.push_back(WriteLoggerFile("logger" + std::to_string(index++), rom));
        }
        args.insert(args.end(), extra.begin(), extra.end());
        m_sim = std::make_unique<CSimProcess>();
        std::string error;
        ASSERT_TRUE(m_sim->Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/onewire_sim.py", args, error)) << error;
        m_port = std::make_unique<CScopedComPort>(kKitComNumber, m_sim->PtyPath());
    }

    void Acquire()
    {
        m_handle = owAcquireEx(kKitPortText);
        ASSERT_GE(m_handle, 0) << "error " << owGetErrorNum();
    }

    // Reads the page of the logger with the family's read command through
    // owAccess and owBlock: the command and address, then the 32 bytes and
    // the inverted CRC back.
    struct PageRead {
        std::vector<BYTE> sent;
        std::vector<BYTE> reply;
        WORD residue = 0;
    };
    PageRead ReadPage(const std::string& rom, int page)
    {
        PageRead read;
        std::vector<BYTE> romBytes = FromHex(rom);
        owSerialNum(m_handle, romBytes.data(), FALSE);
        EXPECT_TRUE(owAccess(m_handle));
        const int address = page * 32;
        read.sent = {romBytes[0] == 0x41 ? BYTE{0x69} : BYTE{0xA5}, static_cast<BYTE>(address & 0xFF),
            static_cast<BYTE>(address >> 8)};
        std::vector<BYTE> block = read.sent;
        if (romBytes[0] == 0x41)
            block.insert(block.end(), 8, 0xFF);
        const size_t head = block.size();
        block.insert(block.end(), 34, 0xFF);
        EXPECT_TRUE(owBlock(m_handle, FALSE, block.data(), static_cast<int>(block.size())));
        read.reply.assign(block.begin() + static_cast<long>(head), block.end());
        WORD crc = OneWireCrc16(read.sent.data(), 3);
        read.residue = OneWireCrc16(read.reply.data(), 34, crc);
        return read;
    }

    std::unique_ptr<CSimProcess> m_sim;
    std::unique_ptr<CScopedComPort> m_port;
    int m_handle = -1;
};

TEST_F(OneWireKitTest, AcquiresAndReleasesTheSerialAdapterAgainAndAgain)
{
    StartSim({kRom21});
    for (int round = 0; round < 3; ++round) {
        Acquire();
        EXPECT_TRUE(owTouchReset(m_handle)) << "round " << round;
        // A release right after a block, with the driver in data mode.
        BYTE readRom[9] = {0x33, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
        EXPECT_TRUE(owBlock(m_handle, TRUE, readRom, sizeof(readRom)));
        EXPECT_EQ(ToHex(readRom + 1, 8), kRom21);
        owRelease(m_handle);
        m_handle = -1;
    }
    EXPECT_FALSE(owHasErrors());
    EXPECT_GE(m_sim->CountEvents("RESET"), 6);
}

TEST_F(OneWireKitTest, ADriverLeftInDataModeIsTakenBack)
{
    StartSim({kRom21});
    {
        // An owner that ended without leaving data mode (and a line that
        // carries no break to reset the driver).
        CPtyPeer earlier;
        std::string error;
        ASSERT_TRUE(earlier.Open(m_sim->PtyPath(), error)) << error;
        ASSERT_TRUE(earlier.Write("\xC1\xE1"));
    }
    Acquire();
    EXPECT_TRUE(owTouchReset(m_handle));
    EXPECT_FALSE(owHasErrors());
}

TEST_F(OneWireKitTest, TheSerialPortIsHeldByOneAdapterAtATime)
{
    StartSim({kRom21});
    Acquire();
    EXPECT_EQ(owAcquireEx(kKitPortText), -1);
    EXPECT_EQ(owGetErrorNum(), OWERROR_OPENCOM_FAILED);
    EXPECT_TRUE(owTouchReset(m_handle)) << "the first owner keeps working";
}

// The search built from single time slots (what adapters without a search
// accelerator use), run through the serial driver's single-bit commands.
class CBitwiseSearchAdapter : public CSerialOneWireAdapter {
protected:
    BOOL SearchPass(BYTE command, const BYTE directions[8], BYTE rom[8], uint64_t& discrepancies) override
    {
        return COneWireAdapter::SearchPass(command, directions, rom, discrepancies);
    }
};

TEST_F(OneWireKitTest, TheBitwiseSearchFindsWhatTheAcceleratorFinds)
{
    StartSim({kRom21, kRom41, "41FFEEDDCCBBAA50"});
    CBitwiseSearchAdapter adapter;
    ASSERT_TRUE(adapter.Open(kKitComNumber));
    std::vector<std::string> found;
    BYTE rom[8];
    for (BOOL more = adapter.First(TRUE, FALSE); more && found.size() < 4; more = adapter.Next(TRUE, FALSE)) {
        adapter.GetSerialNum(rom);
        found.push_back(ToHex(rom, 8));
    }
    EXPECT_EQ(std::set<std::string>(found.begin(), found.end()),
        (std::set<std::string>{kRom21, kRom41, "41FFEEDDCCBBAA50"}));
    EXPECT_EQ(found.size(), 3U);
    adapter.FamilySearchSetup(0x21);
    ASSERT_TRUE(adapter.Next(TRUE, FALSE));
    adapter.GetSerialNum(rom);
    EXPECT_EQ(ToHex(rom, 8), kRom21);
    EXPECT_FALSE(owHasErrors());
}

TEST_F(OneWireKitTest, SearchFindsBothLoggersAndTheFamilySearchTheOneAskedFor)
{
    StartSim({kRom21, kRom41});
    Acquire();
    std::set<std::string> found;
    BYTE rom[8];
    for (BOOL more = owFirst(m_handle, TRUE, FALSE); more; more = owNext(m_handle, TRUE, FALSE)) {
        owSerialNum(m_handle, rom, TRUE);
        found.insert(ToHex(rom, 8));
        ASSERT_LE(found.size(), 2U);
    }
    EXPECT_EQ(found, (std::set<std::string>{kRom21, kRom41}));
    EXPECT_TRUE(m_sim->HasEvent("SEARCH " + kRom21));
    EXPECT_TRUE(m_sim->HasEvent("SEARCH " + kRom41));

    // The plain search meets 0x41 first (bit 5 of the family code decides);
    // a family search starts at the family asked for, either way.
    owFamilySearchSetup(m_handle, 0x41);
    ASSERT_TRUE(owNext(m_handle, TRUE, FALSE));
    owSerialNum(m_handle, rom, TRUE);
    EXPECT_EQ(ToHex(rom, 8), kRom41);
    owFamilySearchSetup(m_handle, 0x21);
    ASSERT_TRUE(owNext(m_handle, TRUE, FALSE));
    owSerialNum(m_handle, rom, TRUE);
    EXPECT_EQ(ToHex(rom, 8), kRom21);
    EXPECT_FALSE(owHasErrors());
}

TEST_F(OneWireKitTest, AccessAndBlockReadAPageWhoseCrcChecks)
{
    StartSim({kRom21, kRom41});
    Acquire();
    const std::vector<BYTE> log = FromHex(LogBytesHex());
    for (const std::string& rom : {kRom21, kRom41}) {
        PageRead read = ReadPage(rom, 129);
        EXPECT_EQ(read.residue, 0xB001) << rom;
        EXPECT_EQ(std::vector<BYTE>(read.reply.begin(), read.reply.begin() + 32),
            std::vector<BYTE>(log.begin() + 32, log.end()))
            << rom;
        EXPECT_TRUE(m_sim->HasEvent("SELECT " + rom));
        EXPECT_TRUE(m_sim->WaitEvent("READ " + rom + " 129", kSlowestAnswerMs));
    }
    EXPECT_FALSE(owHasErrors());
}

TEST_F(OneWireKitTest, APageWithABadCrcComesBackAsReceived)
{
    StartSim({kRom41}, {"--bad-crc", "128"});
    Acquire();
    const std::vector<BYTE> log = FromHex(LogBytesHex());
    PageRead first = ReadPage(kRom41, 128);
    EXPECT_NE(first.residue, 0xB001);
    EXPECT_EQ(std::vector<BYTE>(first.reply.begin(), first.reply.begin() + 32),
        std::vector<BYTE>(log.begin(), log.begin() + 32));
    EXPECT_TRUE(m_sim->HasEvent("BADCRC 128"));
    EXPECT_FALSE(owHasErrors()) << "checking the CRC is the caller's business";
    EXPECT_EQ(ReadPage(kRom41, 128).residue, 0xB001);
}

TEST_F(OneWireKitTest, ByteCallsReadTheRomAndCarryTheEscapeByte)
{
    StartSim({kRom21});
    Acquire();
    ASSERT_TRUE(owTouchReset(m_handle));
    ASSERT_TRUE(owWriteByte(m_handle, 0x33));
    BYTE rom[8];
    for (BYTE& byte : rom) {
        const int value = owReadByte(m_handle);
        ASSERT_GE(value, 0);
        byte = static_cast<BYTE>(value);
    }
    EXPECT_EQ(ToHex(rom, 8), kRom21);
    EXPECT_EQ(OneWireCrc8(rom, 8), 0);

    // Write scratchpad 0xE3 0xE3 0x00 at 0x20B and read it back: the escape
    // byte travels doubled and comes back single.
    owSerialNum(m_handle, rom, FALSE);
    ASSERT_TRUE(owAccess(m_handle));
    BYTE write[] = {0x0F, 0x0B, 0x02, 0xE3, 0xE3, 0x00};
    ASSERT_TRUE(owBlock(m_handle, FALSE, write, sizeof(write)));
    ASSERT_TRUE(owAccess(m_handle));
    EXPECT_EQ(owTouchByte(m_handle, 0xAA), 0xAA);
    BYTE readBack[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    ASSERT_TRUE(owBlock(m_handle, FALSE, readBack, sizeof(readBack)));
    EXPECT_EQ(ToHex(readBack, 6), "0B020DE3E300");
    EXPECT_FALSE(owHasErrors());
}

TEST_F(OneWireKitTest, DeviceCommandsGoOutByteByByte)
{
    StartSim({kRom41});
    Acquire();
    std::vector<BYTE> rom = FromHex(kRom41);
    owSerialNum(m_handle, rom.data(), FALSE);
    for (const auto& [command, event] : {std::pair{0xCC, "START "}, std::pair{0x33, "STOP "}}) {
        ASSERT_TRUE(owAccess(m_handle));
        EXPECT_TRUE(owWriteByte(m_handle, command));
        for (int i = 0; i < 9; ++i)
            EXPECT_TRUE(owWriteByte(m_handle, 0xFF));
        EXPECT_TRUE(owTouchReset(m_handle));
        EXPECT_TRUE(m_sim->WaitEvent(event + kRom41, kSlowestAnswerMs)) << event;
    }
    EXPECT_FALSE(owHasErrors());

    BYTE tooBig[OW_MAX_BLOCK + 1] = {};
    EXPECT_FALSE(owBlock(m_handle, FALSE, tooBig, sizeof(tooBig)));
    EXPECT_EQ(owGetErrorNum(), OWERROR_BLOCK_TOO_BIG);
}

TEST_F(OneWireKitTest, AnEmptyNetFailsTheResetWithItsError)
{
    StartSim({kRom21}, {"--remove-after-pages", "0"});
    // The adapter is there, so the port opens.
    Acquire();
    EXPECT_FALSE(owTouchReset(m_handle));
    EXPECT_EQ(owGetErrorNum(), OWERROR_RESET_FAILED);
    owClearErrors();
    owFamilySearchSetup(m_handle, 0x21);
    EXPECT_FALSE(owNext(m_handle, TRUE, FALSE));
    EXPECT_TRUE(Contains(PopAllErrors(), OWERROR_NO_DEVICES_ON_NET));
    EXPECT_FALSE(owAccess(m_handle));
    EXPECT_TRUE(Contains(PopAllErrors(), OWERROR_RESET_FAILED));
    BYTE block[3] = {0xCC, 0xFF, 0xFF};
    EXPECT_FALSE(owBlock(m_handle, TRUE, block, sizeof(block)));
    EXPECT_TRUE(Contains(PopAllErrors(), OWERROR_RESET_FAILED));
}

TEST_F(OneWireKitTest, ALoggerLeavingMidReadFailsTheNextAccess)
{
    StartSim({kRom41}, {"--remove-after-pages", "1"});
    Acquire();
    EXPECT_EQ(ReadPage(kRom41, 128).residue, 0xB001);
    EXPECT_TRUE(m_sim->WaitEvent("REMOVED " + kRom41, kSlowestAnswerMs));
    EXPECT_FALSE(owAccess(m_handle));
    EXPECT_EQ(owGetErrorNum(), OWERROR_RESET_FAILED);
}

TEST_F(OneWireKitTest, AnAdapterThatStopsAnsweringFailsWithoutHanging)
{
    StartSim({kRom21});
    Acquire();
    m_sim->Stop();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(owTouchReset(m_handle));
    BYTE block[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_FALSE(owBlock(m_handle, TRUE, block, sizeof(block)));
    EXPECT_EQ(owTouchByte(m_handle, 0xFF), -1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    const std::vector<int> errors = PopAllErrors();
    EXPECT_TRUE(Contains(errors, OWERROR_RESET_FAILED));
    EXPECT_TRUE(Contains(errors, OWERROR_READCOM_FAILED) || Contains(errors, OWERROR_WRITECOM_FAILED));
}

// A line that is no line driver: silent, or answering nonsense.
TEST(OneWireKitLineTest, ASilentOrGarbledAdapterIsRefused)
{
    struct Case {
        const char* name;
        std::string answer; // empty: no answer at all
        int error;
    } const cases[] = {
        {"silent", "", OWERROR_DS2480_NOT_DETECTED},
        {"echo", std::string("\x17\x45\x5B\x0F\x91", 5), OWERROR_DS2480_BAD_RESPONSE},
        {"other baud", std::string("\x16\x44\x5A\x06\x93", 5), OWERROR_DS2480_WRONG_BAUD},
        {"short", std::string("\x16\x44", 2), OWERROR_DS2480_BAD_RESPONSE},
    };
    for (const Case& c : cases) {
        CPtyPair pair;
        std::string error;
        ASSERT_TRUE(pair.Start(error)) << error;
        CScopedComPort port(kKitComNumber, pair.EndA());
        CPtyPeer peer;
        ASSERT_TRUE(peer.Open(pair.EndB(), error)) << error;
        // The peer answers once the timing byte and the set-up have come.
        std::thread answer([&] {
            const std::string got = peer.Read(6, kSlowestAnswerMs);
            if (got.size() == 6 && !c.answer.empty())
                peer.Write(c.answer);
        });
        owClearErrors();
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(owAcquireEx(kKitPortText), -1) << c.name;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << c.name;
        EXPECT_EQ(owGetErrorNum(), c.error) << c.name;
        answer.join();
    }
}

TEST(OneWireKitPortTest, PortsThatCannotBeOpenedGiveMinusOneAndAnError)
{
    struct Case {
        const char* text;
        int error;
    } const cases[] = {
        {"{79,5}", OWERROR_OPENCOM_FAILED}, // COM79 names no device
        {"{1,9}", OWERROR_PORTNUM_ERROR},   // no such port type
        {"1,5", OWERROR_PORTNUM_ERROR},
        {"{1,5", OWERROR_PORTNUM_ERROR},
        {"", OWERROR_PORTNUM_ERROR},
    };
    ::unsetenv("QUORIX_COM79");
    for (const Case& c : cases) {
        owClearErrors();
        EXPECT_EQ(owAcquireEx(c.text), -1) << c.text;
        EXPECT_EQ(owGetErrorNum(), c.error) << c.text;
    }
    owClearErrors();
    EXPECT_EQ(owAcquireEx(nullptr), -1);
    EXPECT_TRUE(owHasErrors());

    // Nothing of the kind is plugged in here: USB adapter 15 is absent.
    owClearErrors();
    EXPECT_EQ(owAcquireEx("{15,6}"), -1);
    EXPECT_TRUE(owHasErrors());
}

TEST(OneWireKitPortTest, CallsOnAHandleNotAcquiredFail)
{
    owClearErrors();
    BYTE block[2] = {};
    EXPECT_FALSE(owTouchReset(3));
    EXPECT_FALSE(owBlock(-1, TRUE, block, 2));
    EXPECT_EQ(owReadByte(99), -1);
    EXPECT_FALSE(owFirst(7, TRUE, FALSE));
    EXPECT_EQ(PopAllErrors(), std::vector<int>(4, OWERROR_PORTNUM_ERROR));
    owRelease(5); // releasing what is not held is harmless
}

TEST(OneWireKitErrorTest, TheStackPopsLastFirstAndKeepsItsSizeBounded)
{
    owClearErrors();
    EXPECT_EQ(owGetErrorNum(), OWERROR_NO_ERROR_SET);
    owRaiseError(OWERROR_RESET_FAILED);
    owRaiseError(OWERROR_CRC_FAILED);
    EXPECT_EQ(owGetErrorNum(), OWERROR_CRC_FAILED);
    EXPECT_EQ(owGetErrorNum(), OWERROR_RESET_FAILED);
    EXPECT_FALSE(owHasErrors());
    for (int i = 0; i < 100000; ++i)
        owRaiseError(OWERROR_BLOCK_FAILED);
    owRaiseError(OWERROR_ACCESS_FAILED);
    EXPECT_EQ(owGetErrorNum(), OWERROR_ACCESS_FAILED);
    int count = 0;
    while (owHasErrors() && count < 1000) {
        owGetErrorNum();
        ++count;
    }
    EXPECT_LT(count, 1000);
    EXPECT_STRNE(owGetErrorMsg(OWERROR_RESET_FAILED), owGetErrorMsg(OWERROR_CRC_FAILED));
    EXPECT_NE(owGetErrorMsg(-5), nullptr);
    EXPECT_NE(owGetErrorMsg(1000), nullptr);
}

// The CRCs against crcmod's CRC-8/MAXIM and CRC-16/ARC, run in Debian's
// Python, which has the package.
TEST(OneWireCrcTest, AgreesWithCrcmod)
{
    const std::vector<std::string> vectors = {"", "00", "313233343536373839", kRom21.substr(0, 14),
        "A5000110203040506070", "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"};
    std::string script = "import crcmod.predefined as p\n"
                         "c8 = p.mkCrcFun('crc-8-maxim'); c16 = p.mkCrcFun('crc-16')\n"
                         "for h in [";
    for (const std::string& v : vectors)
        script += "'" + v + "',";
    script += "]:\n    print('%02X %04X' % (c8(bytes.fromhex(h)), c16(bytes.fromhex(h))))\n";
    const std::string path = (std::filesystem::temp_directory_path() / "crcs.py").string();
    std::ofstream(path) << script;
    FILE* pipe = ::popen((testpython::Command() + " " + path).c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    for (const std::string& v : vectors) {
        unsigned int crc8 = 0;
        unsigned int crc16 = 0;
        ASSERT_EQ(std::fscanf(pipe, "%x %x", &crc8, &crc16), 2) << "python3-crcmod missing?";
        const std::vector<BYTE> data = FromHex(v);
        EXPECT_EQ(OneWireCrc8(data.data(), static_cast<int>(data.size())), crc8) << v;
        EXPECT_EQ(OneWireCrc16(data.data(), static_cast<int>(data.size())), crc16) << v;
    }
    ::pclose(pipe);
}

} // namespace
