// The remote-access command port end to end: a pseudo-terminal pair stands
// for the cable, the test writes the remote computer's lines at the far end,
// and lrzsz's rx receives the uploads there, started when the notice of an
// upload arrives, as the remote programs do.

#include "settings/CAppProfile.h"
#include "settings/CSettingsSet.h"
#include "settings/SettingsServices.h"
#include "shell/CRemoteAccess.h"
#include "tests/comm/CommTestShell.h"
#include "tests/comm/XferTestSupport.h"
#include "tests/shell/MainFrameTestSupport.h"
#include "tests/shell/ShellSettings.h"
#include "tests/sim/PtyPair.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace xfertest;

namespace {

constexpr int kRemoteCom = 77;
constexpr int kPassCom = 78;
constexpr int kDeadlineMs = 15000;
constexpr int kPeerEndMs = 20000;

namespace fs = std::filesystem;

void PointAt(CCommPortInfo& info, int nComNumber)
{
    info.SetPortIndex(nComNumber - 1);
    info.SetBaudRate(38400);
}

// "OK: Quorix 1.02.003\r\n" for the build's version "1.2.3".
std::string IdentityReply()
{
    int nMajor = 0, nMinor = 0, nBuild = 0;
    std::sscanf(QUORIX_VERSION, "%d.%d.%d", &nMajor, &nMinor, &nBuild);
    char text[64];
    std::snprintf(text, sizeof text, "OK: Quorix %1d.%02d.%03d\r\n", nMajor, nMinor, nBuild);
    return text;
}

// The pauses are counted, not waited; the transfers go through the real
// XMODEM sender unless a test makes them fail.
class CScriptedRemoteAccess : public CRemoteAccess {
public:
    std::function<int(const CString&)> onSend;
    std::vector<DWORD> pauses;
    std::vector<std::string> sent;

