// Satellite messages read from a real POP3 server (Dovecot on a loopback
// port, a throw-away mailbox): records of the unit's messages reach the raw
// file, and only messages read and stored whole are deleted.

#include "comm/CIridium.h"
#include "comm/CLoggerLogLayout.h"
#include "platform/afx/AtomicReplace.h"
#include "tests/comm/OrraTestRig.h"

#include <arpa/inet.h>
#include <chrono>
#include <dirent.h>
#include <filesystem>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr const char* kImei = "300234010000001";
constexpr long kSatelliteMailboxBase = 1700000000;
constexpr uid_t kMailUid = 65534; // the mail process refuses root

std::string Base64(const std::vector<unsigned char>& bytes)
{
    static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        for (int k = 3; k >= 0; --k)
            out += kAlphabet[(v >> (6 * k)) & 63];
    }
    if (i < bytes.size()) {
        unsigned v = bytes[i] << 16;
        if (i + 1 < bytes.size())
            v |= bytes[i + 1] << 8;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::vector<unsigned char> Records(const std::vector<long>& times)
{
    std::vector<unsigned char> bytes;
    for (long t : times) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<unsigned char>((static_cast<DWORD>(t) >> (8 * i)) & 0xFF));
        bytes.insert(bytes.end(), {0, 0, 0x20, 0x40}); // 2.5
    }
    return bytes;
}

std::string SbdMessage(const std::string& subject, const std::string& attachmentBase64, const std::string& name)
{
    return "From: sbdservice@example.com\r\nTo: unit@example.com\r\nSubject: " + subject
           + "\r\nMIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"SBD-BOUNDARY\"\r\n\r\n"
             "--SBD-BOUNDARY\r\nContent-Type: text/plain\r\n\r\nMOMSN: 12\r\nSession Status: 00 - Transfer OK\r\n"
             "--SBD-BOUNDARY\r\nContent-Type: application/x-zip-compressed; name=\""
           + name + "\"\r\nContent-Disposition: attachment; filename=\"" + name
           + "\"\r\nContent-Transfer-Encoding: base64\r\n\r\n" + attachmentBase64 + "\r\n--SBD-BOUNDARY--\r\n";
}

int FreePort()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

bool PortOpen(int port)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool open = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return open;
}

// Dovecot serving one maildir, started and stopped by the fixture.
class CPop3Server {
public:
    bool Start(std::string& error)
    {
        char pattern[] = "/tmp/quorix-pop3-XXXXXX";
        if (mkdtemp(pattern) == nullptr) {
            error = "mkdtemp";
            return false;
        }
        dir = pattern;
        chmod(dir.c_str(), 0755);
        port = FreePort();
        mkdir((dir + "/run").c_str(), 0755);
        for (const char* sub : {"/mail", "/mail/new", "/mail/cur", "/mail/tmp"}) {
            mkdir((dir + sub).c_str(), 0700);
            chown((dir + sub).c_str(), kMailUid, kMailUid);
        }
        std::ofstream conf(dir + "/dovecot.conf");
        conf << "base_dir = " << dir << "/run\nstate_dir = " << dir << "/run\nlog_path = " << dir
             << "/log\nprotocols = pop3\nlisten = 127.0.0.1\nssl = no\ndisable_plaintext_auth = no\n"
                "first_valid_uid = 1\ndefault_login_user = dovenull\ndefault_internal_user = root\n"
                "default_internal_group = root\nservice pop3-login {\n  inet_listener pop3 {\n    port = "
             << port
             << "\n  }\n  chroot =\n  user = dovenull\n}\nservice anvil {\n  chroot =\n}\npassdb {\n"
                "  driver = static\n  args = password=secret\n}\nuserdb {\n  driver = static\n  args = uid=65534 "
                "gid=65534 home="
             << dir << " mail=maildir:" << dir << "/mail\n}\n";
        conf.close();
        const std::string command = "dovecot -c " + dir + "/dovecot.conf </dev/null >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) {
            error = "dovecot did not start";
            return false;
        }
        for (int i = 0; i < 100 && !PortOpen(port); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!PortOpen(port)) {
            error = "dovecot does not listen";
            return false;
        }
        return true;
    }

    void Stop()
    {
        if (dir.empty())
            return;
        std::system(("kill $(cat " + dir + "/run/master.pid) 2>/dev/null; sleep 0.2; rm -rf '" + dir + "'").c_str());
        dir.clear();
    }

    void Deliver(const std::string& name, const std::string& message)
    {
        const std::string path = dir + "/mail/new/" + name;
        std::ofstream(path, std::ios::binary) << message;
        chown(path.c_str(), kMailUid, kMailUid);
    }

    // Messages still in the mailbox.
    int Count() const
    {
        int n = 0;
        for (const char* sub : {"/mail/new", "/mail/cur"}) {
            DIR* d = opendir((dir + sub).c_str());
            if (d == nullptr)
                continue;
            while (dirent* entry = readdir(d)) {
                if (entry->d_name[0] != '.')
                    ++n;
            }
            closedir(d);
        }
        return n;
    }

    bool Holds(const std::string& name) const
    {
        for (const char* sub : {"/mail/new/", "/mail/cur/"}) {
            DIR* d = opendir((dir + sub).c_str());
            if (d == nullptr)
                continue;
            bool found = false;
            while (dirent* entry = readdir(d))
                found = found || std::string(entry->d_name).rfind(name, 0) == 0;
            closedir(d);
            if (found)
                return true;
        }
        return false;
    }

    ~CPop3Server() { Stop(); }

    std::string dir;
    int port = 0;
};

