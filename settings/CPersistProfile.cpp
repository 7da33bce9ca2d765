#include "settings/CPersistProfile.h"

#include "core/CLogFile.h"
#include "core/ShellServices.h"
#include "settings/ProfileLists.h"
#include "platform/win/PrivateProfile.h"
#include "platform/win/ProgramFolder.h"

#include <algorithm>

IMPLEMENT_SERIAL(CPersistProfile, CBaseProfile, 0)

namespace {

constexpr const char* kDefaultModemName = "Hayes Compatible";
constexpr int kDefaultTimeoutSec = 60;
constexpr float kDefaultBarommHg = 760.0f;
constexpr float kDefaultDOmgpL = 8.5f;
constexpr float kDefaultRangeMax = 100.0f;

} // namespace

void CPersistProfile::Serialize(CArchive& ar)
{
    CBaseProfile::Serialize(ar);
}

BOOL CPersistProfile::Note(BOOL bWritten)
{
    if (!bWritten && m_strLastSaveError.IsEmpty())
        m_strLastSaveError = GetLastWriteError();
    return bWritten;
}

void CPersistProfile::Load()
{
    m_strIniPath = ProgramFilePath("persist.ini").c_str();
    LoadPersistent();
    LoadDeviceWiz();
    m_fBarommHg = GetFloat(m_strIniPath, "Cal", "BarommHg", kDefaultBarommHg);
    m_fDOmgpL = GetFloat(m_strIniPath, "Cal", "DOmgpL", kDefaultDOmgpL);
    m_fLevelft = GetFloat(m_strIniPath, "Cal", "Levelft", 0.0f);
    m_nLastModTimingDev = GetInt(m_strIniPath, "Dev", "LastModTimingDev", -1);
    m_nLastModTimingCommOpt = GetInt(m_strIniPath, "Dev", "LastModTimingCommOpt", -1);
    LoadBasemap();
}

void CPersistProfile::LoadPersistent()
{
    LPCTSTR path = m_strIniPath;
    ProfileLists::LoadPorts(path, "Persistent", m_PortList);
    m_nLastPort = m_PortList.GetSize() == 0 ? -1 : GetInt(path, "Persistent", "LastPort", 0);
    ProfileLists::LoadNumbers(path, "Persistent", "PhoneNo", m_PhoneNoList);
    m_nLastPhoneNo = m_PhoneNoList.GetSize() == 0 ? -1 : GetInt(path, "Persistent", "LastPhoneNo", 0);
    ProfileLists::LoadNumbers(path, "Persistent", "RadioNo", m_RadioNoList);
    m_nLastRadioNo = m_RadioNoList.GetSize() == 0 ? -1 : GetInt(path, "Persistent", "LastRadioNo", 0);
    ProfileLists::LoadConnTypeHops(path, "Persistent", m_CommConnections);
}

void CPersistProfile::SetDefaultPortInfo()
{
    m_PortInfo.SetDefaultsLogger(0);
    m_PortInfo.SetXferProtocol(XFER_ZMODEM);
    m_PortInfo.SetMsgDlg(nullptr);
}

void CPersistProfile::LoadDeviceWiz()
{
    LPCTSTR path = m_strIniPath;
    m_nMfg = GetInt(path, "DeviceWiz", "Mfg", 0);
    m_nDev = GetInt(path, "DeviceWiz", "Dev", 0);
    m_nConnType = GetInt(path, "DeviceWiz", "ConnType", 0);
    m_strConnArg = GetString(path, "DeviceWiz", "ConnArg", "");
    m_strModemName = GetString(path, "DeviceWiz", "ModemName", kDefaultModemName);
    m_nDialMode = GetInt(path, "DeviceWiz", "DialMode", 0);
    m_nTimeoutSec = GetInt(path, "DeviceWiz", "TimeoutSec", kDefaultTimeoutSec);
    SetDefaultPortInfo();
    if (!GetPortInfo(path, "DeviceWiz", "PortInfo", m_PortInfo))
        SetDefaultPortInfo();
}

void CPersistProfile::SetDefaultRanges()
{
    m_ParmNID.SetSize(NumParmRanges);
    m_MinParmVal.SetSize(NumParmRanges);
    m_MaxParmVal.SetSize(NumParmRanges);
    for (int i = 0; i < NumParmRanges; ++i) {
        m_ParmNID[i] = 0;
        m_MinParmVal[i] = 0.0f;
        m_MaxParmVal[i] = kDefaultRangeMax;
    }
}

void CPersistProfile::LoadBasemap()
{
    LPCTSTR path = m_strIniPath;
    m_nCurParmIdx = GetInt(path, "Basemap", "CurParmIdx", 0);
    m_ParmNID.SetSize(NumParmRanges);
    m_MinParmVal.SetSize(NumParmRanges);
    m_MaxParmVal.SetSize(NumParmRanges);
    bool bRead = GetDWordList(path, "Basemap", "ParmNID", m_ParmNID)
        && GetFloatList(path, "Basemap", "MinParmVal", m_MinParmVal)
        && GetFloatList(path, "Basemap", "MaxParmVal", m_MaxParmVal);
    if (!bRead)
        SetDefaultRanges();
}

