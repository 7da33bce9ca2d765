// The laboratory Modbus servers' model: what a new server of each kind
// holds, the configuration file written and read back, the register
// position check, the document archive that goes through the kind's file,
// and the result readers reached through each kind's own entries.

#include "modbusserver/CAgilentModbusServer.h"
#include "modbusserver/CBivioModbusServer.h"
#include "modbusserver/CChromeleonModbusServer.h"
#include "modbusserver/CDorevorModbusServer.h"
#include "modbusserver/CFisherModbusServer.h"
#include "modbusserver/CThermoTracefinderModbusServer.h"
#include "modbusserver/ModbusRegisterLists.h"
#include "modbusserver/ServerPortChoice.h"

#include "tests/core/ArchiveBytes.h"
#include "tests/core/CoreTestShell.h"

#include "platform/afx/CException.h"
#include "platform/afx/CPtrArray.h"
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

namespace {

std::string ReadServerFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteServerFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// A throw-away program folder with its Users folder, the settings
// registered, and a shell recording boxes, diagnostic text and the log.
class ModbusServerModelTest : public ::testing::Test {
protected:
    ModbusServerModelTest()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorix-labsrv-XXXXXX").string();
        const char* made = ::mkdtemp(pattern.data());
        m_home = made != nullptr ? std::string(made) + "/" : std::string();
        std::filesystem::create_directories(m_home + "Users");
        if (const char* old = std::getenv("QUORIX_HOME"))
            m_oldHome = old;
        ::setenv("QUORIX_HOME", m_home.c_str(), 1);
        RefreshProgramFolder();
        shell.logFile.SetFileName((m_home + "quorix.log").c_str());
        shell.logFile.SetEnabled(TRUE);
        CAppProfile& profile = settings.GetAppProfile();
        profile.m_strDefaultDOREVORReportFolder = "/lab/dorevor";
        profile.m_strDefaultBivioXMLFolder = "/lab/bivio";
        profile.m_strDefaultTFisherXMLFolder = "/lab/fisher";
        profile.m_strDefaultAgilentXMLFolder = "/lab/agilent";
        profile.m_strDefaultThermoTracefinderXMLFolder = "/lab/tracefinder";
        profile.m_strDefaultChromeleonXMLFolder = "/lab/chromeleon";
        profile.m_nModbusServer15CharTimeoutMultiplier = 10;
        profile.m_nModbusServer35CharTimeoutMultiplier = 3;
        SetSettingsServices(&settings);
    }
    ~ModbusServerModelTest() override
    {
        SetSettingsServices(nullptr);
        if (m_oldHome)
            ::setenv("QUORIX_HOME", m_oldHome->c_str(), 1);
        else
            ::unsetenv("QUORIX_HOME");
        RefreshProgramFolder();
        std::error_code ec;
        std::filesystem::remove_all(m_home, ec);
    }

    std::string File(const std::string& name) const { return m_home + name; }
    std::string Log() const { return ReadServerFile(m_home + "quorix.log"); }

    CCoreTestShell shell;
    CSettingsSet settings;

private:
    std::string m_home;
    std::optional<std::string> m_oldHome;
};

std::string ConfigWith(const std::string& parts)
{
    return "<?xml version=\"1.0\"?>\r\n<DorevorDevice Version=\"2.5\" Date=\"2013/12/01\" >\r\n" + parts +
           "</DorevorDevice>\r\n";
}

std::string ParmLine(int nPos, const std::string& nid = "0x02960001")
{
    return "<Parm Pos=\"" + std::to_string(nPos) + "\" NID=\"" + nid + "\" CustName=\"c" + std::to_string(nPos) +
           "\" CustUnit=\"\" XMLTag=\"\" />";
}

