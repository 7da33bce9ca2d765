#pragma once
// Edits one action of an expression alarm: its type (none, e-mail, set or
// clear a Pelk logger's digital output 0) and, by type, the address and
// message or the logger. The dialog reads the given action (not owned, may
// be null) and leaves the result in its fields; the caller applies them to
// its slot after IDOK. Type 0 ("None") empties the slot.

#include "platform/afx/CString.h"
#include "platform/ui/CDialog.h"

class AlarmAction;
class CQuorixDoc;

class CDefQLVAlarmActionDlg : public CDialog {
    DECLARE_DYNAMIC(CDefQLVAlarmActionDlg)
public:
    enum { IDD = 23271 };
    enum {
        IDC_TYPE = 2784,
        IDC_LOGGER = 2793,
        IDC_LOGGER_LABEL = 2826,
        IDC_MESSAGE = 1694,
        IDC_MESSAGE_LABEL = 2786,
        IDC_ADDRESS = 1687,
        IDC_ADDRESS_LABEL = 2787,
    };
    static constexpr int kTypeCount = 4;
    static constexpr const char* kSelectLogger = "Please select an Pelk.";
    static constexpr const char* kEmptyMessage = "Empty email message.";
    static constexpr const char* kEmptyAddress = "Empty email address.";

    CDefQLVAlarmActionDlg(CQuorixDoc* pDoc, AlarmAction* pAction, CWnd* pParent = nullptr);

    int m_nType = 0;
    int m_nLoggerID = -1;
    int m_nChannel = 0;
    int m_nState = 0;
    CString m_strAddress;
    CString m_strMessage;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnTypeChanged();
    afx_msg void OnLoggerChanged();

    DECLARE_MESSAGE_MAP()

private:
    void FillLoggers();
    void FillTypes();
    void TakeAction();
    void ApplyTypeSelection();
    void ApplyLoggerSelection();
    void ShowControl(int nID, BOOL bShow);

    CQuorixDoc* m_pDoc;
    AlarmAction* m_pAction;
};
