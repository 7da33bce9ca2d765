#include "modbusserver/CModbusServer.h"

#include "comm/CCommBase.h"
#include "comm/ComPortProbe.h"
#include "modbusserver/ServerPortChoice.h"
#include "core/ProgramPaths.h"
#include "modbusserver/ModbusRegisterLists.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <iterator>

IMPLEMENT_SERIAL(CModbusServer, CObject, 1)

namespace {

// What each kind starts with: its result folder setting, its check
// schedule and its configuration file.
struct CServerKindProfile {
    int nKind;
    CString CAppProfile::*pResultFolder;
    int nIntervalSec;
    int nOffsetSec;
    const char* configFile;
};

constexpr CServerKindProfile kServerKinds[] = {
    {kServerDorevor, &CAppProfile::m_strDefaultDOREVORReportFolder, 1800, 1500, "_default_dorevor_cfg.xml"},
    {kServerBivio, &CAppProfile::m_strDefaultBivioXMLFolder, 900, 600, "_default_bivio_cfg.xml"},
    {kServerFisher, &CAppProfile::m_strDefaultTFisherXMLFolder, 1500, 1200, "_default_tfisher_cfg.xml"},
    {kServerAgilent, &CAppProfile::m_strDefaultAgilentXMLFolder, 1500, 1200, "_default_agilent_cfg.xml"},
    {kServerTracefinder, &CAppProfile::m_strDefaultThermoTracefinderXMLFolder, 1500, 1200,
     "_default_thermotracefinder_cfg.xml"},
    {kServerChromeleon, &CAppProfile::m_strDefaultChromeleonXMLFolder, 1500, 1200, "_default_chromeleon_cfg.xml"},
};

const CServerKindProfile* FindKind(int nKind)
{
    for (const CServerKindProfile& profile : kServerKinds) {
        if (profile.nKind == nKind)
            return &profile;
    }
    return nullptr;
}

// Microseconds per 1.5 and 3.5 character times at the two baud rates the
// slave serves, multiplied by the settings' factors.
constexpr int kCharTime15At9600 = 1771;
constexpr int kCharTime35At9600 = 4132;
constexpr int kCharTime15At19200 = 885;
constexpr int kCharTime35At19200 = 2066;

}  // namespace

CModbusServer::CModbusServer()
{
    m_nSendLOGRequest = 0;
}

CModbusServer::CModbusServer(int nKind) : m_nKind(nKind)
{
    GetPortInfoRef().SetDefaultsConfig(0);
    SetBaseReg(0);
    SetSlaveAddr(1);
    if (const CServerKindProfile* pProfile = FindKind(nKind)) {
        SetResultFolder(GetAppProfile().*(pProfile->pResultFolder));
        SetScheduleIntervalOffset(pProfile->nIntervalSec, pProfile->nOffsetSec);
    }
    SetConfigVersion(100);
    SetConfigDate(CTime::GetCurrentTime());
    ReadTimeoutSettings();
    LoadDefaultRegisters(GetRegArray(), nKind);
}

void CModbusServer::ReadTimeoutSettings()
{
    const CAppProfile& profile = GetAppProfile();
    const int nM15 = profile.m_nModbusServer15CharTimeoutMultiplier;
    const int nM35 = profile.m_nModbusServer35CharTimeoutMultiplier;
    m_nCharTimeout9600 = nM15 * kCharTime15At9600;
    m_nFrameTimeout9600 = nM35 * kCharTime35At9600;
    m_nCharTimeout19200 = nM15 * kCharTime15At19200;
    m_nFrameTimeout19200 = nM35 * kCharTime35At19200;
}

BOOL CModbusServer::ApplyNewDocumentDefaults(const std::vector<int>& busyPorts)
{
    LoadDefaultRegisters(GetRegArray(), m_nKind);
    const int nPort = HaveComPorts() ? PickFreeServerPort(GetDetectedComPorts(), busyPorts) : -1;
    if (nPort < 0)
        return FALSE;
    GetPortInfoRef().SetDefaultsConfig(nPort);
    return TRUE;
}

CString CModbusServer::GetConfigFilePath() const
{
    const CServerKindProfile* pProfile = FindKind(m_nKind);
    return MakeProgramPath(pProfile != nullptr ? pProfile->configFile : "", PATH_USERS);
}

void CModbusServer::Serialize(CArchive& ar)
{
    const CString path = GetConfigFilePath();
    const int nResult = ar.IsStoring() ? SaveXMLConfig(path) : LoadXMLConfig(path);
    if (nResult == 0)
        AfxThrowArchiveException(CArchiveException::genericException);
}

int CModbusServer::GetScheduleInterval() const
{
    return m_Schedule.GetDailySch().GetInterval();
}

int CModbusServer::GetScheduleOffset() const
{
    return m_Schedule.GetInterrogateOffset();
}

void CModbusServer::SetScheduleIntervalOffset(int nIntervalSec, int nOffsetSec)
{
    m_Schedule.SetInterval(nIntervalSec, nOffsetSec);
}