    int RealSend(const CString& path) { return CRemoteAccess::SendFile(path); }

protected:
    BOOL Pause(DWORD nMs) override
    {
        pauses.push_back(nMs);
        return TRUE;
    }
    int SendFile(const CString& path) override
    {
        sent.emplace_back(path.GetString());
        return onSend ? onSend(path) : RealSend(path);
    }
};

size_t Count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

class RemoteAccessTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        SetSettingsServices(&m_settings);
        std::string error;
        ASSERT_TRUE(m_pair.Start(error)) << error;
        m_com = std::make_unique<CScopedComPort>(kRemoteCom, m_pair.EndA());
        OpenPeer();
        CAppProfile& profile = Profile();
        profile.m_bEnableRemoteAccess = TRUE;
        PointAt(profile.m_RemoteAccessPort, kRemoteCom);
        profile.m_strDefaultDOREVORReportFolder = (m_home.Path() / "Smart IQ").c_str();
        fs::create_directories(m_home.Path() / "Sentex");
        ASSERT_TRUE(m_remote.Open()) << m_shell.diag << " result " << m_remote.GetPort().GetLastResult();
        m_remote.onSend = [this](const CString& path) { return SendToRx(path); };
    }

    void TearDown() override
    {
        m_remote.Close();
        SetSettingsServices(nullptr);
        ShellTest::TearDown();
    }

    CAppProfile& Profile() { return m_settings.GetAppProfile(); }

    void OpenPeer()
    {
        std::string error;
        m_peer = std::make_unique<CPtyPeer>();
        ASSERT_TRUE(m_peer->Open(m_pair.EndB(), error)) << error;
    }

    // Runs command steps and collects the replies until done holds.
    bool StepUntil(const std::function<bool()>& done)
    {
        auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDeadlineMs);
        while (!done() && std::chrono::steady_clock::now() < limit) {
            m_remote.Step();
            m_transcript += m_peer->Read(4096, 5);
        }
        return done();
    }

    // Sends the line and steps until the port has taken it (every line
    // read leaves a diagnostic line), then ID as a marker, and expects the
    // reply before the marker's own.
    void ExpectAnswer(const std::string& line, const std::string& reply)
    {
        m_transcript.clear();
        const size_t nDiagBefore = m_shell.diag.size();
        ASSERT_TRUE(m_peer->Write(line));
        ASSERT_TRUE(StepUntil([&] { return m_shell.diag.size() > nDiagBefore; }));
        const std::string marker = IdentityReply();
        const std::string expected = reply + marker;
        ASSERT_TRUE(m_peer->Write("ID\r"));
        StepUntil([&] { return m_transcript.size() >= expected.size(); });
        EXPECT_EQ(m_transcript, expected);
    }

    // The far side: waits for the notice of the next upload, hands the line
    // to rx and takes the line back when rx is done.
    int SendToRx(const CString& path)
    {
        const size_t nNotices = ++m_nUploads;
        EXPECT_TRUE(StepUntilNotice(nNotices)) << m_transcript;
        m_peer.reset();
        const std::string received = "received" + std::to_string(nNotices);
        CPeerProcess rx;
        std::string error;
        EXPECT_TRUE(rx.StartBridged({"rx", "-q", received}, m_pair.EndB(), m_rxFolder, error)) << error;
        const int nResult = m_remote.RealSend(path);
        EXPECT_EQ(rx.Wait(kPeerEndMs), 0) << rx.Log();
        OpenPeer();
        return nResult;
    }

    bool StepUntilNotice(size_t nNotices)
    {
        auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDeadlineMs);
        while (Count(m_transcript, "OK: Uploading file: '") < nNotices ||
               m_transcript.find("'\r\n", m_transcript.rfind("OK: Uploading file: '")) == std::string::npos) {
            if (std::chrono::steady_clock::now() >= limit)
                return false;
            m_transcript += m_peer->Read(4096, 5);
        }
        return true;
    }

    // What rx stored as the nth upload, without XMODEM's SUB padding.
    std::string Received(size_t n, size_t nLength)
    {
        std::string bytes = ReadFile(m_rxFolder + "/received" + std::to_string(n));
        EXPECT_GE(bytes.size(), nLength);
        EXPECT_EQ(bytes.find_first_not_of('\x1A', nLength), std::string::npos);
        return bytes.substr(0, nLength);
    }

    std::string SentexPath(const char* name) const { return (m_home.Path() / "Sentex" / name).string(); }

    CCommTestShell m_shell;
    CScratchProgramFolder m_home{"remote-access"};
    CSettingsSet m_settings;
    CPtyPair m_pair;
    std::unique_ptr<CScopedComPort> m_com;
    std::unique_ptr<CPtyPeer> m_peer;
    CScriptedRemoteAccess m_remote;
    CScratchFolder m_scratch;
    std::string m_rxFolder = m_scratch.Sub("rx");
    std::string m_transcript;
    size_t m_nUploads = 0;
};

TEST_F(RemoteAccessTest, CommandLinesGetTheirReplies)
{
    const std::string help = "OK: HELP\r\nID\r\nDATA\r\nREPORT\r\nOPEN\r\nCLOSE\r\nUPLOADDOREVORRQLSUMFILE\r\n";
    const struct {
        std::string line;
        std::string reply;
    } cases[] = {
        {"id\r", IdentityReply()},
        {"IDENTIFY\r", IdentityReply()},
        {"CLOSE\r", "ERR: Unsupported cmd\r\n"},
        {"HELPME\r", help},
        {"\r", ""},
        {"DATA\r", ""},
        {"REPORT\r", "ERR: Unsupported cmd\r\n"},
        {"NONSENSE\r", ""},
        {std::string("H\0EL\nP\r", 7), help},
        {"ID" + std::string(3000, 'x') + "\r", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.substr(0, 40));
        ExpectAnswer(c.line, c.reply);
    }
    EXPECT_TRUE(m_shell.DiagHas("<empty>\r\n"));
    EXPECT_TRUE(m_shell.DiagHas("Remote access: Recv 'DATA' cmd.  Cmd not yet implemented."));
    EXPECT_TRUE(m_shell.DiagHas("Remote access: Recv 'REPORT' cmd.  Processing..."));
    EXPECT_TRUE(m_shell.DiagHas("ERR: Unsupported cmd\r\n"));
}

