// The SMTP, ODBC, Floxweb, FloxwebLIVE, Wave, Zentro and nano-Q sections:
// mail, database and web-service settings.

#include "core/settings/AppProfileKey.h"
#include "core/settings/CAppProfile.h"

namespace {

using P = CAppProfile;

constexpr LPCTSTR kSMTPSection = "SMTP";
// Marks the SMTP password's stored form as scrambled; a value without it
// is a password an older build stored plain.
constexpr LPCTSTR kScrambledMark = "scrambled:";

constexpr const char* kDefaultSenderEmail = "quorix@korvane.example";
constexpr const char* kDefaultSMSGatewayId = "402917";
constexpr const char* kSMSGatewayHost = "api.smsgateway.example";
constexpr const char* kSMSGatewayUser = "korvane";
constexpr const char* kDefaultLiveServiceURL = "https://live.floxweb.example/";

// The SMTP password and SMSURLFmt are handled around the table.
const AppProfileKey kSMTPKeys[] = {
    IntKey("Version", &P::m_nVersion, 0, W),
    StringKey("SenderName", &P::m_strSenderName, "Korvane Technology, Inc.", W),
    StringKey("SenderEmail", &P::m_strSenderEmail, kDefaultSenderEmail, W),
    StringKey("Server", &P::m_strServer, "", W),
    IntKey("Port", &P::m_nPort, 25, W),
    LongKey("Authentication", &P::m_lAuthentication, 0, W),
    StringKey("UserName", &P::m_strUserName, "", W),
};

const AppProfileKey kSMTPKeysAfterPassword[] = {
    StringKey("EncodingFriendly", &P::m_strEncodingFriendly, "Western European (ISO)", W),
    StringKey("EncodingCharset", &P::m_strEncodingCharset, "iso-8859-1", W),
    IntKey("MIMECoding", &P::m_bMIMECoding, 1, W),
    IntKey("HTMLFormat", &P::m_bHTMLFormat, 0, W),
    IntKey("Autodial", &P::m_bAutodial, 1, W),
    StringKey("BoundIP", &P::m_strBoundIP, "", W),
    IntKey("EmailProtocol", &P::m_nEmailProtocol, 0, W),
    StringKey("ProxyServer", &P::m_strProxyServer, "", W),
    StringKey("ProxyBypass", &P::m_strProxyBypass, "", W),
    StringKey("ProxyUserName", &P::m_strProxyUserName, "", W),
    StringKey("ProxyDomain", &P::m_strProxyDomain, "", W),
    PasswordKey("ProxyPwd", &P::m_ProxyPwd, W),
    IntKey("TestSuccess", &P::m_bTestSuccess, 0, W),

    StringKey("SMSGatewayId", &P::m_strSMSGatewayId, kDefaultSMSGatewayId, R),
};

const AppProfileKey kODBCKeys[] = {
    StringKey("DateTimeFmt", &P::m_strDateTimeFmt, "%Y-%m-%d %H:%M:%S", W),
    StringKey("GenericAutoIncrement", &P::m_strGenericAutoIncrement, "INTEGER IDENTITY", W),
    StringKey("AccessAutoIncrement", &P::m_strAccessAutoIncrement, "AUTOINCREMENT", W),
    StringKey("MySQLAutoIncrement", &P::m_strMySQLAutoIncrement, "INTEGER AUTO_INCREMENT UNIQUE", W),
    StringKey("SQL2000AutoIncrement", &P::m_strSQL2000AutoIncrement, "INTEGER IDENTITY", W),
    StringKey("RealDataType", &P::m_strRealDataType, "REAL", W),
    StringKey("IntegerDataType", &P::m_strIntegerDataType, "INTEGER", W),
    StringKey("CharDataType", &P::m_strCharDataType, "CHAR", W),
    StringKey("Char2DataType", &P::m_strChar2DataType, "CHAR2", W),
    StringKey("DateTimeDataType", &P::m_strDateTimeDataType, "DATETIME", W),
    IntKey("ForcePrintable", &P::m_bForcePrintable, 1, W),
    // Read as a plain integer, written as a long.
    IntKey("CheckODBCIntervalMin", &P::m_nCheckODBCIntervalMin, 0, W),
    StringKey("TimeColName", &P::m_strTimeColName, "_Time", W),
    IntKey("KeepConnectionOpen", &P::m_bKeepConnectionOpen, 1, W),

    IntKey("UseParmNIDForColName", &P::m_bUseParmNIDForColName, 1, R),
    IntKey("BracketODBCName", &P::m_bBracketODBCName, 1, R),
    IntKey("AddTableNamePrefix", &P::m_bAddTableNamePrefix, 0, R),
    StringKey("TableNamePrefix", &P::m_strTableNamePrefix, "", R),
    StringKey("ExcelODBCDriverName", &P::m_strExcelODBCDriverName, "MICROSOFT EXCEL DRIVER (*.XLS)", R),
    IntKey("SkipEmptyExcelRecord", &P::m_bSkipEmptyExcelRecord, 1, R),
};

constexpr int kClickableMapWidth = 536;

const AppProfileKey kFloxwebKeys[] = {
    SizeKey("ClickableMapSize", &P::m_ClickableMapSize, kClickableMapWidth, 0, W),

    IntKey("IgnoreInvalidData", &P::m_bIgnoreInvalidData, 1, R),
    IntKey("MaxFloxwebUsernameLength", &P::m_nMaxFloxwebUsernameLength, 14, R),
};

// SensorUIDStartFrom belongs to Floxweb but is read and written in this step.
const AppProfileKey kFloxwebLIVEKeys[] = {
    IntKey("NumDataPointPerPOSTRequest", &P::m_nNumDataPointPerPOSTRequest, 1000, W),
    IntKey("LogDiagnostic", &P::m_bFloxwebLIVELogDiagnostic, 0, W),
    InSection(IntKey("SensorUIDStartFrom", &P::m_nSensorUIDStartFrom, 0, W), "Floxweb"),

    StringKey("URL", &P::m_strFloxwebLIVEURL, kDefaultLiveServiceURL, R),
    StringKey("ReplicateURL", &P::m_strReplicateURL, "", R),
    LongKey("WinINetRxTimeout", &P::m_lWinINetRxTimeout, 60000, R),
};

const AppProfileKey kWaveKeys[] = {
    FloatKey("MinSignificantFrequency", &P::m_fMinSignificantFrequency, 0.05f, W),
    FloatKey("MaxSignificantFrequency", &P::m_fMaxSignificantFrequency, 0.33f, W),
    FloatKey("MinAttenuationFactor", &P::m_fMinAttenuationFactor, 0.15f, W),
    FloatKey("CConstant", &P::m_fCConstant, 1.25f, W),
    FloatKey("SensorHeightFromBottom", &P::m_fSensorHeightFromBottom, 0.3f, W),
    IntKey("CalculateWaveInPelk", &P::m_bCalculateWaveInPelk, 0, W),
};

const AppProfileKey kZentroKeys[] = {
    StringKey("QPRFileName", &P::m_strZentroQPRFileName, "weatherZentro1", W),
    IntKey("TempUnit", &P::m_nZentroTempUnit, 0, W),
    IntKey("RainUnit", &P::m_nZentroRainUnit, 0, W),
    IntKey("BPUnit", &P::m_nZentroBPUnit, 0, W),
    IntKey("WindSUnit", &P::m_nZentroWindSUnit, 0, W),
    IntKey("MinSampleIntv", &P::m_nZentroMinSampleIntv, 5, W),
    IntKey("MaxSampleIntv", &P::m_nZentroMaxSampleIntv, 1440, W),

    IntKey("CheckRainIntvSec", &P::m_nCheckRainIntvSec, 300, R),
};

const AppProfileKey kNanoQKeys[] = {
    IntKey("DefSyncClock", &P::m_bDefSyncClock, 1, W),
    IntKey("DefRollover", &P::m_bDefRollover, 0, W),
    IntKey("DefHires", &P::m_bDefHires, 1, W),
    LongKey("DefLogIntvSec", &P::m_lDefLogIntvSec, 3600, W),
    IntKey("DefBegLogOption", &P::m_nDefBegLogOption, 0, W),
    IntKey("DefBegLogTime", &P::m_nDefBegLogTime, 0, W),
};

CString DefaultSMSURLFmt(const CString& gatewayId)
{
    CString url;
    url.Format("http://%s/http/sendmsg?api_id=%s&user=%s&password=&to=%%s&text=%%s&from=Quorix", kSMSGatewayHost,
               gatewayId.GetString(), kSMSGatewayUser);
    return url;
}

} // namespace

