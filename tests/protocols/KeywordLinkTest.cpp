// The Inficon and Sentex links against tests/sim/keyword_peer.py, the
// remote-access keyword port of another copy of the program, on a
// pseudo-terminal (and once on a TCP port): identity, the result files sent
// by a real lrzsz sx, refusals, silence, noise, over-long lines, and remote
// file names that must not leave the caller's folder.

#include "comm/CCommOption.h"
#include "comm/CCommConnection.h"
#include "comm/CCommQuorix.h"
#include "comm/CCommTiming.h"
#include "comm/CCommTimingTable.h"
#include "comm/CommChain.h"
#include "protocols/CCommInficon.h"
#include "protocols/CCommSentex.h"
#include "tests/comm/KorvaneTestRig.h"
#include "tests/comm/XferTestSupport.h"
#include "tests/sim/PtyPair.h"
#include "tests/sim/SimProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace xfertest;

namespace {

constexpr int kKeywordLinkCom = 64;
// The reply time-out (timing value 5) the tests give the links.
constexpr int kKeywordReplyMs = 1500;
// What the simulator notes may come late on a loaded machine.
constexpr int kKeywordEventMs = 15000;
constexpr BYTE kXmodemPad = 0x1A;
// Longer than any reply wait of the tests' timing may last, even on a
// loaded machine.
constexpr auto kKeywordWaitBound = std::chrono::seconds(25);

namespace fs = std::filesystem;

using SentexUpload = BOOL (CCommSentex::*)(LPCTSTR);

struct SSentexFile {
    const char* name;
    const char* keyword;
    SentexUpload upload;
};

const SSentexFile kSentexFiles[] = {
    {"index.asc", "UPLOADSENTEXASCFILE", &CCommSentex::UploadAscFile},
    {"sentex.idx", "UPLOADSENTEXIDXFILE", &CCommSentex::UploadIdxFile},
    {"sentex.log", "UPLOADSENTEXLOGFILE", &CCommSentex::UploadLogFile},
};

// XMODEM carries no length: the receiver keeps the sender's SUB padding of
// the last block. True when received is sent, padded so.
::testing::AssertionResult IsXmodemCopy(const std::string& sent, const std::string& received)
{
    if (received.size() < sent.size() || received.compare(0, sent.size(), sent) != 0)
        return ::testing::AssertionFailure() << "the first " << sent.size() << " bytes differ (received "
                                             << received.size() << ")";
    if (received.size() % 128 != 0 || received.size() - sent.size() >= 1024)
        return ::testing::AssertionFailure() << "received " << received.size() << " bytes for " << sent.size();
    for (size_t i = sent.size(); i < received.size(); ++i) {
        if (static_cast<BYTE>(received[i]) != kXmodemPad)
            return ::testing::AssertionFailure() << "byte " << i << " of the padding is not SUB";
    }
    return ::testing::AssertionSuccess();
}

class KeywordLinkTest : public ::testing::Test {
protected:
    KeywordLinkTest()
    {
        chain.AddConnection(new CCommConnection(CONN_DIRECT));
        SetReplyTimeout(TIMING_DEV_DEFAULT, kKeywordReplyMs);
        SetReplyTimeout(TIMING_DEV_SENTEX, kKeywordReplyMs);
        fs::create_directories(SentexFolder());
        fs::create_directories(DorevorFolder());
        fs::create_directories(LocalFolder());
    }

    void SetReplyTimeout(int nDevice, int nMs)
    {
        for (int t = 0; t < CCommTimingTable::NumConnTypes; ++t)
            shell.timing.GetRecord(nDevice, t)->SetValue(CCommTiming::LONG_TIMEOUT_1, nMs);
    }

    std::string SentexFolder() const { return scratch.Sub("sentex"); }
    std::string DorevorFolder() const { return scratch.Sub("dorevor"); }
    std::string LocalFolder() const { return scratch.Sub("local"); }
    std::string LocalPath(const std::string& name) const { return LocalFolder() + "/" + name; }

    void StartPeer(std::vector<std::string> args)
    {
        link.reset();
        port.reset();
        args.insert(args.end(), {"--root", SentexFolder(), "--dorevor", DorevorFolder()});
        sim = std::make_unique<CSimProcess>();
        std::string error;
        ASSERT_TRUE(sim->Start(QUORIX_SOURCE_DIR "/tests/sim/keyword_peer.py", args, error)) << error;
        if (!sim->IsTcp())
            port = std::make_unique<CScopedComPort>(kKeywordLinkCom, sim->PtyPath());
    }

