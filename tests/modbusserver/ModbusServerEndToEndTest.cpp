// The laboratory servers from result file to Modbus master: two servers of
// different kinds, each on its own pseudo-terminal pair, scan their
// instrument's result file while serving, file it, upload the copy to a
// real FTP server (pyftpdlib on loopback) where the kind uploads, and then
// answer a libmodbus master and a pymodbus master at the same time with
// the values read. Three rounds take every kind once. Each server's
// configuration, saved and loaded back, gives the same settings.

#include "modbusserver/CAgilentModbusServer.h"
#include "modbusserver/CBivioModbusServer.h"
#include "modbusserver/CChromeleonModbusServer.h"
#include "modbusserver/CDorevorModbusServer.h"
#include "modbusserver/CFisherModbusServer.h"
#include "modbusserver/CResultFolderScan.h"
#include "modbusserver/CThermoTracefinderModbusServer.h"

#include "comm/CCommPortInfo.h"
#include "model/CParmNID.h"
#include "settings/CAppProfile.h"
#include "settings/CSettingsSet.h"
#include "settings/SettingsServices.h"
#include "tests/model/ParmTestSupport.h"
#include "tests/sim/PtyPair.h"
#include "tests/sim/SimProcess.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FifoReaderRelease.h"
#include "tests/support/SystemPython.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kEndToEndToolMs = 60000;
constexpr const char* kEndToEndFtpUser = "lab";
constexpr const char* kEndToEndFtpPassword = "E2e-lab-secret";
// Benzene at 2 decimals, Toluene at 1 (the units of the test library).
const DWORD kEndToEndBenzeneNID = MakeParmNID(0, 2);
const DWORD kEndToEndTolueneNID = MakeParmNID(0, 1);

