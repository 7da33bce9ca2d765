// The laboratory servers' scans of their result folders: each kind finds
// its instrument's file where the instrument writes it, reads it into the
// registers, files it into the archive or bad folder under its own name,
// removes its temporary copy and passes the copy to the FTP upload; the
// refusals of a scan (no folder, no file), the Dorevor name codes and the
// Tracefinder order, and the end tag the biomonitor's open file gets.

#include "modbusserver/CAgilentModbusServer.h"
#include "modbusserver/CBivioModbusServer.h"
#include "modbusserver/CChromeleonModbusServer.h"
#include "modbusserver/CDorevorModbusServer.h"
#include "modbusserver/CFisherModbusServer.h"
#include "modbusserver/CResultFolderScan.h"
#include "modbusserver/CThermoTracefinderModbusServer.h"

#include "tests/core/CoreTestShell.h"

#include "platform/win/ProgramFolder.h"
#include "settings/CAppProfile.h"
#include "settings/CSettingsSet.h"
#include "settings/SettingsServices.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string ReadScanFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteScanFile(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::string LabFixture(const std::string& name)
{
    return ReadScanFile(fs::path(QUORIX_FIXTURES_DIR) / "lab" / name);
}

std::string Today(const char* format)
{
    return CTime::GetCurrentTime().Format(format).GetStdString();
}

// A program folder with the shipped end-tag file, a temporary folder of its
// own (TMPDIR) for the scans' copies, a result folder, and a shell that
// records the diagnostic output.
class ModbusServerScanTest : public ::testing::Test {
protected:
    ModbusServerScanTest()
    {
        // The Dorevor name codes read digits after the last '_' of the whole
        // path, so the test folder holds none.
        fs::path base = fs::temp_directory_path();
        if (base.string().find('_') != std::string::npos)
            base = "/tmp";
        std::string pattern = (base / "quorix-labscan-XXXXXX").string();
        const char* made = ::mkdtemp(pattern.data());
        m_home = made != nullptr ? fs::path(made) : fs::path();
        fs::create_directories(m_home / "Users");
        fs::create_directories(TempFolder());
        fs::create_directories(ResultFolder());
        fs::copy_file(fs::path(QUORIX_SOURCE_DIR) / "resources" / "Users" / CBivioModbusServer::kEndTagFile,
                      m_home / "Users" / CBivioModbusServer::kEndTagFile);
        SaveEnv("QUORIX_HOME", m_oldHome, m_home.string());
        SaveEnv("TMPDIR", m_oldTmp, TempFolder().string() + "/");
        RefreshProgramFolder();
        shell.logDiagnosticData = TRUE;
        SetSettingsServices(&settings);
    }
    ~ModbusServerScanTest() override
    {
        SetSettingsServices(nullptr);
        RestoreEnv("QUORIX_HOME", m_oldHome);
        RestoreEnv("TMPDIR", m_oldTmp);
        RefreshProgramFolder();
        std::error_code ec;
        fs::remove_all(m_home, ec);
    }

    fs::path ResultFolder() const { return m_home / "Results"; }
    fs::path TempFolder() const { return m_home / "tmp"; }

    // The server's result folder, its prefix, and two registers: Benzene
    // and Toluene, found by name or by the kind's tags.
    void Prepare(CModbusServer& server, const std::string& prefix, const std::string& benzeneTag = "",
                 const std::string& tolueneTag = "")
    {
        server.SetResultFolder(ResultFolder().string().c_str());
        server.SetResultPrefix(prefix.c_str());
        server.SetFTPURL("ftp://127.0.0.1/results");
        CModbusRegArray& regs = server.GetRegArray();
        regs.DeleteAll();
        const std::pair<const char*, std::string> names[] = {{"Benzene", benzeneTag}, {"Toluene", tolueneTag}};
        for (const auto& [name, tag] : names) {
            auto* pReg = new CModbusReg(0x00020001);
            pReg->m_strCustName = name;
            pReg->m_strXMLTag = tag.c_str();
            regs.Add(pReg);
        }
        server.SetResultUploader([this](CModbusServer&, LPCTSTR path) {
            uploads.push_back(ReadScanFile(path));
            uploadNames.push_back(fs::path(path).filename().string());
            // The copy lies in a folder of the temporary folder that only
            // this user can enter.
            const fs::path folder = fs::path(path).parent_path();
            EXPECT_EQ(folder.parent_path(), TempFolder());
            EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
            return 1;
        });
    }

