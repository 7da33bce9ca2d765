#pragma once
// Small modal dialogs that ask for one value or a few. The caller sets the
// public members, runs the dialog and reads the members back after IDOK.
//
// Two ways of closing occur, each dialog keeps its own:
// - standard: buttons IDOK and IDCANCEL with the plain dialog behaviour;
// - guarded: buttons 977 "&OK" and 1000 "&Cancel"; Enter without a default
//   button, Esc and the close box do nothing.

#include "platform/ui/CDialog.h"

// "Enter Text": one string. Standard.
class CEnterStringDlg : public CDialog {
public:
    enum { IDD = 262 };
    explicit CEnterStringDlg(CWnd* pParentWnd = nullptr);

    CString m_strText;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// "Input": a string under the caller's heading and prompt. Guarded.
class CInputStringDlg : public CDialog {
public:
    enum { IDD = 23284 };
    explicit CInputStringDlg(CWnd* pParentWnd = nullptr);

    CString m_strPrompt;  // replaces "Enter String"
    CString m_strHeading; // the centred line above it
    CString m_strText;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnGuardedOK();
    afx_msg void OnGuardedCancel();
    DECLARE_MESSAGE_MAP()
};

// "Input value": an integer and four sonde parameter replacements. Standard;
// only the integer's syntax is checked.
class CInputIntDlg : public CDialog {
public:
    enum { IDD = 23218 };
    explicit CInputIntDlg(CWnd* pParentWnd = nullptr);

    CString m_strPrompt; // replaces "Enter value"
    int m_nValue = 0;
    int m_bReplaceDO = 0;
    int m_bReplaceDOPercent = 0;
    int m_bReplaceTurbidity = 0;
    int m_bReplaceChlorophyll = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};

// "Input value": a real between two limits, with an optional "&Factory Cal"
// button that ends the dialog with IDC_FACTORY_CAL. Guarded.
class CDoubleValInputDlg : public CDialog {
public:
    enum { IDD = 309 };
    static constexpr int IDC_FACTORY_CAL = 1956;
    explicit CDoubleValInputDlg(CWnd* pParentWnd = nullptr);

    CString m_strCaption;
    CString m_strLabel; // replaces "Enter value"
    double m_dValue = 0.0;
    double m_dMin = 0.0;
    double m_dMax = 1000.0;
    BOOL m_bShowFactoryCal = FALSE;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnGuardedOK();
    afx_msg void OnGuardedCancel();
    afx_msg void OnFactoryCal();
    DECLARE_MESSAGE_MAP()
};

// "Enter Cal Points": one, two or three points (index 0 to 2). Guarded.
class CCalPointInputDlg : public CDialog {
public:
    enum { IDD = 310 };
    explicit CCalPointInputDlg(CWnd* pParentWnd = nullptr);

    int m_nCalPoints = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnGuardedOK();
    afx_msg void OnGuardedCancel();
    DECLARE_MESSAGE_MAP()
};

// "Temperature Channel": channel 0 to 3 of the logger's thermistor
// interface. "&OK" (977, the default button) refuses no choice; Cancel is
// the plain IDCANCEL, so Esc closes it.
class CTempChanelInputDlg : public CDialog {
public:
    enum { IDD = 662 };
    explicit CTempChanelInputDlg(CWnd* pParentWnd = nullptr);

    int m_nChannel = -1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override {}
    afx_msg void OnGuardedOK();
    DECLARE_MESSAGE_MAP()
};

// "Temperature Scale": the top and bottom of a temperature scale. Standard.
class CTempScale : public CDialog {
public:
    enum { IDD = 666 };
    explicit CTempScale(CWnd* pParentWnd = nullptr);

    double m_dMaxTemp = 100.0;
    double m_dMinTemp = 0.0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// "Edit Lookup Table Entry": one row of a calculated parameter's lookup
// table. Standard; only the reals' syntax is checked.
class CEditLookupTableEntryDlg : public CDialog {
public:
    enum { IDD = 824 };
    explicit CEditLookupTableEntryDlg(CWnd* pParentWnd = nullptr);

    int m_nEntryNumber = 0;
    CString m_strSourceParmName; // replaces "<src parm>"
    float m_fSourceValue = 0.0f;
    CString m_strCalcParmName; // replaces "<calc parm>"
    float m_fCalcValue = 0.0f;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};

// "Global Sample/Log Interval": two intervals in seconds for every sensor
// that logs to the PC. Neither may be negative, and when both are set the
// log interval must be a whole multiple of the sample interval.
class CGlobalIntvDlg : public CDialog {
public:
    enum { IDD = 314 };
    explicit CGlobalIntvDlg(CWnd* pParentWnd = nullptr);

    LONG m_lSampleIntervalSec = 0;
    LONG m_lLogIntervalSec = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
};

// "FTP Location": an FTP URL (a server is required; "ftp://" may be left
// out) with its login. The URL comes back trimmed.
class CFTPLocationDlg : public CDialog {
public:
    enum { IDD = 186 };
    explicit CFTPLocationDlg(CWnd* pParentWnd = nullptr);

    CString m_strURL;
    CString m_strLoginName;
    CString m_strPassword;

    // TRUE when the URL names an FTP server, with or without its scheme.
    static BOOL IsFtpLocation(const CString& strURL);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
};