std::string ReadEndToEndFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteEndToEndFile(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::string EndToEndToday(const char* format)
{
    return CTime::GetCurrentTime().Format(format).GetStdString();
}

std::vector<std::string> EndToEndLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// One kind: how to make it, its fixture, where its instrument writes the
// file and where the scan files it (both under the server's result folder;
// "" for a file that stays), and the name its uploaded copy begins with
// (nullptr: the kind uploads nothing).
struct EndToEndKind {
    std::function<std::unique_ptr<CModbusServer>()> make;
    const char* fixture;
    std::string prefix;
    std::string benzeneTag;
    std::string tolueneTag;
    std::string written;
    std::string filed;
    const char* uploadTag;
};

std::vector<EndToEndKind> EndToEndKinds()
{
    const std::string traceDay = EndToEndToday("%Y/%m %B/") + "Batch" + EndToEndToday(" %m-%d-%y/ReportOutput/");
    const std::string chromeleonDay = EndToEndToday("%b_%d_%Y/");
    return {
        {[] { return std::make_unique<CDorevorModbusServer>(); }, "Run_20131217_101530_0001.rql_sum", "Run", "", "",
         "", "Run_Archive/", "hap_"},
        {[] { return std::make_unique<CBivioModbusServer>(); }, "20131217101530.xml", "", "WaterQualityData/Benzene",
         "WaterQualityData/Toluene", "Day2/", "", nullptr},
        {[] { return std::make_unique<CFisherModbusServer>(); }, "QR_Report.xml", "QR", "Benzene/Amount",
         "Toluene/Amount", "Sub/Deeper/", "_Archive/", nullptr},
        {[] { return std::make_unique<CAgilentModbusServer>(); }, "Sample_01.ESD", "ESR", "Benzene/Conc",
         "Toluene/Conc", "", "ESR_Archive/", nullptr},
        {[] { return std::make_unique<CThermoTracefinderModbusServer>(); }, "Batch_RAW_20131217101530.csv", "Batch",
         "", "", traceDay, traceDay + "_Archive/", nullptr},
        {[] { return std::make_unique<CChromeleonModbusServer>(); }, "Chromeleon_Report.txt", "*.txt", "", "",
         chromeleonDay, chromeleonDay + "_Archive/", "chr_"},
    };
}

// A program folder with the test library and the shipped end-tag file, a
// temporary folder of its own for the scans' copies, the FTP server, and
// slave time-outs wide enough for a loaded machine. The pseudo-terminals and
// the FTP server keep folders of their own in the temporary folder too.
class ModbusServerEndToEndTest : public ::testing::Test {
protected:
    ModbusServerEndToEndTest() : services(parmDB)
    {
        shell.logDiagnosticData = TRUE;
        WriteLibrary(home, {{"Level", "L", 0x1, 0, {{"m0", "m0", 0}, {"m1", "m1", 1}, {"m2", "m2", 2}}}}, 4);
        EXPECT_TRUE(parmDB.Load());
        Home() = home.Path();
        fs::create_directories(Home() / "Users");
        fs::create_directories(TempFolder());
        fs::copy_file(fs::path(QUORIX_SOURCE_DIR) / "resources" / "Users" / CBivioModbusServer::kEndTagFile,
                      Home() / "Users" / CBivioModbusServer::kEndTagFile);
        if (const char* old = std::getenv("TMPDIR"))
            m_oldTmp = old;
        ::setenv("TMPDIR", (TempFolder().string() + "/").c_str(), 1);
        CAppProfile& profile = settings.GetAppProfile();
        profile.m_nModbusServer15CharTimeoutMultiplier = 10;
        profile.m_nModbusServer35CharTimeoutMultiplier = 10;
        profile.m_bPassiveFTP = TRUE;
        SetSettingsServices(&settings);
    }
    ~ModbusServerEndToEndTest() override
    {
        SetSettingsServices(nullptr);
        if (m_oldTmp)
            ::setenv("TMPDIR", m_oldTmp->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }

    fs::path& Home() { return m_home; }
    fs::path TempFolder() const { return m_home / "tmp"; }
    fs::path FtpFolder() const { return m_home / "ftproot" / "upload"; }

    void StartFtpServer()
    {
        fs::create_directories(FtpFolder());
        std::string error;
        ASSERT_TRUE(ftp.Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/ftp_server.py",
                              {"--root", (m_home / "ftproot").string(), "--user", kEndToEndFtpUser, "--password",
                               kEndToEndFtpPassword},
                              error))
            << error;
    }

    // The kind's server on COM nCom, its result folder holding the
    // instrument's file, its copies going to the FTP server.
    std::unique_ptr<CModbusServer> MakeServer(const EndToEndKind& kind, const fs::path& results, int nCom, BYTE byAddr,
                                              WORD wBase)
    {
        std::unique_ptr<CModbusServer> server = kind.make();
        server->GetPortInfoRef().SetDefaultsConfig(nCom - 1);
        server->SetSlaveAddr(byAddr);
        server->SetBaseReg(wBase);
        server->SetScheduleIntervalOffset(15 * 60, 120);
        server->SetResultFolder(results.string().c_str());
        server->SetResultPrefix(kind.prefix.c_str());
        server->SetFTPURL(("127.0.0.1:" + std::to_string(ftp.TcpPort()) + "/upload").c_str());
        server->SetFTPUser(kEndToEndFtpUser);
        server->SetFTPPassword(kEndToEndFtpPassword);
        CModbusRegArray& regs = server->GetRegArray();
        regs.DeleteAll();
        const struct {
            DWORD dwNID;
            const char* name;
            const std::string& tag;
        } compounds[] = {{kEndToEndBenzeneNID, "Benzene", kind.benzeneTag}, {kEndToEndTolueneNID, "Toluene", kind.tolueneTag}};
        for (const auto& compound : compounds) {
            auto* pReg = new CModbusReg(compound.dwNID);
            pReg->m_wPos = static_cast<WORD>(regs.GetSize());
            pReg->m_strCustName = compound.name;
            pReg->m_strXMLTag = compound.tag.c_str();
            regs.Add(pReg);
        }
        WriteEndToEndFile(results / kind.written / kind.fixture, Fixture(kind));
        return server;
    }

    static std::string Fixture(const EndToEndKind& kind)
    {
        return ReadEndToEndFile(fs::path(QUORIX_FIXTURES_DIR) / "lab" / kind.fixture);
    }

    std::vector<fs::path> Uploaded(const char* tag) const
    {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(FtpFolder())) {
            if (entry.path().filename().string().rfind(tag, 0) == 0)
                found.push_back(entry.path());
        }
        return found;
    }

    static std::vector<std::string> RunLibmodbus(const std::string& device, int nSlave,
                                                 const std::vector<std::string>& ops)
    {
        std::vector<std::string> argv{QUORIX_MODBUS_MASTER, device, "9600", std::to_string(nSlave)};
        argv.insert(argv.end(), ops.begin(), ops.end());
        const CommandResult result = RunCommand(argv, kEndToEndToolMs);
        EXPECT_TRUE(result.Succeeded()) << result.Describe();
        return EndToEndLines(result.m_output);
    }

    static std::vector<std::string> RunPymodbus(const std::string& device, int nSlave,
                                                const std::vector<std::string>& ops)
    {
        std::vector<std::string> argv{testpython::FindPython().value_or("python3"),
                                      std::string(QUORIX_SOURCE_DIR) + "/tests/sim/lab_modbus_master.py", "pymodbus",
                                      device, "9600", std::to_string(nSlave)};
        argv.insert(argv.end(), ops.begin(), ops.end());
        const CommandResult result = RunCommand(argv, kEndToEndToolMs);
        EXPECT_TRUE(result.Succeeded()) << result.Describe();
        return EndToEndLines(result.m_output);
    }

    // The saved configuration passes xmllint and loads into a server with
    // the same settings and registers.
    void ExpectConfigurationRoundTrip(const CModbusServer& server)
    {
        const fs::path path = m_home / "Users" / ("saved_" + std::to_string(server.GetKind()) + ".xml");
        ASSERT_EQ(server.SaveXMLConfig(path.string().c_str()), 1);
        const CommandResult lint = RunCommand({"xmllint", "--noout", path.string()}, 10000);
        EXPECT_TRUE(lint.Succeeded()) << lint.Describe();
        CModbusServer loaded(server.GetKind());
        loaded.GetRegArray().DeleteAll();
        ASSERT_EQ(loaded.LoadXMLConfig(path.string().c_str()), 1);
        EXPECT_EQ(loaded.GetSlaveAddr(), server.GetSlaveAddr());
        EXPECT_EQ(loaded.GetBaseReg(), server.GetBaseReg());
        EXPECT_EQ(loaded.GetScheduleInterval(), server.GetScheduleInterval());
        EXPECT_EQ(loaded.GetScheduleOffset(), server.GetScheduleOffset());
        EXPECT_EQ(loaded.GetPortInfo().GetPortIndex(), server.GetPortInfo().GetPortIndex());
        EXPECT_EQ(loaded.GetPortInfo().GetBaudRate(), server.GetPortInfo().GetBaudRate());
        EXPECT_EQ(loaded.GetPortInfo().GetParity(), server.GetPortInfo().GetParity());
        EXPECT_EQ(loaded.GetPortInfo().GetDataBits(), server.GetPortInfo().GetDataBits());
        EXPECT_EQ(loaded.GetPortInfo().GetStopBits(), server.GetPortInfo().GetStopBits());
        EXPECT_EQ(loaded.GetResultFolder(), server.GetResultFolder());
        EXPECT_EQ(loaded.GetResultPrefix(), server.GetResultPrefix());
        EXPECT_EQ(loaded.GetFTPURL(), server.GetFTPURL());
        EXPECT_EQ(loaded.GetFTPUser(), server.GetFTPUser());
        EXPECT_EQ(loaded.GetFTPPassword(), server.GetFTPPassword());
        EXPECT_EQ(ReadEndToEndFile(path).find(kEndToEndFtpPassword), std::string::npos);
        ASSERT_EQ(loaded.GetRegArray().GetSize(), server.GetRegArray().GetSize());
        for (int i = 0; i < server.GetRegArray().GetSize(); ++i) {
            const CModbusReg& want = *server.GetRegArray().GetAt(i);
            const CModbusReg& got = *loaded.GetRegArray().GetAt(i);
            EXPECT_EQ(got.m_dwParmNID, want.m_dwParmNID) << i;
            EXPECT_EQ(got.m_wPos, want.m_wPos) << i;
            EXPECT_EQ(got.m_strCustName, want.m_strCustName) << i;
            EXPECT_EQ(got.m_strXMLTag, want.m_strXMLTag) << i;
        }
    }

    CParmTempHome home;
    CParmTestShell shell;
    CParmDB parmDB;
    CParmTestServices services;
    CSettingsSet settings;
    CSimProcess ftp;

private:
    fs::path m_home;
    std::optional<std::string> m_oldTmp;
};

