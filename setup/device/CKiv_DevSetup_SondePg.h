#pragma once
// The device page of the YSI sondes: a character terminal connected to the
// sonde (the keys typed go to it, its replies are shown, and a file it
// sends by Kermit is received into the temporary folder), and two settings
// of the sonde configuration, the discrete-mode flag and the offset time,
// stored into the configuration at Apply for the sonde driver's next
// conversation. CDevSondePage is the same page in the device property
// sheet.

#include "setup/device/CKiv2_DevSetup_DevBasePg.h"
#include "setup/device/CTerminalLink.h"
#include "setup/device/CTerminalStatic.h"

class CKiv_DevSetup_SondePg : public CKiv2_DevSetup_DevBasePg {
    DECLARE_DYNAMIC(CKiv_DevSetup_SondePg)
public:
    enum { IDD = 23230 };
    enum {
        IDC_TERMINAL = 1386,
        IDC_CONNECT = 1372,
        IDC_DISCRETE = 1682,
        IDC_OFFSET = 1825,
        IDC_OFFSET_LABEL = 1972,
    };
    static constexpr UINT IDS_INIT_FAILED = 62493;
    static constexpr UINT_PTR kTimerID = 19;
    static constexpr UINT kTimerMs = 100;
    static constexpr DWORD kConnectPauseMs = 250;
    static constexpr DWORD kDisconnectWaitMs = 950;
    static constexpr const char* kInvalidConfig = "Invalid YSI sonde configuration.";

    CKiv_DevSetup_SondePg();
    explicit CKiv_DevSetup_SondePg(CBaseDataSrc* pDataSrc, UINT nIDTemplate = IDD);
    ~CKiv_DevSetup_SondePg() override;

    CTerminalStatic& GetTerminal() { return m_Terminal; }
    CTerminalLink& GetLink() { return m_Link; }
    void ToggleTerminal();
    // Runs one timer service now (the timer's work, for a caller that
    // cannot wait for the tick).
    void ServiceTerminal();

    int m_bDiscrete = 0;
    long m_nOffsetTime = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnApply() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;

    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    afx_msg void OnConnect();
    DECLARE_MESSAGE_MAP()

    void ShowAdvancedControls();
    int GetSheetSondeMode() const;
    void SetSheetSondeMode(int nMode);

private:
    void Disconnect();
    void Connect();

    CTerminalStatic m_Terminal;
    int m_nTimerID = static_cast<int>(kTimerID);
    int m_bBusy = 0;
    CTerminalLink m_Link;
};

class CDevSondePage : public CKiv_DevSetup_SondePg {
    DECLARE_DYNAMIC(CDevSondePage)
public:
    enum { IDD = 23028 };
    CDevSondePage() : CKiv_DevSetup_SondePg(nullptr, IDD) {}
    explicit CDevSondePage(CBaseDataSrc* pDataSrc) : CKiv_DevSetup_SondePg(pDataSrc, IDD) {}
};
