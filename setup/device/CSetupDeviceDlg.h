#pragma once
// "Device Properties": what a data source needs before it can talk to a
// device (address, name, log interval, port settings, connection with its
// number, and the parameter list, picked by hand or read from the device).
// The caller fills the members, runs the dialog and reads them back after
// IDOK. The device kind chooses the parameter dialog of Change... and
// whether Detect asks the data source's device for its list.

#include "comm/CCommOption.h"
#include "comm/CCommPortInfo.h"
#include "core/CMyArrays.h"
#include "core/ui/CBaseDlg.h"
#include "platform/ui/CComboBox.h"

class CBaseDataSrc;

class CSetupDeviceDlg : public CBaseDlg {
    DECLARE_DYNAMIC(CSetupDeviceDlg)
public:
    enum { IDD = 23067 };
    enum {
        IDC_PARMS = 1021,
        IDC_PORT = 1017,
        IDC_ADDRESS = 1001,
        IDC_NAME = 1004,
        IDC_INTERVAL = 1142,
        IDC_CONNECTION = 1268,
        IDC_PHONE = 1149,
        IDC_PHONE_LABEL = 1274,
        IDC_PORT_SETTING = 1019,
        IDC_MODEM_SETTING = 1287,
        IDC_CHANGE = 1270,
        IDC_DETECT = 1031,
        IDC_OK = 977,
        IDC_CANCEL = 1000,
    };
    // The connection list, whose index is the hop type.
    static constexpr const char* kConnections[] = {
        "Direct Connect",        "Spread Spectrum Radio", "Phone Modem",           "Cellular Modem",
        "Addressable Converter", "IrDA Spanlet Adapter",  "IrDA Twinport Adapter", "Orra7370 Communication hub",
    };
    static constexpr int kDirect = 0;
    static constexpr int kPhoneModem = 2;
    static constexpr int kCellularModem = 3;
    static constexpr int kAddressable = 4;
    static constexpr int kMaxIntervalChars = 16;
    static constexpr const char* kNoName =
        "You have not set the device name.  Would you like to go back and set it?";
    static constexpr const char* kInitFailed = "Unable to initialize I/O device.";
    static constexpr const char* kDetectFailed = "Unable to detect device parameter.";
    static constexpr const char* kNoneDetected = "No device parameters detected.";

    explicit CSetupDeviceDlg(CBaseDataSrc* pDataSrc, CWnd* pParentWnd = nullptr);
    ~CSetupDeviceDlg() override;

    // The title of Change...'s parameter dialog for a kind; null for a kind
    // that has none of its own.
    static const char* ChangeTitle(int nKind);
    // Whether Detect reads the list from the device for a kind.
    static BOOL DetectsParmList(int nKind);

    CString m_strPort;
    int m_nAddress = 1;
    CString m_strName;
    CString m_strInterval;
    int m_nConnIndex = 0;
    CString m_strPhone;
    // The number's label, as the template words it; OK names it.
    CString m_strPhoneLabel = "Phone &Number";
    CCommPortInfo m_PortInfo;
    CMyDWordArray m_NIDs;
    CMyWordArray m_Shown;
    int m_nKind = 0;
    int m_bAddressLocked = 0;
    CCommOption m_Option;
    int m_nIntervalSec = 300;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

    afx_msg void OnPortSetting();
    afx_msg void OnSelchangeConnection();
    afx_msg void OnModemSetting();
    afx_msg void OnChange();
    afx_msg void OnDetect();
    afx_msg void OnOKButton();
    afx_msg void OnCancelButton();
    DECLARE_MESSAGE_MAP()

private:
    void FillList();
    void ApplyConnectionLayout();
    void ResetShownFlags();
    void ShowItem(int nID, BOOL bShow);
    // Hands the address, port and connection to the data source and reads
    // the device's list into the NID list; the list stays as it was when
    // nothing was read.
    void DetectParmList();

    CBaseDataSrc* m_pDataSrc;
    CListBox m_ParmList;
    CComboBox m_ConnCombo;
};