void CAppProfile::LoadSMTP()
{
    LoadKeys(kSMTPSection, kSMTPKeys);
    CString stored = GetString(m_strProfilePath, kSMTPSection, "Password", "");
    CString mark(kScrambledMark);
    if (stored.Left(mark.GetLength()) == mark)
        m_Password.SetScrambled(stored.Mid(mark.GetLength()));
    else
        m_Password.SetPassword(stored);
    LoadKeys(kSMTPSection, kSMTPKeysAfterPassword);
    m_strSMSURLFmt = GetString(m_strProfilePath, kSMTPSection, "SMSURLFmt", DefaultSMSURLFmt(m_strSMSGatewayId));
}

BOOL CAppProfile::SaveSMTP()
{
    BOOL bAll = SaveKeys(kSMTPSection, kSMTPKeys);
    CString stored;
    if (!m_Password.GetScrambled().IsEmpty())
        stored = kScrambledMark + m_Password.GetScrambled();
    bAll &= Note(WriteString(m_strProfilePath, kSMTPSection, "Password", stored));
    bAll &= SaveKeys(kSMTPSection, kSMTPKeysAfterPassword);
    return bAll;
}

void CAppProfile::LoadODBC()
{
    LoadKeys("ODBC", kODBCKeys);
}

BOOL CAppProfile::SaveODBC()
{
    return SaveKeys("ODBC", kODBCKeys);
}

void CAppProfile::LoadFloxweb()
{
    LoadKeys("Floxweb", kFloxwebKeys);
}

BOOL CAppProfile::SaveFloxweb()
{
    return SaveKeys("Floxweb", kFloxwebKeys);
}

void CAppProfile::LoadFloxwebLIVE()
{
    LoadKeys("FloxwebLIVE", kFloxwebLIVEKeys);
}

BOOL CAppProfile::SaveFloxwebLIVE()
{
    return SaveKeys("FloxwebLIVE", kFloxwebLIVEKeys);
}

void CAppProfile::LoadWave()
{
    LoadKeys("Wave", kWaveKeys);
}

BOOL CAppProfile::SaveWave()
{
    return SaveKeys("Wave", kWaveKeys);
}

void CAppProfile::LoadZentro()
{
    LoadKeys("Zentro", kZentroKeys);
}

BOOL CAppProfile::SaveZentro()
{
    return SaveKeys("Zentro", kZentroKeys);
}

void CAppProfile::LoadNanoQ()
{
    LoadKeys("nano-Q", kNanoQKeys);
}

BOOL CAppProfile::SaveNanoQ()
{
    return SaveKeys("nano-Q", kNanoQKeys);
}
