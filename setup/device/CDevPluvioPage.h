#pragma once
// The device page of the OTT Pluvio rain gauge in the device property
// sheet: a pass-through terminal to the gauge's own menus, a 5 x 17
// character screen and a keypad (arrows, Enter, Cancel). Connect opens the
// gauge's link and wakes its menu; Disconnect (also on OK, Cancel and
// Apply) backs out of the menus with four cancel keys and closes the link.
// A 100 ms timer sends the queued keys and shows what the gauge sent.

#include "setup/device/CDevSpecificBasePage.h"
#include "setup/device/CTerminalEdit.h"

class CDevPluvioPage : public CDevSpecificBasePage {
    DECLARE_DYNAMIC(CDevPluvioPage)
public:
    enum { IDD = 23043 };
    enum {
        IDC_CONNECT = 1372,
        IDC_SCREEN = 1578,
        IDC_UP = 1580,
        IDC_DOWN = 1581,
        IDC_LEFT = 1590,
        IDC_RIGHT = 1591,
        IDC_ENTER = 1593,
        IDC_CANCEL_KEY = 1592,
    };
    static constexpr UINT IDS_INIT_FAILED = 62493;
    static constexpr UINT_PTR kTimerID = 19;
    static constexpr UINT kTimerMs = 100;
    static constexpr DWORD kDisconnectWaitMs = 950;
    static constexpr DWORD kWakePauseMs = 200;

    CDevPluvioPage();
    explicit CDevPluvioPage(CBaseDataSrc* pDataSrc);
    ~CDevPluvioPage() override;

    CTerminalEdit& GetScreen() { return m_Screen; }
    CTerminalEditLink& GetLink() { return m_Link; }
    // Runs one timer service now.
    void ServiceTerminal();

protected:
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnApply() override;

    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    afx_msg void OnConnect();
    afx_msg void OnCancelKey();
    afx_msg void OnEnterKey();
    afx_msg void OnUpKey();
    afx_msg void OnRightKey();
    afx_msg void OnLeftKey();
    afx_msg void OnDownKey();
    DECLARE_MESSAGE_MAP()

private:
    void Connect();
    void Disconnect();
    void Keypad(const char* bytes);

    CTerminalEdit m_Screen;
    CTerminalEditLink m_Link;
    int m_bBusy = 0;
};
