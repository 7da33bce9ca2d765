// The device-library file: the reader of every element and attribute, the
// devices it rejects and why, the failures that stop the load, and the
// registry look-ups over what it read.

#include "DevLibTestSupport.h"

#include "model/C420maDevLibDB.h"
#include "model/CDevLibDB.h"
#include "model/CKiv_DevLib.h"
#include "model/CMyOXParser.h"
#include "model/DevLibServices.h"

#include <gtest/gtest.h>

#include <memory>

using namespace devlibtest;

namespace {

const char* const kMakers = R"(<MfgLib>
    <Mfg ID="0x0010" Name="Korvane"/>
    <Mfg ID="0x0013" Name="OTT"/>
    <Mfg ID="0x0050" Name="Nobody"/>
  </MfgLib>)";

std::string Library(const std::string& devices, const std::string& makers = kMakers,
                    const std::string& rootAttributes = R"(Version="2.7" Date="2011/03/09")")
{
    return "<?xml version=\"1.0\"?>\n<KorvaneDevLib " + rootAttributes + ">\n  " + makers + "\n" + devices +
           "\n</KorvaneDevLib>\n";
}

// A device with the required parts; extra children go in after Doc.
std::string Device(const std::string& nid, const std::string& extra = "",
                   const std::string& devIdAttributes = R"(Cat="secondary" Type="sdi-12" Model="PS1")")
{
    return "<Device>\n  <DevID NID=\"" + nid + "\" " + devIdAttributes + "/>\n  <Doc ThumbImg=\"t.bmp\"/>\n" + extra +
           "\n  <DevConn ConnFlag=\"0x1\"><SecConn ConnType=\"sdi12\" DevAddr=\"0\"/></DevConn>\n</Device>";
}

// Devices keep their place among the lines, so line numbers are testable.
struct LoadedLib {
    CDevLibTestShell shell;
    CTempFolder folder;
    CKiv_DevLib lib;
    BOOL bLoaded = FALSE;

    explicit LoadedLib(const std::string& text)
    {
        WriteTextFile(folder.File("_DEVLIB.XML"), text);
        bLoaded = lib.LoadFile(folder.File("_DEVLIB.XML").c_str());
    }
};

} // namespace