    template <class TLink>
    TLink* Open(std::unique_ptr<CCommKeywordClient> created)
    {
        link = std::move(created);
        CCommPortInfo info;
        info.SetPortIndex(kKeywordLinkCom - 1);
        info.SetBaudRate(9600);
        if (sim->IsTcp()) {
            // A packet-data hop: its address and port make the link TCP.
            auto* pHop = new CCommConnection(CONN_CELL_TCP);
            pHop->SetNumber("127.0.0.1");
            pHop->SetIPPort(sim->TcpPort());
            chain.SetSingleConnection(pHop);
        }
        EXPECT_TRUE(OpenCommLink(link.get(), &chain, info, nullptr)) << shell.diag;
        EXPECT_EQ(link->GetLinkMode(), sim->IsTcp() ? CCommBase::LINK_TCP : CCommBase::LINK_SERIAL);
        return static_cast<TLink*>(link.get());
    }

    CCommSentex* OpenSentex() { return Open<CCommSentex>(std::make_unique<CCommSentex>()); }
    CCommInficon* OpenInficon() { return Open<CCommInficon>(std::make_unique<CCommInficon>()); }

    // Starts the peer and opens a link of each kind in turn on it.
    void ForEachLink(const std::vector<std::string>& args, const std::function<void(CCommKeywordClient&)>& check)
    {
        for (bool bInficon : {false, true}) {
            SCOPED_TRACE(bInficon ? "Inficon" : "Sentex");
            ASSERT_NO_FATAL_FAILURE(StartPeer(args));
            CCommKeywordClient* client = bInficon ? static_cast<CCommKeywordClient*>(OpenInficon()) : OpenSentex();
            ASSERT_TRUE(client->IsOpen());
            check(*client);
        }
    }

    CKorvaneTestShell shell;
    CCommOption chain;
    CScratchFolder scratch;
    std::unique_ptr<CSimProcess> sim;
    std::unique_ptr<CScopedComPort> port;
    std::unique_ptr<CCommKeywordClient> link;
};

TEST_F(KeywordLinkTest, TimingIsTheBaseRaisedToTheLabInstrumentRecord)
{
    struct Case {
        int nBase;
        int nLab;
        DWORD nExpected;
    } const cases[] = {{1000, 7777, 7777}, {6000, 2000, 6000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nLab);
        SetReplyTimeout(TIMING_DEV_DEFAULT, c.nBase);
        SetReplyTimeout(TIMING_DEV_SENTEX, c.nLab);
        ForEachLink({}, [&](CCommKeywordClient& client) { EXPECT_EQ(client.ReplyTimeoutMs(), c.nExpected); });
    }
}

TEST_F(KeywordLinkTest, IdentityIsTheReplyAfterItsOK)
{
    ForEachLink({"--identity", "Sentex lab PC 7"}, [&](CCommKeywordClient& client) {
        CString id;
        EXPECT_TRUE(client.RdIdentity(id)) << shell.diag;
        EXPECT_STREQ(id, "Sentex lab PC 7");
        ASSERT_TRUE(sim->WaitEvent("CMD ID", kKeywordEventMs));
        EXPECT_EQ(sim->EventsAfter("CMD "), std::vector<std::string>{"ID"});
        EXPECT_TRUE(shell.DiagHas("Sending: 'ID<cr>'\r\n")) << shell.diag;
    });
}

TEST_F(KeywordLinkTest, IdentityFailsOnEveryOtherAnswer)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* diag;
    } const cases[] = {
        {"refused", {"--err", "ID"}, "Unrecognized response."},
        {"silent", {"--silent", "ID"}, "Timeout!"},
        {"noise line first", {"--noise", "40"}, "Unrecognized response."},
        // A line cut at the line buffer's end is not taken for the reply.
        {"over-long", {"--overlong", "ID"}, "Unrecognized response."},
        // Bytes that never end a line: the wait still ends.
        {"babble", {"--babble"}, "Unrecognized response."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ForEachLink(c.args, [&](CCommKeywordClient& client) {
            shell.diag.clear();
            CString id = "unchanged";
            const auto start = std::chrono::steady_clock::now();
            EXPECT_FALSE(client.RdIdentity(id)) << shell.diag;
            // Far below what a peer that never ends its line could hold
            // the wait for (a full line buffer at 20 ms a byte: 50 s).
            EXPECT_LT(std::chrono::steady_clock::now() - start, kKeywordWaitBound);
            EXPECT_STREQ(id, "unchanged");
            EXPECT_TRUE(shell.DiagHas(c.diag)) << shell.diag;
        });
    }
}

