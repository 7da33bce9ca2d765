// Transfers over a COM port that is one end of a pseudo-terminal pair, with
// the lrzsz programs and gkermit on the other end.

#include "comm/CCommBase.h"
#include "comm/XferCodes.h"
#include "platform/win/SerialPort.h"
#include "tests/comm/CommTestShell.h"
#include "tests/comm/XferTestSupport.h"
#include "tests/sim/PtyPair.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <termios.h>

using namespace xfertest;

namespace {

constexpr int kSerialTransferComNumber = 61;
constexpr int kSerialTransferPeerEndMs = 15000;

class SerialTransferTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(m_pair.Start(error)) << error;
        m_com = std::make_unique<CScopedComPort>(kSerialTransferComNumber, m_pair.EndA());
        m_ours = m_folder.Sub("ours");
        m_theirs = m_folder.Sub("theirs");
    }

    void OpenPort(int nHandshake = HANDSHAKE_NONE)
    {
        CCommPortInfo info;
        info.SetPortIndex(kSerialTransferComNumber - 1);
        info.SetBaudRate(115200);
        info.SetHandshake(nHandshake);
        m_comm.CopyPortInfo(info);
        ASSERT_EQ(m_comm.Open(), 1);
    }

    void StartPeer(const std::vector<std::string>& argv)
    {
        std::string error;
        ASSERT_TRUE(m_peer.StartOnTty(argv, m_pair.EndB(), m_theirs, error)) << error;
    }

    // The lrzsz receivers flush their terminal's queues as they exit, which
    // on a pseudo-terminal can drop their last answer before it crossed;
    // behind socat they talk through a socket pair instead.
    void StartBridgedPeer(const std::vector<std::string>& argv)
    {
        std::string error;
        ASSERT_TRUE(m_peer.StartBridged(argv, m_pair.EndB(), m_theirs, error)) << error;
    }

    // After a failed transfer the port must go back to the pool: closed,
    // its slot free, and the device can be opened again while it exists.
    void ExpectPortReleasedAfterClose()
    {
        EXPECT_EQ(m_comm.Close(), 1);
        EXPECT_EQ(CCommBase::GetPortOwner(kSerialTransferComNumber - 1), nullptr);
    }

    CCommTestShell m_shell;
    CPtyPair m_pair;
    std::unique_ptr<CScopedComPort> m_com;
    CScratchFolder m_folder;
    std::string m_ours;
    std::string m_theirs;
    CCommBase m_comm;
    CPeerProcess m_peer;
    SDisplayRecord m_record;
    CScopedRecordingDisplay m_display{m_record};
};

bool XonXoffIsOn(CCommBase& comm)
{
    termios tio{};
    tcgetattr(comm.GetSerialPort()->GetHandle(), &tio);
    return (tio.c_iflag & IXON) != 0;
}

struct SSendCase {
    const char* name;
    const char* protocol;
    std::vector<std::string> receiver; // run in the peer's folder, file name last where it takes one
    size_t size;
    int handshake;
};

void PrintTo(const SSendCase& c, std::ostream* out)
{
    *out << c.name;
}

class SendToLrzszTest : public SerialTransferTest, public ::testing::WithParamInterface<SSendCase> {};

} // namespace

TEST_P(SendToLrzszTest, PeerReceivesTheFileByteForByte)
{
    const SSendCase& param = GetParam();
    OpenPort(param.handshake);
    const std::string content = RandomBytes(param.size, 11);
    const std::string source = m_ours + "/report.bin";
    WriteFile(source, content);
    StartBridgedPeer(param.receiver);

    const std::string protocol = param.protocol;
    int result = 0;
    if (protocol == "ZMODEM")
        result = m_comm.ZmodemSendFile(0, source.c_str());
    else
        result = m_comm.XmodemSendFile(source.c_str(), protocol == "XMODEM-1K" ? TRUE : FALSE);

    EXPECT_EQ(result, 1) << GetXferErrorText(result).GetString() << "\n" << m_shell.diag;
    EXPECT_EQ(m_peer.Wait(kSerialTransferPeerEndMs), 0) << m_peer.Log();
    std::string received = ReadFile(m_theirs + "/report.bin");
    // XMODEM fills the last block with SUB; the file length does not travel.
    ASSERT_GE(received.size(), content.size());
    EXPECT_TRUE(received.compare(0, content.size(), content) == 0);
    EXPECT_EQ(received.find_first_not_of('\x1A', content.size()), std::string::npos);
    if (protocol == "ZMODEM") {
        EXPECT_EQ(received.size(), content.size());
    }

    EXPECT_EQ(m_record.protocols, std::vector<std::string>{protocol});
    EXPECT_EQ(m_record.statuses, (std::vector<std::string>{"Waiting", "Sending"}));
    EXPECT_EQ(m_record.files.back(), source);
    EXPECT_EQ(m_record.maxBytes, static_cast<long>(content.size()));
    EXPECT_EQ(m_record.openWindows, 0);
    // Software flow control follows the port's handshake again afterwards.
    EXPECT_EQ(XonXoffIsOn(m_comm), param.handshake == HANDSHAKE_XONXOFF);
}