TEST_F(ModbusServerModelTest, NewServerOfEachKindHasItsDefaults)
{
    struct Case {
        std::function<std::unique_ptr<CModbusServer>()> make;
        int nKind;
        int nRegisters;
        const char* folder;
        int nInterval;
        int nOffset;
        const char* configFile;
    };
    const Case cases[] = {
        {[] { return std::make_unique<CDorevorModbusServer>(); }, 0, 20, "/lab/dorevor", 1800, 1500,
         "_default_dorevor_cfg.xml"},
        {[] { return std::make_unique<CBivioModbusServer>(); }, 1, 21, "/lab/bivio", 900, 600, "_default_bivio_cfg.xml"},
        {[] { return std::make_unique<CFisherModbusServer>(); }, 2, 27, "/lab/fisher", 1500, 1200,
         "_default_tfisher_cfg.xml"},
        {[] { return std::make_unique<CAgilentModbusServer>(); }, 3, 54, "/lab/agilent", 1500, 1200,
         "_default_agilent_cfg.xml"},
        {[] { return std::make_unique<CThermoTracefinderModbusServer>(); }, 4, 27, "/lab/tracefinder", 1500, 1200,
         "_default_thermotracefinder_cfg.xml"},
        {[] { return std::make_unique<CChromeleonModbusServer>(); }, 5, 27, "/lab/chromeleon", 1500, 1200,
         "_default_chromeleon_cfg.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.configFile);
        const std::unique_ptr<CModbusServer> server = c.make();
        EXPECT_EQ(server->GetKind(), c.nKind);
        EXPECT_EQ(server->GetResultFolder(), c.folder);
        EXPECT_EQ(server->GetScheduleInterval(), c.nInterval);
        EXPECT_EQ(server->GetScheduleOffset(), c.nOffset);
        EXPECT_TRUE(server->GetSchedule().IsEnabled());
        EXPECT_EQ(server->GetConfigFilePath(), File(std::string("Users/") + c.configFile).c_str());
        EXPECT_EQ(server->GetSlaveAddr(), 1);
        EXPECT_EQ(server->GetBaseReg(), 0);
        EXPECT_EQ(server->GetPortInfo().GetPortIndex(), 0);
        EXPECT_EQ(server->GetPortInfo().GetBaudRate(), 9600);
        EXPECT_EQ(server->GetPortInfo().GetParity(), 'N');
        EXPECT_EQ(server->GetPortInfo().GetDataBits(), 8);
        EXPECT_EQ(server->GetPortInfo().GetStopBits(), 1);
        EXPECT_EQ(server->GetConfigVersion(), 100);
        EXPECT_EQ(server->GetCharTimeout9600(), 17710);
        EXPECT_EQ(server->GetFrameTimeout9600(), 3 * 4132);
        EXPECT_EQ(server->GetCharTimeout19200(), 8850);
        EXPECT_EQ(server->GetFrameTimeout19200(), 3 * 2066);
        const CModbusRegArray& regs = server->GetRegArray();
        ASSERT_EQ(regs.GetSize(), c.nRegisters);
        for (int i = 0; i < regs.GetSize(); ++i)
            EXPECT_EQ(regs.GetAt(i)->m_wPos, i);
    }
}

TEST_F(ModbusServerModelTest, DefaultRegisterListsFollowTheKind)
{
    CDorevorModbusServer dorevor;
    const CModbusRegArray& regs = dorevor.GetRegArray();
    EXPECT_EQ(regs.GetAt(0)->m_dwParmNID, (662u << 16) | 1u);
    EXPECT_EQ(regs.GetAt(8)->m_dwParmNID, (672u << 16) | 1u);
    EXPECT_EQ(regs.GetAt(9)->m_dwParmNID, (672u << 16) | 1u);
    EXPECT_EQ(regs.GetAt(19)->m_dwParmNID, (682u << 16) | 1u);

    CModbusRegArray list;
    LoadDefaultRegisters(list, 1);
    EXPECT_EQ(list.GetAt(4)->m_dwParmNID, 18u << 16);
    EXPECT_EQ(list.GetAt(5)->m_dwParmNID, 500u << 16);
    EXPECT_EQ(list.GetAt(20)->m_dwParmNID, 515u << 16);
    LoadDefaultRegisters(list, 3);
    EXPECT_EQ(list.GetAt(0)->m_dwParmNID, (932u << 16) | 1u);
    EXPECT_EQ(list.GetAt(1)->m_dwParmNID, (1004u << 16) | 1u);
    EXPECT_EQ(list.GetAt(53)->m_dwParmNID, (1030u << 16) | 1u);
    // A kind outside the six takes the Agilent list.
    CModbusRegArray other;
    LoadDefaultRegisters(other, 9);
    CDWordArray agilentNIDs;
    CDWordArray otherNIDs;
    EXPECT_EQ(CopyRegisterNIDs(list, agilentNIDs), 54);
    EXPECT_EQ(CopyRegisterNIDs(other, otherNIDs), 54);
    for (int i = 0; i < 54; ++i)
        EXPECT_EQ(otherNIDs.GetAt(i), agilentNIDs.GetAt(i)) << i;
}

TEST_F(ModbusServerModelTest, ConfigurationWrittenAndReadBackGivesTheSameServer)
{
    CChromeleonModbusServer original;
    original.SetSlaveAddr(17);
    original.SetBaseReg(4000);
    original.SetScheduleIntervalOffset(1799, 600);
    CCommPortInfo port;
    port.SetPortIndex(2);
    port.SetBaudRate(19200);
    port.SetParity('E');
    port.SetDataBits(7);
    port.SetStopBits(2);
    original.SetPortInfo(port);
    original.SetResultPrefix("CHR_");
    original.SetResultFolder("/lab/results & more");
    original.SetFTPURL("ftp://lab.example/in");
    original.SetFTPUser("lab");
    original.SetFTPPassword("s3cret");
    original.GetRegArray().GetAt(3)->m_strCustName = "Benzene <C6H6>";
    original.GetRegArray().GetAt(3)->m_strXMLTag = "Pb/Conc";
    const std::string path = File("saved.xml");
    ASSERT_EQ(original.SaveXMLConfig(path.c_str()), 1);
    const std::string text = ReadServerFile(path);
    EXPECT_NE(text.find("SampIntvMin=\"29\" SampOffsMin=\"10\""), std::string::npos) << text;
    EXPECT_EQ(text.find("s3cret"), std::string::npos) << "the password is written scrambled";

    CModbusServer loaded;
    ASSERT_EQ(loaded.LoadXMLConfig(path.c_str()), 1);
    EXPECT_EQ(loaded.GetSlaveAddr(), 17);
    EXPECT_EQ(loaded.GetBaseReg(), 4000);
    EXPECT_EQ(loaded.GetScheduleInterval(), 29 * 60);
    EXPECT_EQ(loaded.GetScheduleOffset(), 600);
    EXPECT_EQ(loaded.GetPortInfo().GetPortIndex(), 2);
    EXPECT_EQ(loaded.GetPortInfo().GetBaudRate(), 19200);
    EXPECT_EQ(loaded.GetPortInfo().GetParity(), 'E');
    EXPECT_EQ(loaded.GetPortInfo().GetDataBits(), 7);
    EXPECT_EQ(loaded.GetPortInfo().GetStopBits(), 2);
    EXPECT_EQ(loaded.GetResultPrefix(), "CHR_");
    EXPECT_EQ(loaded.GetResultFolder(), "/lab/results & more");
    EXPECT_EQ(loaded.GetFTPURL(), "ftp://lab.example/in");
    EXPECT_EQ(loaded.GetFTPUser(), "lab");
    EXPECT_EQ(loaded.GetFTPPassword(), "s3cret");
    ASSERT_EQ(loaded.GetRegArray().GetSize(), 27);
    for (int i = 0; i < 27; ++i) {
        EXPECT_EQ(loaded.GetRegArray().GetAt(i)->m_dwParmNID, original.GetRegArray().GetAt(i)->m_dwParmNID);
        EXPECT_EQ(loaded.GetRegArray().GetAt(i)->m_wPos, i);
    }
    EXPECT_EQ(loaded.GetRegArray().GetAt(3)->m_strCustName, "Benzene <C6H6>");
    EXPECT_EQ(loaded.GetRegArray().GetAt(3)->m_strXMLTag, "Pb/Conc");

    // Written again, the interval stays at whole minutes.
    ASSERT_EQ(loaded.SaveXMLConfig(path.c_str()), 1);
    EXPECT_NE(ReadServerFile(path).find("SampIntvMin=\"29\""), std::string::npos);
}

TEST_F(ModbusServerModelTest, LoadingChecksRegisterPositionsAndValues)
{
    struct Case {
        const char* name;
        std::string parts;
        int nResult;
        std::vector<int> positions;  // after the load
        const char* box;
        const char* log;
    };
    const Case cases[] = {
        {"positions sorted", "<ParmList>" + ParmLine(1) + ParmLine(0) + ParmLine(2) + "</ParmList>", 1, {0, 1, 2}, "", ""},
        {"position missing", "<ParmList>" + ParmLine(0) + ParmLine(2) + "</ParmList>", 0, {0, 2}, "Bad position", ""},
        {"position twice", "<ParmList>" + ParmLine(0) + ParmLine(0) + "</ParmList>", 0, {0, 0}, "Bad position", ""},
        {"no register list", "<ModbusParm Addr=\"3\" />", 1, {}, "", ""},
        {"NID without 0x", "<ParmList>" + ParmLine(0, "02960001") + "</ParmList>", 0, {}, "",
         "Bad Parm NID tag='02960001'"},
        {"bad baud", "<ModbusComm Baud=\"12345\" />", 0, {0, 1}, "", "Bad Baud tag='12345'"},
        {"no root element", "", 0, {0, 1}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDorevorModbusServer server;
        LoadDefaultRegisters(server.GetRegArray(), 99);
        server.GetRegArray().DeleteAll();
        server.GetRegArray().Add(new CModbusReg(1));
        server.GetRegArray().Add(new CModbusReg(2));
        server.GetRegArray().GetAt(1)->m_wPos = 1;
        shell.boxes.clear();
        const std::string path = File(std::string(c.name) + ".xml");
        WriteServerFile(path, std::string(c.name) == "no root element" ? "<?xml version=\"1.0\"?>\r\n<Other/>\r\n"
                                                                        : ConfigWith(c.parts));
        EXPECT_EQ(server.LoadXMLConfig(path.c_str()), c.nResult);
        std::vector<int> positions;
        for (int i = 0; i < server.GetRegArray().GetSize(); ++i)
            positions.push_back(server.GetRegArray().GetAt(i)->m_wPos);
        EXPECT_EQ(positions, c.positions);
        if (*c.box != '\0') {
            EXPECT_TRUE(shell.Showed(c.box)) << ::testing::PrintToString(shell.boxes);
        }
        EXPECT_NE(Log().find(c.log), std::string::npos) << Log();
    }
    // Elements that are missing keep what the server held.
    CDorevorModbusServer kept;
    kept.SetResultFolder("/kept");
    const std::string path = File("bare.xml");
    WriteServerFile(path, ConfigWith(""));
    EXPECT_EQ(kept.LoadXMLConfig(path.c_str()), 1);
    EXPECT_EQ(kept.GetResultFolder(), "/kept");
    EXPECT_EQ(kept.GetScheduleInterval(), 1800);
    EXPECT_EQ(kept.GetConfigVersion(), 205);
    EXPECT_EQ(kept.GetRegArray().GetSize(), 0);
    // A missing file fails without a box: the import meets it unattended.
    shell.boxes.clear();
    EXPECT_EQ(kept.LoadXMLConfig(File("none.xml").c_str()), 0);
    EXPECT_TRUE(shell.boxes.empty());
    // So does one that does not parse; the log keeps the reason.
    WriteServerFile(File("broken.xml"), "<?xml version=\"1.0\"?>\r\n<DorevorDevice Version=\"1.0\"\r\n");
    EXPECT_EQ(kept.LoadXMLConfig(File("broken.xml").c_str()), 0);
    EXPECT_TRUE(shell.boxes.empty()) << shell.boxes.front();
    EXPECT_NE(Log().find("Parse error at line"), std::string::npos) << Log();
}

TEST_F(ModbusServerModelTest, DocumentArchiveGoesThroughTheKindsConfigurationFile)
{
    CAgilentModbusServer stored;
    stored.SetResultPrefix("AGT");
    const std::vector<BYTE> bytes = archivebytes::Stored(stored);
    EXPECT_TRUE(bytes.empty());
    const std::string path = File("Users/_default_agilent_cfg.xml");
    EXPECT_NE(ReadServerFile(path).find("RQLFilePrefix=\"AGT\""), std::string::npos);

    CAgilentModbusServer loaded;
    EXPECT_EQ(archivebytes::LoadFailure(loaded, bytes), -1);
    EXPECT_EQ(loaded.GetResultPrefix(), "AGT");

    // Without the file (or with one that does not load) the document fails
    // to open.
    CBivioModbusServer missing;
    EXPECT_EQ(archivebytes::LoadFailure(missing, bytes), CArchiveException::genericException);
}

TEST_F(ModbusServerModelTest, EachKindReadsItsReportsIntoItsRegisters)
{
    shell.logDiagnosticData = TRUE;
    const std::string rql = File("run.rql_sum");
    WriteServerFile(rql, "Date: 12/17/13 Time: 10:15:30\r\nData Info:\r\nrun\r\n#1\tBenzene\r\nRT=\t4:05\t12.5 ppb\r\n");
    const std::string csv = File("report.csv");
    WriteServerFile(csv, "Sample Report\r\nAcquisition Date:,6/30/11 13:15\r\nPeaks:\r\n1,2,Benzene,4,5,6,7.5\r\n");
    const std::string tsv = File("report.txt");
    WriteServerFile(tsv, "a\tb\tInjection Name:\traw 121713 1015\r\nSample Results\r\nh\r\nh\r\nh\r\n"
                         "1\t2\t3\tBenzene\t5\t6\t2.5\r\n");

    CDorevorModbusServer dorevor;
    dorevor.GetRegArray().GetAt(0)->m_strCustName = "Benzene";
    EXPECT_EQ(dorevor.ReadRQLSumFile(rql.c_str()), 1);
    EXPECT_EQ(dorevor.GetRegArray().GetAt(0)->m_Value.GetValue(), 12.5);

    CAgilentModbusServer agilent;
    agilent.GetRegArray().GetAt(0)->m_strCustName = "Benzene";
    EXPECT_EQ(agilent.ReadAgilentCSVFile(csv.c_str()), 1);
    EXPECT_EQ(agilent.GetRegArray().GetAt(0)->m_Value.GetValue(), 7.5);
    EXPECT_EQ(agilent.ReadCSVReport(File("none.csv").c_str()), 0);
    EXPECT_TRUE(shell.DiagHas("Agilent csv report file '" + File("none.csv") + "' does not exist."));

    CChromeleonModbusServer chromeleon;
    chromeleon.GetRegArray().GetAt(0)->m_strCustName = "Benzene";
    EXPECT_EQ(chromeleon.ReadReportFile(tsv.c_str()), 1);
    EXPECT_EQ(chromeleon.GetRegArray().GetAt(0)->m_Value.GetValue(), 2.5);
    EXPECT_EQ(chromeleon.GetRegArray().GetAt(1)->m_Value.GetStatus(), 1u);
}

// Archive strings as the archive writes them: a one-byte length here.
void PutShortText(std::vector<BYTE>& out, const std::string& text)
{
    out.push_back(static_cast<BYTE>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

TEST(ModbusRegRecord, RecordHoldsTheSampleAndTextsByVersion)
{
    CCoreTestShell shell;
    CModbusReg reg(0x02960001);
    reg.m_wPos = 7;
    reg.m_Value = CTimeStampData(4, CTime(1387275330), -5.0);
    reg.m_strCustName = "Benzene";
    reg.m_strCustUnit = "ppb";
    reg.m_strXMLTag = "Pb/Conc";
    std::vector<BYTE> expected;
    archivebytes::PutInt(expected, 3);
    archivebytes::PutInt(expected, 0x02960001);
    archivebytes::PutWord(expected, 7);
    archivebytes::PutInt(expected, 4);
    archivebytes::PutInt(expected, 1387275330);
    archivebytes::PutDouble(expected, -5.0);
    PutShortText(expected, "Benzene");
    PutShortText(expected, "ppb");
    PutShortText(expected, "Pb/Conc");
    EXPECT_EQ(archivebytes::Stored(reg), expected);

    // Older records: version 1 has no texts, version 2 no tag.
    for (int nVersion : {1, 2}) {
        SCOPED_TRACE(nVersion);
        std::vector<BYTE> record;
        archivebytes::PutInt(record, static_cast<std::uint32_t>(nVersion));
        archivebytes::PutInt(record, 0x00030000);
        archivebytes::PutWord(record, 2);
        archivebytes::PutInt(record, 0);
        archivebytes::PutInt(record, 1000);
        archivebytes::PutDouble(record, 1.5);
        if (nVersion == 2) {
            PutShortText(record, "Name");
            PutShortText(record, "Unit");
        }
        CModbusReg loaded;
        loaded.m_strXMLTag = "kept";
        EXPECT_EQ(archivebytes::LoadFailure(loaded, record), -1);
        EXPECT_EQ(loaded.m_dwParmNID, 0x00030000u);
        EXPECT_EQ(loaded.m_wPos, 2);
        EXPECT_EQ(loaded.m_Value.GetTime().GetTime(), 1000);
        EXPECT_EQ(loaded.m_Value.GetValue(), 1.5);
        EXPECT_EQ(loaded.m_strCustName, nVersion == 2 ? "Name" : "");
        EXPECT_EQ(loaded.m_strXMLTag, "kept");
    }

    // The array: version 1, the count, the registers; a copy is separate.
    CModbusRegArray regs;
    LoadDefaultRegisters(regs, 0);
    regs.GetAt(0)->m_strCustName = "first";
    CModbusRegArray loaded;
    loaded.Add(new CModbusReg(5));
    EXPECT_EQ(archivebytes::LoadFailure(loaded, archivebytes::Stored(regs)), -1);
    ASSERT_EQ(loaded.GetSize(), 20);
    EXPECT_EQ(loaded.GetAt(0)->m_strCustName, "first");
    EXPECT_EQ(loaded.GetAt(19)->m_wPos, 19);
    CModbusRegArray copy;
    copy.Copy(regs);
    regs.GetAt(0)->m_strCustName = "changed";
    EXPECT_EQ(copy.GetAt(0)->m_strCustName, "first");
}

}  // namespace

// A new server's port: the first detected one no device of the open
// project uses; none when every detected port is taken.
TEST(ServerPortChoiceTest, TheFirstDetectedPortNoDeviceUses)
{
    struct Case {
        std::vector<WORD> detected;
        std::vector<int> busy;
        int nExpected;
    };
    const Case cases[] = {
        {{0, 1, 2}, {}, 0},
        {{0, 1, 2}, {0}, 1},
        {{0, 1, 2}, {0, 1}, 2},
        {{2, 0}, {2}, 0},   // detection order, not number order
        {{0, 1}, {0, 1}, -1},
        {{}, {}, -1},
        {{0}, {5, 0, 0}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.detected) + " busy " + ::testing::PrintToString(c.busy));
        EXPECT_EQ(PickFreeServerPort(c.detected, c.busy), c.nExpected);
    }
}
