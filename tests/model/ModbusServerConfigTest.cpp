// The Modbus-server configuration file and the sensor calibration files.

#include "DevLibTestSupport.h"

#include "core/CBaseFile.h"
#include "core/CPassword.h"
#include "model/CModbusServerSettings.h"
#include "model/CMyOXParser.h"
#include "model/CSensorCalibCoefs.h"
#include "model/OXValueParse.h"
#include "tests/platform/afx/SaveInterruption.h"

#include <gtest/gtest.h>

using namespace devlibtest;

namespace {

class CTestServer : public CModbusServerSettings {
public:
    int GetScheduleInterval() const override { return nInterval; }
    int GetScheduleOffset() const override { return nOffset; }
    void SetScheduleIntervalOffset(int nIntervalSec, int nOffsetSec) override
    {
        nInterval = nIntervalSec;
        nOffset = nOffsetSec;
        bEnabled = true;
    }

    int nInterval = 3600;
    int nOffset = 0;
    bool bEnabled = false;
};

void FillServer(CTestServer& server)
{
    server.SetConfigVersion(112);
    server.SetConfigDate(CTime(2012, 7, 4, 15, 30, 10));
    server.SetSlaveAddr(17);
    server.SetBaseReg(40001);
    server.nInterval = 1830; // survives in whole minutes
    server.nOffset = 125;
    CCommPortInfo port;
    port.SetPortIndex(3);
    port.SetBaudRate(19200);
    port.SetParity('E');
    port.SetDataBits(7);
    port.SetStopBits(2);
    server.SetPortInfo(port);
    server.SetResultPrefix("RQL_\"A&B\"");
    server.SetResultFolder("/data/<results>");
    server.SetFTPURL("ftp://lab.example/in?a=1&b=2");
    server.SetFTPUser("o'neil");
    server.SetFTPPassword("s3cr&t<\"pw\">");
    for (int i = 0; i < 2; ++i) {
        auto* reg = new CModbusReg;
        reg->m_dwParmNID = 0x02960001 + static_cast<DWORD>(i) * 0x10000;
        reg->m_wPos = static_cast<WORD>(10 + i);
        reg->m_strCustName = i == 0 ? "Benzene & toluene" : "<none>";
        reg->m_strCustUnit = "ug/m3";
        reg->m_strXMLTag = "tag" + std::to_string(i);
        server.GetRegArray().Add(reg);
    }
}

BOOL WriteServer(const CTestServer& server, const std::string& path)
{
    CBaseFile file;
    file.SetFileName(path.c_str());
    if (!file.OpenFile(CBaseFile::OpenWrite, FALSE))
        return FALSE;
    CMyOXParser parser;
    const BOOL bWritten = parser.WriteModbusServerConfig(file, server);
    file.Close();
    return bWritten;
}

BOOL ReadServer(const std::string& path, CTestServer& server)
{
    CMyOXParser parser;
    return parser.ParseFile(path.c_str()) && parser.ReadModbusServerConfig(server);
}

std::string ConfigText(const std::string& parts, const std::string& rootAttributes = R"(Version="1.0" Date="2012/01/02")")
{
    return "<?xml version=\"1.0\"?>\r\n<DorevorDevice " + rootAttributes + " >\r\n" + parts + "</DorevorDevice>\r\n";
}

} // namespace

