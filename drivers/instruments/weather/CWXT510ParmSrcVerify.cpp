// Writing changed wind settings, and the check of the transmitter's
// settings against the configuration.

#include "drivers/instruments/weather/CWXT510ParmSrc.h"
#include "drivers/instruments/weather/WXT510Settings.h"

#include "comm/CProgressDisplay.h"
#include "core/CDebugObj.h"
#include "core/CWaitCursor.h"
#include "core/ShellServices.h"
#include "core/SleepWithMessages.h"
#include "model/CWrDevConfigContext.h"
#include "platform/win/WinUser.h"

#include <string>
#include <vector>

namespace {

// A settings change whose channel would not open tries once more after
// this pause.
constexpr DWORD kWXTConfigRetryOpenMs = 1500;
// The rates the verification tries when the transmitter does not answer.
constexpr int kWXTFallbackBauds[] = {9600, 19200};

enum WXTCheck : int {
    kWXTVerified = 0,
    kWXTNoAddress = 1,
    kWXTCommDiffers = 2,
    kWXTWindDiffers = 3,
    kWXTPTUDiffers = 4,
    kWXTPrecipDiffers = 5,
    kWXTSupervisorDiffers = 6,
};

std::vector<std::string> WXTFields(const char* reply)
{
    std::vector<std::string> fields;
    std::string text = reply != nullptr ? reply : "";
    size_t pos = 0;
    while (true) {
        const size_t comma = text.find(',', pos);
        fields.push_back(text.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos));
        if (comma == std::string::npos)
            break;
        pos = comma + 1;
    }
    return fields;
}

// What a group's reply says, field by field (judged by first letter).
struct WXTGroupReply {
    std::vector<std::string> fields;

    const std::string* Find(char cLetter) const
    {
        for (const std::string& field : fields) {
            if (!field.empty() && field[0] == cLetter)
                return &field;
        }
        return nullptr;
    }
    bool Has(char cLetter) const { return Find(cLetter) != nullptr; }
    // "X=%d" of the field equals the value.
    bool NumberIs(char cLetter, int nValue) const
    {
        const std::string* pField = Find(cLetter);
        return pField != nullptr && *pField == std::string(1, cLetter) + "=" + std::to_string(nValue);
    }
    bool ThirdIs(char cLetter, char cThird) const
    {
        const std::string* pField = Find(cLetter);
        return pField != nullptr && pField->size() >= 3 && (*pField)[2] == cThird;
    }
    // "R=xxxxxxxx&xxxxxxxx": both halves are the selection.
    bool SelectionIs(const CString& selection) const
    {
        const std::string* pField = Find('R');
        const std::string wanted = selection.GetString();
        return pField != nullptr && pField->size() == 19 && pField->substr(2, 8) == wanted &&
               pField->substr(11, 8) == wanted;
    }
};

} // namespace

BOOL CWXT510ParmSrc::wrDevConfig(CWrDevConfigContext* pContext)
{
    auto* pNew = pContext != nullptr ? dynamic_cast<CWXT510Config*>(pContext->m_pDevConfig) : nullptr;
    if (pNew == nullptr)
        return FALSE;
    CWXT510Config& current = GetConfig();
    const BOOL bAvgChanged = pNew->m_nAvgTime != current.m_nAvgTime;
    const BOOL bDirChanged = pNew->m_nDirCorrection != current.m_nDirCorrection;
    if (!bAvgChanged && !bDirChanged)
        return TRUE;
    if (GetLink() == nullptr) {
        GetDebugObj().DebugMsgBox("WrDevConfig() - NULL PORT.");
        return FALSE;
    }
    CProgressDisplay* pOldWnd = GetStatusWnd();
    SetStatusWnd(pContext->m_pMsgDlg);
    if (!OpenChannelRetry(kWXTConfigRetryOpenMs)) {
        SetStatusWnd(pOldWnd);
        return FALSE;
    }
    BOOL bResult = TRUE;
    if (bAvgChanged) {
        int nAvgTime = pNew->m_nAvgTime;
        CString interval;
        interval.Format("WU,I=%d", wxt510::WindUpdateInterval(nAvgTime));
        CString average;
        average.Format("WU,A=%d", nAvgTime);
        bResult = SendAcknowledged(interval, current.m_cAddress) && SendAcknowledged(average, current.m_cAddress);
        if (bResult)
            current.m_nAvgTime = nAvgTime;
    }
    if (bDirChanged && bResult) {
        CString direction;
        direction.Format("WU,D=%d", pNew->m_nDirCorrection);
        bResult = SendAcknowledged(direction, current.m_cAddress);
        if (bResult)
            current.m_nDirCorrection = pNew->m_nDirCorrection;
    }
    closeCommChannel();
    SetStatusWnd(pOldWnd);
    return bResult;
}

BOOL CWXT510ParmSrc::QueryGroup(LPCTSTR command, LPCTSTR failText, char* reply)
{
    CCommWXT510* pLink = GetLink();
    const char cAddress = GetConfig().m_cAddress;
    if (pLink->SendCommand(command, cAddress, reply))
        return TRUE;
    SleepWithMessages(CCommWXT510::WakeUpPauseMs);
    if (pLink->SendCommand(command, cAddress, reply))
        return TRUE;
    GetShellServices().MessageBox(failText, MB_OK);
    return FALSE;
}