TEST_F(KeywordLinkTest, SentexFilesArriveAsSentByBothBlockSizes)
{
    const size_t sizes[] = {4096, 1000};
    for (bool b1K : {false, true}) {
        for (size_t size : sizes) {
            SCOPED_TRACE(std::string(b1K ? "1K " : "128 ") + std::to_string(size));
            std::vector<std::string> sent;
            for (const SSentexFile& file : kSentexFiles) {
                sent.push_back(RandomBytes(size, static_cast<unsigned>(sent.size() + size)));
                WriteFile(SentexFolder() + "/" + file.name, sent.back());
            }
            ASSERT_NO_FATAL_FAILURE(StartPeer(b1K ? std::vector<std::string>{"--1k"} : std::vector<std::string>{}));
            CCommSentex* sentex = OpenSentex();
            for (size_t i = 0; i < std::size(kSentexFiles); ++i) {
                const SSentexFile& file = kSentexFiles[i];
                SCOPED_TRACE(file.name);
                const std::string local = LocalPath(file.name);
                fs::remove(local);
                ASSERT_TRUE((sentex->*file.upload)(local.c_str())) << shell.diag;
                EXPECT_TRUE(IsXmodemCopy(sent[i], ReadFile(local)));
                EXPECT_TRUE(sim->WaitEvent(std::string("SENT ") + file.name + " 0", kKeywordEventMs));
                EXPECT_TRUE(sim->HasEvent(std::string("CMD ") + file.keyword));
            }
        }
    }
}

TEST_F(KeywordLinkTest, TransfersUsePlainXmodemAndShowTheWindowWhenThereIsOne)
{
    const std::string sent = RandomBytes(2048, 7);
    WriteFile(SentexFolder() + "/index.asc", sent);
    ASSERT_NO_FATAL_FAILURE(StartPeer({}));
    SDisplayRecord record;
    CScopedRecordingDisplay display(record);
    const std::string local = LocalPath("index.asc");
    ASSERT_TRUE(OpenSentex()->UploadAscFile(local.c_str())) << shell.diag;
    EXPECT_EQ(ReadFile(local), sent);
    EXPECT_EQ(record.protocols, std::vector<std::string>{"XMODEM"});
}

TEST_F(KeywordLinkTest, DorevorSummaryArrivesUnderThePlainRemoteName)
{
    const std::string sent = RandomBytes(3000, 11);
    const std::string file = "20261217_0800.rql_sum";
    WriteFile(DorevorFolder() + "/" + file, sent);
    struct Case {
        const char* shown; // the path the peer names; null: its own path
        const char* name;
    } const cases[] = {
        {nullptr, "20261217_0800.rql_sum"},
        {R"(C:\DOREVOR\Reports\20261217_0800.rql_sum)", "20261217_0800.rql_sum"},
        {"20261217_0800.rql_sum", "20261217_0800.rql_sum"},
        {R"(..\..\Windows\evil.rql_sum)", "evil.rql_sum"},
        {"../../etc/evil.rql_sum", "evil.rql_sum"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown != nullptr ? c.shown : "own path");
        std::vector<std::string> args;
        if (c.shown != nullptr)
            args = {"--shown-path", c.shown};
        ASSERT_NO_FATAL_FAILURE(StartPeer(args));
        const std::string local = LocalPath("~rqlsum.tmp");
        fs::remove(local);
        CString remoteName;
        ASSERT_TRUE(OpenInficon()->UploadRQLSumFile(local.c_str(), remoteName)) << shell.diag;
        EXPECT_STREQ(remoteName, c.name);
        EXPECT_TRUE(IsXmodemCopy(sent, ReadFile(local)));
        EXPECT_TRUE(sim->WaitEvent("CMD UPLOADDOREVORRQLSUMFILE", kKeywordEventMs));
    }
}

