#pragma once
// The form views of the six laboratory server kinds: the server's settings
// on the left (port, slave address, base register, result folder and file
// prefix, scan interval and offset, and for two kinds the FTP destination),
// the served registers on the right, and the buttons that run and stop the
// server, edit its registers and save or load its XML configuration. Three
// kinds add a status line that counts down to the next scan and turns red
// when a register has no current reading. The kinds differ in data only
// (ServerKinds.h).
//
// The settings can be changed only with "Edit" ticked, the server started
// only with it clear, and while the server runs "Edit" is disabled. A value
// that fails its range check is refused with the range message and leaves
// the server's settings as they were.

#include "modbusserver/ui/ServerKinds.h"
#include "core/ui/CBrowseEdits.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CImageList.h"
#include "platform/ui/CListCtrl.h"
#include "widgets/CMyStatic.h"
#include "widgets/MySECBitmapFormView.h"

class CServerDoc;

class CServerView : public MySECBitmapFormView {
    DECLARE_DYNAMIC(CServerView)
public:
    enum {
        IDC_EDIT_BOX = 2466,
        IDC_RUN = 2484,
        IDC_COM_PORT = 1029,
        IDC_PORT_DESC = 2472,
        IDC_PORT_SETTINGS = 1019,
        IDC_SLAVE_ADDR = 1014,
        IDC_BASE_REG = 1013,
        IDC_PREFIX = 2491,
        IDC_FOLDER = 2490,
        IDC_INTERVAL = 1012,
        IDC_OFFSET = 2528,
        IDC_REG_LIST = 2483,
        IDC_LOAD = 2602,
        IDC_SAVE = 2135,
        IDC_EDIT_PARM = 1258,
        IDC_FTP_URL = 2492,
        IDC_FTP_USER = 2493,
        IDC_FTP_PASSWORD = 2494,
        IDC_STATUS = 2927,
    };
    static constexpr const char* kOffsetText = "Offset time must not be greater than the sample interval.";
    static constexpr COLORREF kStatusGreen = 0x8000;
    static constexpr COLORREF kStatusRed = 255;

    ~CServerView() override;

    CServerDoc* GetServerDoc() const;
    CModbusServer& GetServer() const;
    const CServerKindInfo& GetKindInfo() const { return m_info; }
    BOOL IsInitialised() const { return m_bInit; }

    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    void DoDataExchange(CDataExchange* pDX) override;

    // What the document calls.
    void RefreshReadings();
    void ShowCountdown(int nSeconds);
    int IsEditChecked() const { return m_bEdit; }
    // The server stopped (the user's Stop, or the main frame's restart).
    void OnServerStopped();
    void UpdateRunButton();

    CListCtrl& GetRegisterList() { return m_lcRegs; }
    CMyStatic& GetStatusLine() { return m_stStatus; }

    afx_msg void OnRun();
    afx_msg void OnEdit();
    afx_msg void OnPortSettings();
    afx_msg void OnSelchangeComPort();
    afx_msg void OnChangeReadOnly();
    afx_msg void OnChangeBaseReg();
    afx_msg void OnChangeSlaveAddr();
    afx_msg void OnChangeFolder();
    afx_msg void OnChangePrefix();
    afx_msg void OnChangeFtpUrl();
    afx_msg void OnChangeFtpUser();
    afx_msg void OnChangeFtpPassword();
    afx_msg void OnSaveConfig();
    afx_msg void OnEditParm();
    afx_msg void OnLoadConfig();

protected:
    CServerView(int nKind);
    DECLARE_MESSAGE_MAP()

private:
    void SetupRegisterList();
    void SetupStatusLine();
    void FillRows();
    void MembersFromServer();
    // The offset may not pass the interval; the schedule then takes both.
    BOOL ApplySchedule();
    // Reads the controls; FALSE (after the range message) when a value is
    // out of range, and the caller then changes nothing.
    BOOL ReadControls();
    void ShowPortDescription();
    CString ParameterText(const CModbusReg& reg) const;
    void StoreText(void (CModbusServerSettings::*pSet)(LPCTSTR), const CString& text);

    const CServerKindInfo& m_info;
    CComboBox m_cbComPort;
    CListCtrl m_lcRegs;
    CString m_strPortDesc;
    CString m_strFolder;
    CString m_strPrefix;
    CString m_strFtpUrl;
    CString m_strFtpUser;
    CString m_strFtpPassword;
    CMyBrowserFolderEdit m_FolderEdit;
    CImageList m_ImageList;
    CMyStatic m_stStatus;
    int m_bEdit = 0;
    UINT m_nInterval = 0;
    UINT m_nBaseReg = 0;
    UINT m_nSlaveAddr = 0;
    int m_nOffset = 0;
    BOOL m_bInit = FALSE;
};

class CDorevorView : public CServerView {
    DECLARE_DYNCREATE(CDorevorView)
public:
    CDorevorView();
};
class CBivioView : public CServerView {
    DECLARE_DYNCREATE(CBivioView)
public:
    CBivioView();
};
class CTFisherView : public CServerView {
    DECLARE_DYNCREATE(CTFisherView)
public:
    CTFisherView();
};
class CAgilentView : public CServerView {
    DECLARE_DYNCREATE(CAgilentView)
public:
    CAgilentView();
};
class CThermoTracefinderView : public CServerView {
    DECLARE_DYNCREATE(CThermoTracefinderView)
public:
    CThermoTracefinderView();
};
class CChromeleonView : public CServerView {
    DECLARE_DYNCREATE(CChromeleonView)
public:
    CChromeleonView();
};
