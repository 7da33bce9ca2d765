#include "shell/CPulsePelkDIOAlarmExe.h"

#include "alarms/CAlarmAct.h"
#include "alarms/CAlarmObj.h"
#include "core/CDebugObj.h"
#include "datasrc/CPelkDataSrc.h"
#include "project/CQuorixDoc.h"
#include "shell/CSamplingProgressBox.h"

namespace {

constexpr WORD kDeviceIdMask = 0xFFFF;

CPelkParmSrc* FindLogger(const CQuorixDoc* pDoc, int nPelkID)
{
    if (pDoc == nullptr)
        return nullptr;
    for (int i = 0; i < pDoc->GetDataSrcCount(); ++i) {
        auto* pDataSrc = dynamic_cast<CPelkDataSrc*>(pDoc->GetDataSrc(i));
        if (pDataSrc == nullptr || !pDataSrc->IsEnabled() || pDataSrc->IsDeleted())
            continue;
        if ((pDataSrc->GetDeviceID() & kDeviceIdMask) != (nPelkID & kDeviceIdMask))
            continue;
        return dynamic_cast<CPelkParmSrc*>(pDataSrc->GetParmSrc());
    }
    return nullptr;
}

} // namespace

BOOL CPulsePelkDIOAlarmExe::Activate(CAlarmObj* pAlarm, CAlarmAct* /*pAction*/, CQuorixDoc* pDoc)
{
    if (!IsAvailable())
        return FALSE;
    CDebugObj& diag = GetDebugObj();
    CAlarmAct* pPulse = nullptr;
    if (pAlarm != nullptr) {
        pPulse = pAlarm->FindAction(CAlarmAct::kPulsePelkDIOOnce);
        if (pPulse == nullptr)
            pPulse = pAlarm->FindAction(CAlarmAct::kPulsePelkDIOMultiple);
    }
    if (pPulse == nullptr) {
        diag.DiagLine("Invalid 'PULSE_PELKDIO' alarm action.");
        return FALSE;
    }
    const int nChannel = pPulse->GetDIOChannel();
    const int nWidth = pPulse->GetPulseWidth();
    if (nChannel < 0 || nChannel > kMaxChannel || nWidth < kMinWidthMs || nWidth > kMaxWidthMs) {
        diag.DiagLine("Invalid Pelk DIO channel or pulse width.");
        return FALSE;
    }
    CPelkParmSrc* pLogger = FindLogger(pDoc, pPulse->GetPelkID());
    if (pLogger == nullptr) {
        diag.DiagLine("Alarm action set to 'PULSE_PELKDIO' but no Pelk device found in the project.");
        return FALSE;
    }
    BOOL bPulsed = FALSE;
    {
        CSamplingProgressBox box;
        bPulsed = pLogger->pulsePelkDIO(nChannel, nWidth);
    }
    diag.DiagLine(bPulsed ? "Successfully pulsed Pelk DIO." : "Fail pulsed Pelk DIO.");
    return bPulsed;
}
