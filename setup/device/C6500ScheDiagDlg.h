#pragma once
// "6500 Data Source Diagnostic": tests the whole data-source path of a YSI
// 6500 that answers Modbus. The device's properties are asked for first
// ("Device Properties"); a Modbus data source is then built on them and
// acquires on its own sample schedule (every 5 s, or at the device's log
// interval with "Run slow"), with one row per parameter showing its newest
// value and the main frame's panes showing the success rate and counts.
// Enter and Escape do nothing; Close during an acquisition needs a second
// press.

#include "platform/ui/CDialog.h"
#include "platform/ui/CStdCtrls.h"

#include <memory>
#include <vector>

class CBaseDataSrc;
class CParmObj;
class CSetupDeviceDlg;

class C6500ScheDiagDlg : public CDialog {
    DECLARE_DYNAMIC(C6500ScheDiagDlg)
public:
    enum { IDD = 20015 };
    enum { IDC_CLOSE = 977, IDC_TIME_LABEL = 1221, IDC_TIME = 1222, IDC_RUN_SLOW = 1223 };
    static constexpr UINT_PTR kTimerID = 13;
    static constexpr UINT kTimerMs = 200;
    static constexpr int kFastIntervalSec = 5;
    static constexpr int kMaxParms = 15;
    static constexpr int kQueueSize = 32;
    static constexpr int kRowGap = 3;
    static constexpr const char* kTooMany = "Only 15 parameters are allowed for each device.";
    static constexpr const char* kNoParms = "No parameter specified.";
    static constexpr const char* kInitFailed = "Unable to initialize I/O device.";
    static constexpr const char* kListFailed = "Unable to set parameter.";
    static constexpr const char* kVerifyFailed = "Unable to verify device parameter list.";
    static constexpr const char* kNoTimer = "Can't create timer.  Auto-function is not available.";

    explicit C6500ScheDiagDlg(CWnd* pParentWnd = nullptr);
    ~C6500ScheDiagDlg() override;

    BOOL DestroyWindow() override;

    CBaseDataSrc* GetDataSrc() const { return m_pDataSrc.get(); }
    int GetRowCount() const { return static_cast<int>(m_Rows.size()); }
    CStatic* GetRowLabel(int nRow) const { return m_Rows.at(static_cast<size_t>(nRow)).pLabel.get(); }
    CStatic* GetRowValue(int nRow) const { return m_Rows.at(static_cast<size_t>(nRow)).pValue.get(); }
    int GetSampleInterval() const { return m_bRunSlow ? m_nSlowIntervalSec : kFastIntervalSec; }
    int GetDataSpan() const { return m_nDataSpanSec; }

    // Called with the Device Properties dialog before it runs, so that the
    // caller (a test) can set what the dialog starts with.
    void (*m_pfnPrepareDeviceDlg)(CSetupDeviceDlg& dlg) = nullptr;

    int m_bRunSlow = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

    afx_msg void OnRunSlow();
    afx_msg void OnClose();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

private:
    struct Row {
        CParmObj* pParm;
        std::unique_ptr<CStatic> pLabel;
        std::unique_ptr<CStatic> pValue;
    };

    // The data source of the device the user describes, or null.
    std::unique_ptr<CBaseDataSrc> SetupDataSrc();
    void BuildRows();
    BOOL Acquire();
    void Display();

    std::unique_ptr<CBaseDataSrc> m_pDataSrc;
    int m_nSlowIntervalSec = 600;
    int m_nDataSpanSec = 300;
    int m_bBusy = 1;
    int m_bClosing = 0;
    int m_bIntervalChanged = 0;
    std::vector<Row> m_Rows;
};