TEST_F(KeywordLinkTest, RemoteNamesThatAreNotPlainFileNamesAreRefusedBeforeTheTransfer)
{
    WriteFile(DorevorFolder() + "/20261217_0800.rql_sum", RandomBytes(500, 3));
    const char* const shownPaths[] = {
        "", ".", "..", R"(C:\DOREVOR\..)", R"(C:\DOREVOR\Reports\)", "/srv/dorevor/", "C:evil.rql_sum",
    };
    for (const char* shown : shownPaths) {
        SCOPED_TRACE(shown);
        ASSERT_NO_FATAL_FAILURE(StartPeer({"--shown-path", shown}));
        shell.diag.clear();
        const std::string local = LocalPath("~rqlsum.tmp");
        fs::remove(local);
        CString remoteName;
        EXPECT_FALSE(OpenInficon()->UploadRQLSumFile(local.c_str(), remoteName));
        EXPECT_TRUE(shell.DiagHas("not a plain file name")) << shell.diag;
        EXPECT_FALSE(fs::exists(local));
        // The sender was told to give up rather than left to time out.
        EXPECT_TRUE(sim->WaitEvent("SENT 20261217_0800.rql_sum", kKeywordEventMs));
        EXPECT_FALSE(sim->HasEvent("SENT 20261217_0800.rql_sum 0"));
    }
}

TEST_F(KeywordLinkTest, RefusedOrUnansweredUploadsFailAndWriteNoFile)
{
    for (const SSentexFile& file : kSentexFiles)
        WriteFile(SentexFolder() + "/" + file.name, "data");
    WriteFile(DorevorFolder() + "/a.rql_sum", "data");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* sentexDiag;
        const char* inficonDiag;
    } const cases[] = {
        {"refused", {"--err", "ALL"}, "ERR: Refused by test", "ERR: Refused by test"},
        {"silent", {"--silent", "ALL"}, "Upload Sentex file timeout!", "Upload .rql_sum file timeout!"},
        {"noise line first", {"--noise", "60"}, nullptr, nullptr},
        {"over-long", {"--overlong", "UPLOADSENTEXASCFILE", "--overlong", "UPLOADSENTEXIDXFILE", "--overlong",
                       "UPLOADSENTEXLOGFILE", "--overlong", "UPLOADDOREVORRQLSUMFILE"},
         "OK: xxxx", "OK: xxxx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const SSentexFile& file : kSentexFiles) {
            SCOPED_TRACE(file.name);
            // A fresh peer for each file: the peer still answers a refused
            // request after its noise and starts sending, and on a busy
            // machine that late answer would otherwise meet the next
            // file's request.
            ASSERT_NO_FATAL_FAILURE(StartPeer(c.args));
            CCommSentex* sentex = OpenSentex();
            shell.diag.clear();
            const std::string local = LocalPath(file.name);
            EXPECT_FALSE((sentex->*file.upload)(local.c_str()));
            EXPECT_FALSE(fs::exists(local));
            if (c.sentexDiag != nullptr) {
                EXPECT_TRUE(shell.DiagHas(c.sentexDiag)) << shell.diag;
            }
        }
        ASSERT_NO_FATAL_FAILURE(StartPeer(c.args));
        shell.diag.clear();
        const std::string local = LocalPath("~rqlsum.tmp");
        CString remoteName;
        EXPECT_FALSE(OpenInficon()->UploadRQLSumFile(local.c_str(), remoteName));
        EXPECT_FALSE(fs::exists(local));
        if (c.inficonDiag != nullptr) {
            EXPECT_TRUE(shell.DiagHas(c.inficonDiag)) << shell.diag;
        }
        EXPECT_FALSE(sim->HasEvent("SENT"));
    }
}

TEST_F(KeywordLinkTest, ABrokenTransferFailsWithItsCodeAndLeavesNoFile)
{
    for (const SSentexFile& file : kSentexFiles)
        WriteFile(SentexFolder() + "/" + file.name, RandomBytes(4000, 5));
    WriteFile(DorevorFolder() + "/a.rql_sum", RandomBytes(4000, 6));
    // The sender gives up (CAN CAN) after its first three blocks of 132
    // bytes (header, 128 data bytes, checksum).
    ASSERT_NO_FATAL_FAILURE(StartPeer({"--cut", "396"}));
    const std::string local = LocalPath("index.asc");
    EXPECT_FALSE(OpenSentex()->UploadAscFile(local.c_str()));
    EXPECT_TRUE(shell.DiagHas("Fail uploading Sentex file '" + local + "', error code=-606\r\n")) << shell.diag;
    EXPECT_FALSE(fs::exists(local));

    ASSERT_NO_FATAL_FAILURE(StartPeer({"--cut", "396"}));
    const std::string summary = LocalPath("~rqlsum.tmp");
    CString remoteName;
    EXPECT_FALSE(OpenInficon()->UploadRQLSumFile(summary.c_str(), remoteName));
    EXPECT_TRUE(shell.DiagHas("Fail uploading .rql_sum file '" + summary + "', error code=-606\r\n")) << shell.diag;
    EXPECT_FALSE(fs::exists(summary));
}

