#include "protocols/CCommMAWS.h"
// Stub bodies: every operation fails until its dialogue is written.

IMPLEMENT_DYNAMIC(CCommMAWS, CCommKorvane)

CCommMAWS::CCommMAWS(void* pOwner) : CCommKorvane(pOwner) {}

CCommMAWS::~CCommMAWS() = default;

void CCommMAWS::LoadCommTiming() { CCommKorvane::LoadCommTiming(); }

BOOL CCommMAWS::IsServiceOpen()
{
    return FALSE;
}

BOOL CCommMAWS::OpenService()
{
    return FALSE;
}

BOOL CCommMAWS::CloseService()
{
    return FALSE;
}

BOOL CCommMAWS::EnsureServiceClosed()
{
    return FALSE;
}

BOOL CCommMAWS::SendServiceCmd(LPCTSTR /*command*/, DWORD /*nTimeoutMs*/)
{
    return FALSE;
}

int CCommMAWS::WaitPrompt(DWORD /*nTimeoutMs*/)
{
    return 0;
}

int CCommMAWS::WaitSetup(DWORD /*nTimeoutMs*/)
{
    return 0;
}

BOOL CCommMAWS::SetAltitude(double /*fMetres*/)
{
    return FALSE;
}

BOOL CCommMAWS::SetBattery(double /*fValue*/)
{
    return FALSE;
}

BOOL CCommMAWS::SetPSLevel(double /*fLevel*/)
{
    return FALSE;
}

BOOL CCommMAWS::SetADCal6(long /*nGain*/, long /*nOffset*/)
{
    return FALSE;
}

BOOL CCommMAWS::SetADCal1(long /*nGain*/, long /*nOffset*/)
{
    return FALSE;
}

BOOL CCommMAWS::SetWindDirCal0(double /*fOffset*/)
{
    return FALSE;
}

BOOL CCommMAWS::SetTime()
{
    return FALSE;
}

BOOL CCommMAWS::RdAltitude(double& /*fMetres*/)
{
    return FALSE;
}

BOOL CCommMAWS::RdPSLevel(double& /*fLevel*/)
{
    return FALSE;
}

BOOL CCommMAWS::RdADCal6(long& /*nGain*/, long& /*nOffset*/)
{
    return FALSE;
}

BOOL CCommMAWS::RdADCal1(long& /*nGain*/, long& /*nOffset*/)
{
    return FALSE;
}

BOOL CCommMAWS::RdWindDirCal0(long& /*nOffset*/)
{
    return FALSE;
}

BOOL CCommMAWS::RdBattery(double& /*fRemaining*/, double& /*fCapacity*/, double& /*fExtDC*/, double& /*fTemperature*/)
{
    return FALSE;
}

BOOL CCommMAWS::ChangeDir(LPCTSTR /*folder*/)
{
    return FALSE;
}

BOOL CCommMAWS::ListDir(LPCTSTR /*folder*/, CStringArray& /*names*/)
{
    return FALSE;
}

BOOL CCommMAWS::DeleteFile(LPCTSTR /*name*/)
{
    return FALSE;
}

BOOL CCommMAWS::ChangeMode(LPCTSTR /*name*/, LPCTSTR /*mode*/)
{
    return FALSE;
}

BOOL CCommMAWS::DeleteCfgFiles()
{
    return FALSE;
}

BOOL CCommMAWS::StartZmodemRecv()
{
    return FALSE;
}

BOOL CCommMAWS::ZmodemGetFile(LPCTSTR /*localFile*/, LPCTSTR /*stationFile*/)
{
    return FALSE;
}

BOOL CCommMAWS::LogFileExists(LPCTSTR /*name*/)
{
    return FALSE;
}

BOOL CCommMAWS::GetLogFileRange(CTime& /*earliest*/, CTime& /*latest*/)
{
    return FALSE;
}

CString CCommMAWS::LogFileName(const CTime& /*day*/)
{
    return CString();
}

BOOL CCommMAWS::ParseLogFileName(LPCTSTR /*name*/, CTime& /*day*/)
{
    return FALSE;
}

BOOL CCommMAWS::ResetMAWS()
{
    return FALSE;
}

BOOL CCommMAWS::EraseLogFlash()
{
    return FALSE;
}

BOOL CCommMAWS::ProgramSetup(LPCTSTR /*setupFile*/, BOOL /*bErase*/)
{
    return FALSE;
}

BOOL CCommMAWS::PollLine(LPCTSTR /*text*/, CString& /*line*/)
{
    return FALSE;
}

BOOL CCommMAWS::VerifyPollChecksum(const CString& /*line*/)
{
    return FALSE;
}

BOOL CCommMAWS::PollParmIDs(CDWordArray& /*ids*/)
{
    return FALSE;
}

BOOL CCommMAWS::PollData(std::vector<float>& /*values*/)
{
    return FALSE;
}

BOOL CCommMAWS::RdLogStatus(CStringArray& /*status*/, LPCTSTR /*logName*/)
{
    return FALSE;
}

BOOL CCommMAWS::LogShow(LPCTSTR /*fileName*/, CTime /*since*/)
{
    return FALSE;
}

BOOL CCommMAWS::UploadLog(LPCTSTR /*fileName*/, CTime /*since*/)
{
    return FALSE;
}
