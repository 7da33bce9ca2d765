#include "programming/logger/PelkPowerUpDialogue.h"

#include "comm/CCommModem.h"
#include "core/CTickTimer.h"
#include "drivers/base/CBaseParmSrc.h"
#include "platform/ui/AfxMessageBox.h"
#include "widgets/CMsgDlg.h"

namespace {

// The port is read in steps this long, so that the box's button is heard.
constexpr DWORD kWaitStepMs = 1000;

struct PowerUpTexts {
    const char* caption;
    const char* line2;
    const char* line1;
    const char* button; // null: the box's own Cancel
};
constexpr PowerUpTexts kTexts[] = {
    {"Set Pelk Protocol", "Setting the Pelk 'direct connect' protocol...",
     "Please cycle the power on the Pelk or press 'Proceed'.", "Proceed"},
    {"Reset Pelk", "Resetting the Pelk communication protocol...", "Please cycle the power on the Pelk.", nullptr},
    {"Set 7340 Base", "Setting the 7345 modem to act as 7340 base radio...", "Please cycle the power on the Pelk.",
     nullptr},
    {"Device Communication", "Change device communication...", "Please cycle the power on the Pelk.", nullptr},
};

// Waits for the text until it comes (TRUE) or the box's button is pressed
// or the dialogue's time is up (FALSE).
BOOL WaitFor(CCommModem& comm, CMsgDlg& box, const CTickTimer& deadline, LPCTSTR text)
{
    while (!box.CheckCancel() && !deadline.IsExpired()) {
        if (comm.WaitForString(text, kWaitStepMs))
            return TRUE;
    }
    return FALSE;
}

BOOL Exchange(PelkPowerUp routine, CCommModem& comm, CMsgDlg& box)
{
    static const char kEsc232[] = "\x1b"
                                  "232";
    // The user has minutes to cycle the power; a logger that never answers
    // does not hold the window for ever.
    const CTickTimer deadline(kPowerUpWaitLimitMs);
    switch (routine) {
    case PelkPowerUp::SetDirectProtocol:
        if (WaitFor(comm, box, deadline, "Korvane")) {
            comm.WriteStringNoWait(kEsc232);
            WaitFor(comm, box, deadline, "%232");
        }
        return TRUE;
    case PelkPowerUp::ResetProtocol:
        return WaitFor(comm, box, deadline, "Korvane") && WaitFor(comm, box, deadline, "%");
    case PelkPowerUp::ChangeComm:
        if (!WaitFor(comm, box, deadline, "Korvane"))
            return FALSE;
        comm.WriteStringNoWait(kEsc232);
        return WaitFor(comm, box, deadline, "%232");
    case PelkPowerUp::RadioBase:
        if (!WaitFor(comm, box, deadline, "Korvane") || !WaitFor(comm, box, deadline, "7345"))
            return FALSE;
        comm.WriteStringNoWait("%232");
        return WaitFor(comm, box, deadline, "%7345%232");
    }
    return FALSE;
}

} // namespace

BOOL RunPelkPowerUp(PelkPowerUp routine, CBaseParmSrc& parmSrc, CWnd* pParent, const CString& portDesc)
{
    auto* pComm = dynamic_cast<CCommModem*>(parmSrc.getComm());
    if (pComm == nullptr)
        return FALSE;
    if (!pComm->Open()) {
        CString text;
        text.Format("Fail opening COM port '%s'", portDesc.GetString());
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    // The box deletes itself when its window goes.
    auto* pBox = new CMsgDlg(pParent);
    if (!pBox->CreateDlg()) {
        delete pBox;
        AfxMessageBox("Fail creating message box.", MB_OK | MB_ICONEXCLAMATION);
        pComm->Close();
        return FALSE;
    }
    const PowerUpTexts& texts = kTexts[static_cast<int>(routine)];
    pBox->SetMsg(0, texts.caption);
    pBox->SetMsg(2, texts.line2);
    pBox->SetMsg(1, texts.line1);
    if (texts.button != nullptr)
        pBox->SetCancelText(texts.button);
    pBox->ShowWindow(SW_SHOW);
    pBox->ResetCancel();
    const BOOL bDone = Exchange(routine, *pComm, *pBox);
    pComm->Close();
    pBox->DestroyWindow();
    if (routine == PelkPowerUp::RadioBase && bDone)
        AfxMessageBox("The 7345 has been temporarily programmed to act as a 7340 base radio.  To return to the 7345 "
                      "settings, cycle the power on the Pelk.",
                      MB_OK | MB_ICONINFORMATION);
    return bDone;
}
