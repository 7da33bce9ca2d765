#include "shell/CDialPhoneAlarmExe.h"

#include "alarms/CAlarmAct.h"
#include "alarms/CAlarmObj.h"
#include "comm/CCommKorvane.h"
#include "comm/CCommPortInfo.h"
#include "core/CDebugObj.h"
#include "core/ProgramPaths.h"

namespace {

constexpr LPCTSTR kResultNames[] = {"SUCCESS",     "CONNECT", "TIMEOUT", "NO CARRIER", "NO DIALTONE",
                                    "BUSY",        "ERROR",   "NO ANSWER", "OK",       "Unknown result code"};

constexpr int kSetupFailed = -1;

} // namespace

LPCTSTR CDialPhoneAlarmExe::GetDialResultName(int nCode)
{
    if (nCode < 0 || nCode > kUnknownResult)
        nCode = kUnknownResult;
    return kResultNames[nCode];
}

BOOL CDialPhoneAlarmExe::IsDialled(int nCode)
{
    return nCode == CCommModem::DIAL_TIMEOUT || nCode == CCommModem::DIAL_NO_DIALTONE ||
                   nCode == CCommModem::DIAL_ERROR || nCode == kUnknownResult
               ? FALSE
               : TRUE;
}

BOOL CDialPhoneAlarmExe::Activate(CAlarmObj* pAlarm, CAlarmAct* pAction, CQuorixDoc* pDoc)
{
    CDebugObj& diag = GetDebugObj();
    CAlarmAct* pDial = pAlarm != nullptr ? pAlarm->FindAction(CAlarmAct::kDialVoicePhone) : nullptr;
    if (pDial == nullptr) {
        diag.DiagLine("Invalid 'DIALPHONE' alarm action.");
        return FALSE;
    }
    const CString voiceFile = pDial->GetSoundFile();
    if (!voiceFile.IsEmpty() && !FileExists(voiceFile)) {
        diag.DiagPrintf("Voice file '%s' does not exist.\r\n", voiceFile.GetString());
        return FALSE;
    }
    const CMyStringArray& numbers = pDial->GetPhoneNumbers();
    if (numbers.GetSize() == 0) {
        diag.DiagLine("Empty phone number list.");
        return FALSE;
    }
    if (!CBaseAlarmExe::Activate(pAlarm, pAction, pDoc))
        return FALSE;
    int nResult = 0;
    for (int i = 0; i < numbers.GetSize(); ++i) {
        diag.DiagPrintf("Alarm: Dial phone number '%s'; voice file: '%s',\r\n", numbers[i].GetString(),
                        voiceFile.GetString());
        nResult = DialNumber(*pDial, numbers[i]);
        if (nResult == kSetupFailed)
            break;
    }
    if (nResult != 1) {
        CBaseAlarmExe::Deactivate(pAlarm);
        return FALSE;
    }
    return TRUE;
}

int CDialPhoneAlarmExe::DialNumber(const CAlarmAct& action, const CString& number)
{
    CDebugObj& diag = GetDebugObj();
    CCommKorvane link;
    CCommPortInfo info;
    info.SetPortIndex(action.GetModemPort());
    info.SetHandshake(HANDSHAKE_RTSCTS);
    link.CopyPortInfo(info);

    diag.DiagLine("Loading MODEM options...");
    const CString row = CCommModem::ReadModemSettingString(CCommModem::HayesName);
    if (row.IsEmpty() || !link.SetModemRow(row))
        return kSetupFailed;
    link.SetPulseDial(FALSE);
    link.SetDialTimeout(CCommModem::DefaultDialTimeoutMs);

    if (link.Open() != 1) {
        diag.DiagPrintf("Fail to open COM%d.\r\n", action.GetModemPort() + 1);
        return kSetupFailed;
    }
    diag.DiagPrintf("Successfully open COM%d\r\n", action.GetModemPort() + 1);
    int nCode = kUnknownResult;
    if (link.InitModem()) {
        nCode = link.Modem_Dial(number);
        if (nCode < 0 || nCode > kUnknownResult)
            nCode = kUnknownResult;
        diag.DiagLine(GetDialResultName(nCode));
    }
    const BOOL bDialled = IsDialled(nCode);
    if (bDialled)
        diag.DiagPrintf("Sucessfully dialed phone number '%s'.\r\n", number.GetString());
    else
        diag.DiagPrintf("Fail to dial phone number '%s'.\r\n", number.GetString());
    // A call that connected is ended before the port closes: a modem left
    // on line would take the next call's commands as data.
    if (link.IsCallUp())
        link.Modem_Hangup();
    link.Close();
    return bDialled ? 1 : 0;
}
