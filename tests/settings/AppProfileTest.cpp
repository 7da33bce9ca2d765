#include "settings/CAppProfile.h"

#include "SettingsTestHome.h"

#include "core/ProgramPaths.h"
#include "settings/CMyPalette.h"
#include "platform/win/PrivateProfile.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class AppProfileTest : public ::testing::Test {
protected:
    std::string Ini() const { return MakeExeNamedPath("INI").GetString(); }
    void Put(const char* section, const char* key, const char* value)
    {
        ASSERT_TRUE(WritePrivateProfileString(section, key, value, Ini().c_str()));
    }
    std::string IniText() const { return CCoreTempDir::ReadFile(Ini()); }
    bool IniHas(const std::string& line) const { return IniText().find(line + "\r\n") != std::string::npos; }

    CSettingsTestHome home;
};

struct Entry {
    const char* section;
    const char* key;
    const char* value;
};

TEST_F(AppProfileTest, DefaultsAndClampsOfStoredValues)
{
    struct Case {
        const char* what;
        std::vector<Entry> stored;
        std::function<bool(CAppProfile&)> check;
    };
    const Case cases[] = {
        {"no file: defaults", {}, [](CAppProfile& p) {
             return p.m_nNumPelkRetry == 2 && p.m_nAppSkin == 1 && p.m_nEnableRotateDisplay == 0
                 && p.m_nNumReadoutPerCol == 12 && p.m_nPORTNUM == 22703 && p.m_nDefaultIPPort == 500
                 && p.m_strTimeAxisLabelFmt == "%m/%d/%Y %#I:%M %p" && p.m_strDateFmtLabel == "m/d/y"
                 && p.m_strBlankString == "  " && p.m_lCellPwrWin[3] == -1 && p.m_HightlightMinMax.GetSize() == 4
                 && p.m_HightlightMinMax[1] == RGB(225, 234, 255) && p.m_fCConstant == 1.25f;
         }},
        {"NumPelkRetry 0 without ReducePelkRetry",
         {{"General", "NumPelkRetry", "0"}, {"General", "ReducePelkRetry", "0"}},
         [](CAppProfile& p) { return p.m_nNumPelkRetry == 5; }},
        {"NumPelkRetry 0 with ReducePelkRetry",
         {{"General", "NumPelkRetry", "0"}, {"General", "ReducePelkRetry", "1"}},
         [](CAppProfile& p) { return p.m_nNumPelkRetry == 2; }},
        // Alarm and scheduled mail need SMTP; a stored choice stands.
        {"mail by SMTP on a new file", {}, [](CAppProfile& p) { return p.m_nEmailProtocol == 1; }},
        {"desktop mail kept", {{"SMTP", "EmailProtocol", "0"}}, [](CAppProfile& p) { return p.m_nEmailProtocol == 0; }},
        {"ring compaction on by default", {}, [](CAppProfile& p) { return p.m_bFixGraphMultilineBug == TRUE; }},
        {"ring compaction off", {{"General", "FixGraphMultilineBug", "0"}},
         [](CAppProfile& p) { return p.m_bFixGraphMultilineBug == FALSE; }},
        {"thumbnails by default", {}, [](CAppProfile& p) {
             return p.m_wThumbnailDim[0] == 64 && p.m_wThumbnailDim[1] == 64 && p.m_wThumbnailDim[2] == 2
                 && p.m_wThumbnailDim[3] == 2 && p.m_nReptViewBkgndResource == 1;
         }},
        {"thumbnails read", {{"General", "ThumbnailDim", "80 60 4 3"}, {"General", "ReptViewBkgndResource", "0"}},
         [](CAppProfile& p) {
             return p.m_wThumbnailDim[0] == 80 && p.m_wThumbnailDim[1] == 60 && p.m_wThumbnailDim[2] == 4
                 && p.m_wThumbnailDim[3] == 3 && p.m_nReptViewBkgndResource == 0;
         }},
        {"thumbnail list short", {{"General", "ThumbnailDim", "80 60"}}, [](CAppProfile& p) {
             return p.m_wThumbnailDim[0] == 80 && p.m_wThumbnailDim[1] == 60 && p.m_wThumbnailDim[3] == 60;
         }},
        {"NumPelkRetry kept", {{"General", "NumPelkRetry", "7"}},
         [](CAppProfile& p) { return p.m_nNumPelkRetry == 7; }},
        {"NumQuickUploadRetry below 1", {{"General", "NumQuickUploadRetry", "-4"}},
         [](CAppProfile& p) { return p.m_nNumQuickUploadRetry == 100; }},
        {"AppSkin 7", {{"General", "AppSkin", "7"}},
         [](CAppProfile& p) { return p.m_nAppSkin == 0 && p.GetSkinName() == "Classic"; }},
        {"AppSkin -1", {{"General", "AppSkin", "-1"}}, [](CAppProfile& p) { return p.m_nAppSkin == 0; }},
        {"AppSkin 3", {{"General", "AppSkin", "3"}}, [](CAppProfile& p) { return p.GetSkinName() == "Marlo Skin"; }},
        {"rotation from the interval", {{"General", "RotateDisplayIntvSec", "30"}},
         [](CAppProfile& p) { return p.m_nEnableRotateDisplay == 1; }},
        {"rotation off whatever the interval",
         {{"General", "RotateDisplayIntvSec", "30"}, {"General", "EnableRotateDisplay", "0"}},
         [](CAppProfile& p) { return p.m_nEnableRotateDisplay == 0; }},
        {"readouts per column 0", {{"Real-time", "NumReadoutPerCol", "0"}},
         [](CAppProfile& p) { return p.m_nNumReadoutPerCol == 12; }},
        {"baud list of letters", {{"General", "AutoDetBauds", "fast slow"}}, [](CAppProfile& p) {
             return p.m_AutoDetBauds.GetSize() == 2 && p.m_AutoDetBauds[0] == 9600 && p.m_AutoDetBauds[1] == 19200;
         }},
        {"baud list read", {{"General", "AutoDetBauds", "4800 "}},
         [](CAppProfile& p) { return p.m_AutoDetBauds.GetSize() == 1 && p.m_AutoDetBauds[0] == 4800; }},
        {"unreadable remote-access port", {{"General", "RemoteAccessPort", "1 2 3"}}, [](CAppProfile& p) {
             const CCommPortInfo& port = p.m_RemoteAccessPort;
             return port.GetPortIndex() == 1 && port.GetBaudRate() == 9600 && port.GetDataBits() == 8
                 && port.GetParity() == 'N' && port.GetStopBits() == 1 && port.GetHandshake() == 0;
         }},
        {"empty firmware folder", {{"General", "FirmwareUpdateDir", ""}}, [](CAppProfile& p) {
             return p.m_strFirmwareUpdateDir == CString(ProgramFilePath("FirmwareUpdate").c_str());
         }},
        {"Wave key of letters", {{"Wave", "CConstant", "abc"}}, [](CAppProfile& p) { return p.m_fCConstant == 1.25f; }},
        {"day-first date format", {{"Graph", "DateFmtLong", "%d.%m.%Y"}},
         [](CAppProfile& p) {
             return p.m_strDateFmtLabel == "d/m/y" && p.m_strTimeAxisLabelFmt == "%d.%m.%Y %#I:%M %p";
         }},
        {"window inside the work area", {{"Window Attribute", "Position", "100 50 900 700"}},
         [](CAppProfile& p) { return p.m_rcWindowPosition == CRect(100, 50, 900, 700); }},
        {"window beyond the work area", {{"Window Attribute", "Position", "100 50 2500 700"}},
         [](CAppProfile& p) { return p.m_rcWindowPosition == CRect(5, 5, 1915, 1035); }},
        {"window left of the work area", {{"Window Attribute", "Position", "-20 50 900 700"}},
         [](CAppProfile& p) { return p.m_rcWindowPosition == CRect(5, 5, 1915, 1035); }},
        {"ODBC defaults", {}, [](CAppProfile& p) {
             return p.m_nNumOpenODBCRetry == 5 && p.m_bAutoReconnect == TRUE && p.m_strTableNamePrefix.IsEmpty()
                 && p.m_strTimeColName == "_Time" && p.m_strDateTimeDataType == "DATETIME"
                 && p.m_bUseParmNIDForColName == TRUE && p.m_bAddTableNamePrefix == FALSE;
         }},
        {"table name prefix trimmed", {{"ODBC", "TableNamePrefix", " \tLake  "}},
         [](CAppProfile& p) { return p.m_strTableNamePrefix == "Lake"; }},
        {"server on every interface by default", {}, [](CAppProfile& p) { return p.m_strListenAddress.IsEmpty(); }},
        {"server listen address", {{"Client", "ListenAddress", "127.0.0.2"}},
         [](CAppProfile& p) { return p.m_strListenAddress == "127.0.0.2"; }},
        {"window attributes short", {{"Window Attribute", "Other", "1 0"}}, [](CAppProfile& p) {
             return p.m_wWindowOther[0] == 1 && p.m_wWindowOther[1] == 0 && p.m_wWindowOther[5] == 0;
         }},
    };
    for (const Case& c : cases) {
        std::remove(Ini().c_str());
        for (const Entry& e : c.stored)
            Put(e.section, e.key, e.value);
        CAppProfile profile;
        profile.LoadProfile();
        EXPECT_TRUE(c.check(profile)) << c.what;
    }
}

