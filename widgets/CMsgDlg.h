#pragma once
// The message box of device operations: a modeless box with a caption, two
// message lines, an animation and Cancel, Stop and Progress buttons. A
// device operation writes its progress into it and polls its flags between
// steps; every poll dispatches the waiting window events, so the program
// stays responsive and a click on a button is seen by the next poll.
//
// Escape, Enter and the close box do nothing: only the box's own buttons
// act. A CMsgDlg deletes itself when its window is destroyed.

#include "platform/ui/CCommonCtrls.h"
#include "platform/ui/CDialog.h"

class CMsgBaseDlg : public CDialog {
    DECLARE_DYNAMIC(CMsgBaseDlg)
public:
    CMsgBaseDlg(UINT nIDTemplate, CWnd* pParentWnd);

    // In the order of the program's calls through a CMsgBaseDlg pointer.
    virtual BOOL CreateDlg();
    virtual BOOL CheckCancel();
    virtual void ResetCancel();
    virtual BOOL CheckProgress();
    virtual void ResetProgress();
    virtual BOOL CheckStop();
    virtual void ResetStop();
    virtual void SetCancelText(LPCTSTR lpszText);
    virtual void SetMsgID(int nLine, UINT nID);
    // Line 0 is the caption, set on the window at once; lines 1 and 2 are
    // stored; any other line changes nothing.
    virtual void SetMsg(int nLine, LPCTSTR lpszText);
    virtual void SetMsgQuiet(int nLine, LPCTSTR lpszText);
    virtual void SetProgressText(LPCTSTR lpszText);
    virtual void SetStopText(LPCTSTR lpszText);
    virtual void HideStop(BOOL bHide);
    virtual void DisableStop(BOOL bDisable);
    virtual void HideProgress(BOOL bHide);
    virtual void DisableProgress(BOOL bDisable);
    virtual void DisableCancel(BOOL bDisable);
    virtual void HideCancel(BOOL bHide);
    virtual void RequestCancel();
    virtual void ToggleProgress();
    virtual void RequestStop();

    // The caption (0), line 1 or line 2; empty for any other line.
    CString GetMsg(int nLine) const;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    // Dispatches the events waiting now.
    void PumpMessages();
    BOOL StoreLine(int nLine, LPCTSTR lpszText);

    CString m_strCaption;
    CString m_strLine1;
    CString m_strLine2;
    BOOL m_bCancel = FALSE;
    BOOL m_bProgress = TRUE;
    BOOL m_bStop = FALSE;
};

class CMsgDlg : public CMsgBaseDlg {
    DECLARE_DYNAMIC(CMsgDlg)
public:
    static constexpr UINT IDD = 23074;
    static constexpr int IDC_ANIMATE = 1278;
    static constexpr int IDC_LINE1 = 1113;
    static constexpr int IDC_LINE2 = 1115;
    static constexpr int IDC_CANCEL = 1000;
    static constexpr int IDC_STOP = 1002;
    static constexpr int IDC_PROGRESS = 2625;

    explicit CMsgDlg(CWnd* pParentWnd = nullptr);

    BOOL CreateDlg() override;
    void SetCancelText(LPCTSTR lpszText) override;
    void SetMsg(int nLine, LPCTSTR lpszText) override;
    void SetMsgQuiet(int nLine, LPCTSTR lpszText) override;
    void SetProgressText(LPCTSTR lpszText) override;
    void SetStopText(LPCTSTR lpszText) override;
    void HideStop(BOOL bHide) override;
    void DisableStop(BOOL bDisable) override;
    void HideProgress(BOOL bHide) override;
    void DisableProgress(BOOL bDisable) override;
    void DisableCancel(BOOL bDisable) override;
    void HideCancel(BOOL bHide) override;
    void ToggleProgress() override;

    // Only line 1 is supported.
    void SetMsgText(int nLine, LPCTSTR lpszText);

    BOOL IsAnimationOpen() const { return m_bAnimateOpen; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void PostNcDestroy() override;

    afx_msg void OnDestroy();
    afx_msg void OnCancelClicked();
    afx_msg void OnProgressClicked();
    afx_msg void OnStopClicked();

    CAnimateCtrl m_Animate;
    BOOL m_bAnimateOpen = FALSE;

    DECLARE_MESSAGE_MAP()

private:
    void ShowButton(int nID, BOOL bHide);
    void EnableButton(int nID, BOOL bDisable);
};