    int Scan(CModbusServer& server)
    {
        shell.diag.clear();
        uploads.clear();
        uploadNames.clear();
        return server.CheckNProcessFile();
    }

    static const CTimeStampData& Value(const CModbusServer& server, int i)
    {
        return server.GetRegArray().GetAt(i)->m_Value;
    }

    // Every register still holds the scan's not-read marker.
    void ExpectNotRead(const CModbusServer& server) const
    {
        for (int i = 0; i < server.GetRegArray().GetSize(); ++i) {
            EXPECT_EQ(Value(server, i).GetValue(), -3.0) << i << "\n" << shell.diag;
            EXPECT_EQ(Value(server, i).GetStatus(), 2u) << i;
        }
    }

    std::vector<std::string> TempFiles() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(TempFolder()))
            names.push_back(entry.path().filename().string());
        return names;
    }

    CCoreTestShell shell;
    CSettingsSet settings;
    std::vector<std::string> uploads;
    std::vector<std::string> uploadNames;

private:
    static void SaveEnv(const char* name, std::optional<std::string>& saved, const std::string& value)
    {
        if (const char* old = std::getenv(name))
            saved = old;
        ::setenv(name, value.c_str(), 1);
    }
    static void RestoreEnv(const char* name, const std::optional<std::string>& saved)
    {
        if (saved)
            ::setenv(name, saved->c_str(), 1);
        else
            ::unsetenv(name);
    }

    fs::path m_home;
    std::optional<std::string> m_oldHome;
    std::optional<std::string> m_oldTmp;
};