TEST_F(AppProfileTest, WorkAreaStandInWhenTheSystemReportsNone)
{
    home.host.hasWorkArea = false;
    CAppProfile profile;
    profile.LoadProfile();
    EXPECT_EQ(profile.m_rcWindowPosition, CRect(25, 25, 615, 455));
}

TEST_F(AppProfileTest, TimeZoneOffsetDefaultsToTheSystemsAndIsWritten)
{
    ::setenv("TZ", "EST5EDT", 1);
    CAppProfile profile;
    profile.LoadProfile();
    EXPECT_EQ(profile.m_lTZOffsetSec, 18000);
    ASSERT_TRUE(profile.SaveProfile(FALSE));
    EXPECT_TRUE(IniHas("TZOffsetSec=18000"));
}

TEST_F(AppProfileTest, FirstSaveWritesOnlyTheWrittenKeys)
{
    CAppProfile profile;
    profile.LoadProfile();
    ASSERT_TRUE(profile.SaveProfile(FALSE));
    EXPECT_TRUE(IniHas("PORTNUM=22703"));
    EXPECT_TRUE(IniHas("NumReadoutPerCol=12"));
    EXPECT_TRUE(IniHas("CommConnection41=500 41 1 0 \"Kesta80I (Iridium)*\" \"\""));
    EXPECT_TRUE(IniHas("Port4=1 19200 78 8 1 0 3 "));
    // Only read: never written.
    for (const char* key : {"HostAddress=", "AcceptEmptyFieldImport=", "SMSURLFmt=", "UploadKey=", "CellNumRedial=",
                            "ListenAddress="})
        EXPECT_EQ(IniText().find(key), std::string::npos) << key;
    EXPECT_EQ(IniText().find("[Device]"), std::string::npos);
    // The timing table is written only on request.
    EXPECT_FALSE(FileExists(profile.GetTimingPath()));
}

