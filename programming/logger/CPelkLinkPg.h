#pragma once
// The base of the connection pages that reach a device through a Pelk
// logger link: the PC port combo and its settings, the first hop of the
// chain, the logger address, the status box the link polls for Cancel,
// and Connect/Disconnect. The page owns the logger's parameter source,
// the port settings and the chain for the sheet's whole life.
//
// Every such page uses the same control ids for the port, the kind of link
// and the logger address; each page keeps its own template, its kinds of
// link, what it remembers and what it does once connected.

#include "comm/CCommOption.h"
#include "comm/CConnectionChainEditor.h"
#include "comm/CCommPortInfo.h"
#include "programming/logger/CPelkBasePg.h"

#include <memory>
#include <span>

class CCommConnection;
class CMsgDlgProgressBox;
class CPelkParmSrc;

class CPelkLinkPg : public CPelkBasePg {
    DECLARE_DYNAMIC(CPelkLinkPg)
public:
    static constexpr int IDC_PORT_DESC = 1017;
    static constexpr int IDC_PORT_SETTINGS = 1019;
    static constexpr int IDC_PC_PORT = 1029;
    static constexpr int IDC_NUMBER = 1149;
    static constexpr int IDC_CONNECTION = 1268;
    static constexpr int IDC_NUMBER_LABEL = 1274;
    static constexpr int IDC_CUSTOMIZE = 1287;
    static constexpr int IDC_CONNECT = 1372;
    static constexpr int IDC_RADIO_BASE = 1375;
    static constexpr int IDC_LOGGER_ADDR = 1620;
    static constexpr int IDC_IP_PORT = 2680;
    static constexpr int IDC_IP_PORT_LABEL = 2681;

    ~CPelkLinkPg() override;

    BOOL IsConnected() override { return m_bConnected; }
    CPelkParmSrc* GetParmSrc() override { return m_pParmSrc.get(); }
    int GetLoggerAddr() override { return m_nLoggerAddr; }
    void SetLoggerAddr(int nAddr) override;

    // The chain and port settings as they stand (for tests and the caller).
    const CCommOption& GetCommOption() const { return m_commOption; }
    const CCommPortInfo& GetPortInfo() const { return m_portInfo; }

    BOOL OnApply() override;

    CString m_strPortDesc;
    CString m_strNumber;
    CString m_strNumberLabel;
    int m_nLoggerAddr = 0;
    int m_nIPPort = 500;
    int m_nConnType = 0;

protected:
    // linkControls: the controls a connection locks, in order; a chain
    // without hops gets a first hop of type nNewHopType.
    CPelkLinkPg(UINT nIDTemplate, std::span<const int> linkControls, int nNewHopType = 0);

    // The chain's first hop, made when the chain has none.
    CCommConnection* FirstHop();
    // The editor of the page's chain, with the persistent settings'
    // remembered hops.
    CConnectionChainEditor ChainEditor();
    // Makes the status box the link polls for Cancel and hands it to the
    // port settings.
    void CreateStatusBox();
    // Lists the PC ports and selects the page's port, or the first one
    // when it is gone.
    void FillPortCombo();
    void EnableLinkControls(BOOL bEnable);

    // A change of the kind of link, in three steps. First the chosen kind
    // goes to m_nConnType, the number shows for a kind that needs one, the
    // modem button for a modem, and the port takes the modem's handshake
    // (or none); FALSE when no kind is chosen.
    BOOL TakeConnKind();
    // Then, with the port settled: the description follows it, the radio
    // base button hides and the IP port shows for a TCP kind; TRUE for TCP.
    BOOL ShowKindControls();
    // Last, when the first hop already has the chosen kind it takes the
    // page's number (and IP port for TCP) and this is TRUE; otherwise the
    // page changes the hop's kind itself.
    BOOL KeepHopKind(BOOL bTcp);

    // Connect's first step: the number trimmed, and FALSE (after telling
    // the user and focusing the number) when the first hop needs one and
    // has none.
    BOOL CheckNumber();
    // Hands the chain and status box to the source and readies its device;
    // FALSE, after telling the user, when the device fails.
    BOOL InitLink();
    // Disables the page and the sheet while the channel opens, and enables
    // them again; returns the sheet window it disabled.
    CWnd* LockForOpen();
    void UnlockAfterOpen(CWnd* pSheet);
    // The channel is open: the link controls lock and the button says
    // "Disconnect".
    void MarkConnected();
    void ShowOpenFailed();

    virtual void Connect() = 0;
    void Disconnect();
    // Disconnect has unlocked the link controls.
    virtual void AfterLinkUnlocked() {}

    afx_msg void OnPortSettings();
    afx_msg void OnPortChange();
    afx_msg void OnConnect();
    afx_msg void OnAddrChange();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    CCommPortInfo m_portInfo;
    CCommOption m_commOption;
    std::unique_ptr<CPelkParmSrc> m_pParmSrc;
    // The port settings' status window: the link polls its Cancel.
    std::unique_ptr<CMsgDlgProgressBox> m_pStatus;
    BOOL m_bConnected = FALSE;

private:
    std::span<const int> m_linkControls;
    int m_nNewHopType;
};