BOOL CPersistProfile::Save()
{
    if (m_strIniPath.IsEmpty())
        m_strIniPath = ProgramFilePath("persist.ini").c_str();
    m_strLastSaveError.Empty();
    LPCTSTR path = m_strIniPath;
    CProfileWriteBatch batch(path);

    Note(ProfileLists::SavePorts(path, "Persistent", m_PortList));
    Note(WriteInt(path, "Persistent", "LastPort", m_nLastPort));
    Note(ProfileLists::SaveNumbers(path, "Persistent", "PhoneNo", m_PhoneNoList));
    Note(WriteInt(path, "Persistent", "LastPhoneNo", m_nLastPhoneNo));
    Note(ProfileLists::SaveNumbers(path, "Persistent", "RadioNo", m_RadioNoList));
    Note(WriteInt(path, "Persistent", "LastRadioNo", m_nLastRadioNo));
    Note(ProfileLists::SaveConnTypeHops(path, "Persistent", m_CommConnections));

    Note(WriteInt(path, "DeviceWiz", "Mfg", m_nMfg));
    Note(WriteInt(path, "DeviceWiz", "Dev", m_nDev));
    Note(WriteInt(path, "DeviceWiz", "ConnType", m_nConnType));
    Note(WriteString(path, "DeviceWiz", "ConnArg", m_strConnArg));
    Note(WriteString(path, "DeviceWiz", "ModemName", m_strModemName));
    Note(WriteInt(path, "DeviceWiz", "DialMode", m_nDialMode));
    Note(WriteInt(path, "DeviceWiz", "TimeoutSec", m_nTimeoutSec));
    Note(WritePortInfo(path, "DeviceWiz", "PortInfo", m_PortInfo));

    Note(WriteFloat(path, "Cal", "BarommHg", m_fBarommHg));
    Note(WriteFloat(path, "Cal", "DOmgpL", m_fDOmgpL));
    Note(WriteFloat(path, "Cal", "Levelft", m_fLevelft));

    Note(WriteInt(path, "Dev", "LastModTimingDev", m_nLastModTimingDev));
    Note(WriteInt(path, "Dev", "LastModTimingCommOpt", m_nLastModTimingCommOpt));

    Note(WriteInt(path, "Basemap", "CurParmIdx", m_nCurParmIdx));
    Note(WriteDWordList(path, "Basemap", "ParmNID", m_ParmNID));
    Note(WriteFloatList(path, "Basemap", "MinParmVal", m_MinParmVal));
    Note(WriteFloatList(path, "Basemap", "MaxParmVal", m_MaxParmVal));
    Note(CommitWrites(batch, path));

    if (m_strLastSaveError.IsEmpty())
        return TRUE;
    GetLogFile().LogPrintf("Persistent settings not fully saved: %s", m_strLastSaveError.GetString());
    return FALSE;
}

BOOL CPersistProfile::GetParmRange(DWORD dwParmNID, double& dMin, double& dMax) const
{
    for (int i = 0; i < m_ParmNID.GetSize(); ++i) {
        if (m_ParmNID[i] != dwParmNID)
            continue;
        if (i >= m_MinParmVal.GetSize() || i >= m_MaxParmVal.GetSize())
            break;
        dMin = m_MinParmVal[i];
        dMax = m_MaxParmVal[i];
        return TRUE;
    }
    dMin = 0.0;
    dMax = kDefaultRangeMax;
    return FALSE;
}

void CPersistProfile::SetParmRange(DWORD dwParmNID, double dMin, double dMax)
{
    int nSlots = std::min({m_ParmNID.GetSize(), m_MinParmVal.GetSize(), m_MaxParmVal.GetSize()});
    if (nSlots == 0)
        return;
    int c = -1;
    for (int i = 0; i < m_ParmNID.GetSize(); ++i) {
        if (m_ParmNID[i] == dwParmNID) {
            c = i;
            break;
        }
    }
    if (c < 0 || c >= nSlots)
        c = m_nCurParmIdx;
    if (c < 0 || c >= nSlots)
        c = 0;
    m_ParmNID[c] = dwParmNID;
    m_MinParmVal[c] = static_cast<float>(dMin);
    m_MaxParmVal[c] = static_cast<float>(dMax);
    m_nCurParmIdx = (c + 1) % NumParmRanges;
}

int CPersistProfile::FindPhoneNo(LPCTSTR number) const
{
    for (int i = 0; i < m_PhoneNoList.GetSize(); ++i)
        if (m_PhoneNoList[i] == number)
            return i;
    return -1;
}

int CPersistProfile::FindRadioNo(LPCTSTR number) const
{
    for (int i = 0; i < m_RadioNoList.GetSize(); ++i)
        if (m_RadioNoList[i] == number)
            return i;
    return -1;
}

int CPersistProfile::FindPort(const CCommPortInfo& port) const
{
    for (int i = 0; i < m_PortList.GetSize(); ++i)
        if (m_PortList.GetAt(i)->IsSame(port))
            return i;
    return -1;
}
