#pragma once
// "Korvane Pelk Code Update": the service form of the logger firmware
// update. It programs a plain Intel HEX file through the logger's boot
// loader, can resume an interrupted programming from a flash page, and lets
// the user name the CPU when the boot loader reports one the update does
// not know. The form, its link to the logger (PC port, kind of link,
// number, relay loggers) and the connection are shared with the Pelk-V2
// update (CCodeUpdateV2Dlg), which differs in what Update does.
//
// The dialog owns a smart-sensor parameter source whose protocol object
// speaks the logger protocol; the link is opened for one update and closed
// after it. Enter and Escape do nothing: button 1000 (and the close box,
// which presses it) closes the dialog, or
// cancels a running update.

#include "comm/CCommOption.h"
#include "comm/CCommPortInfo.h"
#include "comm/CConnectionChainEditor.h"
#include "core/ui/CBrowseEdits.h"
#include "platform/ui/CDialog.h"

#include <memory>

class CBaseFile;
class CCommConnection;
class COrra630ParmSrc;
class CCommKorvane;
class CMsgDlgProgressBox;

class CCodeUpdateDlg : public CDialog {
    DECLARE_DYNAMIC(CCodeUpdateDlg)
public:
    static constexpr UINT IDD = 251;
    static constexpr int IDC_STATUS = 937;
    static constexpr int IDC_CLOSE = 1000;
    static constexpr int IDC_PORT_DESC = 1017;
    static constexpr int IDC_PORT_SETTINGS = 1019;
    static constexpr int IDC_NUMBER = 1149;
    static constexpr int IDC_CONNECTION = 1268;
    static constexpr int IDC_RELAY_PORT = 1273;
    static constexpr int IDC_NUMBER_LABEL = 1274;
    static constexpr int IDC_CUSTOMIZE = 1287;
    static constexpr int IDC_RELAY = 1480;
    static constexpr int IDC_RELAY_ADDR = 1484;
    static constexpr int IDC_UPDATE = 1492;
    static constexpr int IDC_LOGGER_ADDR = 1620;
    static constexpr int IDC_FILE = 1660;
    static constexpr int IDC_VERIFY = 1664;
    static constexpr int IDC_CASCADE = 1701;
    static constexpr int IDC_START_PAGE = 2634;
    static constexpr int IDC_IP_PORT = 2680;
    static constexpr int IDC_IP_PORT_LABEL = 2681;
    // The hop type of a relay through another logger.
    static constexpr int RelayConnType = 7;

    explicit CCodeUpdateDlg(CWnd* pParent = nullptr);
    ~CCodeUpdateDlg() override;

    // Opens (TRUE) or closes (FALSE) the link to the logger with the
    // form's settings; FALSE, after its message, when that fails.
    BOOL ConnectCodeUpdateDevice(BOOL bOpen);

    BOOL IsBusy() const { return m_bBusy; }
    DWORD GetCpuSignature() const { return m_dwCpuSignature; }

    CString m_strFilePath;
    CString m_strStatus;
    CString m_strPortDesc;
    CString m_strNumber;
    CString m_strNumberLabel;
    int m_nIPPort = 500;
    int m_nLoggerAddr = 1;
    int m_bRelay = 0;
    int m_nRelayAddr = 1;
    int m_nRelayPort = -1;
    int m_nStartPage = 0;
    int m_nConnType = 0;
    int m_bCascade = 0;
    int m_nCascadeAddr = 0;
    int m_nCascadePort = 0;

protected:
    // What differs between the forms built on this one.
    struct Form {
        UINT nIDTemplate;
        // The kinds of link offered, ending with -1.
        const int* pConnKinds;
        UINT nBrowseTitleID;
        UINT nBrowseFilterID;
    };
    CCodeUpdateDlg(const Form& form, CWnd* pParent);

    // The Update button's work, with the controls' values taken.
    virtual void RunUpdate();

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override {}
    void OnCancel() override {}

    afx_msg void OnPortSettings();
    afx_msg void OnConnTypeChange();
    afx_msg void OnModemSettings();
    afx_msg void OnRelayCheck();
    afx_msg void OnRelayRouteUpdate();
    afx_msg void OnCascade();
    afx_msg void OnUpdateButton();
    afx_msg void OnCloseButton();
    afx_msg void OnDestroy();

    DECLARE_MESSAGE_MAP()

    // ---- for the update runs
    void SetStatus(LPCTSTR text);
    // Update and button 1000 on or off together.
    void EnableButtons(BOOL bEnable);
    // An update begins: the cancel flag cleared, the busy flag set, button
    // 1000 reads "Cancel" and cancels.
    void BeginRun();
    // The update is over: the link closed, "User canceled!" when it was
    // cancelled, the buttons back and button 1000 reads "Close".
    void EndRun();
    BOOL IsCancelled() const { return m_bCancel; }
    void Cancel() { m_bCancel = TRUE; }
    // The protocol object of the owned parameter source.
    CCommKorvane* GetComm() const;
    // The form's port settings onto the link (after a boot loader's).
    void RestorePortSettings();
    // Other settings for the open link: the boot loader's.
    void SetLinkPortSettings(const CCommPortInfo& info);
    const CCommPortInfo& GetPortInfo() const { return m_portInfo; }

    std::unique_ptr<COrra630ParmSrc> m_pParmSrc;
    DWORD m_dwCpuSignature = 0;

private:
    class CProgramView;
    // The single-dialog update's steps (CCodeUpdateDlgUpdate.cpp).
    BOOL ReadLoggerID(BOOL bSkip, WORD& nDeviceID, WORD& nVersion, WORD& nBuild, WORD& nHardware);
    BOOL CheckBootLoaderTwice(BOOL bSkip, const CCommPortInfo& bootPort);
    void EnterBootLoader(BOOL bSkip, WORD nDeviceID);
    void ReadBootLoaderID(BOOL bSkip, WORD& nDeviceID, WORD& nVersion, WORD& nBuild, WORD& nHardware);
    void ProgramFile(BOOL bSkip, CBaseFile& file, WORD nDeviceID, WORD nVersion, WORD nBuild, WORD nHardware);

    void LoadLinkDefaults();
    void FillConnectionCombo();
    void EnableRelayControls();
    CCommConnection* FirstHop();
    CConnectionChainEditor ChainEditor();

    Form m_form;
    CMyBrowserFileEdit m_fileEdit;
    CCommPortInfo m_portInfo;
    CCommOption m_commOption;
    // The port settings' status window: the link polls its Cancel.
    std::unique_ptr<CMsgDlgProgressBox> m_pStatusBox;
    BOOL m_bCancel = FALSE;
    BOOL m_bBusy = FALSE;
    BOOL m_bConnected = FALSE;
};
