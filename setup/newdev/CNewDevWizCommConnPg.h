#pragma once
// The new-device wizard's connection page: the kind of link that reaches
// the device (direct, modem, radio, TCP/IP, through a Pelk logger, ...)
// and the hop chain it makes. The first hop is always of the chosen kind;
// a kind that goes through a logger adds a logger hop (kind 7) whose
// number holds the logger address, the logger port and the cascade.
//
// Each kind starts from the hop the user last gave it, kept in the
// persistent settings with the last kind chosen, so switching kinds back
// and forth brings every kind's number and ports back.

#include "comm/CCommOption.h"
#include "platform/afx/CString.h"
#include "setup/newdev/CNewDevWizBasePg.h"

class CCommConnection;
class CComboBox;

class CNewDevWizCommConnPg : public CNewDevWizBasePg {
    DECLARE_DYNAMIC(CNewDevWizCommConnPg)
public:
    enum { IDD = 23061 };
    static constexpr int IDC_NUMBER = 1149;
    static constexpr int IDC_IP_PORT = 1151;
    static constexpr int IDC_LOGGER_ADDR = 1154;
    static constexpr int IDC_KIND = 1268;
    static constexpr int IDC_LOGGER_PORT = 1273;
    static constexpr int IDC_NUMBER_LABEL = 1274;
    static constexpr int IDC_LOGGER_ADDR_LABEL = 1277;
    static constexpr int IDC_ADVANCED = 1287;
    static constexpr int IDC_LOGGER_ADDR_RANGE = 1484;
    static constexpr int IDC_CASCADE = 1701;
    static constexpr int IDC_LOGGER_PORT_LABEL = 1861;
    static constexpr int IDC_IP_PORT_LABEL = 2681;
    static constexpr int MaxLoggerAddr = 254;
    static constexpr int MaxRouteAddr = 255;

    CNewDevWizCommConnPg();

    // The hop chain the device is created with.
    CCommOption& GetCommOption() { return m_CommOption; }
    const CCommOption& GetCommOption() const { return m_CommOption; }
    // The first hop, null before the page was first shown.
    const CCommConnection* GetFirstHop() const { return m_CommOption.GetConnection(0); }
    // The name of the first hop's kind, as the Summary shows it.
    virtual CString GetConnectionText() const;

    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    LRESULT OnWizardNext() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnKindSelChange();
    afx_msg void OnAdvanced();
    afx_msg void OnCascade();
    afx_msg void OnLoggerPortSelChange() {}
    afx_msg void OnNumberChange() {}

    DECLARE_MESSAGE_MAP()

private:
    CComboBox* KindCombo() const;
    int SelectedKind() const;

    // Refills the kind list when the device type changed since the last
    // fill and loads the remembered connection for it.
    void FillKindsForDevice();
    // Makes the chain the remembered one of the kind selected (or of the
    // first kind offered) and shows its values.
    void LoadConnection();
    // Reads the route hop's logger values into the page.
    void LoadLoggerValues();
    // Takes what the page shows into the current hops and remembers them.
    void StoreConnection();
    // Stores the current hops, switches to the selected kind and shows the
    // controls of its first hop.
    BOOL ApplyKind();
    void ShowKindControls(const CCommConnection& hop);
    BOOL IsChainComplete() const;

    CString m_strNumber;
    CString m_strNumberLabel;
    int m_nLoggerPort = -1;
    int m_nLoggerAddr = 1;
    // Shown from the first hop, which a new hop starts at DefaultIPPort.
    int m_nIPPort = 0;
    CCommOption m_CommOption;
    int m_bCascade = 0;
    int m_nCascadeAddr = 0;
    int m_nCascadePort = 0;
    DWORD m_dwFilledDevType = static_cast<DWORD>(-1);
};
