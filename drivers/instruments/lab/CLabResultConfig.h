#pragma once
// The settings the laboratory-instrument sources (Inficon, Sentex) share:
// the instrument's log interval, where fetched result files are posted by
// FTP, and whether the instrument runs on this computer. CInficonConfig and
// CSentexConfig are this record under their own class names.
//
// Project record, version 2: version, setting, log interval, attach flag
// (forced to 0 for version 1); from 2 the web-posting flag, URL, reserved
// text, login name, password and the run-local flag.
//
// The FTP password is kept in the project file as it always was, for the
// files to stay readable; it is never written to any output.

#include "model/CBaseDevConfig.h"
#include "platform/afx/CString.h"

class CLabResultConfig : public CBaseDevConfig {
public:
    static constexpr int kRecordVersion = 2;

    CLabResultConfig() { m_bLoggerAttached = 0; }

    BOOL IsConfigValid() const override { return TRUE; }
    int GetLogInterval() const override { return m_nLogInterval; }
    void Serialize(CArchive& ar) override;
    // Every field, the attach flag included.
    void Copy(const CLabResultConfig& other);

    // Whether the posting settings can be used: always with posting off;
    // with it on, the URL, login name and password are trimmed, and all
    // three must be there and the URL must be an FTP address ("ftp://" is
    // put in front of one without a scheme). strMessage gets the refusal,
    // or a warning when the URL names no folder, which is still usable.
    BOOL CheckWebPosting(CString& strMessage);

    int m_nSetting = 0;
    int m_nLogInterval = 0;
    int m_bWebPosting = 1;
    CString m_strURL;
    CString m_strReserved;
    CString m_strLoginName;
    CString m_strPassword;
    int m_bRunLocal = 0;
};

class CInficonConfig : public CLabResultConfig {
    DECLARE_SERIAL(CInficonConfig)
};

class CSentexConfig : public CLabResultConfig {
    DECLARE_SERIAL(CSentexConfig)
};