TEST_F(ModbusServerEndToEndTest, ScannedResultsOfEveryKindReachTwoMastersAtOnce)
{
    StartFtpServer();
    const std::vector<EndToEndKind> kinds = EndToEndKinds();
    // Each round: the kind a libmodbus master asks, and the kind a pymodbus
    // master asks at the same time.
    const std::pair<int, int> rounds[] = {{kServerDorevor, kServerChromeleon},
                                          {kServerBivio, kServerFisher},
                                          {kServerAgilent, kServerTracefinder}};
    int nCom = 21;
    for (const auto& [libKind, pyKind] : rounds) {
        SCOPED_TRACE("kinds " + std::to_string(libKind) + " and " + std::to_string(pyKind));
        fs::remove_all(FtpFolder());
        fs::create_directories(FtpFolder());
        CPtyPair pairLib;
        CPtyPair pairPy;
        std::string error;
        ASSERT_TRUE(pairLib.Start(error)) << error;
        ASSERT_TRUE(pairPy.Start(error)) << error;
        const CScopedComPort mapLib(nCom, pairLib.EndA());
        const CScopedComPort mapPy(nCom + 1, pairPy.EndA());
        const fs::path resultsLib = Home() / ("Results" + std::to_string(libKind));
        const fs::path resultsPy = Home() / ("Results" + std::to_string(pyKind));
        fs::remove_all(resultsLib);
        fs::remove_all(resultsPy);
        const std::unique_ptr<CModbusServer> servers[] = {
            MakeServer(kinds[static_cast<size_t>(libKind)], resultsLib, nCom, 1, 0),
            MakeServer(kinds[static_cast<size_t>(pyKind)], resultsPy, nCom + 1, 17, 500)};
        const fs::path results[] = {resultsLib, resultsPy};
        nCom += 2;

        // The scans run while the servers serve, as the documents run them.
        for (const auto& server : servers)
            ASSERT_EQ(server->StartServing(), 1);
        for (size_t i = 0; i < 2; ++i) {
            const EndToEndKind& kind = kinds[static_cast<size_t>(servers[i]->GetKind())];
            SCOPED_TRACE(kind.fixture);
            shell.diag.clear();
            EXPECT_EQ(servers[i]->ScanWhileServing(), 0) << shell.diag;
            const fs::path written = results[i] / kind.written / kind.fixture;
            const fs::path filed = kind.filed.empty() ? written : results[i] / kind.filed / kind.fixture;
            EXPECT_EQ(ReadEndToEndFile(filed), Fixture(kind)) << shell.diag;
            if (!kind.filed.empty()) {
                EXPECT_FALSE(fs::exists(written));
            }
            if (kind.uploadTag != nullptr) {
                const std::vector<fs::path> copies = Uploaded(kind.uploadTag);
                ASSERT_EQ(copies.size(), 1u) << shell.diag;
                const CommandResult same = RunCommand({"cmp", filed.string(), copies[0].string()}, 10000);
                EXPECT_TRUE(same.Succeeded()) << same.Describe();
                EXPECT_TRUE(shell.DiagHas("FTP SUCCESSFUL")) << shell.diag;
            }
            EXPECT_EQ(shell.diag.find(kEndToEndFtpPassword), std::string::npos);
        }
        // Only the uploading kinds sent a copy, and no copy is left behind.
        size_t nUploading = 0;
        for (const auto& server : servers)
            nUploading += kinds[static_cast<size_t>(server->GetKind())].uploadTag != nullptr ? 1 : 0;
        EXPECT_EQ(static_cast<size_t>(std::distance(fs::directory_iterator(FtpFolder()), fs::directory_iterator())),
                  nUploading);
        for (const auto& entry : fs::directory_iterator(TempFolder())) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("quorix-pty-", 0) != 0 && name.rfind("quorix-sim-", 0) != 0)
                ADD_FAILURE() << "left behind: " << entry.path();
        }

        // Benzene 12.5 at 2 decimals and Toluene's invalid -5.0 (status 4)
        // at 1, in the four blocks.
        std::vector<std::string> libOps;
        std::vector<std::string> pyOps;
        for (int repeat = 0; repeat < 3; ++repeat) {
            libOps.insert(libOps.end(), {"read:0:2", "read:1000:2", "float:2000", "float:2002", "long:3000", "long:3002"});
            pyOps.insert(pyOps.end(), {"read:500:2", "read:1500:2", "float:2500", "float:2502", "read:3500:4"});
        }
        auto libmodbus = std::async(std::launch::async, [&] { return RunLibmodbus(pairLib.EndB(), 1, libOps); });
        auto pymodbus = std::async(std::launch::async, [&] { return RunPymodbus(pairPy.EndB(), 17, pyOps); });
        const std::vector<std::string> libLines = libmodbus.get();
        const std::vector<std::string> pyLines = pymodbus.get();
        for (const auto& server : servers)
            server->StopServing();

        const std::vector<std::string> libWant = {"OK 1250 65486", "OK 2 1", "FLOAT 12.5", "FLOAT -5", "LONG 0", "LONG 4"};
        const std::vector<std::string> pyWant = {"OK 1250 65486", "OK 2 1", "FLOAT 12.5", "FLOAT -5", "OK 0 0 0 4"};
        ASSERT_EQ(libLines.size(), 3 * libWant.size());
        ASSERT_EQ(pyLines.size(), 3 * pyWant.size());
        for (size_t i = 0; i < libLines.size(); ++i)
            EXPECT_EQ(libLines[i], libWant[i % libWant.size()]) << "libmodbus answer " << i;
        for (size_t i = 0; i < pyLines.size(); ++i)
            EXPECT_EQ(pyLines[i], pyWant[i % pyWant.size()]) << "pymodbus answer " << i;

        for (const auto& server : servers)
            ExpectConfigurationRoundTrip(*server);
    }
}

