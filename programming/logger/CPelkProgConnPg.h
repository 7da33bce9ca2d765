#pragma once
// Page 0 of the logger programming sheet: the PC port, the kind of link,
// the logger address, and Connect. The page owns the logger's parameter
// source, the port settings and the connection chain for the sheet's whole
// life; the other pages reach them through CPelkBasePg.
//
// The chain has one hop (the link from the PC) or two: the link, then a
// relay hop of type 7 through another logger, whose number carries the
// route "a p c a2 p2" (first relay address and port, second relay enabled,
// its address and port). The number typed for each kind of link is kept
// in that kind's remembered hop of the persistent settings.

#include "programming/logger/CPelkLinkPg.h"

enum class PelkPowerUp;

class CPelkProgConnPg : public CPelkLinkPg {
    DECLARE_DYNAMIC(CPelkProgConnPg)
public:
    static constexpr UINT IDD = 23152;
    static constexpr int IDC_TIMING = 1263;
    static constexpr int IDC_RELAY_PORT = 1273;
    static constexpr int IDC_RELAY = 1480;
    static constexpr int IDC_RELAY_ADDR = 1484;
    static constexpr int IDC_CASCADE = 1701;
    // The hop type of a relay through another logger.
    static constexpr int RelayConnType = 7;

    CPelkProgConnPg();

    int GetLoggerAddr() override { return GetAddrEditValue(); }
    virtual int GetAddrEditValue() { return m_nLoggerAddr; }

    void OnOK() override;
    void OnCancel() override;

    // Dialogues with the logger as it powers up, over the raw port: the
    // user cycles the logger's power and the page answers its banner.
    // Sets the "direct connect" protocol; "Proceed" skips the rest. Always
    // TRUE.
    BOOL SetDirectProtocol();
    // Waits for the logger's protocol reset; FALSE when cancelled.
    BOOL ResetProtocol();
    // Makes a 7345 modem act as a 7340 base radio until its next power
    // cycle; FALSE when cancelled or unanswered.
    BOOL SetRadioBase();


    int m_bRelay = 0;
    int m_nRelayPort = -1;
    int m_nRelayAddr = 1;
    int m_nCascadePort = 0;
    int m_nCascadeAddr = 0;
    int m_bCascade = 0;

protected:
    // A connection page of another sheet: its template and its kinds of
    // link (ending with -1).
    CPelkProgConnPg(UINT nIDTemplate, const int* pConnKinds);
    // After a successful Connect: the sheet's other pages read the logger
    // on their next activation.
    virtual void RefreshSiblings();

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void OnConnTypeChange();
    afx_msg void OnModemSettings();
    afx_msg void OnRelayCheck();
    afx_msg void OnRelayRouteUpdate();
    afx_msg void OnCascade();
    afx_msg void OnTiming();
    afx_msg void OnRadioBase();

    DECLARE_MESSAGE_MAP()

    void Connect() override;
    void AfterLinkUnlocked() override { EnableRelayControls(); }

private:
    void EnableRelayControls();
    void FillConnectionCombo();
    void SaveDefaults();
    // Runs a power-up dialogue on the port the page shows; TRUE when it
    // reached its end.
    BOOL RunPowerUp(PelkPowerUp routine);

    const int* m_pConnKinds;
};