TEST_F(AppProfileTest, SavedValuesLoadBackEqual)
{
    CAppProfile profile;
    profile.LoadProfile();
    profile.m_nAppSkin = 2;
    profile.m_lCellPwrWin[1] = 3600;
    profile.m_lCellPwrDur[1] = 900;
    profile.m_strCustomModemString = "  AT&F ";
    profile.m_RemoteAccessPort.SetBaudRate(38400);
    profile.m_strDataReplicationFolder = "/srv/replica";
    profile.m_lTZOffsetSec = -3600;
    profile.m_nNumReadoutPerCol = 20;
    profile.m_strTimeFmtShort = "%H:%M";
    profile.m_bUseTimeFmt = TRUE;
    profile.m_strBlankString = " - ";
    profile.m_HightlightMinMax[0] = 0;
    profile.m_ClickableMapSize = CSize(640, 480);
    profile.m_fMinSignificantFrequency = 0.0625f;
    profile.m_lDefLogIntvSec = 900;
    profile.m_rcWindowPosition = CRect(10, 20, 810, 620);
    profile.m_wWindowOther[1] = 0;
    profile.m_Password.SetPassword("mail secret");
    profile.m_ProxyPwd.SetPassword("proxy secret");
    profile.m_nLastDevice = 1;
    profile.m_strLastW850IPAddr = "10.1.2.3";
    profile.m_PhoneNoList.Add("555 0100");
    profile.m_nLastPhoneNo = 0;
    profile.m_CommConnections.GetAt(12)->SetNumber("555 0199");
    ASSERT_TRUE(profile.SaveProfile(FALSE));

    CAppProfile back;
    back.LoadProfile();
    EXPECT_EQ(back.m_nAppSkin, 2);
    EXPECT_EQ(back.m_lCellPwrWin[1], 3600);
    EXPECT_EQ(back.m_lCellPwrDur[1], 900);
    EXPECT_EQ(back.m_strCustomModemString, "  AT&F ");
    EXPECT_EQ(back.m_RemoteAccessPort.GetBaudRate(), 38400);
    EXPECT_EQ(back.m_strDataReplicationFolder, "/srv/replica");
    EXPECT_EQ(back.m_lTZOffsetSec, -3600);
    EXPECT_EQ(back.m_nNumReadoutPerCol, 20);
    EXPECT_EQ(back.m_strTimeFmtShort, "%H:%M");
    EXPECT_TRUE(back.m_bUseTimeFmt);
    EXPECT_EQ(back.m_strBlankString, " - ");
    EXPECT_EQ(back.m_HightlightMinMax[0], 0u);
    EXPECT_EQ(back.m_ClickableMapSize, CSize(640, 480));
    EXPECT_EQ(back.m_fMinSignificantFrequency, 0.0625f);
    EXPECT_EQ(back.m_lDefLogIntvSec, 900);
    EXPECT_EQ(back.m_rcWindowPosition, CRect(10, 20, 810, 620));
    EXPECT_EQ(back.m_wWindowOther[1], 0);
    EXPECT_EQ(back.m_Password.GetPassword(), "mail secret");
    EXPECT_EQ(back.m_ProxyPwd.GetPassword(), "proxy secret");
    EXPECT_EQ(back.m_nLastDevice, 1);
    EXPECT_EQ(back.m_strLastW850IPAddr, "10.1.2.3");
    ASSERT_EQ(back.m_PhoneNoList.GetSize(), 1);
    EXPECT_EQ(back.m_PhoneNoList[0], "555 0100");
    EXPECT_EQ(back.m_CommConnections.GetAt(12)->GetNumber(), "555 0199");
    // Neither password is in the file or the log in clear.
    EXPECT_EQ(IniText().find("secret"), std::string::npos);
    EXPECT_EQ(home.Log().find("secret"), std::string::npos);

    // A count of 0 readouts is stored as the default count.
    back.m_nNumReadoutPerCol = 0;
    ASSERT_TRUE(back.SaveProfile(FALSE));
    EXPECT_TRUE(IniHas("NumReadoutPerCol=12"));
}

