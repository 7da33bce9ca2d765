// The SMTP, ODBC, Floxweb, FloxwebLIVE, Wave, Zentro and nano-Q sections:
// mail, database and web-service settings.

#include "settings/AppProfileKey.h"
#include "settings/CAppProfile.h"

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
    IntKey("Version", &P::m_nVersion, 0, Written),
    StringKey("SenderName", &P::m_strSenderName, "Korvane Technology, Inc.", Written),
    StringKey("SenderEmail", &P::m_strSenderEmail, kDefaultSenderEmail, Written),
    StringKey("Server", &P::m_strServer, "", Written),
    IntKey("Port", &P::m_nPort, 25, Written),
    LongKey("Authentication", &P::m_lAuthentication, 0, Written),
    StringKey("UserName", &P::m_strUserName, "", Written),
};

const AppProfileKey kSMTPKeysAfterPassword[] = {
    StringKey("EncodingFriendly", &P::m_strEncodingFriendly, "Western European (ISO)", Written),
    StringKey("EncodingCharset", &P::m_strEncodingCharset, "iso-8859-1", Written),
    IntKey("MIMECoding", &P::m_bMIMECoding, 1, Written),
    IntKey("HTMLFormat", &P::m_bHTMLFormat, 0, Written),
    IntKey("Autodial", &P::m_bAutodial, 1, Written),
    StringKey("BoundIP", &P::m_strBoundIP, "", Written),
    // Beside the page's settings: how the link is secured and which
    // certificates are trusted. The defaults keep a server without TLS
    // working as before.
    IntKey("Security", &P::m_nSmtpSecurity, 0, Written),
    StringKey("TrustedCertificates", &P::m_strTrustedCertificates, "", Written),
    // SMTP (1): the desktop's mail program (0) cannot send alarm mail.
    IntKey("EmailProtocol", &P::m_nEmailProtocol, 1, Written),
    StringKey("ProxyServer", &P::m_strProxyServer, "", Written),
    StringKey("ProxyBypass", &P::m_strProxyBypass, "", Written),
    StringKey("ProxyUserName", &P::m_strProxyUserName, "", Written),
    StringKey("ProxyDomain", &P::m_strProxyDomain, "", Written),
    PasswordKey("ProxyPwd", &P::m_ProxyPwd, Written),
    IntKey("TestSuccess", &P::m_bTestSuccess, 0, Written),

    StringKey("SMSGatewayId", &P::m_strSMSGatewayId, kDefaultSMSGatewayId, ReadOnly),
};

const AppProfileKey kODBCKeys[] = {
    StringKey("DateTimeFmt", &P::m_strDateTimeFmt, "%Y-%m-%d %H:%M:%S", Written),
    StringKey("GenericAutoIncrement", &P::m_strGenericAutoIncrement, "INTEGER IDENTITY", Written),
    StringKey("AccessAutoIncrement", &P::m_strAccessAutoIncrement, "AUTOINCREMENT", Written),
    StringKey("MySQLAutoIncrement", &P::m_strMySQLAutoIncrement, "INTEGER AUTO_INCREMENT UNIQUE", Written),
    StringKey("SQL2000AutoIncrement", &P::m_strSQL2000AutoIncrement, "INTEGER IDENTITY", Written),
    StringKey("RealDataType", &P::m_strRealDataType, "REAL", Written),
    StringKey("IntegerDataType", &P::m_strIntegerDataType, "INTEGER", Written),
    StringKey("CharDataType", &P::m_strCharDataType, "CHAR", Written),
    StringKey("Char2DataType", &P::m_strChar2DataType, "CHAR2", Written),
    StringKey("DateTimeDataType", &P::m_strDateTimeDataType, "DATETIME", Written),
    IntKey("ForcePrintable", &P::m_bForcePrintable, 1, Written),
    // Read as a plain integer, written as a long.
    IntKey("CheckODBCIntervalMin", &P::m_nCheckODBCIntervalMin, 0, Written),
    StringKey("TimeColName", &P::m_strTimeColName, "_Time", Written),
    IntKey("KeepConnectionOpen", &P::m_bKeepConnectionOpen, 1, Written),

    IntKey("UseParmNIDForColName", &P::m_bUseParmNIDForColName, 1, ReadOnly),
    IntKey("NumOpenODBCRetry", &P::m_nNumOpenODBCRetry, 5, ReadOnly),
    IntKey("BracketODBCName", &P::m_bBracketODBCName, 1, ReadOnly),
    IntKey("AutoReconnect", &P::m_bAutoReconnect, 1, ReadOnly),
    IntKey("AddTableNamePrefix", &P::m_bAddTableNamePrefix, 0, ReadOnly),
    StringKey("TableNamePrefix", &P::m_strTableNamePrefix, "", ReadOnly),
    StringKey("ExcelODBCDriverName", &P::m_strExcelODBCDriverName, "MICROSOFT EXCEL DRIVER (*.XLS)", ReadOnly),
    IntKey("SkipEmptyExcelRecord", &P::m_bSkipEmptyExcelRecord, 1, ReadOnly),
};

