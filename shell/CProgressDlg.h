#pragma once
// The progress box: a caption, a bar with its percentage and a Cancel
// button, for operations whose length is known. It disables its owner
// window while it is shown and enables it again when it goes; its creator
// destroys and deletes it. Cancel (also Escape and Enter) sets a flag that
// CheckCancel reports once.

#include "platform/ui/CCommonCtrls.h"
#include "platform/ui/CDialog.h"

class CProgressDlg : public CDialog {
    DECLARE_DYNAMIC(CProgressDlg)
public:
    static constexpr UINT IDD = 255;
    static constexpr UINT IDS_PROGRESS_CAPTION = 256;
    static constexpr int IDC_PROGRESS = 1006;
    static constexpr int IDC_PERCENT = 1009;
    static constexpr int IDC_STATUS = 1011;

    // nCaptionID 0 gives the caption "Progress".
    explicit CProgressDlg(UINT nCaptionID = 0);
    ~CProgressDlg() override;

    BOOL Create(CWnd* pParent = nullptr);
    void SetRange(int nLower, int nUpper);
    void SetStep(int nStep);
    // Each pumps the waiting events first and returns the previous position.
    int SetPos(int nPos);
    int OffsetPos(int nPos);
    int StepIt();
    BOOL CheckCancel();
    void SetStatusText(LPCTSTR lpszText);
    void DisableCancel();
    void HideCancel();
    BOOL DestroyWindow() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    void PumpMessages();
    void UpdatePercent(int nPos);
    void ReEnableOwner();

    CProgressCtrl m_Progress;
    UINT m_nCaptionID;
    int m_nLower = 0;
    int m_nUpper = 100;
    int m_nStep = 10;
    BOOL m_bCancel = FALSE;
    BOOL m_bParentDisabled = FALSE;
};