TEST(ModbusServerConfig, WriteThenReadGivesTheSameServer)
{
    CDevLibTestShell shell;
    CTempFolder folder;
    CTestServer original;
    FillServer(original);
    const std::string path = folder.File("server.xml");
    ASSERT_TRUE(WriteServer(original, path));
    EXPECT_EQ(std::system(("xmllint --noout " + path).c_str()), 0);

    const std::string text = ReadTextFile(path);
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\"?>\r\n", 0), 0u);
    EXPECT_NE(text.find("<DorevorDevice Version=\"1.12\" Date=\"2012/07/04\" >\r\n"), std::string::npos);
    EXPECT_NE(text.find("\t<ModbusParm Addr=\"17\" BaseReg=\"40001\" SampIntvMin=\"30\" SampOffsMin=\"2\" />\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("\t<ModbusComm Port=\"3\" Baud=\"19200\" Parity=\"E\" DataBit=\"7\" StopBit=\"2\" />\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("\t\t<Parm Pos=\"10\" NID=\"0x02960001\" CustName=\"Benzene &amp; toluene\""), std::string::npos);
    EXPECT_EQ(text.find("s3cr&t"), std::string::npos) << "the password is stored scrambled";
    CPassword scrambled;
    scrambled.SetPassword("s3cr&t<\"pw\">");
    EXPECT_NE(text.find("Password=\"" + std::string(EscapeOXAttribute(scrambled.GetScrambled())) + "\""),
              std::string::npos);

    CTestServer loaded;
    loaded.nOffset = 999;
    ASSERT_TRUE(ReadServer(path, loaded));
    EXPECT_EQ(loaded.GetConfigVersion(), 112);
    EXPECT_EQ(loaded.GetConfigDate(), CTime(2012, 7, 4, 0, 0, 0));
    EXPECT_EQ(loaded.GetSlaveAddr(), 17);
    EXPECT_EQ(loaded.GetBaseReg(), 40001);
    EXPECT_EQ(loaded.nInterval, 1800);
    EXPECT_EQ(loaded.nOffset, 120);
    EXPECT_TRUE(loaded.bEnabled);
    EXPECT_TRUE(loaded.GetPortInfo().IsSame(original.GetPortInfo()));
    EXPECT_EQ(loaded.GetResultPrefix(), original.GetResultPrefix());
    EXPECT_EQ(loaded.GetResultFolder(), original.GetResultFolder());
    EXPECT_EQ(loaded.GetFTPURL(), original.GetFTPURL());
    EXPECT_EQ(loaded.GetFTPUser(), "o'neil");
    EXPECT_EQ(loaded.GetFTPPassword(), "s3cr&t<\"pw\">");
    ASSERT_EQ(loaded.GetRegArray().GetSize(), 2);
    EXPECT_EQ(loaded.GetRegArray().GetAt(1)->m_dwParmNID, 0x02970001u);
    EXPECT_EQ(loaded.GetRegArray().GetAt(1)->m_wPos, 11);
    EXPECT_EQ(loaded.GetRegArray().GetAt(1)->m_strCustName, "<none>");
    EXPECT_EQ(loaded.GetRegArray().GetAt(0)->m_strXMLTag, "tag0");
    EXPECT_EQ(shell.Log().find("s3cr"), std::string::npos);
}

TEST(ModbusServerConfig, VersionsWithOneAndTwoMinorDigits)
{
    CDevLibTestShell shell;
    CTempFolder folder;
    for (int nVersion : {105, 112, 100, 1203}) {
        CTestServer server;
        server.SetConfigVersion(nVersion);
        const std::string path = folder.File("v.xml");
        ASSERT_TRUE(WriteServer(server, path));
        CTestServer loaded;
        ASSERT_TRUE(ReadServer(path, loaded));
        EXPECT_EQ(loaded.GetConfigVersion(), nVersion);
    }
}