constexpr int kClickableMapWidth = 536;

const AppProfileKey kFloxwebKeys[] = {
    SizeKey("ClickableMapSize", &P::m_ClickableMapSize, kClickableMapWidth, 0, Written),

    IntKey("IgnoreInvalidData", &P::m_bIgnoreInvalidData, 1, ReadOnly),
    IntKey("MaxFloxwebUsernameLength", &P::m_nMaxFloxwebUsernameLength, 14, ReadOnly),
};

// SensorUIDStartFrom belongs to Floxweb but is read and written in this step.
const AppProfileKey kFloxwebLIVEKeys[] = {
    IntKey("NumDataPointPerPOSTRequest", &P::m_nNumDataPointPerPOSTRequest, 1000, Written),
    IntKey("LogDiagnostic", &P::m_bFloxwebLIVELogDiagnostic, 0, Written),
    InSection(IntKey("SensorUIDStartFrom", &P::m_nSensorUIDStartFrom, 0, Written), "Floxweb"),

    StringKey("URL", &P::m_strFloxwebLIVEURL, kDefaultLiveServiceURL, ReadOnly),
    StringKey("ReplicateURL", &P::m_strReplicateURL, "", ReadOnly),
    LongKey("WinINetRxTimeout", &P::m_lWinINetRxTimeout, 60000, ReadOnly),
};

const AppProfileKey kWaveKeys[] = {
    FloatKey("MinSignificantFrequency", &P::m_fMinSignificantFrequency, 0.05f, Written),
    FloatKey("MaxSignificantFrequency", &P::m_fMaxSignificantFrequency, 0.33f, Written),
    FloatKey("MinAttenuationFactor", &P::m_fMinAttenuationFactor, 0.15f, Written),
    FloatKey("CConstant", &P::m_fCConstant, 1.25f, Written),
    FloatKey("SensorHeightFromBottom", &P::m_fSensorHeightFromBottom, 0.3f, Written),
    IntKey("CalculateWaveInPelk", &P::m_bCalculateWaveInPelk, 0, Written),
};

const AppProfileKey kZentroKeys[] = {
    StringKey("QPRFileName", &P::m_strZentroQPRFileName, "weatherZentro1", Written),
    IntKey("TempUnit", &P::m_nZentroTempUnit, 0, Written),
    IntKey("RainUnit", &P::m_nZentroRainUnit, 0, Written),
    IntKey("BPUnit", &P::m_nZentroBPUnit, 0, Written),
    IntKey("WindSUnit", &P::m_nZentroWindSUnit, 0, Written),
    IntKey("MinSampleIntv", &P::m_nZentroMinSampleIntv, 5, Written),
    IntKey("MaxSampleIntv", &P::m_nZentroMaxSampleIntv, 1440, Written),

    IntKey("CheckRainIntvSec", &P::m_nCheckRainIntvSec, 300, ReadOnly),
};

const AppProfileKey kNanoQKeys[] = {
    IntKey("DefSyncClock", &P::m_bDefSyncClock, 1, Written),
    IntKey("DefRollover", &P::m_bDefRollover, 0, Written),
    IntKey("DefHires", &P::m_bDefHires, 1, Written),
    LongKey("DefLogIntvSec", &P::m_lDefLogIntvSec, 3600, Written),
    IntKey("DefBegLogOption", &P::m_nDefBegLogOption, 0, Written),
    IntKey("DefBegLogTime", &P::m_nDefBegLogTime, 0, Written),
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
    m_strTableNamePrefix.Trim();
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
