#pragma once
// "  General ": an older logger page that holds its own link: the port
// settings, the kind of link, the logger address and "Connect" above the
// settings it writes on Apply (clock, intervals, address, protocol,
// elevation, memory erase and factory reset). It answers the base page's
// connection lookups itself.
//
// For a TCP link the number edit holds the host and the TCP port joined by
// a colon. A direct link first asks the logger, at its power-up, for the
// direct-connect protocol, and gives it back its own protocol when the
// link is closed. "Set Comm" (hidden by the page's template) makes the same
// request at power-up and then changes the logger's protocol.

#include "comm/CCommOption.h"
#include "comm/CCommPortInfo.h"
#include "comm/CConnectionChainEditor.h"
#include "programming/logger/CPelkBasePg.h"

#include <memory>

class CCommOrra;
class CProgressDisplay;

class CPelkProgPage1 : public CPelkBasePg {
    DECLARE_DYNCREATE(CPelkProgPage1)
public:
    static constexpr UINT IDD = 23084;
    static constexpr int IDC_SAMPLE_INTV = 1012;
    static constexpr int IDC_PORT_DESC = 1017;
    static constexpr int IDC_PORT_SETTINGS = 1019;
    static constexpr int IDC_LOG_INTV = 1142;
    static constexpr int IDC_NUMBER = 1149;
    static constexpr int IDC_TIMING = 1263;
    static constexpr int IDC_CONNECTION = 1268;
    static constexpr int IDC_RELAY_PORT = 1273;
    static constexpr int IDC_NUMBER_LABEL = 1274;
    static constexpr int IDC_MODEM = 1287;
    static constexpr int IDC_CONNECT = 1372;
    static constexpr int IDC_RADIO_BASE = 1375;
    static constexpr int IDC_DEVICE_TIME = 1407;
    static constexpr int IDC_DEVICE_ID = 1409;
    static constexpr int IDC_FIRMWARE = 1420;
    static constexpr int IDC_HARDWARE = 1422;
    static constexpr int IDC_RELAY = 1480;
    static constexpr int IDC_RELAY_ADDR = 1484;
    static constexpr int IDC_ERASE = 1490;
    static constexpr int IDC_FACTORY_RESET = 1491;
    static constexpr int IDC_LOGGER_ADDR = 1620;
    static constexpr int IDC_CASCADE = 1701;
    static constexpr int IDC_NEW_ADDR = 1769;
    static constexpr int IDC_SET_ADDR = 1770;
    static constexpr int IDC_SET_ELEVATION = 1771;
    static constexpr int IDC_SET_PROTOCOL = 1772;
    static constexpr int IDC_SET_LOG_INTV = 1773;
    static constexpr int IDC_ELEVATION = 1774;
    static constexpr int IDC_SET_SAMPLE_INTV = 1776;
    static constexpr int IDC_SYNC_CLOCK = 1814;
    static constexpr int IDC_PROTOCOL = 2081;
    static constexpr int IDC_SET_COMM = 2084;
    // The hop type of a relay through another logger.
    static constexpr int kRelayConnType = 7;

    CPelkProgPage1();
    ~CPelkProgPage1() override;

    BOOL IsConnected() override { return m_bConnected; }
    CPelkParmSrc* GetParmSrc() override { return m_pParmSrc.get(); }
    int GetLoggerAddr() override { return GetAddrEditValue(); }
    void SetLoggerAddr(int nAddr) override;
    int GetAddrEditValue() { return m_nLoggerAddr; }

    const CCommOption& GetCommOption() const { return m_commOption; }

    BOOL OnApply() override;
    void OnOK() override;
    void OnCancel() override;

    CString m_strPortDesc;
    CString m_strNumber;
    CString m_strNumberLabel;
    int m_bRelay = 0;
    int m_nRelayPort = -1;
    int m_nRelayAddr = 1;
    int m_bSetAddr = 0;
    int m_nNewAddr = 0;
    int m_nLoggerAddr = 0;
    int m_bSetSampleIntv = 0;
    int m_bSyncClock = 0;
    CString m_strDeviceTime;
    int m_bSetLogIntv = 0;
    int m_nLogIntv = 0;
    int m_nSampleIntv = 0;
    CString m_strDeviceID;
    CString m_strFirmware;
    CString m_strHardware;
    int m_bErase = 0;
    int m_bSetProtocol = 0;
    float m_fElevation = 0.0f;
    int m_bFactoryReset = 0;
    int m_bSetElevation = 0;
    int m_nConnType = 0;
    int m_nCascadePort = 0;
    int m_nCascadeAddr = 0;
    int m_bCascade = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void OnPortSettings();
    afx_msg void OnConnTypeChange();
    afx_msg void OnModemSettings();
    afx_msg void OnRadioBase();
    afx_msg void OnRelayCheck();
    afx_msg void OnRelayRouteUpdate();
    afx_msg void OnCascade();
    afx_msg void OnTiming();
    afx_msg void OnConnect();
    afx_msg void OnSetComm();
    afx_msg void OnSettingCheck();
    afx_msg void OnArmCheck();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    CCommConnection* FirstHop();
    CConnectionChainEditor ChainEditor();
    void FillProtocolCombo();
    void TakeNumber(CCommConnection& hop);
    void ShowFirstHop();
    void EnableControls(const int* pFirst, const int* pLast, BOOL bEnable);
    void EnableLinkControls(BOOL bEnable);
    void EnableSettingChecks(BOOL bEnable);
    void FollowSettingChecks();
    void UpdateModified();
    BOOL PrepareLink(int nAddr);
    void EnablePageAndParent(BOOL bEnable);
    BOOL GetSelectedProtocol(BYTE& protocol);
    void Connect();
    void Disconnect();
    void ReadLogger();
    BOOL RunSteps();
    BOOL SyncClock(CCommOrra& comm);
    BOOL SetSampleIntv(CCommOrra& comm);
    BOOL SetLogIntv(CCommOrra& comm);
    BOOL SetAddr(CCommOrra& comm);
    BOOL SetProtocol(CCommOrra& comm);
    BOOL SetElevation(CCommOrra& comm);
    BOOL Erase(CCommOrra& comm);
    BOOL Reset(CCommOrra& comm);
    void PromptUnlockCode();

    CCommPortInfo m_portInfo;
    CCommOption m_commOption;
    std::unique_ptr<CPelkParmSrc> m_pParmSrc;
    std::unique_ptr<CMsgDlgProgressBox> m_pStatus;
    BOOL m_bConnected = FALSE;
};