TEST_F(KeywordLinkTest, TheLinkAnswersTheNextRequestAfterAFailedOne)
{
    for (const SSentexFile& file : kSentexFiles)
        WriteFile(SentexFolder() + "/" + file.name, RandomBytes(1024, 9));
    // The index request is answered with an over-long line, the others
    // start a transfer that breaks off.
    ASSERT_NO_FATAL_FAILURE(StartPeer({"--overlong", "UPLOADSENTEXASCFILE", "--cut", "264"}));
    CCommSentex* sentex = OpenSentex();
    for (const SSentexFile& file : kSentexFiles) {
        SCOPED_TRACE(file.name);
        EXPECT_FALSE((sentex->*file.upload)(LocalPath(file.name).c_str()));
        CString id;
        EXPECT_TRUE(sentex->RdIdentity(id)) << shell.diag;
        EXPECT_STREQ(id, "Quorix 1.02.003");
    }
    EXPECT_EQ(sim->CountEvents("CMD ID"), 3);

    // A refused remote name: the sender is cancelled, the line still serves.
    WriteFile(DorevorFolder() + "/a.rql_sum", "data");
    ASSERT_NO_FATAL_FAILURE(StartPeer({"--shown-path", ".."}));
    CCommInficon* inficon = OpenInficon();
    CString remoteName;
    EXPECT_FALSE(inficon->UploadRQLSumFile(LocalPath("~rqlsum.tmp").c_str(), remoteName));
    CString id;
    EXPECT_TRUE(inficon->RdIdentity(id)) << shell.diag;
    EXPECT_STREQ(id, "Quorix 1.02.003");
}

TEST_F(KeywordLinkTest, MissingFilesAreTheRefusalsOfThePeer)
{
    ASSERT_NO_FATAL_FAILURE(StartPeer({}));
    const std::string local = LocalPath("index.asc");
    EXPECT_FALSE(OpenSentex()->UploadAscFile(local.c_str()));
    EXPECT_TRUE(shell.DiagHas("ERR: File does not exist: '" + SentexFolder() + "/index.asc'")) << shell.diag;
    EXPECT_FALSE(fs::exists(local));

    CString remoteName;
    EXPECT_FALSE(OpenInficon()->UploadRQLSumFile(LocalPath("~rqlsum.tmp").c_str(), remoteName));
    EXPECT_TRUE(shell.DiagHas("ERR: no file found '" + DorevorFolder() + "/*.rql_sum'.")) << shell.diag;
}

TEST_F(KeywordLinkTest, OverTcpTheIdentityWorksAndTheTransferFailsAfterTheOK)
{
    WriteFile(SentexFolder() + "/index.asc", "data");
    WriteFile(DorevorFolder() + "/a.rql_sum", "data");
    struct Case {
        const char* name;
        std::function<BOOL(CCommKeywordClient&, LPCTSTR)> upload;
        const char* diag;
    } const cases[] = {
        {"Sentex",
         [](CCommKeywordClient& c, LPCTSTR path) { return static_cast<CCommSentex&>(c).UploadAscFile(path); },
         "Fail uploading Sentex file '%s', error code=-1\r\n"},
        {"Inficon",
         [](CCommKeywordClient& c, LPCTSTR path) {
             CString name;
             return static_cast<CCommInficon&>(c).UploadRQLSumFile(path, name);
         },
         "Fail uploading .rql_sum file '%s', error code=-1\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(StartPeer({"--tcp", "--identity", "Quorix 1.02.003"}));
        ASSERT_TRUE(sim->IsTcp());
        CCommKeywordClient* client = c.name[0] == 'S' ? static_cast<CCommKeywordClient*>(OpenSentex())
                                                      : static_cast<CCommKeywordClient*>(OpenInficon());
        CString id;
        EXPECT_TRUE(client->RdIdentity(id)) << shell.diag;
        EXPECT_STREQ(id, "Quorix 1.02.003");
        shell.diag.clear();
        const std::string local = LocalPath("tcp.tmp");
        EXPECT_FALSE(c.upload(*client, local.c_str()));
        EXPECT_TRUE(sim->WaitEvent("REPLY OK: Uploading file:", kKeywordEventMs));
        char expected[512];
        std::snprintf(expected, sizeof expected, c.diag, local.c_str());
        EXPECT_TRUE(shell.DiagHas(expected)) << shell.diag;
        EXPECT_FALSE(fs::exists(local));
    }
}

} // namespace
