#pragma once
// The application settings and state that the smart-sensor and log-polling
// operations read or set. The application object sits above this library and
// registers an implementation at start-up; until then the documented
// defaults apply. Tests register their own.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

class COrraSettings {
public:
    // Acquisition result code meaning "the device had no new data".
    static constexpr int AcquireNoMoreData = 9;
    static constexpr int DefaultErasePelkFlashTiming = 20;

    COrraSettings() = default;
    virtual ~COrraSettings() = default;
    COrraSettings(const COrraSettings&) = delete;
    COrraSettings& operator=(const COrraSettings&) = delete;

    // "PelkUploadAlwaysSendTime": every upload request carries the start time.
    virtual BOOL IsPelkUploadAlwaysSendTime() { return TRUE; }
    // "CalculateWaveInPelk": the logger computes wave statistics itself, so
    // no burst is fetched.
    virtual BOOL IsCalculateWaveInPelk() { return FALSE; }
    // "DiagnosticMode": smart DO sensors report raw counts.
    virtual BOOL IsDiagnosticMode() { return FALSE; }
    // "ErasePelkFlashTiming": factor on the long time-out of a log erase.
    virtual int GetErasePelkFlashTiming() { return DefaultErasePelkFlashTiming; }
    // "AlwaysProgSinglePelkRec": a logger program goes one record per packet
    // even when it would fit in one.
    virtual BOOL IsAlwaysProgSinglePelkRec() { return FALSE; }
    // "SlavePelkMeasMode": 1 marks the program records of slave loggers
    // with the slave measurement flag.
    virtual int GetSlavePelkMeasMode() { return 0; }

    // The POP3 mailbox of the satellite messages (the mailbox configuration
    // file); FALSE when none is configured.
    virtual BOOL GetSatelliteMailbox(CString& server, int& nPort, CString& user, CString& password)
    {
        (void)server, (void)nPort, (void)user, (void)password;
        return FALSE;
    }

    // The application's acquisition result code.
    virtual void SetAcquireResult(int nCode) { m_nAcquireResult = nCode; }
    virtual int GetAcquireResult() { return m_nAcquireResult; }

private:
    int m_nAcquireResult = 0;
};

COrraSettings& GetOrraSettings();
// Registers settings (nullptr restores the defaults); the caller keeps
// ownership.
void SetOrraSettings(COrraSettings* settings);
