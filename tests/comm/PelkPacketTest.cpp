// The logger frame, its checksum, the error names and the command list,
// checked against bytes written out by hand from the protocol's tables.

#include "comm/CCommKorvane.h"
#include "comm/CPelkPacket.h"
#include "comm/PelkCommandList.h"
#include "comm/PelkErrors.h"
#include "tests/comm/KorvaneTestRig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<BYTE> Request(const CPelkPacket& packet)
{
    return std::vector<BYTE>(packet.GetRequest(), packet.GetRequest() + packet.GetRequestLength());
}

struct CFrameCase {
    const char* name;
    BYTE command;
    std::vector<BYTE> args;
    int address;
    BYTE sequence;
    std::vector<BYTE> expected;
};

} // namespace

// Requests of the commands the protocol's tables give arguments for, from
// host 100; the checksum makes bytes 1..end sum to 0 mod 256.
TEST(PelkPacketTest, RequestFramesMatchTheProtocolTables)
{
    CKorvaneTestShell shell;
    const std::vector<CFrameCase> cases = {
        {"identify, the worked example", 1, {}, 1, 0, {0x21, 0x01, 0x64, 0x00, 0x01, 0x00, 0x9A}},
        {"open route to port 2", 5, {2}, 5, 7, {0x21, 0x05, 0x64, 0x07, 0x05, 0x01, 0x02, 0x88}},
        {"close route", 5, {255}, 5, 8, {0x21, 0x05, 0x64, 0x08, 0x05, 0x01, 0xFF, 0x8A}},
        {"broadcast release", 5, {255}, 0, 0, {0x21, 0x00, 0x64, 0x00, 0x05, 0x01, 0xFF, 0x97}},
        {"set address 9", 4, {9}, 1, 3, {0x21, 0x01, 0x64, 0x03, 0x04, 0x01, 0x09, 0x8A}},
        {"speed 115200", 7, {7}, 1, 4, {0x21, 0x01, 0x64, 0x04, 0x07, 0x01, 0x07, 0x88}},
        {"remote break 300 ms", 9, {30}, 2, 0, {0x21, 0x02, 0x64, 0x00, 0x09, 0x01, 0x1E, 0x72}},
        {"read hardware clock", 52, {}, 1, 1, {0x21, 0x01, 0x64, 0x01, 0x34, 0x00, 0x66}},
        {"write clock 2024-03-10 02:30:00 Sunday",
         53,
         {24, 3, 10, 0, 2, 30, 0},
         1,
         2,
         {0x21, 0x01, 0x64, 0x02, 0x35, 0x07, 0x18, 0x03, 0x0A, 0x00, 0x02, 0x1E, 0x00, 0x18}},
        {"write soft clock 0x65F0A1B2", 49, {0xB2, 0xA1, 0xF0, 0x65}, 1, 0,
         {0x21, 0x01, 0x64, 0x00, 0x31, 0x04, 0xB2, 0xA1, 0xF0, 0x65, 0xBE}},
        {"power window 06:30:15 for 90 min", 65, {15, 30, 6, 0, 90}, 1, 0,
         {0x21, 0x01, 0x64, 0x00, 0x41, 0x05, 0x0F, 0x1E, 0x06, 0x00, 0x5A, 0xC8}},
        {"read flash 0x012345, 16 bytes", 132, {0x45, 0x23, 0x01, 0x10}, 1, 0,
         {0x21, 0x01, 0x64, 0x00, 0x84, 0x04, 0x45, 0x23, 0x01, 0x10, 0x9A}},
    };
    for (const CFrameCase& c : cases) {
        CCommKorvane comm;
        comm.SetSequence(c.sequence);
        CPelkPacket packet;
        packet.SetCmd(c.command);
        ASSERT_TRUE(packet.SetArgs(c.args.data(), static_cast<int>(c.args.size())));
        comm.PrepPacket(packet, c.address);
        EXPECT_EQ(Request(packet), c.expected) << c.name;
        EXPECT_EQ(comm.GetSequence(), static_cast<BYTE>(c.sequence + 1)) << c.name;
    }
}

TEST(PelkPacketTest, FrameLengthsSequenceWrapAndResponseChecks)
{
    CKorvaneTestShell shell;
    CCommKorvane comm;
    std::vector<BYTE> args(255, 0xAA);
    CPelkPacket full;
    full.SetCmd(130);
    ASSERT_TRUE(full.SetArgs(args.data(), 255));
    comm.SetSequence(254);
    comm.PrepPacket(full, 1);
    EXPECT_EQ(full.GetRequestLength(), 262);
    EXPECT_EQ(full.GetRequest()[3], 254);
    CPelkPacket next;
    next.SetCmd(1);
    next.SetArgs(nullptr, 0);
    comm.PrepPacket(next, 1);
    EXPECT_EQ(next.GetRequestLength(), 7);
    EXPECT_EQ(next.GetRequest()[3], 255);
    comm.PrepPacket(next, 1);
    EXPECT_EQ(next.GetRequest()[3], 0); // wraps

    // A good response sums to 0 from byte 1 through the checksum.
    CPelkPacket reply;
    const BYTE ack[] = {0x21, 0x64, 0x01, 0x01, 0x06, 0x00, 0x94};
    std::copy(std::begin(ack), std::end(ack), reply.GetResponse());
    reply.SetResponseLength(7);
    EXPECT_TRUE(reply.VerifyRespChecksum());
    EXPECT_TRUE(reply.IsAck());
    reply.GetResponse()[6] = 0x95;
    EXPECT_FALSE(reply.VerifyRespChecksum());
}

