#pragma once
// The Orra settings as the program registers them: every setting comes from
// the loaded settings, and the acquire result is the application's one
// acquisition status code, so that "no more data" set by the log-polling
// code is what the data sources read after the acquisition.

#include "comm/OrraSettings.h"

class CAcqStatusServices;

class CAppOrraSettings : public COrraSettings {
public:
    CAppOrraSettings(COrraSettings& settings, CAcqStatusServices& status) : m_settings(settings), m_status(status) {}

    BOOL IsPelkUploadAlwaysSendTime() override { return m_settings.IsPelkUploadAlwaysSendTime(); }
    BOOL IsCalculateWaveInPelk() override { return m_settings.IsCalculateWaveInPelk(); }
    BOOL IsDiagnosticMode() override { return m_settings.IsDiagnosticMode(); }
    int GetErasePelkFlashTiming() override { return m_settings.GetErasePelkFlashTiming(); }
    BOOL IsAlwaysProgSinglePelkRec() override { return m_settings.IsAlwaysProgSinglePelkRec(); }
    int GetSlavePelkMeasMode() override { return m_settings.GetSlavePelkMeasMode(); }
    BOOL GetSatelliteMailbox(CString& server, int& nPort, CString& user, CString& password) override
    {
        return m_settings.GetSatelliteMailbox(server, nPort, user, password);
    }

    void SetAcquireResult(int nCode) override;
    int GetAcquireResult() override;

private:
    COrraSettings& m_settings;
    CAcqStatusServices& m_status;
};