TEST(DevLibXml, ReadsEveryElementOfADevice)
{
    const std::string device = R"(<Device>
  <DevID NID="0x0010000A" Cat="PRIMARY" Type="DataLogger" SubType="windrec" Model="Pelk" SubModel="II"
         Name="Pelk logger" Desc="the logger" Class="AIR" DevCap="0x00000006" Visible="YES"/>
  <Doc ThumbImg="pelk_t.bmp" FullImg="pelk.bmp" LocalSpecSheet="s.pdf" LocalAppNote="a.pdf" LocalManual="m.pdf"
       WebSpecSheet="http://s" WebAppNote="http://a" WebManual="http://m"/>
  <ParmList Type="3" AutoDetect="no" MaxNumParmAllow="12" Editable="No">
    <DefParmList>
      <Parm NID="0x00260000" Qualifier=" #1">
        <Arg Label="Offset" Val="1.25" Editable="yes" Prec="2" Min="-5" Max="5.5" Type="combo"/>
        <ParmConn ConnType="DE" DevAddr="3"/>
      </Parm>
      <Parm NID="0x00280000" NMEA183Msg="GPGGA" NMEA183Field="27"/>
    </DefParmList>
    <AltParmList><Parm NID="0x00030000"/></AltParmList>
  </ParmList>
  <DevConn ConnFlag="0x0000ABCD">
    <PriConn ConnType="RS232" DevAddr="2" Port="3" Baud="19200" Parity="e" DataBit="7" StopBit="2"
             Handshake="RTSCTS" IPPort="4001" IPAddress="192.168.1.20" AdvOnly="1"/>
    <SecConn ConnType="analog" DevAddr="5"/>
    <AltSecConn ConnType="calcpelkparameter" DevAddr="1"/>
  </DevConn>
  <DevPwr Channel="SW12BCONT" Duration="45" Editable="no"/>
  <Resistor Val="249.5" Editable="no"/>
  <LogValue Type="Maximum" Editable="no"/>
  <ArgList>
    <Arg Label="Profile" Val="a.ks1" Type="file"/>
    <Arg Label="Count" Val="x" Editable="no" Prec="1" Min="0" Max="10"/>
  </ArgList>
  <Note Text="read me"/>
</Device>)";
    LoadedLib loaded(Library(device));
    ASSERT_TRUE(loaded.bLoaded);
    EXPECT_EQ(loaded.lib.m_nVersion, 207);
    EXPECT_EQ(loaded.lib.m_Date, CTime(2011, 3, 9, 0, 0, 0));

    const CKiv_DevLibNode* e = loaded.lib.FindDevLibNode(0x0010000A);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->m_nCategory, CAT_PRIMARY);
    EXPECT_EQ(e->m_nType, DEVTYPE_DATALOGGER);
    EXPECT_EQ(e->m_nSubType, 3);
    EXPECT_EQ(e->m_strSubModel, "II");
    EXPECT_EQ(e->m_strName, "Pelk logger");
    EXPECT_EQ(e->m_nClass, 2);
    EXPECT_EQ(e->m_dwDevCap, 6u);
    EXPECT_EQ(e->m_bVisible, 1);
    EXPECT_EQ(e->m_strLocalManual, "m.pdf");
    EXPECT_EQ(e->m_strWebAppNote, "http://a");
    EXPECT_EQ(e->m_nParmListType, 3);
    EXPECT_EQ(e->m_bAutoDetect, 0);
    EXPECT_EQ(e->m_nMaxNumParmAllow, 12);
    EXPECT_EQ(e->m_bParmListEditable, 0);

    ASSERT_EQ(e->m_DefParmList.GetSize(), 2);
    const CKiv_DevParm* p0 = e->m_DefParmList.GetAt(0);
    EXPECT_EQ(p0->m_strQualifier, " #1");
    EXPECT_EQ(p0->m_nConnType, DEVCONN_DE);
    EXPECT_EQ(p0->m_nDevAddr, 3);
    EXPECT_EQ(p0->m_nNMEA183Field, -1);
    ASSERT_EQ(p0->m_ArgList.GetSize(), 1);
    const CKiv_DevArg* a = p0->m_ArgList.GetAt(0);
    EXPECT_EQ(a->m_strValue, "1.25");
    EXPECT_FLOAT_EQ(a->m_fValue, 1.25f);
    EXPECT_EQ(a->m_nPrec, 2);
    EXPECT_FLOAT_EQ(a->m_fMin, -5.0f);
    EXPECT_FLOAT_EQ(a->m_fMax, 5.5f);
    EXPECT_EQ(a->m_nType, ARG_COMBO);
    const CKiv_DevParm* p1 = e->m_DefParmList.GetAt(1);
    EXPECT_EQ(p1->m_strNMEA183Msg, "GPGGA");
    EXPECT_EQ(p1->m_nNMEA183Field, 27);
    EXPECT_EQ(p1->m_nConnType, DEVCONN_ANALOG); // from the secondary connection, address 5 + 1
    EXPECT_EQ(p1->m_nDevAddr, 6);
    ASSERT_EQ(e->m_AltParmList.GetSize(), 1);

    EXPECT_EQ(e->m_dwConnFlag, 0xABCDu);
    const CKiv_DevConn& pri = e->m_Conn[0];
    EXPECT_EQ(pri.m_nConnType, DEVCONN_RS232);
    EXPECT_EQ(pri.m_nDevAddr, 2);
    EXPECT_EQ(pri.m_nPort, 1); // the logger port is not in the file
    EXPECT_EQ(pri.m_PortInfo.GetPortIndex(), 3);
    EXPECT_EQ(pri.m_PortInfo.GetBaudRate(), 19200);
    EXPECT_EQ(pri.m_PortInfo.GetParity(), 'E');
    EXPECT_EQ(pri.m_PortInfo.GetDataBits(), 7);
    EXPECT_EQ(pri.m_PortInfo.GetStopBits(), 2);
    EXPECT_EQ(pri.m_PortInfo.GetHandshake(), 2);
    EXPECT_EQ(pri.m_PortInfo.GetIPPort(), 4001);
    EXPECT_EQ(pri.m_PortInfo.GetIPAddr(), "192.168.1.20");
    EXPECT_EQ(pri.m_bAdvOnly, 1);
    EXPECT_EQ(e->m_Conn[2].m_nConnType, DEVCONN_CALCPARAMETER);
    EXPECT_EQ(e->m_CurConn.m_nConnType, 0); // never read from the file

    EXPECT_EQ(e->m_nPwrChannel, PWR_SW12BCONT);
    EXPECT_EQ(e->m_nPwrDuration, 45);
    EXPECT_EQ(e->m_bPwrEditable, 0);
    EXPECT_FLOAT_EQ(e->m_fResistor, 249.5f);
    EXPECT_EQ(e->m_bResistorEditable, 0);
    EXPECT_EQ(e->m_nLogValueType, 3);
    EXPECT_EQ(e->m_bLogValueEditable, 0);
    ASSERT_EQ(e->m_ArgList.GetSize(), 2);
    EXPECT_EQ(e->m_ArgList.GetAt(0)->m_nType, ARG_FILE);
    EXPECT_EQ(e->m_ArgList.GetAt(1)->m_strValue, "x");
    EXPECT_FLOAT_EQ(e->m_ArgList.GetAt(1)->m_fValue, 0.0f);
    EXPECT_EQ(e->m_ArgList.GetAt(1)->m_bEditable, 0);
    EXPECT_EQ(e->m_strNote, "read me");
    EXPECT_TRUE(loaded.shell.boxes.empty());
}