// A FIFO named like a result file, where each kind's instrument writes it:
// the scan refuses it at once with the reason instead of waiting for a
// writer that never comes, and a master polling meanwhile is answered.
TEST_F(ModbusServerEndToEndTest, FifoNamedLikeAResultFileIsRefusedWhileTheMasterIsAnswered)
{
    constexpr int kScanPromptMs = 10000;
    int nCom = 41;
    for (const EndToEndKind& kind : EndToEndKinds()) {
        SCOPED_TRACE(kind.fixture);
        CPtyPair pair;
        std::string error;
        ASSERT_TRUE(pair.Start(error)) << error;
        const CScopedComPort map(nCom, pair.EndA());
        const fs::path results = Home() / ("Fifo" + std::to_string(nCom));
        const std::unique_ptr<CModbusServer> server = MakeServer(kind, results, nCom, 1, 0);
        ++nCom;
        const fs::path fifo = results / kind.written / kind.fixture;
        fs::remove(fifo);
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        ASSERT_EQ(server->StartServing(), 1);

        auto master = std::async(std::launch::async, [&] {
            return RunPymodbus(pair.EndB(), 1, {"read:0:2", "read:3000:4", "read:0:2"});
        });
        shell.diag.clear();
        bool bInTime = false;
        const int nResult = quorix_test::RunBesideFifos({fifo.string()}, kScanPromptMs, bInTime,
                                                        [&] { return server->ScanWhileServing(); });
        const std::vector<std::string> answers = master.get();
        server->StopServing();

        EXPECT_TRUE(bInTime) << "the scan waited on the FIFO\n" << shell.diag;
        EXPECT_EQ(nResult, 0) << shell.diag;
        EXPECT_TRUE(shell.DiagHas("is not a regular file")) << shell.diag;
        EXPECT_TRUE(shell.DiagHas(fs::path(fifo).filename().string().c_str())) << shell.diag;
        for (int i = 0; i < server->GetRegArray().GetSize(); ++i) {
            const CTimeStampData& value = server->GetRegArray().GetAt(i)->m_Value;
            EXPECT_EQ(value.GetValue(), -3.0) << i;
            EXPECT_EQ(value.GetStatus(), 2u) << i;
        }
        ASSERT_EQ(answers.size(), 3u);
        for (const std::string& answer : answers)
            EXPECT_EQ(answer.rfind("OK ", 0), 0u) << answer;
    }
}

