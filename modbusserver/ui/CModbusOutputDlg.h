#pragma once
// "Quorix Modbus Output": the settings with which a logger's parameter
// source writes each logged sample set to a Modbus slave. The caller copies
// the settings into m_Output before DoModal and back out after OK.

#include "modbusserver/CModbusOutput.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CDialog.h"

class CModbusOutputDlg : public CDialog {
public:
    static constexpr UINT IDD = 864;
    enum {
        IDC_ENABLE = 2299,
        IDC_COM_PORT = 1029,
        IDC_PORT_DESC = 1017,
        IDC_PORT_SETTINGS = 1019,
        IDC_SLAVE_ADDR = 2884,
        IDC_BEGIN_REG = 1685,
        IDC_TIMEOUT = 1260,
        IDC_TIMESTAMP = 2883,
        IDC_BIG_ENDIAN = 2882,
        IDC_LITTLE_ENDIAN = 1301,
        IDC_OK = 977,
        IDC_CANCEL = 1000,
    };

    explicit CModbusOutputDlg(CWnd* pParentWnd = nullptr);

    CModbusOutput m_Output;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;

    afx_msg void OnEnable();
    afx_msg void OnSelchangeComPort();
    afx_msg void OnPortSettings();
    afx_msg void OnOkButton();
    afx_msg void OnCancelButton();

    DECLARE_MESSAGE_MAP()

private:
    void EnableControls();
    void ShowPortDescription();

    CComboBox m_cbComPort;
    CString m_strPortDesc;
    int m_bEnabled = 0;
    UINT m_nSlaveAddr = 1;
    UINT m_nBeginReg = 0;
    int m_nTimeout = 0;
    int m_nTimeStamp = 0;
    int m_nWordOrder = 0;
};