TEST(DevLibXml, BadValuesRejectOnlyTheirDeviceAndSayWhy)
{
    struct Case {
        const char* what;
        std::string device;
        std::string logged;
    };
    const std::string nid = "0x00130002";
    const Case cases[] = {
        {"no Model", Device(nid, "", R"(Cat="secondary" Type="sdi-12")"), "DevID needs NID, Cat, Type and Model"},
        {"bad category", Device(nid, "", R"(Cat="tertiary" Type="sdi-12" Model="M")"),
         "Bad Cat tag='tertiary' (NID=0x00130002)"},
        {"bad type", Device(nid, "", R"(Cat="secondary" Type="sdi12" Model="M")"),
         "Bad Type tag='sdi12' (NID=0x00130002)"},
        {"empty model", Device(nid, "", R"(Cat="secondary" Type="rain" Model="")"), "Bad Model tag='' (NID=0x00130002)"},
        {"bad NID", Device("0x1300002X"), "Bad DevID NID tag='0x1300002X'"},
        {"bad visible", Device(nid, "", R"(Cat="secondary" Type="rain" Model="M" Visible="maybe")"),
         "Bad Visible tag='maybe' (NID=0x00130002)"},
        {"empty thumbnail", "<Device><DevID NID=\"" + nid +
                                "\" Cat=\"secondary\" Type=\"rain\" Model=\"M\"/><Doc ThumbImg=\"\"/>"
                                "<DevConn><PriConn ConnType=\"rs232\"/></DevConn></Device>",
         "Unspecified ThumbImg (NID=0x00130002)"},
        {"power channel alone", Device(nid, R"(<DevPwr Channel="sw12a"/>)"), "DevPwr needs Channel"},
        {"bad power channel", Device(nid, R"(<DevPwr Channel="sw12e" Duration="1" Editable="yes"/>)"),
         "Bad Channel tag='sw12e' (NID=0x00130002)"},
        {"resistor alone", Device(nid, R"(<Resistor Val="1.0"/>)"), "Resistor needs Val and Editable"},
        {"bad log value", Device(nid, R"(<LogValue Type="median" Editable="yes"/>)"),
         "Bad LogValue Type tag='median' (NID=0x00130002)"},
        {"empty default list", Device(nid, R"(<ParmList Type="1" AutoDetect="no"><DefParmList/></ParmList>)"),
         "Bad DefParmList tag (NID=0x00130002)"},
        {"NMEA field 28",
         Device(nid, R"(<ParmList Type="1" AutoDetect="no"><DefParmList>
             <Parm NID="0x00010000" NMEA183Msg="GPRMC" NMEA183Field="28"/></DefParmList></ParmList>)"),
         "Invalid NMEA183Msg/NMEA183Field tag for 'DefParmList' (NID=0x00130002)"},
        {"NMEA field without message",
         Device(nid, R"(<ParmList Type="1" AutoDetect="no"><DefParmList>
             <Parm NID="0x00010000" NMEA183Field="3"/></DefParmList></ParmList>)"),
         "Invalid NMEA183Msg/NMEA183Field tag for 'DefParmList'"},
        {"parameter without NID",
         Device(nid, R"(<ParmList Type="1" AutoDetect="no"><DefParmList><Parm Qualifier="x"/></DefParmList></ParmList>)"),
         "No 'NID' tag for 'DefParmList' (NID=0x00130002)"},
        {"parameter arg with two counted attributes",
         Device(nid, R"(<ParmList Type="1" AutoDetect="no"><DefParmList>
             <Parm NID="0x00010000"><Arg Label="L" Val="1"/></Parm></DefParmList></ParmList>)"),
         "Bad DefParmList tag (NID=0x00130002)"},
        {"parameter connection half given",
         Device(nid, R"(<ParmList Type="1" AutoDetect="no"><DefParmList>
             <Parm NID="0x00010000"><ParmConn ConnType="se"/></Parm></DefParmList></ParmList>)"),
         "ParmConn needs both ConnType and DevAddr"},
        {"bad alternative list",
         Device(nid, R"(<ParmList Type="1" AutoDetect="no"><AltParmList><Parm NID="1"/></AltParmList></ParmList>)"),
         "Bad AltParmList tag (NID=0x00130002)"},
        {"argument without label", Device(nid, R"(<ArgList><Arg Val="1"/></ArgList>)"),
         "Missing Arg Label tag (NID=0x00130002)"},
        {"bad argument type", Device(nid, R"(<ArgList><Arg Label="L" Type="Numeric"/></ArgList>)"),
         "Bad Type tag='Numeric' (NID=0x00130002)"},
        {"bad connection flags",
         "<Device><DevID NID=\"" + nid + "\" Cat=\"secondary\" Type=\"rain\" Model=\"M\"/><Doc ThumbImg=\"t\"/>"
                                         "<DevConn ConnFlag=\"12\"><PriConn/></DevConn></Device>",
         "Bad DevConn ConnFlag tag='12' (NID=0x00130002)"},
        {"no connection slot",
         "<Device><DevID NID=\"" + nid + "\" Cat=\"secondary\" Type=\"rain\" Model=\"M\"/><Doc ThumbImg=\"t\"/>"
                                         "<DevConn><AltSecConn/></DevConn></Device>",
         "DevConn needs PriConn or SecConn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadedLib loaded(Library("\n\n" + c.device + "\n" + Device("0x00130007")));
        EXPECT_TRUE(loaded.bLoaded);
        EXPECT_EQ(loaded.lib.FindDevLibNode(0x00130002), nullptr);
        EXPECT_NE(loaded.lib.FindDevLibNode(0x00130007), nullptr);
        EXPECT_TRUE(loaded.shell.LogHas(c.logged)) << loaded.shell.Log();
        // The device starts on line 10 of the file (after the maker list).
        EXPECT_TRUE(loaded.shell.LogHas("Device element at line 10 rejected.")) << loaded.shell.Log();
        EXPECT_TRUE(loaded.shell.LogHas("Num fail 'device' elements  = 1"));
        EXPECT_TRUE(loaded.shell.boxes.empty());
    }
}

TEST(DevLibXml, TolerancesOfTheGrammar)
{
    const std::string devices =
        // capitals in a yes/no value
        Device("0x00130001", "", R"(Cat="secondary" Type="rain" Model="M" Visible="NO")") +
        // a bad baud ends that connection's attributes, the device stays
        "<Device><DevID NID=\"0x00130002\" Cat=\"secondary\" Type=\"rain\" Model=\"M\"/><Doc ThumbImg=\"t\"/>"
        "<DevConn><PriConn DevAddr=\"4\" Baud=\"9601\" Parity=\"e\"/></DevConn></Device>" +
        // a list type without auto-detect: the default list is not read
        Device("0x00130003", R"(<ParmList Type="2"><DefParmList><Parm NID="0x00010000"/></DefParmList></ParmList>)") +
        // an empty alternative list, and power settings without attributes
        Device("0x00130004", R"(<ParmList Type="1" AutoDetect="yes"><DefParmList><Parm NID="0x00010000"/>
            </DefParmList><AltParmList/></ParmList><DevPwr/>)") +
        // unknown subtype leaves the field; an argument value that is no number keeps 0
        Device("0x00130005", "", R"(Cat="secondary" Type="rain" Model="M" SubType="other")");
    LoadedLib loaded(Library(devices));
    ASSERT_TRUE(loaded.bLoaded);
    EXPECT_EQ(loaded.lib.FindDevLibNode(0x00130001)->m_bVisible, 0);
    const CKiv_DevLibNode* baud = loaded.lib.FindDevLibNode(0x00130002);
    ASSERT_NE(baud, nullptr);
    EXPECT_EQ(baud->m_Conn[0].m_nDevAddr, 4);
    EXPECT_EQ(baud->m_Conn[0].m_PortInfo.GetParity(), 'N');
    EXPECT_TRUE(loaded.shell.LogHas("Bad Baud tag='9601' (NID=0x00130002)"));
    const CKiv_DevLibNode* typeOnly = loaded.lib.FindDevLibNode(0x00130003);
    ASSERT_NE(typeOnly, nullptr);
    EXPECT_EQ(typeOnly->m_nParmListType, 2);
    EXPECT_EQ(typeOnly->m_DefParmList.GetSize(), 0);
    EXPECT_NE(loaded.lib.FindDevLibNode(0x00130004), nullptr);
    EXPECT_EQ(loaded.lib.FindDevLibNode(0x00130005)->m_nSubType, 0);
    EXPECT_FALSE(loaded.shell.LogHas("rejected"));
}

TEST(DevLibXml, ParametersWithoutConnectionTakeTheSecondaryConnection)
{
    const std::string device = R"(<Device>
  <DevID NID="0x00130009" Cat="secondary" Type="multiparameter" Model="Sonde"/>
  <Doc ThumbImg="t.bmp"/>
  <ParmList Type="1" AutoDetect="no">
    <DefParmList><Parm NID="0x00010000"/><Parm NID="0x00020000"/><Parm NID="0x00030000"/></DefParmList>
    <AltParmList><Parm NID="0x00040000"/><Parm NID="0x00050000"/></AltParmList>
  </ParmList>
  <DevConn><SecConn ConnType="se" DevAddr="5"/></DevConn>
</Device>)";
    LoadedLib loaded(Library(device));
    const CKiv_DevLibNode* e = loaded.lib.FindDevLibNode(0x00130009);
    ASSERT_NE(e, nullptr);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(e->m_DefParmList.GetAt(i)->m_nConnType, DEVCONN_SE);
        EXPECT_EQ(e->m_DefParmList.GetAt(i)->m_nDevAddr, 5 + i);
    }
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(e->m_AltParmList.GetAt(i)->m_nDevAddr, 5);
}

