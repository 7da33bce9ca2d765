#pragma once
// The program's own progress box for device operations that open one
// themselves: the message box (CMsgDlg) seen through the link layer's
// progress interface. Start-up registers the maker, so detection,
// interrogation and the other long device operations show their progress
// and can be cancelled or stopped by the user.

#include "comm/CProgressBoxFactory.h"
#include "comm/CProgressDisplay.h"

#include <QPointer>
#include <QWidget>

class CMsgDlg;

class CMsgDlgProgressBox : public CProgressDisplay {
public:
    // Takes a box whose window exists; the window is destroyed (and the
    // box with it) when this object goes. The box can go first, with the
    // window that owns it: from then on this object shows nothing and
    // reports no cancel or stop.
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
    BOOL IsProgressWindowVisible() const override;
    void SetProgressParent(CWnd* pParent) override;

    // The box, or null once its window is gone (the box deleted itself).
    CMsgDlg* GetBox() const;

private:
    // The window is gone, or was hidden and not shown since.
    bool IsHiddenAlready() const;

    CMsgDlg* m_pBox;
    // The box's window: while it is still bound to the box, the box lives.
    QPointer<QWidget> m_pWindow;
};

class CMsgDlgProgressBoxFactory : public CProgressBoxFactory {
public:
    // A shown message box, or null when its window cannot be created.
    std::unique_ptr<CProgressDisplay> CreateProgressBox() override;
};