class SatelliteMailboxTest : public COrraTest {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(m_server.Start(error)) << error;
        m_comm.SetCommOption(&m_chain);
        m_chain.GetConnection(0)->SetNumber(kImei);
        m_layout.nFirmware = 800;
        CLoggerChannelLayout channel;
        channel.parmNIDs = {0x30000};
        m_layout.channels.push_back(channel);
        m_layout.strProjectName = (m_server.dir + "/site.qpj").c_str();
    }

    int Poll(const std::string& raw, CTime start)
    {
        CIridium mailbox("127.0.0.1", m_server.port, "sbd", "secret");
        m_comm.SetSatelliteMailbox(&mailbox);
        const int n = m_comm.PollPelkLogDataPOP3(raw.c_str(), 1, start, m_layout);
        m_comm.SetSatelliteMailbox(nullptr);
        return n;
    }

    CPop3Server m_server;
    CLoggerLogLayout m_layout;
};

CTime SatelliteMailboxWallClock(long nSeconds)
{
    const time_t t = nSeconds;
    struct tm fields {};
    gmtime_r(&t, &fields);
    return CTime(fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday, fields.tm_hour, fields.tm_min,
                 fields.tm_sec, -1);
}

} // namespace

TEST_F(SatelliteMailboxTest, OnlyMessagesReadWholeAreDeleted)
{
    const std::string subject = std::string("SBD Msg From Unit: ") + kImei;
    m_server.Deliver("1.a", SbdMessage(subject, Base64(Records({kSatelliteMailboxBase + 60, kSatelliteMailboxBase + 120, kSatelliteMailboxBase + 180})),
                                       std::string(kImei) + "_000012.sbd"));
    m_server.Deliver("2.b", SbdMessage("SBD Msg From Unit: 300234019999999", Base64(Records({kSatelliteMailboxBase + 240})),
                                       "300234019999999_000003.sbd"));
    m_server.Deliver("3.c", SbdMessage(subject, "AAAA*BBB!!", std::string(kImei) + "_000013.sbd"));
    m_server.Deliver("4.d", SbdMessage("Weekly report", Base64(Records({kSatelliteMailboxBase + 300})), "x.sbd"));
    m_server.Deliver("5.e", SbdMessage(subject, Base64(Records({kSatelliteMailboxBase + 240, kSatelliteMailboxBase + 300})),
                                       std::string(kImei) + "_000014.sbd"));
    m_server.Deliver("6.f", SbdMessage(subject, Base64({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}),
                                       std::string(kImei) + "_000015.sbd"));
    const std::string raw = TempPath("raw.bin");
    EXPECT_EQ(Poll(raw, SatelliteMailboxWallClock(kSatelliteMailboxBase)), 5);
    std::vector<unsigned char> expect = Records({kSatelliteMailboxBase + 60, kSatelliteMailboxBase + 120, kSatelliteMailboxBase + 180, kSatelliteMailboxBase + 240, kSatelliteMailboxBase + 300});
    EXPECT_EQ(ReadFile(raw), expect);
    EXPECT_NE(m_shell.diag.find("corrupt attachment"), std::string::npos);
    EXPECT_NE(m_shell.diag.find("Message is not MO SBD message.  Subject: 'Weekly report'."), std::string::npos);
    EXPECT_NE(m_shell.diag.find("Filesize=10, expect multiple of 8"), std::string::npos);
    // The two good messages of the unit are gone; the other unit's, the
    // corrupt, the foreign and the broken one stay.
    EXPECT_EQ(m_server.Count(), 4);
    EXPECT_FALSE(m_server.Holds("1.a"));
    EXPECT_FALSE(m_server.Holds("5.e"));
    EXPECT_TRUE(m_server.Holds("2.b"));
    EXPECT_TRUE(m_server.Holds("3.c"));
    EXPECT_TRUE(m_server.Holds("6.f"));
    // The unit's attachments were saved in the project's folder.
    int nSaved = 0;
    if (DIR* d = opendir(CIridium::MessageFolder(m_layout.strProjectName))) {
        while (dirent* entry = readdir(d)) {
            const std::string name = entry->d_name;
            nSaved += name.size() > 4 && name.compare(name.size() - 4, 4, ".sbd") == 0 && name.rfind(kImei, 0) == 0;
        }
        closedir(d);
    }
    EXPECT_EQ(nSaved, 3);
}