TEST(DevLibXml, StructuralFailuresStopTheLoadWithTheirMessage)
{
    struct Case {
        const char* what;
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {"wrong root", "<DevLib Version=\"1.0\" Date=\"2010/01/01\"/>", "Element 'KorvaneDevLib' not found."},
        {"no version", Library("", kMakers, R"(Date="2010/01/01")"), "'Version' attribute not found."},
        {"bad version", Library("", kMakers, R"(Version="1" Date="2010/01/01")"), "Bad 'Version' attribute."},
        {"no date", Library("", kMakers, R"(Version="1.0")"), "'Date' attribute not found."},
        {"bad date", Library("", kMakers, R"(Version="1.0" Date="2010/13/01")"), "Bad 'Date' attribute."},
        {"no maker list", Library("", ""), "Element 'MfgLib' not found."},
        {"duplicate maker", Library("", R"(<MfgLib><Mfg ID="0x0010" Name="A"/><Mfg ID="0x0010" Name="B"/></MfgLib>)"),
         "Duplicate Mfg ID: 0x0010"},
        {"unknown maker", Library(Device("0x00420001")), "Unknown Mfg ID: 0x0042"},
        {"duplicate device", Library(Device("0x00130002") + Device("0x00130002")),
         "Device with ID=0x00130002 already exist."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadedLib loaded(c.text);
        EXPECT_FALSE(loaded.bLoaded);
        EXPECT_TRUE(loaded.shell.Showed(c.shown)) << (loaded.shell.boxes.empty() ? "" : loaded.shell.boxes[0]);
        EXPECT_TRUE(loaded.shell.LogHas(c.shown));
    }
    // A maker without a name or with a bad id fails quietly on the screen
    // and says so in the log.
    LoadedLib badMaker(Library("", R"(<MfgLib><Mfg ID="0x10" Name=""/></MfgLib>)"));
    EXPECT_FALSE(badMaker.bLoaded);
    EXPECT_TRUE(badMaker.shell.boxes.empty());
    EXPECT_TRUE(badMaker.shell.LogHas("Empty Mfg Name at line"));
}

TEST(DevLibXml, ASyntaxErrorIsShownWithItsLine)
{
    LoadedLib loaded("<KorvaneDevLib Version=\"1.0\" Date=\"2010/01/01\">\n<MfgLib>\n<Mfg ID=\"0x0010\" Name=\"K\">\n"
                     "</MfgLib>\n</KorvaneDevLib>\n");
    EXPECT_FALSE(loaded.bLoaded);
    ASSERT_EQ(loaded.shell.boxes.size(), 1u);
    EXPECT_EQ(loaded.shell.boxes[0].rfind("Parse error at line '4' column", 0), 0u) << loaded.shell.boxes[0];
    EXPECT_TRUE(loaded.shell.LogHas("Parse error at line '4'"));

    LoadedLib notXml("this is not XML at all");
    EXPECT_FALSE(notXml.bLoaded);
    EXPECT_EQ(notXml.shell.boxes.size(), 1u);
}

TEST(DevLibXml, StartUpEndsWithTheLibraryMessage)
{
    CDevLibTestShell shell;
    CTempProgramFolder home;
    home.Write("DEVLIB/_DEVLIB.DES", "[Version]=1\r\n");
    home.Write("DEVLIB/_420MADEVLIB.DES", "[Version]=1\r\n");
    home.Write("DEVLIB/_DEVLIB.XML", Library(Device("0x00420001")));

    struct Services : CDevLibServices {
        CKiv_DevLib lib;
        CDevLibDB db;
        C420maDevLibDB db420;
        CKiv_DevLib* GetDevLib() override { return &lib; }
        CDevLibDB& GetDevLibDB() override { return db; }
        C420maDevLibDB& Get420maDevLibDB() override { return db420; }
    };
    {
        Services services;
        SetDevLibServices(&services);
        const DevLibLoadResult result = LoadDeviceLibraries();
        SetDevLibServices(nullptr);
        EXPECT_EQ(result, DevLibLoadResult::DevLibFailed);
        EXPECT_STREQ(GetDevLibLoadMessage(result), "Fail to load device library.");
    }
    home.Write("DEVLIB/_DEVLIB.XML", Library(Device("0x00130001")));
    std::filesystem::remove(home.File("DEVLIB/_420MADEVLIB.DES"));
    {
        Services services;
        SetDevLibServices(&services);
        const DevLibLoadResult result = LoadDeviceLibraries();
        SetDevLibServices(nullptr);
        EXPECT_EQ(result, DevLibLoadResult::MA420LibFailed);
        EXPECT_STREQ(GetDevLibLoadMessage(result), "Fail to load 4-20 ma device library.");
        EXPECT_NE(services.lib.FindDevLibNode(0x00130001), nullptr);
    }
}

TEST(DevLibRegistry, NamesAndMakersOfKnownAndUnknownNIDs)
{
    LoadedLib loaded(Library(Device("0x00130002") + Device("0x00100104", "", R"(Cat="secondary" Type="rain" Model="KS230")")));
    ASSERT_TRUE(loaded.bLoaded);
    const CKiv_DevLib& lib = loaded.lib;
    EXPECT_EQ(lib.GetDevName(0x00130002), "PS1");
    EXPECT_EQ(lib.GetDevName(0x00130099), "Unknown DevID");
    EXPECT_EQ(lib.GetDevName(0x00500001), "Unknown Mfg"); // listed, but without devices
    EXPECT_EQ(lib.GetDevName(0x00770001), "Unknown Mfg");
    EXPECT_EQ(lib.GetMfgName(0x00500001), "Nobody");
    EXPECT_EQ(lib.GetMfgName(0x00770001), "Unknown Mfg");
    EXPECT_EQ(lib.FindMfgNode(0x00500000)->m_bHasDevices, 0);
    EXPECT_EQ(lib.FindMfgNode(0x00130000)->m_bHasDevices, 1);
    EXPECT_EQ(lib.FindDevLibNode(0x00770001), nullptr);
}

TEST(DevLibRegistry, SensorCodesOfTheChannelBuilders)
{
    EXPECT_EQ(GetSDI12SensorCode(MakeDevNID(0x13, 0x000F)), 12);
    EXPECT_EQ(GetSDI12SensorCode(MakeDevNID(0x43, 0x000C)), 27);
    EXPECT_EQ(GetSDI12SensorCode(MakeDevNID(0x18, 0x0007)), 24);
    EXPECT_EQ(GetSDI12SensorCode(MakeDevNID(0x99, 0x0001)), 0);
    EXPECT_EQ(GetSDI12SensorCode(MakeDevNID(0x1D, 0x0001)), 0);
    EXPECT_EQ(GetModbusSensorCode(MakeDevNID(0x10, 0x0114)), 11);
    EXPECT_EQ(GetModbusSensorCode(MakeDevNID(0x4C, 0x0000)), 7);
    EXPECT_EQ(GetModbusSensorCode(MakeDevNID(0x13, 0x000F)), 0);
    EXPECT_EQ(GetGSISensorCode(MakeDevNID(0x6B, 0x0000)), 7);
    EXPECT_EQ(GetGSISensorCode(MakeDevNID(0x61, 0x0003)), 32);
    EXPECT_EQ(GetGSISensorCode(MakeDevNID(0x00, 0x0001)), 0);
    EXPECT_EQ(GetGSISensorCode(0), 0);
}

TEST(DevLibXml, ParserOperations)
{
    CDevLibTestShell shell;
    CTempFolder folder;
    WriteTextFile(folder.File("notes.txt"), "<Note a=\"1\"/>\n<Note a=\"2\">text</Note>\n");
    CMyOXParser parser;
    ASSERT_TRUE(parser.ParseFileWrapped(folder.File("notes.txt").c_str()));
    COXObject root = parser.GetRoot();
    EXPECT_EQ(CMyOXParser::GetKind(root), CMyOXParser::OX_DOCUMENT);
    ASSERT_EQ(CMyOXParser::GetChildCount(root), 1);
    COXObject wrapper = CMyOXParser::GetChild(root, 0);
    EXPECT_EQ(CMyOXParser::GetName(wrapper), "Korvane");
    ASSERT_EQ(CMyOXParser::GetChildCount(wrapper), 2);
    COXObject second = CMyOXParser::GetChild(wrapper, 1);
    EXPECT_EQ(CMyOXParser::GetKind(second), CMyOXParser::OX_ELEMENT);
    EXPECT_EQ(CMyOXParser::GetAttributeCount(second), 1);
    EXPECT_TRUE(CMyOXParser::IsAttributeName(CMyOXParser::GetAttribute(second, 0), "a"));
    EXPECT_EQ(CMyOXParser::GetAttributeValue(CMyOXParser::FindAttribute(second, "a")), "2");
    EXPECT_EQ(CMyOXParser::GetText(CMyOXParser::GetChild(second, 0)), "text");
    EXPECT_EQ(CMyOXParser::GetKind(CMyOXParser::GetChild(second, 0)), CMyOXParser::OX_TEXT);
    EXPECT_FALSE(CMyOXParser::FindElement(root, "Note")); // only direct children are searched
    EXPECT_TRUE(parser.DeleteChild(wrapper, 0));
    EXPECT_EQ(CMyOXParser::GetChildCount(wrapper), 1);
    ASSERT_TRUE(parser.WriteFile(folder.File("out.xml").c_str()));
    EXPECT_EQ(std::system(("xmllint --noout " + folder.File("out.xml") + " 2>/dev/null").c_str()), 0);

    EXPECT_FALSE(parser.ParseFileWrapped(folder.File("missing.txt").c_str()));
    EXPECT_TRUE(shell.boxes.empty());
}