// A list longer than the count byte holds is refused before anything is
// built: a cut count would send the tail of the list as the checksum.
TEST(PelkPacketTest, ArgumentListThatDoesNotFitIsRefused)
{
    CKorvaneTestShell shell;
    std::vector<BYTE> args(256, 0x11);
    CPelkPacket packet;
    packet.SetCmd(59);
    EXPECT_FALSE(packet.SetArgs(args.data(), -1));
    EXPECT_FALSE(packet.SetArgs(args.data(), 256));
    EXPECT_TRUE(packet.IsRequestRefused());

    CCommKorvane comm; // not open: a refused packet must fail before the link is touched
    comm.PrepPacket(packet, 1);
    EXPECT_FALSE(comm.Transact(packet));
    EXPECT_EQ(packet.GetLastError(), PELK_ERR_REQUEST_TOO_LONG);
    EXPECT_FALSE(comm.SendCmdNoAck(packet));
    EXPECT_TRUE(shell.DiagHas("Command 59 refused: 256 argument bytes do not fit the frame (at most 255)."));

    packet.Init(); // a new request starts clean
    EXPECT_FALSE(packet.IsRequestRefused());
    EXPECT_TRUE(packet.SetArgs(args.data(), 255));
}

TEST(PelkPacketTest, ErrorNamesAndNakText)
{
    struct {
        int code;
        const char* name;
    } const names[] = {
        {0, "No error"},
        {15, "ERRNO_FLS_BADDATAPGMARK"},
        {16, "CERR_BADARG"},
        {46, "CERR_BADCMD"},
        {55, "CERR_UNSUPPORT_FLOWCALC"},
        {72, "ERRNO_AL_BAD_IDX"},
        {107, "ERRNO_I2COW_WRCFGBYTE_FAIL"},
        {112, "SCERR_INVALID_DATA"},
        {124, "CERR_FAIL_READ1LOGREC"},
        {125, "UNKNOWN ERROR"},
        {127, "UNKNOWN ERROR"},
        {128, "BEG_OW_ERRNO"},
        {129, "UNKNOWN ERROR"},
        {255, "UNKNOWN ERROR"},
        {256, "ERRNO_ZNODE_TOOMANYDEV"},
        {260, "Bad profiler command"},
        {273, "Motor controller is OFF (5V power is OFF)"},
        {277, "Bad max time per position"},
        {278, "UNKNOWN ERROR"},
        {0xFFFF, "UNKNOWN ERROR"},
        {0x10000, "No error"}, // taken as 16 bits
    };
    for (const auto& entry : names)
        EXPECT_STREQ(GetPelkErrorName(entry.code), entry.name) << entry.code;

    CKorvaneTestShell shell;
    CCommKorvane comm;
    auto reply = [](BYTE code, std::vector<BYTE> args) {
        CPelkPacket packet;
        BYTE* r = packet.GetResponse();
        r[0] = 0x21;
        r[4] = code;
        r[5] = static_cast<BYTE>(args.size());
        std::copy(args.begin(), args.end(), r + 6);
        return packet;
    };
    EXPECT_STREQ(comm.GetNakErrorText(reply(0x15, {0x04, 0x01})), "Bad profiler command");
    EXPECT_STREQ(comm.GetNakErrorText(reply(0x15, {0x2E, 0x00, 0x07})), "CERR_BADCMD");
    const char* none = "Pelk respond is not NAK or no error code returned.";
    EXPECT_STREQ(comm.GetNakErrorText(reply(0x15, {0x04})), none);
    EXPECT_STREQ(comm.GetNakErrorText(reply(0x06, {0x04, 0x01})), none);
    EXPECT_STREQ(comm.GetNakErrorText(reply(0x15, {})), none);
}

TEST(PelkPacketTest, CommandListRowsAndGaps)
{
    EXPECT_EQ(GetPelkCommandCount(), 118);
    const CPelkCmdInfo* rows = GetPelkCommandList();
    EXPECT_EQ(rows[GetPelkCommandCount()].mnemonic, nullptr);
    int previous = 0;
    for (int i = 0; i < GetPelkCommandCount(); ++i) {
        EXPECT_GT(rows[i].nCode, previous) << "rows rise by code";
        previous = rows[i].nCode;
    }
    for (int gap : {0, 47, 61, 62, 63, 78, 79, 105, 111, 119, 127, 139, 200, 239, 242})
        EXPECT_EQ(FindPelkCommand(gap), nullptr) << gap;
    struct {
        int code;
        const char* mnemonic;
    } const named[] = {{1, "ID"}, {5, "OPENCOMMUX"}, {52, "RDHARDRTC"}, {104, "SETANAMUX"},
                       {118, "SET_ADPROG_FLAG"}, {138, "RDSIGNATURE"}, {240, "DBRDRAINVAR"}, {241, "TEST10MSTIMER"}};
    for (const auto& entry : named) {
        const CPelkCmdInfo* row = FindPelkCommand(entry.code);
        ASSERT_NE(row, nullptr) << entry.code;
        EXPECT_STREQ(row->mnemonic, entry.mnemonic);
    }
    EXPECT_STREQ(FindPelkCommand(6)->description,
                 "temporary set primary COM baud. 0=1200,1=2400,2=4800,3=9600,4=19200,5-38400,6=57600,7=115200");
    EXPECT_STREQ(FindPelkCommand(10)->description, "send buf data to suart (don't wait for ack)");
    EXPECT_STREQ(FindPelkCommand(2)->description, "");
    int described = 0;
    for (int i = 0; i < GetPelkCommandCount(); ++i)
        described += rows[i].description[0] != '\0' ? 1 : 0;
    EXPECT_EQ(described, 15);
}
