#pragma once
// Copies chosen settings of one logger to other devices of the project:
// the parameters' alarms and data flags (between parameters the devices
// report under the same NID), the interrogation schedule and the clock
// synchronisation schedule. The caller saves the project afterwards.

#include "platform/ui/CDialog.h"
#include "platform/ui/CListCtrl.h"

class CBaseDataSrc;
class CQuorixDoc;

class CKiv2_CopyDataSrcSettingDlg : public CDialog {
    DECLARE_DYNAMIC(CKiv2_CopyDataSrcSettingDlg)
public:
    static constexpr UINT IDD = 814;
    static constexpr int IDC_ALARM = 2590;
    static constexpr int IDC_INTERROGATION = 2591;
    static constexpr int IDC_SOURCE = 2592;
    static constexpr int IDC_TARGETS = 2593;
    static constexpr int IDC_DATA_FLAG = 2594;
    static constexpr int IDC_SYNC_RTC = 2595;
    static constexpr int IDC_COPY = 1047;
    static constexpr int IDC_CLOSE = 1259;

    CKiv2_CopyDataSrcSettingDlg(CBaseDataSrc* pSource, CQuorixDoc* pDoc, CWnd* pParent = nullptr);

    // What each copy does; TRUE when anything was copied.
    static BOOL CopyAlarms(CBaseDataSrc& source, CBaseDataSrc& target);
    static BOOL CopyDataFlags(CBaseDataSrc& source, CBaseDataSrc& target);
    static BOOL CopyInterrogationSchedule(CBaseDataSrc& source, CBaseDataSrc& target);
    static BOOL CopySyncRTCSchedule(CBaseDataSrc& source, CBaseDataSrc& target);

    CListCtrl& GetTargetList() { return m_Targets; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Enter does nothing; Escape ends the dialog.
    void OnOK() override;

    afx_msg void OnCopy();
    afx_msg void OnClose();

    DECLARE_MESSAGE_MAP()

private:
    void AddDeviceRow(const CString& siteName, int nDataSrcIdx, const CString& nodeName);

    CListCtrl m_Targets;
    CString m_strSource;
    int m_bAlarm = 0;
    int m_bInterrogation = 0;
    int m_bDataFlag = 0;
    int m_bSyncRTC = 0;
    CBaseDataSrc* m_pSource;
    CQuorixDoc* m_pDoc;
};
