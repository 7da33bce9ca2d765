#pragma once
// The new-device wizard's COM port page: the serial port of the computer
// that the device's first hop leaves from, with its settings. Each time it
// is shown it puts back the baud rate and handshake the connection kind
// and the device need; the port the user picked stays.

#include "comm/CCommPortInfo.h"
#include "platform/afx/CString.h"
#include "setup/newdev/CNewDevWizBasePg.h"


class CNewDevWizCommPortPg : public CNewDevWizBasePg {
    DECLARE_DYNAMIC(CNewDevWizCommPortPg)
public:
    enum { IDD = 23062 };
    static constexpr int IDC_DESCRIPTION = 1017;
    static constexpr int IDC_ADVANCED = 1019;
    static constexpr int IDC_PORT = 1029;

    CNewDevWizCommPortPg();

    // The settings the device is created with.
    CCommPortInfo& GetPortInfo() { return m_PortInfo; }
    const CCommPortInfo& GetPortInfo() const { return m_PortInfo; }
    // The settings as the page last showed them; empty when it never was.
    virtual CString GetPortDescription() const { return m_strDescription; }

    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnAdvanced();
    afx_msg void OnPortSelChange();

    DECLARE_MESSAGE_MAP()

private:
    // Baud rate and handshake by the connection kind and the device type.
    void ApplyConnectionDefaults();
    void ShowSettings();

    int m_nPort = -1;
    CString m_strDescription;
    CCommPortInfo m_PortInfo;
};