int CWXT510ParmSrc::CheckDevSettings()
{
    CCommWXT510* pLink = GetLink();
    char cAddress = '0';
    BOOL bAnswered = pLink->QueryAddress(cAddress, FALSE);
    if (!bAnswered) {
        SleepWithMessages(CCommWXT510::WakeUpPauseMs);
        bAnswered = pLink->QueryAddress(cAddress, FALSE);
    }
    for (int nBaud : kWXTFallbackBauds) {
        if (bAnswered)
            break;
        if (nBaud == m_PortInfo.GetBaudRate())
            continue;
        m_PortInfo.SetBaudRate(nBaud);
        if (pLink->SetPortInfo(m_PortInfo))
            bAnswered = pLink->QueryAddress(cAddress, FALSE);
    }
    if (!bAnswered) {
        GetShellServices().MessageBox("Fail to obtain the WXT510 address.", MB_OK);
        return kWXTNoAddress;
    }
    const CWXT510Config& c = GetConfig();
    char reply[CCommWXT510::ReplyBufferSize] = {};

    WXTGroupReply comm;
    if (QueryGroup("XU", "Fail requesting WXT510 communication parameter settings.", reply))
        comm.fields = WXTFields(reply);
    const std::string* pMode = comm.Find('M');
    if (!(comm.NumberIs('C', 2) || comm.NumberIs('C', 3) || comm.NumberIs('C', 4)) || pMode == nullptr ||
        pMode->size() != 3 || (*pMode)[2] != 'P')
        return kWXTCommDiffers;

    WXTGroupReply wind;
    if (QueryGroup("WU", "Fail requesting WXT510 Wind parameter settings.", reply))
        wind.fields = WXTFields(reply);
    int nAvgTime = c.m_nAvgTime;
    const int nWindInterval = wxt510::WindUpdateInterval(nAvgTime);
    if (!wind.SelectionIs(wxt510::WindSelection(c)) || !wind.NumberIs('I', nWindInterval) ||
        !wind.NumberIs('A', c.m_nAvgTime) || !wind.NumberIs('D', c.m_nDirCorrection) ||
        !wind.ThirdIs('U', wxt510::SpeedUnitLetter(c)) || !wind.Has('N'))
        return kWXTWindDiffers;

    WXTGroupReply ptu;
    if (QueryGroup("TU", "Fail requesting WXT510 PTU parameter settings.", reply))
        ptu.fields = WXTFields(reply);
    if (!ptu.SelectionIs(wxt510::PTUSelection(c)) || !ptu.NumberIs('I', wxt510::kGroupUpdateInterval) ||
        !ptu.ThirdIs('P', wxt510::PressureUnitLetter(c)) || !ptu.ThirdIs('T', wxt510::TempUnitLetter(c)))
        return kWXTPTUDiffers;

    WXTGroupReply precip;
    if (QueryGroup("RU", "Fail requesting WXT510 precipitation parameter settings.", reply))
        precip.fields = WXTFields(reply);
    if (!precip.SelectionIs(wxt510::PrecipSelection(c)) || !precip.NumberIs('I', wxt510::kGroupUpdateInterval) ||
        !precip.Has('M') || !precip.ThirdIs('U', wxt510::RainUnitLetter(c)) ||
        !precip.ThirdIs('S', wxt510::HailUnitLetter(c)) || !precip.ThirdIs('Z', wxt510::RainResetLetter(c)))
        return kWXTPrecipDiffers;

    WXTGroupReply supervisor;
    if (QueryGroup("SU", "Fail requesting WXT510 supervisor parameter settings.", reply))
        supervisor.fields = WXTFields(reply);
    // A transmitter heating on its own schedule reports 15 s either way.
    if (!supervisor.SelectionIs(wxt510::SupervisorSelection(c)) ||
        !(supervisor.NumberIs('I', wxt510::SupervisorInterval(c)) || supervisor.NumberIs('I', 15)) ||
        !supervisor.ThirdIs('H', wxt510::HeatingLetter(c)) || !supervisor.ThirdIs('S', 'Y'))
        return kWXTSupervisorDiffers;
    return kWXTVerified;
}

BOOL CWXT510ParmSrc::verifyDevConfig(CProgressDisplay* pStatusWnd)
{
    CWaitCursor wait;
    if (GetLink() == nullptr) {
        GetShellServices().MessageBox("CWXT510ParmSrc::detectDeviceParmList() - NULL PORT.", MB_OK);
        return FALSE;
    }
    CProgressDisplay* pOldWnd = GetStatusWnd();
    SetStatusWnd(pStatusWnd);
    if (pStatusWnd != nullptr)
        pStatusWnd->SetMsg(2, "Verifying WXT510 configuration.");
    if (!OpenChannelRetry(kWXTConfigRetryOpenMs)) {
        SetStatusWnd(pOldWnd);
        return FALSE;
    }
    const int nCheck = CheckDevSettings();
    BOOL bResult = FALSE;
    if (nCheck == kWXTVerified) {
        bResult = TRUE;
    } else if (nCheck != kWXTNoAddress) {
        if (pStatusWnd != nullptr)
            pStatusWnd->SetMsg(2, "Reconfiguring the WXT510.");
        bResult = SendSettings(GetConfig());
    }
    closeCommChannel();
    SetStatusWnd(pOldWnd);
    return bResult;
}