// The register lock is not held across a scan's work on its files: a master
// asking while the scan is between copying the result file and reading it
// (here, inside the upload of the copy) is answered with the whole table
// as it stood before the scan, and with the file's results once the scan is
// done. The next scan, after the file has been archived, marks every
// register as not read (-3.0, status 2) again, as every scan begins.
TEST_F(ModbusServerEndToEndTest, MasterIsAnsweredFromTheLastTableWhileTheScanWorksOnItsFiles)
{
    CPtyPair pair;
    std::string error;
    ASSERT_TRUE(pair.Start(error)) << error;
    const int nCom = 51;
    const CScopedComPort map(nCom, pair.EndA());
    const EndToEndKind dorevor = EndToEndKinds()[kServerDorevor];
    const fs::path results = Home() / "Polled";
    const std::unique_ptr<CModbusServer> server = MakeServer(dorevor, results, nCom, 1, 0);
    {
        auto lock = server->LockRegisters();
        server->GetRegArray().GetAt(0)->m_Value = CTimeStampData(0, CTime(1700000000), 7.5);
        server->GetRegArray().GetAt(1)->m_Value = CTimeStampData(0, CTime(1700000000), 2.0);
    }
    std::vector<std::string> duringScan;
    server->SetResultUploader([&](CModbusServer&, LPCTSTR) {
        duringScan = RunPymodbus(pair.EndB(), 1, {"read:0:2", "read:3000:4"});
        return 1;
    });
    ASSERT_EQ(server->StartServing(), 1);

    EXPECT_EQ(server->ScanWhileServing(), 0) << shell.diag;
    EXPECT_TRUE(fs::exists(results / dorevor.filed / dorevor.fixture)) << shell.diag;
    const std::vector<std::string> afterScan = RunPymodbus(pair.EndB(), 1, {"read:0:2", "read:3000:4"});
    EXPECT_EQ(server->ScanWhileServing(), CResultFolderScan::kNoFile) << shell.diag;
    const std::vector<std::string> afterArchive = RunPymodbus(pair.EndB(), 1, {"read:0:2", "read:3000:4"});
    server->StopServing();

    EXPECT_EQ(duringScan, (std::vector<std::string>{"OK 750 20", "OK 0 0 0 0"}));
    EXPECT_EQ(afterScan, (std::vector<std::string>{"OK 1250 65486", "OK 0 0 0 4"}));
    // -3.0 at 2 and at 1 decimals: -300 and -30.
    EXPECT_EQ(afterArchive, (std::vector<std::string>{"OK 65236 65506", "OK 0 2 0 2"}));
}

}  // namespace