TEST_F(RemoteAccessTest, SentexFilesArriveByteEqualThroughRx)
{
    const std::string index = RandomBytes(1000, 1);
    const std::string dataIndex = RandomBytes(128, 2);
    const std::string log = "sentex log\r\n" + RandomBytes(3 * 1024 + 1, 3);
    WriteFile(SentexPath("index.asc"), index);
    WriteFile(SentexPath("sentex.idx"), dataIndex);
    WriteFile(SentexPath("sentex.log"), log);

    ASSERT_TRUE(m_peer->Write("UPLOADALLSENTEXFILE\r"));
    ASSERT_TRUE(StepUntil([&] { return m_remote.sent.size() == 3; })) << m_transcript;
    EXPECT_EQ(Received(1, index.size()), index);
    EXPECT_EQ(Received(2, dataIndex.size()), dataIndex);
    EXPECT_EQ(Received(3, log.size()), log);
    EXPECT_EQ(m_remote.sent, (std::vector<std::string>{SentexPath("index.asc"), SentexPath("sentex.idx"),
                                                        SentexPath("sentex.log")}));
    // One pause before each transfer, one before the second and third notice.
    EXPECT_EQ(m_remote.pauses, std::vector<DWORD>(5, CRemoteAccess::kUploadPauseMs));

    const size_t nBefore = m_transcript.size();
    ASSERT_TRUE(m_peer->Write("UPLOADSENTEXLOGFILE\r"));
    ASSERT_TRUE(StepUntil([&] { return m_remote.sent.size() == 4; })) << m_transcript;
    EXPECT_EQ(Received(4, log.size()), log);
    EXPECT_EQ(m_transcript.substr(nBefore), "OK: Uploading file: '" + SentexPath("sentex.log") + "'\r\n");
}

TEST_F(RemoteAccessTest, MissingOrUndeletableSentexFilesAreReportedAndNothingMoves)
{
    WriteFile(SentexPath("index.asc"), "i");
    WriteFile(SentexPath("sentex.idx"), "x");
    ExpectAnswer("UPLOADALLSENTEXFILE\r", "ERR: File does not exist: '" + SentexPath("sentex.log") + "'\r\n");
    ExpectAnswer("uploadsentexlogfile\r", "ERR: File does not exist: '" + SentexPath("sentex.log") + "'\r\n");
    EXPECT_TRUE(m_remote.sent.empty());

    ExpectAnswer("DELETESENTEIDXXFILE\r", "OK: Sentex file deleted: '" + SentexPath("sentex.idx") + "'\r\n");
    EXPECT_FALSE(fs::exists(SentexPath("sentex.idx")));
    EXPECT_TRUE(fs::exists(SentexPath("index.asc")));

    ExpectAnswer("DETETEALLSENTEXFILE\r", "OK: Sentex file deleted: '" + SentexPath("index.asc") + "'\r\n" +
                                                   "ERR: Sentex file not exist: '" + SentexPath("sentex.idx") +
                                                   "'\r\n" + "ERR: Sentex file not exist: '" +
                                                   SentexPath("sentex.log") + "'\r\n");
    ExpectAnswer("DETETEALLSENTEXFILE\r", "ERR: Sentex file not exist: '" + SentexPath("index.asc") + "'\r\n" +
                                              "ERR: Sentex file not exist: '" + SentexPath("sentex.idx") + "'\r\n" +
                                              "ERR: Sentex file not exist: '" + SentexPath("sentex.log") + "'\r\n");

    // A folder in the file's place exists but is no file to delete.
    fs::create_directories(SentexPath("sentex.log") + "/inner");
    ExpectAnswer("DELETESENTELOGXFILE\r", "ERR: Fail deleting Sentex file: '" + SentexPath("sentex.log") + "'\r\n");
    EXPECT_TRUE(fs::exists(SentexPath("sentex.log") + "/inner"));
}

