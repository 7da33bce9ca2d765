#include "drivers/instruments/sondes/CSmartSensorDetector.h"

#include "comm/CCommConnection.h"
#include "comm/CCommOption.h"
#include "comm/CCommPortInfo.h"
#include "comm/CCommSonde.h"
#include "comm/CommChain.h"
#include "comm/CProgressDisplay.h"
#include "core/CDebugObj.h"
#include "core/SleepWithMessages.h"
#include "drivers/instruments/sondes/CSondeParmSrc.h"
#include "model/CKiv_DevLibNode.h"

#include <ctime>
#include <utility>

CSmartSensorDetector::Procedure CSmartSensorDetector::ProcedureFor(const CKiv_DevLibNode& entry)
{
    if (!IsSonde(entry.GetDevNID()))
        return Procedure::None;
    if (entry.IsSDI12Conn())
        return Procedure::SondeSDI12;
    if (entry.IsRS232Conn())
        return Procedure::SondeRS232;
    return Procedure::None;
}

bool CSmartSensorDetector::IsSonde(DWORD dwNID)
{
    return dwNID >= kFirstSondeNID && dwNID <= kLastSondeNID;
}

CSmartSensorDetector::CSmartSensorDetector(const CKiv_DevLibNode& entry, Teller tell)
    : m_entry(entry), m_tell(std::move(tell))
{
}

BOOL CSmartSensorDetector::OpenLoggerLink(CCommKorvane& link, CCommOption& option, CCommPortInfo& portInfo, int& nRelay,
                                          const Teller& tell)
{
    CString text;
    if (!OpenCommLink(&link, &option, portInfo, nullptr)) {
        link.Close();
        text.Format("Fail to open COM%d.", portInfo.GetPortIndex() + 1);
        tell(text);
        return FALSE;
    }
    int nFirstPort = 1;
    int nError = CHAIN_OK;
    BOOL bNoAction = FALSE;
    if (!OpenConnection(nFirstPort, nError, bNoAction, &link, &option, portInfo, nullptr)) {
        link.Close();
        text.Format("Fail to establish connection on COM%d.", portInfo.GetPortIndex() + 1);
        tell(text);
        return FALSE;
    }
    nRelay = nFirstPort;
    for (int i = 0; i < option.GetConnectionCount(); ++i) {
        const CCommConnection* pHop = option.GetConnection(i);
        if (pHop != nullptr && (i == 0 || pHop->GetType() == CONN_PELK_ROUTE))
            nRelay = pHop->GetPortNo();
    }
    return TRUE;
}

void CSmartSensorDetector::CloseLoggerLink(CCommKorvane& link, CCommOption& option)
{
    CloseConnection(&link, &option, nullptr);
    link.Close();
}

void CSmartSensorDetector::SetStep(CProgressDisplay* pBox, LPCTSTR text) const
{
    if (pBox != nullptr)
        pBox->SetMsg(2, text);
}

BOOL CSmartSensorDetector::DetectSondeSDI12(CCommOption& option, CCommPortInfo& portInfo, CProgressDisplay* pBox,
                                            CDWordArray& nids, const std::function<void()>& onOpened)
{
    const char address = static_cast<char>(m_entry.GetDevAddr() + '0');
    const BOOL bContinuous = m_entry.UsesZContinueCmd();
    CCommSonde link;
    int nRelay = 1;
    if (!OpenLoggerLink(link, option, portInfo, nRelay, m_tell))
        return FALSE;
    if (pBox != nullptr && pBox->CheckCancel()) {
        CloseLoggerLink(link, option);
        return FALSE;
    }
    if (onOpened)
        onOpened();
    m_bSensorPowered = false;
    BOOL bResult = SwitchSensorPower(link, nRelay, true, pBox);
    if (!bResult && m_bSensorPowered) {
        // A warm-up cancelled after the switch: the sonde is not left
        // drawing on the logger's battery.
        if (pBox != nullptr)
            pBox->ResetCancel();
        SwitchSensorPower(link, nRelay, false, pBox);
    }
    if (bResult) {
        SetStep(pBox, "Query sonde parameter list.");
        const BOOL bQueried = link.QuerySDI12ParmList(nids, address, nRelay, bContinuous);
        SetStep(pBox, "Check and turn OFF switched power.");
        SwitchSensorPower(link, nRelay, false, pBox);
        if (!bQueried) {
            m_tell("Fail to query sonde SDI-12 parameter settings.");
            bResult = FALSE;
        }
    }
    CloseLoggerLink(link, option);
    return bResult;
}

BOOL CSmartSensorDetector::DetectSondeRS232(CCommOption& option, CCommPortInfo& portInfo, CDWordArray& nids)
{
    CCommSonde link;
    int nRelay = 1;
    if (!OpenLoggerLink(link, option, portInfo, nRelay, m_tell))
        return FALSE;
    if (!link.ExitToCmdLine()) {
        if (!link.IsUserCancelled())
            m_tell(SondeNoCmdLineText());
        CloseLoggerLink(link, option);
        return FALSE;
    }
    const BOOL bRead = ReadSondeNIDList(nids, link);
    CloseLoggerLink(link, option);
    if (!bRead) {
        m_tell("Fail to query sonde report parameter settings.");
        return FALSE;
    }
    return TRUE;
}

BOOL CSmartSensorDetector::SwitchSensorPower(CCommSonde& link, int nRelay, bool bOn, CProgressDisplay* pBox)
{
    const int nChannel = m_entry.m_nPwrChannel;
    const int nDuration = m_entry.m_nPwrDuration;
    if (nChannel == 0 || nDuration <= 0)
        return TRUE;
    CString text;
    text.Format("Turn %s exitation voltage...", bOn ? "ON" : "OFF");
    GetDebugObj().DiagLine(text);
    SetStep(pBox, text);
    if (!link.SwitchPower(static_cast<BYTE>(nChannel - 1), bOn ? 1 : 0, 1, nRelay)) {
        m_tell("Fail to turn ON switched power.");
        return FALSE;
    }
    m_bSensorPowered = bOn;
    if (!bOn)
        return TRUE;
    const std::time_t start = std::time(nullptr);
    for (;;) {
        const int nLeft = nDuration - static_cast<int>(std::time(nullptr) - start);
        if (nLeft <= 0)
            return TRUE;
        if (pBox != nullptr) {
            CString warmup;
            warmup.Format("Warmup %d seconds", nLeft);
            pBox->SetMsg(2, warmup);
            if (pBox->CheckCancel())
                return FALSE;
        }
        SleepWithMessages(kWarmupStepMs);
        if (pBox != nullptr && pBox->CheckCancel())
            return FALSE;
    }
}
