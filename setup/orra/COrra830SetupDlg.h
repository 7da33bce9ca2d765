#pragma once
// The smart rain gauge on a COM port: clock, identity, the rain total in
// big figures, clearing the rain counter, the volume per tip, address and
// baud. COrra830SetupDlgEx is the one the program opens: it takes only rain
// gauges (or a Pelk) and locks the calibration and its buttons behind
// their boxes. COrra830SetupDlg is the older form on the same resource,
// with the module dialogs' identity texts and progress window.

#include "setup/orra/COrraReadingDisplay.h"
#include "setup/orra/COrraSetupDlgBase.h"

class COrra830SetupDlg : public COrraSetupDlgBase {
    DECLARE_DYNAMIC(COrra830SetupDlg)
public:
    enum { IDD = 23031 };
    enum {
        IDC_COUNTER = 1557,
        IDC_RAIN = 1433,
        IDC_CLEAR = 1436,
        IDC_PER_TIP = 1013,
        IDC_UNIT = 1431,
        IDC_CAL_UNLOCK = 1562,
        IDC_CALIBRATE = 1434,
    };
    enum {
        kPendingCalibrate = 2,
        kPendingClear = 13,
    };
    // The gauge keeps the volume per tip in thousandths, in one byte.
    static constexpr double kMaxPerTip = 0.255;
    static constexpr const char* kEmptyPerTip = "Empty volume per tip.";
    static constexpr const char* kBadPerTip = "Invalid volume per tip.";
    static constexpr const char* kCalibrateFailed = "Fail calibrating rain gauge.";
    static constexpr const char* kClearFailed = "Fail clearing rain counter.";

    explicit COrra830SetupDlg(CWnd* pParent = nullptr);

    // "%1.2f mm" or "%1.2f in" of a rain total.
    static CString RainText(double fTotal, int nUnit);

    CString m_strRain;
    CString m_strPerTip;
    int m_nUnit = 0;
    BOOL m_bCalUnlock = FALSE;
    double m_fPerTip = 0;

protected:
    COrra830SetupDlg(CWnd* pParent, const COrraDlgTraits& traits);
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void ReadDeviceSettings() override;
    void DoPendingCommand() override;
    void PollLiveValues() override;
    void UpdateStatusText() override;

    afx_msg void OnCalibrate();
    afx_msg void OnClear();
    afx_msg void OnNoLock() {}
    DECLARE_MESSAGE_MAP()

    // Takes the volume per tip for Calibrate; FALSE after its message.
    BOOL TakePerTip();
    void Calibrate();
    void ClearRain();
    void ReadRainTotal();

    COrraReadingDisplay m_RainDisplay;
};

class COrra830SetupDlgEx : public COrra830SetupDlg {
    DECLARE_DYNAMIC(COrra830SetupDlgEx)
public:
    static constexpr const char* kSyncFailed = "Fail synchronizing rain gauge clock to PC clock.";
    static constexpr const char* kNotRainGauge = "The detected device '%d' does not support the smart rain gauge.";

    explicit COrra830SetupDlgEx(CWnd* pParent = nullptr);

protected:
    BOOL AcceptDevice(WORD nDeviceID) override;
    CString MakeIdentityText(WORD nDeviceID) override;
    void ApplyLocks() override;

    afx_msg void OnCalibrateLocked();
    afx_msg void OnCalUnlock();
    DECLARE_MESSAGE_MAP()
};
