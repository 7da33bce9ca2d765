#include "drivers/korvane/loggers/CMulti420maParmSrc.h"

#include "drivers/base/CCalDevContext.h"
#include "drivers/base/CStatusWndScope.h"
#include "drivers/base/ParmSrcRecord.h"
#include "drivers/korvane/loggers/C420maConfig.h"
#include "drivers/korvane/loggers/LoggerSensorRecord.h"

#include "comm/CCommOrra.h"
#include "core/CLogFile.h"
#include "core/ShellServices.h"
#include "core/ValueInput.h"
#include "platform/afx/CArchive.h"

IMPLEMENT_SERIAL(CMulti420maParmSrc, CLoggerAnalogParmSrc, 1)
IMPLEMENT_SERIAL(CKalestoParmSrc, CMulti420maParmSrc, 1)

namespace {

constexpr DWORD kMulti420maParmSrcRetryOpenMs = 1500;

// Inputs 0-7 are the low bank, 8-15 the high bank; other channels get no
// reading.
int LoopBankOf(const C420maConfig& channel, int& nInput)
{
    const int nChannel = channel.GetChannel();
    if (nChannel >= 0 && nChannel <= 7) {
        nInput = nChannel;
        return 0;
    }
    if (nChannel >= 8 && nChannel <= 15) {
        nInput = nChannel - 8;
        return 1;
    }
    return -1;
}

constexpr CAnalogDriverProfile kMulti420maProfile{
    "",
    "CMulti420maParmSrc::rdDeviceParmData() - Parm list not initialized.",
    "CMulti420maParmSrc::rdDeviceParmLogData() - Fail to open communication channel.",
    "CMulti420maarmSrc::rdDeviceParmData() -  Error parsing data.",
    "CMulti420maParmSrc::interrogateDevData() - numparm=0",
    "CMulti420maParmSrc::interrogateDevData() - Parm list not initialized.",
    "CMulti420maarmSrc::interrogateDevData() - No logging support for this hardware revision.",
    "CMulti420maarmSrc::interrogateDevData() - Fail to open communication channel.",
    "The device '%d' does not support multi 4-20 ma sensor.",
    "NULL 4-20ma config array arg.",
    "No 4-20ma parm.",
    "CMulti420maParmSrc::ProgramPelk() - NULL CreateDevContext arg.",
    "CMulti420maParmSrc::ProgramPelk() - NULL C420maConfigPtrArray arg.",
    /*bLevelToFlow*/ true,
    /*bConvertBeforeNoReadingTest*/ false,
    /*bWritesSampleInterval*/ true,
    /*bResetsRainCounter*/ true,
    /*bReadsRainSettings*/ true,
    /*bClockByAutoSyncSetting*/ true,
    /*bClipsAndFilters*/ true,
};

} // namespace

void CMulti420maParmSrc::Serialize(CArchive& ar)
{
    SerializeLoggerSensorRecord(*this, ar, kRecordVersion);
}

const CAnalogDriverProfile& CMulti420maParmSrc::Profile() const
{
    return kMulti420maProfile;
}

BOOL CMulti420maParmSrc::rdDeviceParmValues(CDWordArray& values)
{
    return ReadChannelBanks(&LoopBankOf, values, &loggeranalog::Scale420maReading);
}

BOOL CMulti420maParmSrc::Calibrate(CCalDevContext* pContext)
{
    if (GetParmDataCount() == 0) {
        Diag("CMulti420maParmSrc::Calibrate() - numparm=0");
        return TRUE;
    }
    if (GetParmDataCount() != m_DevNIDs.GetSize() || !HasUsableParmList()) {
        DiagAndLog("CMulti420maParmSrc::Calibrate() - Parm list not initialized.");
        return FALSE;
    }
    if (pContext == nullptr)
        return FALSE;
    CValueRequest request;
    request.caption = "Calibrate 4-20ma Sensor";
    request.prompt = "Enter sensor reading";
    request.dInitial = 0.0;
    request.dMin = -10000.0;
    request.dMax = 10000.0;
    double dValue = 0.0;
    if (!AskValue(request, dValue))
        return FALSE;
    pContext->m_dValue = dValue;
    CStatusWndScope statusScope(*this, pContext->m_pStatusWnd);
    ShowCalibrationStatus(statusScope, "Calibrate 4-20ma Sensor");
    if (!OpenWithRetry(kMulti420maParmSrcRetryOpenMs, TRUE)) {
        GetLogFile().Log("CMulti420maParmSrc::Calibrate() - Fail to open communication channel.");
        return FALSE;
    }
    // The multi-channel set-up has no calibration of its own.
    closeCommChannel();
    return FALSE;
}

void CKalestoParmSrc::Serialize(CArchive& ar)
{
    SerializeRecordVersion(ar, kRecordVersion); // every version has the same layout
    CMulti420maParmSrc::Serialize(ar);
}
