#pragma once
// The HTML view of a dialog: shows the program's own web-archive pages
// (".mht", see CMhtArchive) with the images they carry, in a text browser
// put in the place of a static control of the dialog's template.
//
// Links with the scheme "app:" are commands to the dialog: "ok" sends it
// IDOK, "close" sends it WM_CLOSE, in any case; other commands do nothing.
// A link to another ".mht" page opens that page; other links are not
// followed. A page that cannot be read shows why, and the reason goes to
// the log.

#include "platform/ui/CWnd.h"

class CTourBrowser;

class CMyHtmlCtrl : public CWnd {
    DECLARE_DYNAMIC(CMyHtmlCtrl)
public:
    CMyHtmlCtrl() = default;
    ~CMyHtmlCtrl() override;

    // Takes the place of control nID of pParent (which is removed); FALSE
    // when there is no such control.
    BOOL CreateFromStatic(UINT nID, CWnd* pParent);

    // Shows the page of a web-archive file; FALSE (with the reason shown
    // in the view) when it cannot be read.
    BOOL Navigate(LPCTSTR path);
    // The file of the page shown last, empty before the first.
    const CString& GetLocationURL() const { return m_strLocation; }
    // How many pages were loaded so far (each Navigate that read a file).
    int GetNavigateCount() const { return m_nNavigateCount; }
    // The text the view shows, as plain text.
    CString GetPageText() const;

    // The command of an "app:" link.
    virtual void OnAppCmd(LPCTSTR lpszCmd);

private:
    void OnLinkClicked(const CString& link);

    CTourBrowser* m_pBrowser = nullptr; // a child of the window, deleted with it
    CString m_strLocation;
    int m_nNavigateCount = 0;
};
