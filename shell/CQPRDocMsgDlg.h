#pragma once
// The project's own modeless message dialog: one short notice (for example
// that a close waits for an acquisition to end) with optional OK and Cancel
// buttons. The document that owns it shows and hides it between notices and
// deletes it with itself; OK and Cancel only hide it through that document.
// Without an owner (the application's restore command) OK and Cancel end
// the dialog in the standard way.

#include "platform/ui/CDialog.h"
#include "project/CProjectServices.h"

class CQuorixDoc;

class CQPRDocMsgDlg : public CDialog, public CDocMessageDisplay {
    DECLARE_DYNAMIC(CQPRDocMsgDlg)
public:
    static constexpr UINT IDD = 159;
    static constexpr int IDC_MSG_TEXT = 1172;

    explicit CQPRDocMsgDlg(CWnd* pParent);
    explicit CQPRDocMsgDlg(CQuorixDoc* pOwner);

    // Creates the window from dialog 159, with no parent, hidden.
    BOOL CreateModeless();

    // The document's ShowDocMsg: the text, and OK and Cancel only when
    // bShowButtons is non-zero.
    void ShowText(LPCTSTR text, BOOL bShowButtons) override;
    // The document's HideDocMsg: hidden, with both buttons visible again
    // for the next notice.
    void Hide() override;
    // A notice the user closes with OK: Cancel is hidden.
    void ShowNotice(LPCTSTR text) override;

    const CString& GetText() const { return m_strText; }
    CQuorixDoc* GetOwner() const { return m_pOwner; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    // The buttons taking or losing the focus as a notice comes and goes
    // edit nothing a project stores: those notifications end here.
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    void ShowButtons(BOOL bShow);

    CString m_strText;
    CQuorixDoc* m_pOwner = nullptr;
};
