#pragma once
// "Alarm Action": edits one action of a threshold alarm, its type and the
// settings the type needs. The caller copies the action into m_Act before
// the modal run and takes it back after IDOK; on Cancel the copy is thrown
// away. Enter, Esc and the close box leave it open (977 and 1000 end it).

#include "alarms/CAlarmAct.h"
#include "core/ui/CBaseDlg.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/SECBrowseFileEdit.h"

class CMyStringArray;
class CQuorixDoc;

class CAlarmActDlg : public CBaseDlg {
    DECLARE_DYNAMIC(CAlarmActDlg)
public:
    enum { IDD = 160 };
    enum {
        IDC_ACTION = 1112,
        IDC_FLASH_MSG = 1121,
        IDC_WAVE_FILE = 1119,
        IDC_NUMBER = 1117,
        IDC_VOICE_FILE = 1130,
        IDC_MODEM_PORT = 2818,
        IDC_ADDRESS = 1123,
        IDC_ADDRESS_LABEL = 1136,
        IDC_MESSAGE = 1126,
        IDC_FILE_NAME = 1125,
        IDC_BOTTLE = 1120,
        IDC_VOLUME = 1122,
        IDC_DIO_CHANNEL = 1124,
        IDC_PULSE_WIDTH = 1127,
        IDC_PELK_ID = 1129,
        IDC_HINT = 2662,
    };

    // The document is only searched for sampler and logger devices; null
    // refuses the types that need one.
    explicit CAlarmActDlg(CQuorixDoc* pDoc, CWnd* pParent = nullptr);

    CAlarmAct m_Act;

    // Splits a ";"-separated list as the address and number fields are
    // read: up to each ";" that is not the first character, one entry; the
    // rest (or a text that begins with ";") is the last entry, whole.
    static void SplitList(const CString& text, CMyStringArray& entries);
    // The entries joined by ";".
    static CString JoinList(const CMyStringArray& entries);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnSelChangeAction();
    afx_msg void OnGuardedOK();
    afx_msg void OnGuardedCancel();
    DECLARE_MESSAGE_MAP()

private:
    void LoadFields();
    // Reads the controls and the selected type, and checks that the
    // project holds what the type needs; FALSE after the refusal's message.
    BOOL ReadType(int& nType);
    BOOL CheckTypeDevices(int nType);
    void ShowMailNotices(int nType);
    void ShowControlsFor(int nType);
    BOOL StoreFields(int nType);

    CQuorixDoc* m_pDoc;
    CComboBox m_cbAction;
    SECBrowseFileEdit m_edWaveFile;
    SECBrowseFileEdit m_edVoiceFile;

    CString m_strFlashMsg;
    CString m_strWaveFile;
    CString m_strNumber;
    CString m_strVoiceFile;
    int m_nModemPort = 1;
    CString m_strAddress;
    CString m_strMessage;
    CString m_strFileName;
    int m_nBottle = 0;
    int m_nVolume = 0;
    int m_nDIOChannel = 0;
    int m_nPulseWidth = 0;
    int m_nPelkID = 0;
};