// Each message file has a name of its own: what reads killed while saving
// one left goes at the next read, and a save still running, other kinds of
// file and the message files stay.
TEST_F(SatelliteMailboxTest, AReadClearsWhatKilledReadsLeftOfEarlierMessageFiles)
{
    const std::string folder = CIridium::MessageFolder(m_layout.strProjectName).GetString();
    std::filesystem::create_directories(folder);
    const std::string earlier = std::string(kImei) + "_231201_120000_00";
    const std::vector<std::string> gone = {"." + earlier + "7.sbd.~Ab12Cd", "." + earlier + "7.msg.~Ab12Cd"};
    const std::vector<std::string> kept = {earlier + "6.sbd", earlier + "6.msg", ".notes.txt.~Ab12Cd"};
    for (const std::string& name : gone)
        std::ofstream(folder + name, std::ios::binary) << std::string(700 * 1024, 'k');
    for (const std::string& name : kept)
        std::ofstream(folder + name, std::ios::binary) << "kept";
    CAtomicReplace running(folder + earlier + "8.sbd");
    ASSERT_TRUE(running.Begin());

    const std::string subject = std::string("SBD Msg From Unit: ") + kImei;
    m_server.Deliver("1.a", SbdMessage(subject, Base64(Records({kSatelliteMailboxBase + 60})), std::string(kImei) + "_000012.sbd"));
    EXPECT_EQ(Poll(TempPath("raw.bin"), SatelliteMailboxWallClock(kSatelliteMailboxBase)), 1);

    for (const std::string& name : gone)
        EXPECT_FALSE(std::filesystem::exists(folder + name)) << name;
    for (const std::string& name : kept)
        EXPECT_TRUE(std::filesystem::exists(folder + name)) << name;
    EXPECT_TRUE(std::filesystem::exists(running.TemporaryPath()));
}