INSTANTIATE_TEST_SUITE_P(
    Protocols, SendToLrzszTest,
    ::testing::Values(SSendCase{"Xmodem", "XMODEM", {"rx", "-q", "report.bin"}, 96 * 1024 + 77, HANDSHAKE_XONXOFF},
                      SSendCase{"XmodemCrc1K", "XMODEM-1K", {"rx", "-q", "-c", "report.bin"}, 300 * 1024 + 5,
                                HANDSHAKE_XONXOFF},
                      SSendCase{"Zmodem", "ZMODEM", {"rz", "-q", "-y"}, 400 * 1024 + 3, HANDSHAKE_NONE},
                      SSendCase{"ZmodemOverXonXoff", "ZMODEM", {"rz", "-q", "-y"}, 64 * 1024, HANDSHAKE_XONXOFF}),
    [](const ::testing::TestParamInfo<SSendCase>& info) { return info.param.name; });

TEST_F(SerialTransferTest, XmodemReceivesFromLrzszInBothBlockSizes)
{
    OpenPort();
    const struct {
        BOOL b1K;
        std::vector<std::string> sender;
        size_t size;
    } cases[] = {
        {FALSE, {"sx", "-q", "sample.bin"}, 80 * 1024 + 100},
        {TRUE, {"sx", "-q", "-k", "sample.bin"}, 300 * 1024 + 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.b1K ? "XMODEM-1K" : "XMODEM");
        const std::string content = RandomBytes(c.size, c.b1K ? 21 : 22);
        WriteFile(m_theirs + "/sample.bin", content);
        StartPeer(c.sender);
        const std::string target = m_ours + "/sample.dat";
        int result = m_comm.XmodemRecvFile(target.c_str(), c.b1K);
        EXPECT_EQ(result, 1) << GetXferErrorText(result).GetString() << "\n" << m_peer.Log();
        EXPECT_EQ(m_peer.Wait(kSerialTransferPeerEndMs), 0) << m_peer.Log();
        std::string received = ReadFile(target);
        ASSERT_GE(received.size(), content.size());
        EXPECT_TRUE(received.compare(0, content.size(), content) == 0);
        EXPECT_EQ(received.find_first_not_of('\x1A', content.size()), std::string::npos);
        // An ordinary new file's permissions, not the private ones of the
        // scratch file it was received into.
        const mode_t mask = umask(0);
        umask(mask);
        struct stat info {};
        ASSERT_EQ(stat(target.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
        EXPECT_EQ(m_record.protocols.back(), c.b1K ? "XMODEM-1K" : "XMODEM");
        EXPECT_EQ(m_record.statuses.back(), "Receiving");
    }
}

TEST_F(SerialTransferTest, ZmodemReceivesUnderTheSendersNameOrTheSaveAsName)
{
    OpenPort();
    CScopedCurrentFolder current(m_ours);
    const std::string first = RandomBytes(350 * 1024 + 9, 31);
    WriteFile(m_theirs + "/maws-log.dat", first);
    StartPeer({"sz", "-q", "maws-log.dat"});
    int result = m_comm.ZmodemRecvFile(0, nullptr);
    EXPECT_EQ(result, 1) << GetXferErrorText(result).GetString() << "\n" << m_peer.Log();
    EXPECT_EQ(m_peer.Wait(kSerialTransferPeerEndMs), 0) << m_peer.Log();
    EXPECT_TRUE(SameBytes(ReadFile(m_ours + "/maws-log.dat"), first));
    EXPECT_EQ(m_record.protocols.back(), "ZModem");

    const std::string second = RandomBytes(20000, 32);
    WriteFile(m_theirs + "/other.dat", second);
    const std::string saveAs = m_ours + "/chosen.bin";
    StartPeer({"sz", "-q", "other.dat"});
    result = m_comm.ZmodemRecvFile(0, saveAs.c_str());
    EXPECT_EQ(result, 1) << GetXferErrorText(result).GetString() << "\n" << m_peer.Log();
    EXPECT_EQ(m_peer.Wait(kSerialTransferPeerEndMs), 0) << m_peer.Log();
    EXPECT_TRUE(SameBytes(ReadFile(saveAs), second));
    EXPECT_EQ(m_record.files.back(), saveAs);
    EXPECT_EQ(FolderNames(m_ours), (std::set<std::string>{"maws-log.dat", "chosen.bin"}));
}

TEST_F(SerialTransferTest, ZmodemRefusesASendersNameThatLeavesTheFolder)
{
    OpenPort();
    const std::string inbox = m_folder.Sub("ours/inbox");
    CScopedCurrentFolder current(inbox);
    // With -f the sender gives its name as it was asked for: "../escape.bin",
    // which from our inbox would land in the folder above it.
    WriteFile(m_folder.Path() + "/escape.bin", RandomBytes(5000, 41));
    StartPeer({"sz", "-q", "-f", "../escape.bin"});
    int result = m_comm.ZmodemRecvFile(0, nullptr);
    EXPECT_EQ(result, XFER_FILE_OPEN);
    EXPECT_STREQ(GetXferErrorText(result), "Couldn't open transfer file");
    EXPECT_TRUE(m_shell.DiagHas("Refused the file name '../escape.bin'")) << m_shell.diag;
    EXPECT_NE(m_peer.Wait(kSerialTransferPeerEndMs), 0); // the sender was told to stop
    EXPECT_TRUE(FolderNames(inbox).empty());
    EXPECT_EQ(FolderNames(m_ours), std::set<std::string>{"inbox"});
}

TEST_F(SerialTransferTest, KermitReceivesFromGkermitUnderTheShortenedName)
{
    OpenPort();
    CScopedCurrentFolder current(m_ours);
    const struct {
        std::vector<std::string> sender;
        const char* saveAs;
        std::string stored;
    } cases[] = {
        // gkermit sends DATA.BIN for data.bin; the path of an as-name goes.
        {{"gkermit", "-q", "-i", "-s", "data.bin"}, nullptr, "DATA.BIN"},
        {{"gkermit", "-q", "-i", "-P", "-s", "data.bin", "-a", "sub/log-2024.csv.bak"}, nullptr, "log-2024.csv_"},
        {{"gkermit", "-q", "-i", "-P", "-s", "data.bin", "-a", "../../up/DATA"}, nullptr, "DATA.DAT"},
        {{"gkermit", "-q", "-i", "-s", "data.bin"}, "saved.kmt", "saved.kmt"},
    };
    const std::string content = RandomBytes(60 * 1024 + 13, 51);
    WriteFile(m_theirs + "/data.bin", content);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        StartPeer(c.sender);
        const std::string saveAs = c.saveAs != nullptr ? m_ours + "/" + c.saveAs : "";
        int result = m_comm.KermitRecvFile(0, c.saveAs != nullptr ? saveAs.c_str() : nullptr);
        EXPECT_EQ(result, 1) << GetXferErrorText(result).GetString() << "\n" << m_peer.Log() << m_shell.diag;
        EXPECT_EQ(m_peer.Wait(kSerialTransferPeerEndMs), 0) << m_peer.Log();
        EXPECT_TRUE(SameBytes(ReadFile(m_ours + "/" + c.stored), content));
        EXPECT_EQ(m_record.protocols.back(), "Kermit");
        EXPECT_FALSE(m_record.shownAtEnd);
    }
    EXPECT_EQ(FolderNames(m_ours), (std::set<std::string>{"DATA.BIN", "log-2024.csv_", "DATA.DAT", "saved.kmt"}));
    EXPECT_TRUE(m_shell.DiagHas("Received initial S packet"));
    EXPECT_TRUE(m_shell.DiagHas("Stripped name: DATA\r\n"));
    EXPECT_TRUE(m_shell.DiagHas("Received break command"));
}

TEST_F(SerialTransferTest, CancelHalfWayEndsTheTransferAndKeepsNoPartialFile)
{
    OpenPort();
    CScopedCurrentFolder current(m_ours);
    const std::string content = RandomBytes(400 * 1024, 61);
    WriteFile(m_theirs + "/big.bin", content);
    WriteFile(m_ours + "/big.bin", "the old copy");
    m_record.cancelAtBytes = 100 * 1024;
    StartPeer({"sz", "-q", "-y", "big.bin"});
    int result = m_comm.ZmodemRecvFile(0, nullptr);
    EXPECT_EQ(result, XFER_USER_ABORT);
    EXPECT_STREQ(GetXferErrorText(result), "User hit the abort key");
    EXPECT_NE(m_peer.Wait(kSerialTransferPeerEndMs), 0) << "the sender should have been told to stop";
    EXPECT_LT(m_record.maxBytes, static_cast<long>(content.size()));
    // The old file stays as it was, and no scratch file is left.
    EXPECT_EQ(ReadFile(m_ours + "/big.bin"), "the old copy");
    EXPECT_EQ(FolderNames(m_ours), std::set<std::string>{"big.bin"});
    EXPECT_EQ(m_record.openWindows, 0);
    ExpectPortReleasedAfterClose();
    CCommBase again;
    again.CopyPortInfo(m_comm.GetPortInfo());
    EXPECT_EQ(again.Open(), 1);
}

TEST_F(SerialTransferTest, UnpluggedDeviceEndsEachTransferWithLostCarrier)
{
    OpenPort();
    CScopedCurrentFolder current(m_ours);
    const std::string content = RandomBytes(400 * 1024, 71);
    WriteFile(m_theirs + "/big.bin", content);
    m_record.actAtBytes = 64 * 1024;
    m_record.action = [this] { m_pair.Stop(); };
    StartPeer({"sz", "-q", "big.bin"});
    int result = m_comm.ZmodemRecvFile(0, nullptr);
    EXPECT_EQ(result, XFER_LOST_CARRIER);
    EXPECT_STREQ(GetXferErrorText(result), "Lost carrier during Xfer");
    EXPECT_TRUE(m_record.acted);
    EXPECT_TRUE(FolderNames(m_ours).empty());
    m_peer.Wait(kSerialTransferPeerEndMs);
    ExpectPortReleasedAfterClose();
}

TEST_F(SerialTransferTest, UnpluggedDeviceEndsASendWithLostCarrier)
{
    OpenPort();
    const std::string source = m_ours + "/out.bin";
    WriteFile(source, RandomBytes(400 * 1024, 72));
    m_record.actAtBytes = 64 * 1024;
    m_record.action = [this] { m_pair.Stop(); };
    StartPeer({"rx", "-q", "-c", "out.bin"});
    int result = m_comm.XmodemSendFile(source.c_str(), TRUE);
    EXPECT_EQ(result, XFER_LOST_CARRIER);
    EXPECT_TRUE(m_record.acted);
    m_peer.Wait(kSerialTransferPeerEndMs);
    ExpectPortReleasedAfterClose();
}

TEST_F(SerialTransferTest, TransfersNeedAnOpenPort)
{
    const std::string source = m_ours + "/x.bin";
    WriteFile(source, "x");
    EXPECT_EQ(m_comm.XmodemSendFile(source.c_str(), FALSE), XFER_NOT_AVAILABLE);
    EXPECT_EQ(m_comm.ZmodemSendFile(0, source.c_str()), XFER_NOT_AVAILABLE);
    EXPECT_EQ(m_comm.XmodemRecvFile(source.c_str(), TRUE), XFER_NOT_AVAILABLE);
    EXPECT_EQ(m_comm.ZmodemRecvFile(0, nullptr), XFER_NOT_AVAILABLE);
    EXPECT_EQ(m_comm.KermitRecvFile(0, nullptr), XFER_NOT_AVAILABLE);
    EXPECT_EQ(m_record.windows, 0);
}
