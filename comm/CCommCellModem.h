#pragma once
// The menu terminal of an analog cellular transceiver, driven key by key
// over the serial link: reading its configuration (power-up windows, answer
// mode, clock, battery voltage, ESN, phone number, site identification),
// programming its power-up windows and returning it to AT command mode.
// The base of the logger protocol class, so every device class can do this.

#include "comm/CCellPowerWindows.h"
#include "comm/CCommModem.h"
#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"

class CParser;

// The modem's settings as its configuration menu shows them.
struct CCellModemInfo {
    CCellPowerWindows windows;
    CString strSiteID;
    CTime modemTime;
    float fBatteryVoltage = 0.0f;
    CString strESN;
    CString strPhone;
    int nAnswerMode = 0;
};

class CCommCellModem : public CCommModem {
    DECLARE_DYNCREATE(CCommCellModem)
public:
    // Menu modes.
    enum EMenuMode : int {
        MENU_COMMAND = 0, // AT command mode, modem idle
        MENU_CONFIG = 1,
        MENU_PHONE_PROG = 2,
        MENU_UNKNOWN = 3,
    };

    explicit CCommCellModem(void* pOwner = nullptr);
    ~CCommCellModem() override;

    // 1 read; 0 the configuration menu could not be reached; -1 a read error
    // or a cancel by the user.
    int ReadModemConfig(CCellModemInfo& info);
    // Nonzero when the configuration menu is back.
    BOOL ExitProgMenu();
    // Nonzero when the modem is in command mode.
    BOOL ExitToCommandMode();
    // Programs power-up window nIndex (0..3); a duration of 0 clears it.
    BOOL ProgPowerWindow(int nIndex, int nStartSec, int nDurationSec);

    int GetMenuMode() const { return m_nMenuMode; }
    void SetMenuMode(int nMode) { m_nMenuMode = nMode; }

protected:
    // Gets the modem into its configuration menu; FALSE when it cannot.
    BOOL EnterConfigMenu();
    BOOL WaitConfigMenu(DWORD nTitleTimeoutMs);
    // Ctrl-W five times, 100 ms apart, then the menu title within 2.9 s.
    BOOL SendMenuKeys();
    BOOL EnterTime(int nSeconds);
    void SendDigits(int nValue);
    // Status text and FALSE.
    BOOL CommTimeout();
    int ReadWindows(CCellModemInfo& info);
    int ReadAnswerMode(CCellModemInfo& info);
    int ReadTimeAndBattery(CCellModemInfo& info);
    int ReadEsnAndPhone(CCellModemInfo& info);
    // The next line within 250 ms; null with "Comm timeout." or "User
    // cancelled." on the status bar (bCancelled tells which).
    const char* ReadMenuLine(BOOL& bCancelled);

private:
    int m_nMenuMode = MENU_UNKNOWN;
};
