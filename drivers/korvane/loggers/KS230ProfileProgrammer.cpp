#include "drivers/korvane/loggers/KS230ProfileProgrammer.h"

#include "drivers/korvane/loggers/C420maConfig.h"
#include "drivers/korvane/loggers/CKorvaneConfig.h"
#include "drivers/korvane/loggers/CKorvaneParmSrc.h"
#include "drivers/korvane/smartsensors/CKS230ParmSrc.h"

#include "comm/CCommOrra.h"
#include "comm/CProgressDisplay.h"
#include "comm/PelkProgRecords.h"
#include "core/ShellServices.h"
#include "core/SleepWithMessages.h"
#include "model/CKS230Profile.h"

#include <algorithm>
#include <vector>

namespace {

// The pause before the identification is asked once more.
constexpr DWORD kIdentifyRetryMs = 1500;

BOOL ReadLoggerFirmware(CKorvaneParmSrc& source, CCommOrra& comm, WORD& wFirmware)
{
    auto read = [&] {
        WORD wDeviceID = 0;
        WORD wModel = 0;
        WORD wBuild = 0;
        WORD wHardware = 0;
        int nAddress = static_cast<int>(source.GetDevAddr());
        if (!comm.RdDeviceID(wDeviceID, wModel, wBuild, wHardware, nAddress))
            return FALSE;
        // A logger's model code is its firmware version.
        wFirmware = wModel;
        return TRUE;
    };
    if (read())
        return TRUE;
    CProgressDisplay* pWnd = source.GetStatusWnd();
    if ((pWnd != nullptr && pWnd->CheckCancel()) || !SleepWithMessages(kIdentifyRetryMs))
        return FALSE;
    return read();
}

// The profile named by the entry's string setup replaces its sensors; the
// name stays.
BOOL ReloadProfile(C420maConfig& entry)
{
    CKS230Profile profile;
    if (!profile.LoadFile(entry.GetStringSetup().m_strName, CKS230Profile::PlaceInFileOrder)) {
        ShowWarningBox("Fail loading KS1 profile.");
        return FALSE;
    }
    const CString name = entry.GetStringSetup().m_strName;
    entry.GetStringSetup().Copy(profile.GetSensorArray());
    entry.GetStringSetup().m_strName = name;
    return TRUE;
}

std::vector<PelkStringSensor> SensorTable(const CKS230SensorCfgArray& sensors)
{
    std::vector<PelkStringSensor> table;
    for (int i = 0; i < sensors.GetSize(); ++i) {
        const CKS230SensorCfg* pSensor = sensors.GetAt(i);
        if (pSensor == nullptr)
            continue;
        PelkStringSensor entry;
        std::copy(pSensor->m_Id.begin(), pSensor->m_Id.end(), entry.id.begin());
        entry.position = static_cast<BYTE>(pSensor->m_nPosition);
        entry.values[0] = pSensor->m_fCoefA;
        entry.values[1] = pSensor->m_fCoefB;
        entry.values[2] = pSensor->m_fCoefC;
        table.push_back(entry);
    }
    return table;
}

} // namespace

void CKS230ProfileProgrammer::Register()
{
    static CKS230ProfileProgrammer programmer;
    if (GetKS230StringProgrammer() == nullptr)
        SetKS230StringProgrammer(&programmer);
}

BOOL CKS230ProfileProgrammer::ProgramKS230String(CKorvaneParmSrc& source, C420maConfig& entry, C420maConfig& partner)
{
    CCommOrra* pComm = source.GetOrraComm();
    CKorvaneConfig* pConfig = source.GetKorvaneConfig();
    if (pComm == nullptr || pConfig == nullptr)
        return FALSE;
    WORD wFirmware = 0;
    if (!ReadLoggerFirmware(source, *pComm, wFirmware)) {
        ShowWarningBox("Fail reading the Pelk firmware version.");
        return FALSE;
    }
    const BOOL bKeepsTable = wFirmware >= kFirstTableFirmware;
    if (bKeepsTable && !ReloadProfile(entry))
        return FALSE;
    const int nAddress = static_cast<int>(source.GetDevAddr());
    if (!CKS230ParmSrc::detectString(*pComm, partner.GetStringSetup(), entry.GetStringSetup(), entry.m_nChannel,
                                     nAddress))
        return FALSE;
    if (!bKeepsTable) {
        pConfig->m_dwKS230TableWritten = 0;
        return TRUE;
    }
    if (!pComm->WrKS230Table(SensorTable(entry.GetStringSetup()), nAddress)) {
        ShowWarningBox("Fail writing KS230 table.");
        return FALSE;
    }
    pConfig->m_dwKS230TableWritten = 1;
    return TRUE;
}