TEST_F(AppProfileTest, PlainSmtpPasswordOfAnOlderFileIsStoredScrambled)
{
    Put("SMTP", "Password", "letmein");
    CAppProfile profile;
    profile.LoadProfile();
    EXPECT_EQ(profile.m_Password.GetPassword(), "letmein");
    ASSERT_TRUE(profile.SaveProfile(FALSE));
    EXPECT_EQ(IniText().find("letmein"), std::string::npos);
    CAppProfile back;
    back.LoadProfile();
    EXPECT_EQ(back.m_Password.GetPassword(), "letmein");
}

TEST_F(AppProfileTest, DateOrderLabels)
{
    struct Case {
        const char* format;
        const char* label;
    };
    const Case cases[] = {
        {"%d/%m/%Y", "d/m/y"}, {"%d-%y-%m", "d/y/m"}, {"%m/%d/%y", "m/d/y"}, {"%m %Y %d", "m/y/d"},
        {"%Y%d%m", "y/d/m"},   {"%Y-%m-%d", "y/m/d"}, {"%m/%Y", ""},        {"%H:%M", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CAppProfile::DeriveDateOrderLabel(c.format), c.label) << c.format;
}

TEST_F(AppProfileTest, DisplayTimeFormats)
{
    CAppProfile profile;
    profile.LoadProfile();
    CString date, time, dateTime;
    profile.GetDisplayTimeFormats(date, time, dateTime);
    EXPECT_EQ(date, " %m/%d/%Y ");
    EXPECT_EQ(time, " %#I:%M %p ");
    EXPECT_EQ(dateTime, " %m/%d/%Y %#I:%M %p ");
    profile.m_bUseTimeFmt = TRUE;
    profile.GetDisplayTimeFormats(date, time, dateTime);
    EXPECT_EQ(time, " %#I:%M:%S %p ");
    EXPECT_EQ(dateTime, " %m/%d/%Y %#I:%M:%S %p ");
}

TEST_F(AppProfileTest, AutoloadReportList)
{
    Put("Report", "AutoloadReportFile00", "a.qrp");
    Put("Report", "AutoloadReportFile01", "b.qrp");
    Put("Report", "AutoloadReportFile03", "d.qrp");
    CAppProfile profile;
    profile.LoadProfile();
    ASSERT_EQ(profile.m_AutoloadReportFiles.GetSize(), 2);
    EXPECT_EQ(profile.m_AutoloadReportFiles[1], "b.qrp");

    profile.m_AutoloadReportFiles.RemoveAll();
    for (int i = 0; i < 20; ++i) {
        CString name;
        name.Format("r%d.qrp", i);
        profile.m_AutoloadReportFiles.Add(name);
    }
    ASSERT_TRUE(profile.SaveProfile(FALSE));
    EXPECT_TRUE(IniHas("AutoloadReportFile15=r15.qrp"));
    EXPECT_EQ(IniText().find("AutoloadReportFile16"), std::string::npos);

    // A shortened list leaves nothing stale behind.
    profile.m_AutoloadReportFiles.SetSize(1);
    ASSERT_TRUE(profile.SaveProfile(FALSE));
    EXPECT_TRUE(IniHas("AutoloadReportFile03="));
    CAppProfile back;
    back.LoadProfile();
    ASSERT_EQ(back.m_AutoloadReportFiles.GetSize(), 1);
    EXPECT_EQ(back.m_AutoloadReportFiles[0], "r0.qrp");
}

TEST_F(AppProfileTest, LastUsedLinkLists)
{
    Put("Persistent", "CommConnection6", "700 6 3 2 \"Twinport\" \"x\"");
    Put("Persistent", "CommConnection8", "500 8 1 0 \"Radio\" \"42\"");
    CAppProfile profile;
    profile.LoadProfile();
    ASSERT_EQ(profile.m_CommConnections.GetSize(), NumConnTypes);
    EXPECT_EQ(profile.m_CommConnections.GetAt(6)->GetIPPort(), 700);
    EXPECT_EQ(profile.m_CommConnections.GetAt(7)->GetType(), 7);
    EXPECT_EQ(profile.m_CommConnections.GetAt(7)->GetTypeName(), GetConnTypeName(7, CONN_NAME_LONG));
    EXPECT_EQ(profile.m_CommConnections.GetAt(8)->GetNumber(), "42");
    // No port keys: the five default entries, saved under 0 to 4.
    ASSERT_EQ(profile.m_PortList.GetSize(), 5);
    EXPECT_TRUE(profile.m_PortList.GetAt(0)->IsSame(*profile.m_PortList.GetAt(1)));
    EXPECT_EQ(profile.m_PortList.GetAt(2)->GetBaudRate(), 19200);
    EXPECT_EQ(profile.m_PortList.GetAt(3)->GetPortIndex(), 1);
    // Two default device hops with their own names.
    ASSERT_EQ(profile.m_DeviceConnections.GetSize(), 2);
    EXPECT_EQ(profile.m_DeviceConnections.GetAt(0)->GetTypeName(), "Direct");
    EXPECT_EQ(profile.m_DeviceConnections.GetAt(1)->GetTypeName(), "WRS-232/FreeWave Radio");
    ASSERT_TRUE(profile.SaveProfile(FALSE));
    EXPECT_TRUE(IniHas("Port0=0 9600 78 8 1 0 3 "));
    EXPECT_TRUE(IniHas("Device1=500 1 1 0 \"WRS-232/FreeWave Radio\" \"\""));
}

TEST_F(AppProfileTest, RemoteTerminalCommandLists)
{
    Put("R7RTU", "NumCust1Cmd", "3");
    Put("R7RTU", "Cust1Cmd0", " AT+X ");
    Put("R7RTU", "Cust1Resp0", "OK");
    Put("R7RTU", "Cust1Cmd2", "AT+Z");
    Put("R7RTU", "NumCust3Cmd", "2");
    Put("R7RTU", "Cust3Cmd0", "ATA");
    Put("R7RTU", "Cust3Cmd1", "ATB");
    Put("R7RTU", "Cust3Resp1", "DONE");
    Put("R7RTU", "UploadKey", "site-key");
    Put("FloxwebLIVE", "URL", "https://live.example.org:8443/api");
    CAppProfile profile;
    profile.LoadProfile();
    ASSERT_EQ(profile.m_R7CustCmd[0].GetSize(), 1);
    EXPECT_EQ(profile.m_R7CustCmd[0][0], "AT+X");
    ASSERT_EQ(profile.m_R7CustCmd[1].GetSize(), 3);
    EXPECT_EQ(profile.m_R7CustCmd[1][0], "AT#HTTPSND=1,0,\"/data/lastupload\",57,0");
    EXPECT_EQ(profile.m_R7CustCmd[1][1], "JytVQV=site-key&ParmNo=1");
    EXPECT_EQ(profile.m_R7CustResp[1][1], "#HTTPRING");
    ASSERT_EQ(profile.m_R7CustCmd[2].GetSize(), 2);
    EXPECT_EQ(profile.m_R7CustResp[2][1], "DONE");

    std::remove(Ini().c_str());
    Put("FloxwebLIVE", "URL", "https://live.example.org:8443/api");
    CAppProfile builtIn;
    builtIn.LoadProfile();
    ASSERT_EQ(builtIn.m_R7CustCmd[0].GetSize(), 3);
    EXPECT_EQ(builtIn.m_R7CustCmd[0][2], "AT#HTTPCFG=1,\"live.example.org\",80,0,\"\",\"\",0,35");
    EXPECT_EQ(builtIn.m_R7CustCmd[2].GetSize(), 0);
    ASSERT_TRUE(builtIn.SaveProfile(FALSE));
    EXPECT_TRUE(IniHas("NumCust2Cmd=3"));
    EXPECT_TRUE(IniHas("Cust1Cmd2=AT#HTTPCFG=1,\"live.example.org\",80,0,\"\",\"\",0,35"));
    CAppProfile back;
    back.LoadProfile();
    EXPECT_EQ(back.m_R7CustCmd[0][2], builtIn.m_R7CustCmd[0][2]);
}

TEST_F(AppProfileTest, PaletteLoadsFromTheProgramFolderOrIsAbsent)
{
    {
        CAppProfile profile;
        profile.LoadProfile();
        EXPECT_EQ(profile.GetPalette(), nullptr);
        ASSERT_EQ(home.shell.boxes.size(), 1u);
        EXPECT_EQ(home.shell.boxes[0], "Unable to open palette.");
    }
    CMyPalette palette;
    ASSERT_TRUE(palette.CreatePalette({{255, 0, 0, 0}, {0, 255, 0, 0}}));
    ASSERT_TRUE(palette.SaveFile(ProgramFilePath("Alarmo.pal").c_str()));
    CAppProfile profile;
    profile.LoadProfile();
    ASSERT_NE(profile.GetPalette(), nullptr);
    EXPECT_EQ(profile.GetPalette()->GetEntries(), palette.GetEntries());
    EXPECT_EQ(home.shell.boxes.size(), 1u);
}

} // namespace