TEST_F(RemoteAccessTest, AFailedSentexTransferStopsTheUploadOfAll)
{
    for (const char* name : {"index.asc", "sentex.idx", "sentex.log"})
        WriteFile(SentexPath(name), name);
    m_remote.onSend = [](const CString&) { return -3; };
    ExpectAnswer("UPLOADALLSENTEXFILE\r", "OK: Uploading file: '" + SentexPath("index.asc") + "'\r\n");
    EXPECT_EQ(m_remote.sent, std::vector<std::string>{SentexPath("index.asc")});
    EXPECT_TRUE(m_shell.DiagHas("Remote access: fail uploading Sentex file '" + SentexPath("index.asc") +
                                "', error code=-3"))
        << m_shell.diag;
}

TEST_F(RemoteAccessTest, DorevorResultFilesAreUploadedAndArchivedWhenTheirNamesFit)
{
    const fs::path folder = m_home.Path() / "Smart IQ";
    fs::create_directories(folder / "sub.rql_sum");
    const std::string first = RandomBytes(700, 4);
    const std::string second = RandomBytes(129, 5);
    WriteFile((folder / "Run 20261214_007.rql_sum").string(), first);
    WriteFile((folder / "20261215_012.rql_sum").string(), second);
    const char* offPattern[] = {"notes.rql_sum", "2026121_0012.rql_sum", "20261215-012.rql_sum", "2026121x_012.rql_sum",
                                "%s%n%s%n_012.rql_sum"};
    for (const char* name : offPattern)
        WriteFile((folder / name).string(), "kept");

    ASSERT_TRUE(m_peer->Write("UPLOADDOREVORRQLSUMFILE\r"));
    ASSERT_TRUE(StepUntil([&] { return m_remote.sent.size() == 2; })) << m_transcript;
    // Listing order is name order: the digits come before "Run".
    EXPECT_EQ(Received(1, second.size()), second);
    EXPECT_EQ(Received(2, first.size()), first);
    EXPECT_EQ(Count(m_transcript, "OK: Uploading file: '"), 2u) << m_transcript;
    EXPECT_EQ(m_transcript.find("ERR"), std::string::npos);
    EXPECT_EQ(ReadFile((folder / "Archive" / "20261215_012.rql_sum").string()), second);
    EXPECT_EQ(ReadFile((folder / "Archive" / "Run 20261214_007.rql_sum").string()), first);
    EXPECT_FALSE(fs::exists(folder / "20261215_012.rql_sum"));
    for (const char* name : offPattern)
        EXPECT_EQ(ReadFile((folder / name).string()), "kept") << name;
    // The copy that travelled stays out of the instrument's folder.
    EXPECT_EQ(m_remote.sent.front(), (m_home.Path() / "~tmp" / CRemoteAccess::kDorevorCopyName).string());
}

TEST_F(RemoteAccessTest, AFailedDorevorTransferLeavesTheFileAndGoesOn)
{
    const fs::path folder = m_home.Path() / "Smart IQ";
    fs::create_directories(folder);
    WriteFile((folder / "20261215_001.rql_sum").string(), "one");
    WriteFile((folder / "20261215_002.rql_sum").string(), "two");
    int nCalls = 0;
    m_remote.onSend = [&](const CString&) { return ++nCalls == 1 ? -5 : 1; };
    EXPECT_EQ(m_remote.UploadDorevorFiles(), 1);
    EXPECT_EQ(nCalls, 2);
    EXPECT_TRUE(fs::exists(folder / "20261215_001.rql_sum"));
    EXPECT_TRUE(fs::exists(folder / "Archive" / "20261215_002.rql_sum"));
    EXPECT_TRUE(m_shell.DiagHas("Remote access: fail uploading DOREVOR file '" + (folder / "20261215_001.rql_sum").string() +
                                "', error code=-5"))
        << m_shell.diag;
}