TEST(ModbusServerConfig, ReaderRefusesBadValues)
{
    struct Case {
        const char* what;
        std::string text;
        std::string logged;
    };
    const Case cases[] = {
        {"slave address 300", ConfigText("<ModbusParm Addr=\"300\" />"), "Bad ModbusParm Addr tag='300'"},
        {"base register 70000", ConfigText("<ModbusParm BaseReg=\"70000\" />"), "Bad ModbusParm BaseReg tag='70000'"},
        {"interval no number", ConfigText("<ModbusParm SampIntvMin=\"ten\" />"), "Bad ModbusParm SampIntvMin tag='ten'"},
        {"baud", ConfigText("<ModbusComm Baud=\"9601\" />"), "Bad Baud tag='9601'"},
        {"parity", ConfigText("<ModbusComm Parity=\"x\" />"), "Bad Parity tag='x'"},
        {"capital X", ConfigText("<ParmList><Parm Pos=\"1\" NID=\"0X00010000\" /></ParmList>"),
         "Bad Parm NID tag='0X00010000'"},
        {"position", ConfigText("<ParmList><Parm Pos=\"-1\" NID=\"0x00010000\" /></ParmList>"), "Bad Parm Pos tag='-1'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDevLibTestShell shell;
        CTempFolder folder;
        WriteTextFile(folder.File("c.xml"), c.text);
        CTestServer server;
        EXPECT_FALSE(ReadServer(folder.File("c.xml"), server));
        EXPECT_TRUE(shell.LogHas(c.logged)) << shell.Log();
        EXPECT_EQ(server.GetSlaveAddr(), 1);
    }

    struct Fatal {
        std::string text;
        const char* shown;
    };
    for (const Fatal& f : {Fatal{"<KorvaneDevLib/>", "Element 'DorevorDevice' not found."},
                           Fatal{ConfigText("", "Date=\"2012/01/02\""), "'Version' attribute not found."},
                           Fatal{ConfigText("", "Version=\"1.0\" Date=\"01/02/2012\""), "Bad 'Date' attribute."}}) {
        CDevLibTestShell shell;
        CTempFolder folder;
        WriteTextFile(folder.File("c.xml"), f.text);
        CTestServer server;
        EXPECT_FALSE(ReadServer(folder.File("c.xml"), server));
        EXPECT_TRUE(shell.Showed(f.shown));
    }
}

TEST(ModbusServerConfig, ScheduleAttributesKeepTheOtherValue)
{
    CDevLibTestShell shell;
    CTempFolder folder;
    WriteTextFile(folder.File("c.xml"), ConfigText("<ModbusParm SampIntvMin=\"30\" />"));
    CTestServer server;
    server.nOffset = 1200;
    server.GetRegArray().Add(new CModbusReg);
    ASSERT_TRUE(ReadServer(folder.File("c.xml"), server));
    EXPECT_EQ(server.nInterval, 1800);
    EXPECT_EQ(server.nOffset, 1200);
    EXPECT_TRUE(server.bEnabled);
    EXPECT_EQ(server.GetRegArray().GetSize(), 0) << "a file without ParmList leaves no registers";
}

TEST(ModbusServerConfig, WriteFailureIsReported)
{
    CDevLibTestShell shell;
    CTestServer server;
    FillServer(server);
    EXPECT_FALSE(WriteServer(server, "/dev/full"));
}

TEST(ModbusServerConfig, SavesKilledOrOutOfRoomLeaveAWholeFileOfItsOwnerAlone)
{
    using namespace save_interruption;
    CDevLibTestShell shell;
    CTempFolder folder;
    const std::string path = folder.File("server.xml");
    CTestServer small;
    FillServer(small);
    CTestServer large;
    FillServer(large);
    for (int i = 0; i < 300; ++i) {
        auto* reg = new CModbusReg;
        reg->m_dwParmNID = 0x02960001;
        reg->m_wPos = static_cast<WORD>(12 + i);
        reg->m_strCustName = "A register that makes the file long";
        large.GetRegArray().Add(reg);
    }
    ASSERT_EQ(small.SaveXMLConfig(path.c_str()), 1);
    EXPECT_EQ(ModeOf(path), 0600u) << "the file holds the FTP password";

    const bool ran = KillDuringSaves(
        40, [&](unsigned round) { (round % 2 == 0 ? large : small).SaveXMLConfig(path.c_str()); },
        [&](int kill) {
            CTestServer back;
            ASSERT_TRUE(ReadServer(path, back)) << "kill " << kill;
            const int nRegs = back.GetRegArray().GetSize();
            EXPECT_TRUE(nRegs == 2 || nRegs == 302) << "kill " << kill << ": " << nRegs;
        });
    ASSERT_TRUE(ran);
    ASSERT_EQ(small.SaveXMLConfig(path.c_str()), 1);
    EXPECT_TRUE(StrayTemporaries(folder.File(""), "server.xml").empty());
    EXPECT_EQ(ModeOf(path), 0600u);

    const std::string before = ReadWhole(path);
    EXPECT_FALSE(SaveUnderFileSizeLimit(static_cast<rlim_t>(before.size() / 2),
                                        [&] { return large.SaveXMLConfig(path.c_str()) == 1; }));
    EXPECT_EQ(ReadWhole(path), before);
}

namespace {

BOOL ReadCalibration(const std::string& text, BOOL (CMyOXParser::*reader)(CSensorCalibCoefs&), CSensorCalibCoefs& coefs)
{
    CMyOXParser parser;
    return parser.Parse(text.c_str()) && (parser.*reader)(coefs);
}

std::string OxygenBlock(const char* equation, double fSoc)
{
    std::string text = std::string("<CalibrationCoefficients") + (equation ? std::string(" equation=\"") + equation + "\"" : "") + ">";
    const char* names[] = {"Soc", "offset", "A", "B", "C", "D0", "D1", "D2", "E", "Tau20", "H1", "H2", "H3"};
    double value = fSoc;
    for (const char* name : names) {
        text += std::string("<") + name + ">" + std::to_string(value) + "</" + name + ">";
        value += 1.0;
    }
    return text + "</CalibrationCoefficients>";
}

} // namespace

TEST(SensorCalibration, OxygenCoefficientsComeFromEquationOne)
{
    CDevLibTestShell shell;
    CSensorCalibCoefs coefs;
    ASSERT_TRUE(ReadCalibration("<OxygenSensor>" + OxygenBlock("2", 100.0) + OxygenBlock("1", 10.0) + "</OxygenSensor>",
                                &CMyOXParser::ReadOxygenCalibration, coefs));
    EXPECT_DOUBLE_EQ(coefs.m_fSoc, 10.0);
    EXPECT_DOUBLE_EQ(coefs.m_fH3, 22.0);

    CSensorCalibCoefs unchanged;
    EXPECT_FALSE(ReadCalibration("<OxygenSensor>" + OxygenBlock(nullptr, 100.0) + OxygenBlock("1", 10.0) + "</OxygenSensor>",
                                 &CMyOXParser::ReadOxygenCalibration, unchanged));
    EXPECT_NE(shell.diag.find("'equation' attribute not found."), std::string::npos);
    EXPECT_FALSE(ReadCalibration("<OxygenSensor>" + OxygenBlock("one", 1.0) + "</OxygenSensor>",
                                 &CMyOXParser::ReadOxygenCalibration, unchanged));
    EXPECT_NE(shell.diag.find("Bad 'equation' attribute."), std::string::npos);
    EXPECT_FALSE(ReadCalibration("<NTUSensor/>", &CMyOXParser::ReadOxygenCalibration, unchanged));
    EXPECT_DOUBLE_EQ(unchanged.m_fSoc, 0.0);
}

TEST(SensorCalibration, TurbidityAndChlorophyllTakeTheFirstBlockByName)
{
    CDevLibTestShell shell;
    CSensorCalibCoefs coefs;
    ASSERT_TRUE(ReadCalibration("<NTUSensor><CalibrationCoefficients equation=\"7\"><Scale>2.5</Scale><Dark>0.25</Dark>"
                                "</CalibrationCoefficients></NTUSensor>",
                                &CMyOXParser::ReadNTUCalibration, coefs));
    EXPECT_DOUBLE_EQ(coefs.m_fDark, 0.25);
    EXPECT_DOUBLE_EQ(coefs.m_fScale, 2.5);

    CSensorCalibCoefs partial;
    EXPECT_FALSE(ReadCalibration("<ChlSensor><CalibrationCoefficients><Dark>1.5</Dark><Scale>abc</Scale>"
                                 "</CalibrationCoefficients></ChlSensor>",
                                 &CMyOXParser::ReadChlCalibration, partial));
    EXPECT_DOUBLE_EQ(partial.m_fDark, 1.5) << "values read before the failure stay";
    EXPECT_DOUBLE_EQ(partial.m_fScale, 0.0);
    EXPECT_FALSE(ReadCalibration("<ChlSensor><CalibrationCoefficients><Dark/><Scale>1</Scale>"
                                 "</CalibrationCoefficients></ChlSensor>",
                                 &CMyOXParser::ReadChlCalibration, partial));
}