TEST_F(SatelliteMailboxTest, NothingIsDeletedWhenTheRecordsCannotBeStored)
{
    const std::string subject = std::string("SBD Msg From Unit: ") + kImei;
    m_server.Deliver("1.a", SbdMessage(subject, Base64(Records({kSatelliteMailboxBase + 60})), std::string(kImei) + "_000012.sbd"));
    EXPECT_EQ(Poll("/nonexistent-folder/raw.bin", SatelliteMailboxWallClock(kSatelliteMailboxBase)), 0);
    EXPECT_NE(m_shell.diag.find("Fail to open intermediate file '/nonexistent-folder/raw.bin'."), std::string::npos);
    EXPECT_EQ(m_server.Count(), 1);

    // A later poll that can store them takes the records and the message.
    const std::string raw = TempPath("raw.bin");
    EXPECT_EQ(Poll(raw, SatelliteMailboxWallClock(kSatelliteMailboxBase)), 1);
    EXPECT_EQ(m_server.Count(), 0);
    EXPECT_NE(m_shell.diag.find("No more message."), std::string::npos);
}

TEST_F(SatelliteMailboxTest, AnEmptyMailboxReportsNoNewData)
{
    m_settings.SetAcquireResult(0);
    EXPECT_EQ(Poll(TempPath("raw.bin"), SatelliteMailboxWallClock(kSatelliteMailboxBase)), 0);
    EXPECT_NE(m_shell.diag.find("No message."), std::string::npos) << m_shell.diag;
    EXPECT_EQ(m_settings.GetAcquireResult(), COrraSettings::AcquireNoMoreData);
    m_chain.GetConnection(0)->SetNumber("");
    EXPECT_EQ(Poll(TempPath("raw.bin"), SatelliteMailboxWallClock(kSatelliteMailboxBase)), 0);
    EXPECT_NE(m_shell.diag.find("Empty IMEI."), std::string::npos);
}

TEST_F(SatelliteMailboxTest, AMessageTooLargeToBeSatelliteMailStaysAndTheNextIsRead)
{
    const std::string subject = std::string("SBD Msg From Unit: ") + kImei;
    m_server.Deliver("1.a", SbdMessage(subject, std::string(CIridium::kMaxReplyBytes + 4096, 'A'),
                                       std::string(kImei) + "_000011.sbd"));
    m_server.Deliver("2.b", SbdMessage(subject, Base64(Records({kSatelliteMailboxBase + 60})),
                                       std::string(kImei) + "_000012.sbd"));
    const std::string raw = TempPath("raw.bin");
    EXPECT_EQ(Poll(raw, SatelliteMailboxWallClock(kSatelliteMailboxBase)), 1);
    EXPECT_EQ(ReadFile(raw), Records({kSatelliteMailboxBase + 60}));
    EXPECT_NE(m_shell.diag.find("Message 1 is too large to be a satellite message."), std::string::npos) << m_shell.diag;
    EXPECT_TRUE(m_server.Holds("1.a"));
    EXPECT_FALSE(m_server.Holds("2.b"));
}