TEST_F(RemoteAccessTest, DorevorFolderProblemsAreAnswered)
{
    const fs::path folder = m_home.Path() / "Smart IQ";
    const std::string pattern = folder.string() + "/*.rql_sum";
    const struct {
        std::string name;
        std::function<void()> arrange;
        std::string reply;
    } cases[] = {
        {"no folder set", [&] { Profile().m_strDefaultDOREVORReportFolder = ""; },
         "ERR: no default DOREVOR report folder.\r\n"},
        {"folder missing", [&] { Profile().m_strDefaultDOREVORReportFolder = folder.c_str(); },
         "ERR: default DOREVOR report folder '" + folder.string() + "' does not exist.\r\n"},
        {"archive cannot be made",
         [&] {
             fs::create_directories(folder);
             WriteFile((folder / "Archive").string(), "a file in the archive's place");
         },
         "ERR: fail creating archive folder '" + folder.string() + "/Archive/'.\r\n"},
        {"no files",
         [&] {
             fs::remove(folder / "Archive");
             WriteFile((folder / "20261215_001.rql").string(), "other kind");
         },
         "ERR: no file found '" + pattern + "'.\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        ExpectAnswer("UPLOADDOREVORRQLSUMFILE\r", c.reply);
    }
    EXPECT_TRUE(m_remote.sent.empty());
}

TEST_F(RemoteAccessTest, OpenHandsTheLineThroughOnlyWhenAllowed)
{
    CPtyPair passPair;
    std::string error;
    ASSERT_TRUE(passPair.Start(error)) << error;
    CScopedComPort passCom(kPassCom, passPair.EndA());
    CPtyPeer instrument;
    ASSERT_TRUE(instrument.Open(passPair.EndB(), error)) << error;
    PointAt(Profile().m_PassThroughPort, kPassCom);

    Profile().m_bEnablePassThrough = FALSE;
    ExpectAnswer("OPEN\r", "");
    EXPECT_TRUE(m_shell.DiagHas("Remote access: ERROR: Pass thru is disable."));
    EXPECT_FALSE(m_remote.IsPassThroughActive());

    Profile().m_bEnablePassThrough = TRUE;
    ASSERT_TRUE(m_peer->Write("OPEN\r"));
    ASSERT_TRUE(StepUntil([&] { return m_remote.IsPassThroughActive() != FALSE; }));
    EXPECT_TRUE(m_shell.DiagHas("Remote access: Pass thru is now active."));
    EXPECT_TRUE(m_shell.DiagHas("Successfully opened pass through port."));

    // ID now travels to the instrument byte for byte and is not answered.
    m_transcript.clear();
    ASSERT_TRUE(m_peer->Write("ID\r"));
    std::string atInstrument;
    ASSERT_TRUE(StepUntil([&] {
        atInstrument += instrument.Read(3 - atInstrument.size(), 5);
        return atInstrument.size() == 3;
    }));
    EXPECT_EQ(atInstrument, "ID\r");
    ASSERT_TRUE(instrument.Write("+OK\r\n"));
    ASSERT_TRUE(StepUntil([&] { return m_transcript.size() >= 5; }));
    EXPECT_EQ(m_transcript, "+OK\r\n");
}

// New pass-through settings: the open link is closed and opened again on the
// new line; a link that cannot come back ends the pass-through, so the port
// answers its commands again instead of forwarding to nothing.
TEST_F(RemoteAccessTest, NewPassThroughSettingsOpenTheLinkAgainOrEndThePassThrough)
{
    constexpr int kOtherPassCom = 79;
    CPtyPair passPair, otherPair;
    std::string error;
    ASSERT_TRUE(passPair.Start(error)) << error;
    ASSERT_TRUE(otherPair.Start(error)) << error;
    CScopedComPort passCom(kPassCom, passPair.EndA());
    CScopedComPort otherCom(kOtherPassCom, otherPair.EndA());
    CPtyPeer otherInstrument;
    ASSERT_TRUE(otherInstrument.Open(otherPair.EndB(), error)) << error;

    // Nothing to restart while no link is open.
    m_remote.RestartPassThrough();
    EXPECT_FALSE(m_shell.DiagHas("Closed pass through port."));

    Profile().m_bEnablePassThrough = TRUE;
    PointAt(Profile().m_PassThroughPort, kPassCom);
    ASSERT_TRUE(m_peer->Write("OPEN\r"));
    ASSERT_TRUE(StepUntil([&] { return m_remote.IsPassThroughActive() != FALSE; }));

    PointAt(Profile().m_PassThroughPort, kOtherPassCom);
    m_remote.RestartPassThrough();
    EXPECT_TRUE(m_shell.DiagHas("Closed pass through port."));
    EXPECT_TRUE(m_remote.IsPassThroughActive());
    EXPECT_EQ(CCommBase::GetPortOwner(kPassCom - 1), nullptr);
    EXPECT_EQ(CCommBase::GetPortOwner(kOtherPassCom - 1), &m_remote.GetPort().GetPassThroughLink());
    ASSERT_TRUE(m_peer->Write("ID\r"));
    std::string atInstrument;
    ASSERT_TRUE(StepUntil([&] {
        atInstrument += otherInstrument.Read(3 - atInstrument.size(), 5);
        return atInstrument.size() == 3;
    }));
    EXPECT_EQ(atInstrument, "ID\r");

    Profile().m_bEnablePassThrough = FALSE;
    m_remote.RestartPassThrough();
    EXPECT_FALSE(m_remote.IsPassThroughActive());
    EXPECT_EQ(CCommBase::GetPortOwner(kOtherPassCom - 1), nullptr);
    ExpectAnswer("ID\r", IdentityReply());
}

// The frame opens the port when it is created, runs the step in its main
// stage and closes the port with itself.
class RemoteAccessFrameTest : public mainframetest::MainFrameTest {};

TEST_F(RemoteAccessFrameTest, TheFrameAnswersOnItsPortAndReleasesItWhenDestroyed)
{
    CCommTestShell shell;
    CScratchProgramFolder home("remote-frame");
    CPtyPair pair;
    std::string error;
    ASSERT_TRUE(pair.Start(error)) << error;
    CScopedComPort com(kRemoteCom, pair.EndA());
    CPtyPeer peer;
    ASSERT_TRUE(peer.Open(pair.EndB(), error)) << error;
    Profile().m_bLogDiagnosticData = TRUE;
    Profile().m_bEnableRemoteAccess = TRUE;
    PointAt(Profile().m_RemoteAccessPort, kRemoteCom);

    CMainFrame& frame = CreateFrame();
    EXPECT_TRUE(frame.GetRemoteAccess().IsPortOpen());
    ASSERT_TRUE(peer.Write("ID\r"));
    std::string reply;
    ASSERT_TRUE(mainframetest::PumpUntil([&] {
        frame.RunMainStage();
        reply += peer.Read(64, 5);
        return reply.size() >= IdentityReply().size();
    }));
    EXPECT_EQ(reply, IdentityReply());

    // Opening again (after the settings changed) closes the port first.
    EXPECT_TRUE(frame.OpenRemoteAccessPort());
    EXPECT_EQ(Count(shell.diag, "Closed remote access port.\r\n"), 1u) << shell.diag;
    EXPECT_EQ(Count(shell.diag, "Successfully opened remote access port.\r\n"), 2u) << shell.diag;
    EXPECT_EQ(CCommBase::GetPortOwner(kRemoteCom - 1), &frame.GetRemoteAccess().GetPort());
    Profile().m_bEnableRemoteAccess = FALSE;
    EXPECT_FALSE(frame.OpenRemoteAccessPort());
    EXPECT_EQ(CCommBase::GetPortOwner(kRemoteCom - 1), nullptr);
    Profile().m_bEnableRemoteAccess = TRUE;
    EXPECT_TRUE(frame.OpenRemoteAccessPort());

    DestroyFrame();
    EXPECT_EQ(CCommBase::GetPortOwner(kRemoteCom - 1), nullptr);
}

} // namespace
