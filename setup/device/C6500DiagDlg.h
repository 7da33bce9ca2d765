#pragma once
// "6500 Diagnostic": a raw test bench for a YSI 6500 sonde that answers
// Modbus ASCII, outside any project. The user picks up to eight parameters,
// sends the list to the dialog's own Modbus parameter source, and reads
// the values once or every 1013 ms. A tick never starts while a read
// waits; Close pressed during a read only stops the automatic reads, a
// further Close ends the dialog. Enter and Escape do nothing.

#include "drivers/instruments/sondes/CModbusParmSrc.h"
#include "platform/afx/CPtrArray.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CDialog.h"

#include <array>

class C6500DiagDlg : public CDialog {
    DECLARE_DYNAMIC(C6500DiagDlg)
public:
    enum { IDD = 23065 };
    enum {
        IDC_BASE_ADDRESS = 935,
        IDC_SONDE_ADDRESS = 939,
        IDC_PORT = 1035,
        IDC_SET_PARM = 975,
        IDC_SINGLE = 976,
        IDC_AUTO = 978,
        IDC_PORT_SETTING = 1019,
        IDC_CLOSE = 977,
    };
    static constexpr int kRows = 8;
    static constexpr int kComboIDs[kRows] = {946, 955, 961, 964, 967, 969, 971, 973};
    static constexpr int kValueIDs[kRows] = {951, 959, 962, 966, 968, 970, 972, 974};
    static constexpr UINT_PTR kTimerID = 13;
    static constexpr UINT kTimerMs = 1013;
    static constexpr int kRingSize = 16;
    static constexpr int kReadInterval = 10;
    static constexpr const char* kListFailed = "Fail setting device parameter list.";
    static constexpr const char* kNoList = "Error: Parameter has not been set.";
    static constexpr const char* kUpdateFailed = "Fail updating data.";

    explicit C6500DiagDlg(CWnd* pParentWnd = nullptr);
    ~C6500DiagDlg() override;

    BOOL DestroyWindow() override;

    CModbusParmSrc& GetParmSrc() { return m_ParmSrc; }
    BOOL IsListSet() const { return m_bListSet; }
    BOOL IsAutoRunning() const { return m_bAuto; }

    std::array<CComboBox, kRows> m_Combos;
    std::array<CString, kRows> m_strValues;
    CString m_strPort;
    CDWordArray m_NIDs;
    BYTE m_nBaseAddress = 1;
    BYTE m_nSondeAddress = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

    afx_msg void OnAddressChange();
    afx_msg void OnSetParm();
    afx_msg void OnSingle();
    afx_msg void OnAuto();
    afx_msg void OnPortSetting();
    afx_msg void OnClose();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

private:
    void FillCombos();
    // Reads the two address edits that hold a whole byte, and gives their
    // sum to the parameter source.
    void ApplyAddresses();
    void Update();
    void EnableControls(BOOL bEnable);

    CModbusParmSrc m_ParmSrc;
    int m_bBusy = 1;
    int m_bListSet = 0;
    int m_bAuto = 0;
    int m_bClosing = 0;
};