namespace {

std::string SatelliteMailboxFileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

TEST_F(SatelliteMailboxTest, MessageCountOpensAndClosesTheMailbox)
{
    CIridium empty("127.0.0.1", m_server.port, "sbd", "secret");
    EXPECT_EQ(empty.GetMessageCount(), 0);
    const std::string subject = std::string("SBD Msg From Unit: ") + kImei;
    for (const char* name : {"1.a", "2.b", "3.c"})
        m_server.Deliver(name, SbdMessage(subject, Base64(Records({kSatelliteMailboxBase})), "a.sbd"));
    CIridium mailbox("127.0.0.1", m_server.port, "sbd", "secret");
    EXPECT_EQ(mailbox.GetMessageCount(), 3);
    // Closed again: a read starts with an open of its own, and nothing went.
    EXPECT_EQ(mailbox.GetMessageCount(), 3);
    EXPECT_EQ(m_server.Count(), 3);

    // Nobody listens on the port the server had before it stopped.
    const int nPort = m_server.port;
    m_server.Stop();
    CIridium gone("127.0.0.1", nPort, "sbd", "secret");
    EXPECT_EQ(gone.GetMessageCount(), 0);
    CString expect;
    expect.Format("Fail connecting to POP3 server '127.0.0.1', Port '%d', User 'sbd'.", nPort);
    EXPECT_NE(m_shell.diag.find(static_cast<LPCTSTR>(expect)), std::string::npos) << m_shell.diag;
    EXPECT_FALSE(gone.DownloadToFile(TempPath("none.bin").c_str(), kImei));
}

TEST_F(SatelliteMailboxTest, DownloadGathersTheUnitsMessagesInOrderAndLeavesThemInTheMailbox)
{
    const std::string subject = std::string("SBD Msg From Unit: ") + kImei;
    m_server.Deliver("1.a", SbdMessage(subject, Base64({1, 2, 3}), "first.sbd"));
    m_server.Deliver("2.b", SbdMessage("SBD Msg From Unit: 300234019999999", Base64({9, 9}), "other.sbd"));
    m_server.Deliver("3.c", SbdMessage(subject, Base64({0, 4}), "report.txt")); // no .sbd attachment
    m_server.Deliver("4.d", SbdMessage(subject, Base64({0, 5, 0}), "data.sbd.txt"));
    m_server.Deliver("5.e", SbdMessage(subject, Base64({7}), "last.sbd"));
    m_server.Deliver("6.f", SbdMessage(subject, Base64({8}), ".sbd")); // no name before the extension

    struct Case {
        const char* what;
        const char* imei;
        BOOL bExpect;
        std::string content; // "-" when the destination must stay as it was
    };
    const Case cases[] = {
        {"the unit's three messages", kImei, TRUE, std::string("\x01\x02\x03\x00\x05\x00\x07", 7)},
        {"the other unit's", "300234019999999", TRUE, std::string("\x09\x09", 2)},
        // A unit with no message leaves what the destination held.
        {"a unit without messages", "300234011111111", TRUE, "-"},
        // The unit id is compared whole.
        {"a unit id with a trailing space", "300234019999999 ", TRUE, "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string destination = TempPath("gathered.bin");
        std::ofstream(destination, std::ios::binary) << "before";
        CIridium mailbox("127.0.0.1", m_server.port, "sbd", "secret");
        EXPECT_EQ(mailbox.DownloadToFile(destination.c_str(), c.imei), c.bExpect);
        EXPECT_EQ(SatelliteMailboxFileText(destination), c.content == "-" ? std::string("before") : c.content);
        EXPECT_EQ(m_server.Count(), 6);
    }
    // Without a project the message files go to the temporary folder.
    const CString folder = CIridium::MessageFolder(nullptr);
    EXPECT_NE(folder.Find("Iridium"), -1);
    struct stat info {};
    EXPECT_EQ(stat(folder, &info), 0);
}

TEST_F(SatelliteMailboxTest, DownloadReportsAFileItCannotWriteAndAMessageItCannotRead)
{
    const std::string subject = std::string("SBD Msg From Unit: ") + kImei;
    m_server.Deliver("1.a", SbdMessage(subject, Base64({1}), "one.sbd"));
    CIridium mailbox("127.0.0.1", m_server.port, "sbd", "secret");
    int nCount = 0;
    ASSERT_TRUE(mailbox.BeginRead(nCount));
    EXPECT_EQ(nCount, 1);
    EXPECT_FALSE(mailbox.DownloadMessages("/nonexistent-folder/gathered.bin", kImei, nullptr));
    EXPECT_NE(m_shell.diag.find("Download Iridium Message: fail to copy file '"), std::string::npos) << m_shell.diag;
    EXPECT_NE(m_shell.diag.find("' to '/nonexistent-folder/gathered.bin'"), std::string::npos);
    EXPECT_TRUE(mailbox.IsAllRead() == FALSE);
    EXPECT_TRUE(mailbox.EndRead());

    // A server that goes away in the middle of the read is a failure, not
    // the end of the unit's messages.
    m_server.Deliver("2.b", SbdMessage(subject, Base64({2}), "two.sbd"));
    CIridium broken("127.0.0.1", m_server.port, "sbd", "secret");
    ASSERT_TRUE(broken.BeginRead(nCount));
    EXPECT_EQ(nCount, 2);
    m_server.Stop();
    const std::string destination = TempPath("partial.bin");
    EXPECT_FALSE(broken.DownloadMessages(destination.c_str(), kImei, nullptr));
    EXPECT_FALSE(broken.IsAllRead());
}
