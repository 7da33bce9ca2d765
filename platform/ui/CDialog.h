#pragma once
// CDialog: a dialog built from a template of the resource store.
//
// DoModal shows it modally and returns the value given to EndDialog (or -1
// when the template is missing); Create shows it modeless. OnInitDialog
// runs once the controls exist (the base loads the members into the
// controls); OnOK validates and stores the members and ends with IDOK;
// OnCancel ends with IDCANCEL. Enter presses the default button (IDOK when
// there is none), Escape and the close box send IDCANCEL, so a dialog whose
// OnOK and OnCancel do nothing stays open until one of its own buttons
// closes it. Such a dialog may name the button its close box presses
// (SetCloseBoxButton), so that Escape alone is ignored.

#include "platform/ui/CWnd.h"

class QEventLoop;

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog();
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    virtual INT_PTR DoModal();
    // Modeless; the window shows at once when the template has "visible".
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    void EndDialog(int nResult);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    void SetDefID(UINT nID);
    DWORD GetDefID() const;
    void GotoDlgCtrl(CWnd* pWndCtrl);
    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;

    BOOL IsModal() const { return m_bInModal ? TRUE : FALSE; }
    // TRUE once EndDialog has ended the modal run under way: how whoever
    // answers a modal window tells whether a key or the close box closed it.
    BOOL HasEnded() const { return m_bEnded ? TRUE : FALSE; }
    UINT GetTemplateID() const { return m_nIDTemplate; }

    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnQtEvent(QEvent* event) override;

    // The template id, as MFC names it.
    UINT m_nIDHelp = 0;
    CWnd* m_pParentWnd = nullptr;

protected:
    // Builds the dialog's window and controls and runs OnInitDialog. A
    // child dialog (a property page, a form view, a page in a tab control)
    // goes into its parent's client area.
    BOOL CreateDialogWindow(CWnd* pParentWnd, BOOL bChild);

    UINT m_nIDTemplate = 0;

    // The close box clicks this button of the dialog (when it is enabled)
    // instead of sending IDCANCEL: for a dialog that ignores Escape but has
    // a Close, Exit or Cancel button of its own.
    void SetCloseBoxButton(UINT nID) { m_nCloseBoxID = nID; }

    DECLARE_MESSAGE_MAP()

private:
    BOOL HandleEnter();
    void FocusFirstControl();

    int m_nModalResult = -1;
    bool m_bInModal = false;
    bool m_bEnded = false;
    QEventLoop* m_pModalLoop = nullptr;
    UINT m_nDefID = 0;
    UINT m_nCloseBoxID = 0;
};
