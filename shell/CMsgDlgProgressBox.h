#pragma once
// The program's own progress box for device operations that open one
// themselves: the message box (CMsgDlg) seen through the link layer's
// progress interface. Start-up registers the maker, so detection,
// interrogation and the other long device operations show their progress
// and can be cancelled or stopped by the user.

#include "comm/CProgressBoxFactory.h"
#include "comm/CProgressDisplay.h"

class CMsgDlg;

class CMsgDlgProgressBox : public CProgressDisplay {
public:
    // Takes a box whose window exists; the window is destroyed (and the
    // box with it) when this object goes.
    explicit CMsgDlgProgressBox(CMsgDlg* pBox);
    ~CMsgDlgProgressBox() override;
    CMsgDlgProgressBox(const CMsgDlgProgressBox&) = delete;
    CMsgDlgProgressBox& operator=(const CMsgDlgProgressBox&) = delete;

    BOOL CheckCancel() override;
    BOOL CheckStop() override;
    void ResetCancel() override;
    void SetCancel() override;
    void ResetStop() override;
    void HideStop(BOOL bHide) override;
    void SetMsg(int nLine, LPCTSTR text) override;
    void SetMsgID(int nLine, UINT nID) override;
    CString GetMsgText(int nLine) const override;
    void ShowProgressWindow(BOOL bShow) override;
    void SetProgressParent(CWnd* pParent) override;

    CMsgDlg* GetBox() const { return m_pBox; }

private:
    CMsgDlg* m_pBox;
};

class CMsgDlgProgressBoxFactory : public CProgressBoxFactory {
public:
    // A shown message box, or null when its window cannot be created.
    std::unique_ptr<CProgressDisplay> CreateProgressBox() override;
};
