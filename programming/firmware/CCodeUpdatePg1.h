#pragma once
// Page 1 of the code update wizard: the link to the logger (PC port, kind
// of link, number, IP port, logger address) and, on leaving, the newest
// firmware container of the firmware folder.

#include "comm/CCommOption.h"
#include "comm/CCommPortInfo.h"
#include "comm/CConnectionChainEditor.h"
#include "platform/ui/CPropertySheet.h"

class CCodeUpdateSht;
class CCommConnection;

class CCodeUpdatePg1 : public CPropertyPage {
    DECLARE_DYNAMIC(CCodeUpdatePg1)
public:
    static constexpr UINT IDD = 302;
    static constexpr int IDC_PORT_DESC = 1017;
    static constexpr int IDC_PORT_SETTINGS = 1019;
    static constexpr int IDC_PC_PORT = 1029;
    static constexpr int IDC_NUMBER = 1149;
    static constexpr int IDC_CONNECTION = 1268;
    static constexpr int IDC_NUMBER_LABEL = 1274;
    static constexpr int IDC_CUSTOMIZE = 1287;
    static constexpr int IDC_LOGGER_ADDR = 1620;
    static constexpr int IDC_IP_PORT = 2680;
    static constexpr int IDC_IP_PORT_LABEL = 2681;

    CCodeUpdatePg1();

    // The name of the firmware folder's container with the largest version
    // number (names compared in upper case; the first in name order on a
    // tie); empty when none.
    static CString FindNewestImageFile();

    const CCommPortInfo& GetPortInfo() const { return m_portInfo; }

    CString m_strPortDesc;
    CString m_strNumber;
    CString m_strNumberLabel;
    int m_nLoggerAddr = 1;
    int m_nIPPort = 500;
    int m_nConnType = 0;
    CString m_strImageFile;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    LRESULT OnWizardNext() override;

    afx_msg void OnPortSettings();
    afx_msg void OnPortChange();
    afx_msg void OnConnTypeChange();
    afx_msg void OnModemSettings();

    DECLARE_MESSAGE_MAP()

private:
    CCodeUpdateSht* GetCodeUpdateSheet() const;
    CCommConnection* FirstHop();
    CConnectionChainEditor ChainEditor();
    void ShowControl(int nID, BOOL bShow);

    CCommPortInfo m_portInfo;
    CCommOption m_commOption;
};