TEST_F(ModbusServerScanTest, EachKindReadsItsInstrumentsFileAndFilesItByItsOwnName)
{
    struct Case {
        std::function<std::unique_ptr<CModbusServer>()> make;
        const char* fixture;
        std::string prefix;
        std::string benzeneTag;
        std::string tolueneTag;
        // Where the instrument writes the file, and where it is filed,
        // under the result folder ("" when it stays).
        std::string written;
        std::string filed;
        // The time of the values; nullopt: the time of the reading.
        std::optional<CTime> valueTime;
        // The name of the uploaded copy begins with it; "" for no upload.
        const char* uploadTag;
    };
    const CTime at101530(2013, 12, 17, 10, 15, 30);
    const std::string traceDay =
        Today("%Y/%m %B/") + "Batch" + Today(" %m-%d-%y/ReportOutput/");
    const std::string chromeleonDay = Today("%b_%d_%Y/");
    const Case cases[] = {
        {[] { return std::make_unique<CDorevorModbusServer>(); }, "Run_20131217_101530_0001.rql_sum", "Run", "", "",
         "", "Run_Archive/", at101530, "hap_"},
        {[] { return std::make_unique<CBivioModbusServer>(); }, "20131217101530.xml", "", "WaterQualityData/Benzene",
         "WaterQualityData/Toluene", "Day2/", "", at101530, ""},
        {[] { return std::make_unique<CFisherModbusServer>(); }, "QR_Report.xml", "QR", "Benzene/Amount",
         "Toluene/Amount", "Sub/Deeper/", "_Archive/", at101530, ""},
        {[] { return std::make_unique<CAgilentModbusServer>(); }, "Sample_01.ESD", "ESR", "Benzene/Conc",
         "Toluene/Conc", "", "ESR_Archive/", at101530, ""},
        {[] { return std::make_unique<CThermoTracefinderModbusServer>(); }, "Batch_RAW_20131217101530.csv", "Batch",
         "", "", traceDay, traceDay + "_Archive/", std::nullopt, ""},
        {[] { return std::make_unique<CChromeleonModbusServer>(); }, "Chromeleon_Report.txt", "*.txt", "", "",
         chromeleonDay, chromeleonDay + "_Archive/", CTime(2013, 12, 17, 10, 15, 0), "chr_"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        fs::remove_all(ResultFolder());
        fs::create_directories(ResultFolder() / "Day1");
        const std::unique_ptr<CModbusServer> server = c.make();
        Prepare(*server, c.prefix, c.benzeneTag, c.tolueneTag);
        const std::string text = LabFixture(c.fixture);
        const fs::path written = ResultFolder() / c.written / c.fixture;
        WriteScanFile(written, text);
        const CTime before = CTime::GetCurrentTime();
        EXPECT_EQ(Scan(*server), 0) << shell.diag;

        EXPECT_DOUBLE_EQ(Value(*server, 0).GetValue(), 12.5) << shell.diag;
        EXPECT_EQ(Value(*server, 0).GetStatus(), 0u);
        EXPECT_EQ(Value(*server, 1).GetValue(), -5.0) << shell.diag;
        EXPECT_EQ(Value(*server, 1).GetStatus(), 4u);
        if (c.valueTime)
            EXPECT_EQ(Value(*server, 0).GetTime().GetTime(), c.valueTime->GetTime());
        else
            EXPECT_GE(Value(*server, 0).GetTime().GetTime(), before.GetTime());

        if (c.filed.empty()) {
            EXPECT_TRUE(fs::exists(written));
        } else {
            EXPECT_FALSE(fs::exists(written));
            EXPECT_EQ(ReadScanFile(ResultFolder() / c.filed / c.fixture), text) << shell.diag;
        }
        // No copy is left behind.
        EXPECT_TRUE(TempFiles().empty());
        if (*c.uploadTag != '\0') {
            ASSERT_EQ(uploads.size(), 1u);
            EXPECT_EQ(uploads[0], text);
            EXPECT_EQ(uploadNames[0].rfind(c.uploadTag, 0), 0u) << uploadNames[0];
        } else {
            EXPECT_TRUE(uploads.empty());
        }
    }
}

TEST_F(ModbusServerScanTest, ScanWithoutFolderOrFileMarksEveryRegisterNotRead)
{
    struct Case {
        std::function<std::unique_ptr<CModbusServer>()> make;
        const char* emptyMessage;
        const char* missingMessage;
        int nNoFile;
    };
    const Case cases[] = {
        {[] { return std::make_unique<CDorevorModbusServer>(); }, "Empty .rql_sum folder name.",
         ".rql_sum folder '", -3},
        {[] { return std::make_unique<CBivioModbusServer>(); }, "Empty Bivio XML data folder name.",
         "Bivio XML data folder '", -4},
        {[] { return std::make_unique<CFisherModbusServer>(); }, "Empty QR XML data folder name.",
         "QR XML data folder '", -3},
        {[] { return std::make_unique<CAgilentModbusServer>(); }, "Empty ESR data folder name.",
         "ESR data folder '", -3},
        {[] { return std::make_unique<CThermoTracefinderModbusServer>(); }, "Empty quantitation report folder name.",
         "Quantitation report folder '", -3},
        {[] { return std::make_unique<CChromeleonModbusServer>(); },
         "Empty Chromeleon quantitation report folder name.", "Chromeleon quantitation report folder '", -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.emptyMessage);
        const std::unique_ptr<CModbusServer> server = c.make();
        Prepare(*server, "*.txt");
        server->SetResultFolder("");
        EXPECT_EQ(Scan(*server), -1);
        EXPECT_TRUE(shell.DiagHas(c.emptyMessage)) << shell.diag;
        ExpectNotRead(*server);

        server->SetResultFolder((ResultFolder() / "absent").string().c_str());
        EXPECT_EQ(Scan(*server), -2);
        EXPECT_TRUE(shell.DiagHas(c.missingMessage)) << shell.diag;
        EXPECT_TRUE(shell.DiagHas("' does not exist.")) << shell.diag;

        server->SetResultFolder(ResultFolder().string().c_str());
        EXPECT_EQ(Scan(*server), c.nNoFile) << shell.diag;
        ExpectNotRead(*server);
    }
}

TEST_F(ModbusServerScanTest, DrivePathsAndRelativeFolderSettingsLieUnderTheProgramFolder)
{
    const std::string program = GetProgramFolder();
    EXPECT_EQ(CResultFolderScan::ResolveFolder("C:/Smart IQ"), (program + "Smart IQ").c_str());
    EXPECT_EQ(CResultFolderScan::ResolveFolder("C:\\TFisher\\Data"), (program + "TFisher/Data").c_str());
    EXPECT_EQ(CResultFolderScan::ResolveFolder("Archive"), (program + "Archive").c_str());
    EXPECT_EQ(CResultFolderScan::ResolveFolder("/srv/lab"), "/srv/lab");

    CDorevorModbusServer server;
    Prepare(server, "");
    server.SetResultFolder("C:\\Results");
    WriteScanFile(ResultFolder() / "Run_20131217_101530_0001.rql_sum", LabFixture("Run_20131217_101530_0001.rql_sum"));
    EXPECT_EQ(Scan(server), 0) << shell.diag;
    EXPECT_DOUBLE_EQ(Value(server, 0).GetValue(), 12.5);
}

TEST_F(ModbusServerScanTest, DorevorNameCodesDecideWhichSummariesAreTakenAndTheRestIsSkipped)
{
    struct Case {
        std::string relative;
        const char* filedFolder;
        const char* message;
    };
    const Case cases[] = {
        {"ABC20131217_101530_0001.rql_sum", "_Archive", "Found 1 file matching '"},
        {"ABC20131217_360.rql_sum", "_Archive", ""},
        {"ABC20131217_36.rql_sum", "_Archive", ""},
        // The form 1 test passes but does not read; form 4: 3600 seconds.
        {"ABC20131217_3600.rql_sum", "_Archive", ""},
        {"ABC.rql_sum", "_Skip", "Error: Unrecognized date or time code in rqlsum file name '"},
        {"X20131317_101530_0001.rql_sum", "_Skip", "Error: Bad date or in rqlsum file name '20131317_101530'."},
        {"ABC20131217_99999.rql_sum", "_Skip", "Error: Bad date or in rqlsum file name '"},
        // Form 4 looks at the whole path.
        {"Run_5/ABC.rql_sum", "Run_5/_Archive", ""},
        {"Data/ABC.rql_sum", "Data/_Skip", "Error: Unrecognized date or time code in rqlsum file name '"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.relative);
        fs::remove_all(ResultFolder());
        const fs::path written = ResultFolder() / c.relative;
        CDorevorModbusServer server;
        Prepare(server, "");
        server.SetResultFolder(written.parent_path().string().c_str());
        WriteScanFile(written, LabFixture("Run_20131217_101530_0001.rql_sum"));
        EXPECT_EQ(Scan(server), 0);
        EXPECT_TRUE(shell.DiagHas(c.message)) << shell.diag;
        EXPECT_FALSE(fs::exists(written));
        EXPECT_TRUE(fs::exists(ResultFolder() / c.filedFolder / written.filename())) << shell.diag;
    }
}

TEST_F(ModbusServerScanTest, FilesThatDoNotReadAreFiledAsBadAndTheScanGoesOn)
{
    CDorevorModbusServer dorevor;
    Prepare(dorevor, "");
    WriteScanFile(ResultFolder() / "A20131217_101530_0001.rql_sum", "Date: 12/17/2013 Time: 10:15:30\r\n");
    WriteScanFile(ResultFolder() / "B20131217_101530_0001.rql_sum", LabFixture("Run_20131217_101530_0001.rql_sum"));
    // A file of the same name already archived: the new one takes a
    // time-stamped name beside it.
    WriteScanFile(ResultFolder() / "_Archive" / "B20131217_101530_0001.rql_sum", "older");
    EXPECT_EQ(Scan(dorevor), 0);
    EXPECT_TRUE(shell.DiagHas("Fail processing .rql_sum file '")) << shell.diag;
    EXPECT_TRUE(fs::exists(ResultFolder() / "_Bad" / "A20131217_101530_0001.rql_sum"));
    EXPECT_EQ(ReadScanFile(ResultFolder() / "_Archive" / "B20131217_101530_0001.rql_sum"), "older");
    EXPECT_EQ(std::distance(fs::directory_iterator(ResultFolder() / "_Archive"), fs::directory_iterator()), 2);
    EXPECT_DOUBLE_EQ(Value(dorevor, 0).GetValue(), 12.5);
    EXPECT_EQ(uploads.size(), 2u);
    EXPECT_TRUE(TempFiles().empty());

    struct Case {
        std::function<std::unique_ptr<CModbusServer>()> make;
        std::string written;
        std::string text;
        std::string bad;
        const char* message;
    };
    const std::string qr = LabFixture("QR_Report.xml");
    const std::string esd = LabFixture("Sample_01.ESD");
    const Case cases[] = {
        {[] { return std::make_unique<CFisherModbusServer>(); }, "QR_Cut.xml", qr.substr(0, qr.size() / 2),
         "_Bad/QR_Cut.xml", "Fail processing QR XML data file '"},
        {[] { return std::make_unique<CAgilentModbusServer>(); }, "Cut.ESD", esd.substr(0, 30), "ESR_Bad/Cut.ESD",
         "Fail processing ESR data file '"},
        {[] { return std::make_unique<CChromeleonModbusServer>(); }, Today("%b_%d_%Y/") + "Cut.txt",
         "Sample\tS1\tInjection Name:\traw 121713 1015\r\n", Today("%b_%d_%Y/") + "_Bad/Cut.txt",
         "Fail processing Chromeleon .txt file '"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        fs::remove_all(ResultFolder());
        const std::unique_ptr<CModbusServer> server = c.make();
        Prepare(*server, server->GetKind() == kServerChromeleon ? "*.txt" : (server->GetKind() == kServerAgilent ? "ESR" : "QR"));
        WriteScanFile(ResultFolder() / c.written, c.text);
        EXPECT_EQ(Scan(*server), 0);
        EXPECT_TRUE(shell.DiagHas(c.message)) << shell.diag;
        EXPECT_EQ(ReadScanFile(ResultFolder() / c.bad), c.text);
        ExpectNotRead(*server);
        EXPECT_TRUE(TempFiles().empty());
    }
}

TEST_F(ModbusServerScanTest, TracefinderReadsOneNewerReportPerScan)
{
    CThermoTracefinderModbusServer server;
    Prepare(server, "Batch");
    const fs::path day = ResultFolder() / Today("%Y/%m %B/") / ("Batch" + Today(" %m-%d-%y/ReportOutput/"));
    const std::string good = LabFixture("Batch_RAW_20131217101530.csv");
    WriteScanFile(day / "A_raw_1.csv", good);
    WriteScanFile(day / "A_raw_20131317101530.csv", good);
    WriteScanFile(day / "A_raw_201312171015xx.csv", good);
    WriteScanFile(day / "Batch_raw_20131217101529.csv", "not a report");
    WriteScanFile(day / "Batch_raw_20131217101530.csv", good);
    WriteScanFile(day / "Batch_raw_20131217101531.csv", good);
    EXPECT_EQ(Scan(server), 0);
    // In name order: the bad date codes are skipped, the report that does
    // not read is filed as bad, the next one is read and ends the scan.
    EXPECT_TRUE(shell.DiagHas("Error: Bad date code format: 'a_raw_201312171015xx.csv'")) << shell.diag;
    EXPECT_TRUE(shell.DiagHas("Error: Invalid date code: 'a_raw_20131317101530.csv'")) << shell.diag;
    EXPECT_TRUE(shell.DiagHas("File name too short or not RAW file: 'a_raw_1.csv'")) << shell.diag;
    for (const char* skipped : {"A_raw_1.csv", "A_raw_20131317101530.csv", "A_raw_201312171015xx.csv"})
        EXPECT_TRUE(fs::exists(day / "_Skip" / skipped)) << skipped;
    EXPECT_TRUE(fs::exists(day / "_Bad" / "Batch_raw_20131217101529.csv"));
    EXPECT_TRUE(fs::exists(day / "_Archive" / "Batch_raw_20131217101530.csv"));
    EXPECT_TRUE(fs::exists(day / "Batch_raw_20131217101531.csv"));
    EXPECT_EQ(server.GetLastFileTime(), CTime(2013, 12, 17, 10, 15, 30).GetTime());
    EXPECT_TRUE(TempFiles().empty());

    // A report whose code is not later than the last one read is skipped.
    WriteScanFile(day / "Batch_raw_20131217101530.csv", good);
    EXPECT_EQ(Scan(server), 0);
    EXPECT_TRUE(shell.DiagHas("Current file timecode (12/17/13 10:15:30) is older than the last file processed "
                              "(12/17/13 10:15:30)"))
        << shell.diag;
    EXPECT_TRUE(fs::exists(day / "_Skip" / "Batch_raw_20131217101530.csv"));
    EXPECT_TRUE(fs::exists(day / "_Archive" / "Batch_raw_20131217101531.csv"));
}

TEST_F(ModbusServerScanTest, AgilentTakesESDBeforeISDAndFisherPassesOverFiledReports)
{
    CAgilentModbusServer agilent;
    Prepare(agilent, "ESR", "Benzene/Conc");
    WriteScanFile(ResultFolder() / "a.ESD", LabFixture("Sample_01.ESD"));
    WriteScanFile(ResultFolder() / "b.ISD", LabFixture("Sample_01.ESD"));
    EXPECT_EQ(Scan(agilent), 0);
    EXPECT_TRUE(fs::exists(ResultFolder() / "ESR_Archive" / "a.ESD"));
    EXPECT_TRUE(fs::exists(ResultFolder() / "b.ISD"));
    EXPECT_EQ(Scan(agilent), 0);
    EXPECT_TRUE(fs::exists(ResultFolder() / "ESR_Archive" / "b.ISD"));

    fs::remove_all(ResultFolder());
    CFisherModbusServer fisher;
    Prepare(fisher, "QR", "Benzene/Amount");
    WriteScanFile(ResultFolder() / "A" / "QR_1.xml", LabFixture("QR_Report.xml"));
    WriteScanFile(ResultFolder() / "Z" / "_Archive" / "QR_2.xml", "filed before");
    WriteScanFile(ResultFolder() / "Z_Bad" / "QR_3.xml", "filed before");
    EXPECT_EQ(Scan(fisher), 0);
    EXPECT_TRUE(shell.DiagHas("Success processing QR XML data file '")) << shell.diag;
    EXPECT_TRUE(fs::exists(ResultFolder() / "_Archive" / "QR_1.xml"));
    EXPECT_EQ(Scan(fisher), -3);
    EXPECT_TRUE(shell.DiagHas("No matching file found.")) << shell.diag;
}

TEST_F(ModbusServerScanTest, BiomonitorReadsTheNewestDataFileOfTheLastSubFolder)
{
    CBivioModbusServer server;
    Prepare(server, "", "WaterQualityData/Benzene");
    const std::string open = LabFixture("20131217101530.xml");
    WriteScanFile(ResultFolder() / "Day1" / "20131218101530.xml", open);
    WriteScanFile(ResultFolder() / "Day2" / "20131217101530.xml", open);
    WriteScanFile(ResultFolder() / "Day2" / "notes.xml", "<notes/>");
    WriteScanFile(ResultFolder() / "Day2" / "201312171015xx.xml", "<notes/>");
    EXPECT_EQ(Scan(server), 0);
    EXPECT_DOUBLE_EQ(Value(server, 0).GetValue(), 12.5) << shell.diag;
    EXPECT_EQ(server.GetLastFileTime(), CTime(2013, 12, 17, 10, 15, 30).GetTime());
    // The data file stays open for the monitor; only the copy was closed.
    EXPECT_EQ(ReadScanFile(ResultFolder() / "Day2" / "20131217101530.xml"), open);

    fs::remove(ResultFolder() / "Day2" / "20131217101530.xml");
    EXPECT_EQ(Scan(server), -3);
    EXPECT_TRUE(shell.DiagHas("No matching file found.")) << shell.diag;
}

TEST_F(ModbusServerScanTest, EndTagIsAppendedOnlyToAFileThatLacksIt)
{
    const std::string open = LabFixture("20131217101530.xml");
    const fs::path path = TempFolder() / "copy.xml";
    WriteScanFile(path, open);
    EXPECT_EQ(CBivioModbusServer::EnsureEndTag(path.string().c_str()), 1);
    const std::string closed = ReadScanFile(path);
    EXPECT_EQ(closed.substr(0, open.size()), open);
    EXPECT_NE(closed.find("</XML-STFF>", open.size()), std::string::npos);
    EXPECT_EQ(CBivioModbusServer::EnsureEndTag(path.string().c_str()), 1);
    EXPECT_EQ(ReadScanFile(path), closed);

    // The end tag found across the blocks a large file is read in.
    const std::string large = std::string(64 * 1024 - 5, ' ') + "</XML-STFF>\r\n";
    WriteScanFile(path, large);
    EXPECT_EQ(CBivioModbusServer::EnsureEndTag(path.string().c_str()), 1);
    EXPECT_EQ(ReadScanFile(path), large);

    EXPECT_EQ(CBivioModbusServer::EnsureEndTag((TempFolder() / "missing.xml").string().c_str()), 0);
}

}  // namespace
