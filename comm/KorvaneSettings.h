#pragma once
// The application settings that the logger protocol, the modem layer and the
// connection chain read. The settings object sits above this library, so the
// application registers an implementation at start-up; until then the
// documented defaults apply, as a program without a settings file would read
// them. Tests register their own to shorten time-outs.

#include "comm/CCommTiming.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

class CKorvaneSettings {
public:
    static constexpr int DefaultHostAddress = 100;
    static constexpr int DefaultHW4PauseAfterCmdMs = 751;
    static constexpr int DefaultHW4PauseBetweenTxCharMs = 0;
    static constexpr int DefaultHW4RxCharTimeoutMs = 251;

    CKorvaneSettings();
    virtual ~CKorvaneSettings();
    CKorvaneSettings(const CKorvaneSettings&) = delete;
    CKorvaneSettings& operator=(const CKorvaneSettings&) = delete;

    // "HostAddress": the source address of every logger request.
    virtual int GetHostAddress() { return DefaultHostAddress; }
    // The number of tries of one logger transaction, as the settings hold it
    // after loading: "NumPelkRetry", or when that is below 1, 2 with
    // "ReducePelkRetry" on and 5 with it off.
    virtual int GetNumPelkTries();
    virtual int GetNumPelkRetry() { return 0; }
    virtual BOOL IsReducePelkRetry() { return TRUE; }
    virtual BOOL IsUseUnACKBuffer7310Cmd() { return TRUE; }
    virtual BOOL IsBuffer7310Cmd() { return TRUE; }
    virtual BOOL IsLogDiagnosticTiming() { return FALSE; }
    virtual BOOL IsBroadcastCloseCmd() { return FALSE; }
    virtual BOOL IsTrySoftRTC() { return FALSE; }
    // "TZOffsetSec": seconds west of UTC; by default the run time's own
    // standard offset, so that the logger receives local time.
    virtual int GetTZOffsetSec();
    virtual int GetDefaultHW4PauseAfterCmdMs() { return DefaultHW4PauseAfterCmdMs; }
    virtual int GetDefaultHW4PauseBetweenTxCharMs() { return DefaultHW4PauseBetweenTxCharMs; }
    virtual int GetDefaultHW4RxCharTimeoutMs() { return DefaultHW4RxCharTimeoutMs; }
    // "CustomModemString": the custom modem row in its stored form.
    virtual CString GetCustomModemString() { return CString(); }

    // The record of the application's timing table (timing.ini over the
    // built-in records) for a device kind 0..16 on a connection type 0..41.
    // The default object answers the built-in record.
    virtual CCommTiming GetTimingRecord(int nDevice, int nConnType);

    // The application's count of timing loads still to be written to the
    // diagnostic output; a load that writes its line lowers it by one.
    virtual int GetTimingLogCount() { return m_nTimingLogCount; }
    virtual void SetTimingLogCount(int nCount) { m_nTimingLogCount = nCount; }

private:
    int m_nTimingLogCount = 0;
};

// The registered settings, else a default object.
CKorvaneSettings& GetKorvaneSettings();

// Registers settings (nullptr restores the defaults). The caller keeps
// ownership and unregisters them before destroying them.
void SetKorvaneSettings(CKorvaneSettings* settings);
