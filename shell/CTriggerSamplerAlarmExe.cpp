#include "shell/CTriggerSamplerAlarmExe.h"

#include "alarms/CAlarmAct.h"
#include "alarms/CAlarmObj.h"
#include "core/CDebugObj.h"
#include "datasrc/CBaseDataSrc.h"
#include "drivers/instruments/isco/CISCO6700ParmSrc.h"
#include "project/CQuorixDoc.h"
#include "shell/CSamplingProgressBox.h"

namespace {

CISCO6700ParmSrc* FindTriggeredSampler(const CQuorixDoc* pDoc)
{
    if (pDoc == nullptr)
        return nullptr;
    for (int i = 0; i < pDoc->GetDataSrcCount(); ++i) {
        const CBaseDataSrc* pDataSrc = pDoc->GetDataSrc(i);
        if (pDataSrc == nullptr)
            continue;
        if (auto* pSampler = dynamic_cast<CISCO6700ParmSrc*>(pDataSrc->GetParmSrc()))
            return pSampler;
    }
    return nullptr;
}

} // namespace

BOOL CTriggerSamplerAlarmExe::Activate(CAlarmObj* pAlarm, CAlarmAct* pAction, CQuorixDoc* pDoc)
{
    if (!IsAvailable())
        return FALSE;
    CDebugObj& diag = GetDebugObj();
    CAlarmAct* pSample = pAction;
    if (pSample == nullptr && pAlarm != nullptr)
        pSample = pAlarm->FindAction(CAlarmAct::kTriggerSampler);
    if (pSample == nullptr) {
        diag.DiagLine("Invalid 'TRIGGERSAMPLER' alarm action.");
        return FALSE;
    }
    const int nBottle = pSample->GetBottle();
    const int nVolume = pSample->GetVolume();
    if (nBottle < 1 || nBottle > kMaxBottle || nVolume < 1 || nVolume > kMaxVolumeMl) {
        diag.DiagLine("Invalid sampler bottle or volume.");
        return FALSE;
    }
    CISCO6700ParmSrc* pSampler = FindTriggeredSampler(pDoc);
    if (pSampler == nullptr) {
        diag.DiagLine("Alarm action set to 'TRIGGERSAMPLER' but no ISCO 67xx sampler device found in the project.");
        return FALSE;
    }
    BOOL bGrabbed = FALSE;
    {
        CSamplingProgressBox box;
        bGrabbed = pSampler->grabSample(nBottle, nVolume);
    }
    diag.DiagLine(bGrabbed ? "Successfully grabbed sample." : "Fail grabbed sample.");
    return bGrabbed;
}
