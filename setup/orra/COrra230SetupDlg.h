#pragma once
// The smart temperature sensor (COrra230SetupDlg) and smart dissolved-oxygen
// sensor (COrra630SetupDlg) on a COM port: clock, address, identity and the
// live readings in big figures; the DO sensor adds its calibrations. Unlike
// the module dialogs they show no progress window, say nothing when no
// sensor answers at opening, try New Device once, and count only the
// readings (as "good/failed").

#include "setup/orra/COrraReadingDisplay.h"
#include "setup/orra/COrraSetupDlgBase.h"

class COrra230SetupDlg : public COrraSetupDlgBase {
    DECLARE_DYNAMIC(COrra230SetupDlg)
public:
    enum { IDD = 23041 };
    enum { IDC_COUNTER = 1435, IDC_TEMPERATURE = 1421 };

    explicit COrra230SetupDlg(CWnd* pParent = nullptr);

    // The family's traits for the self-contained sensor dialogs.
    static COrraDlgTraits SensorTraits(const char* syncFailText);
    // "%d/%d" of the good and failed counts.
    static CString SensorCounterText(DWORD nGood, DWORD nFailed);

    CString m_strTemperature;

protected:
    COrra230SetupDlg(UINT nIDTemplate, CWnd* pParent, const char* syncFailText);
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void PollLiveValues() override;
    void UpdateStatusText() override;
    BOOL AcceptDevice(WORD nDeviceID) override;
    CString MakeIdentityText(WORD nDeviceID) override;
    DECLARE_MESSAGE_MAP()

    COrraReadingDisplay m_TemperatureDisplay;
};

class COrra630SetupDlg : public COrra230SetupDlg {
    DECLARE_DYNAMIC(COrra630SetupDlg)
public:
    enum { IDD = 189 };
    enum {
        IDC_BAROMETRIC = 1408,
        IDC_CAL_DO_SAT = 3,
        IDC_DO_MGL = 1418,
        IDC_CAL_DO_MGL = 5,
        IDC_TEMPCO = 1403,
        IDC_SET_TEMPCO = 6,
        IDC_CHANNEL = 2167,
        IDC_DO_SAT = 1423,
        IDC_DO_CONC = 1426,
    };
    enum {
        kPendingCalDOSat = 20,
        kPendingCalDOmgL = 21,
        kPendingSetTempco = 22,
    };
    static constexpr const char* kSyncFailed = "Fail synchronizing Orra630 clock to PC clock.";
    static constexpr const char* kBadPressure = "Invalid barometric pressure.";
    static constexpr const char* kBadDO = "Invalid DO mg/L.";
    static constexpr const char* kBadTempco = "Invalid tempco.";
    static constexpr const char* kCalDOSatFailed = "Fail calibrating DO%.";
    static constexpr const char* kCalDOmgLFailed = "Fail calibrating DO mg/L.";
    static constexpr const char* kTempcoFailed = "Fail setting tempco.";

    explicit COrra630SetupDlg(CWnd* pParent = nullptr);

    CString m_strBarometric;
    CString m_strTempco;
    CString m_strDOmgL;
    int m_nChannel = 0;
    double m_fBarometric = 0;
    double m_fDOmgL = 0;
    double m_fTempco = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void PollLiveValues() override;
    void DoPendingCommand() override;
    BOOL AcceptDevice(WORD nDeviceID) override;

    afx_msg void OnCalDOSat();
    afx_msg void OnCalDOmgL();
    afx_msg void OnSetTempco();
    afx_msg void OnChannel();
    DECLARE_MESSAGE_MAP()

private:
    // Reads a field for its button: the value when the text is not empty
    // and within the button's range, else the message and FALSE.
    BOOL TakeValue(const CString& text, double fMin, double fMax, const char* message, double& fValue);
    void Calibrate(int nAction);

    COrraReadingDisplay m_DOSatDisplay;
    COrraReadingDisplay m_DOConcDisplay;
};
