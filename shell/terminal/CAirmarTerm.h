#pragma once
// The Airmar weather-station terminal: the generic terminal's device, with
// buttons that send the station's NMEA 0183 setup sentences and switch the
// logger's switched power output.

#include "shell/terminal/CBaseTermFrame.h"
#include "shell/terminal/CGenTerm.h"

// The same device and settings file ("genterm") as the generic terminal.
class CAirmarTermDoc : public CGenTermDoc {
    DECLARE_DYNCREATE(CAirmarTermDoc)
};

class CAirmarTermFrame : public CBaseTermFrame {
    DECLARE_DYNCREATE(CAirmarTermFrame)
public:
    static constexpr UINT IDR_TOOLBAR = 150;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()
};

class CAirmarTermView : public CBaseTermView {
    DECLARE_DYNCREATE(CAirmarTermView)
public:
    static constexpr int kMaxIIRConstant = 36000;

    CAirmarTermView();

    void OnInitialUpdate() override;
    void DoPendingAction() override { m_nPendingAction = 0; }

    // "$<body>*<checksum>\r\n", the checksum the exclusive-or of the body's
    // characters in two upper-case hexadecimal digits.
    static CString MakeNmeaSentence(LPCTSTR lpszBody);
    // Writes the sentence without waiting and shows it on the diagnostic
    // output; nothing without a device.
    void SendNmea(LPCTSTR lpszBody);
    BOOL IsSwitchedPowerOn() const { return m_bSwitchedPower; }

    afx_msg void OnFixedSentence(UINT nID);
    afx_msg void OnSetIIR();
    afx_msg void OnSetAltitude();
    afx_msg void OnCustomCommand();
    afx_msg void OnToggleSwitchedPower();

protected:
    int m_nPendingAction = 0;
    BOOL m_bSwitchedPower = FALSE;

    DECLARE_MESSAGE_MAP()

private:
    int GetDevAddr() const;
};
