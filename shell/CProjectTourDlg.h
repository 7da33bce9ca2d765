#pragma once
// The quick tour: a modeless window beside the main window that shows the
// sample project's walkthrough pages (web archives in the folder
// "SampleDatabaseWalkthrough" beside the program). The main frame creates
// it once, hidden; commands show and hide it, and the navigation panel
// switches its page as the user moves through the sample project.
//
// The user never closes it: Escape and the close box hide it. It is made
// with new and deletes itself when its window is destroyed.

#include "platform/ui/CDialog.h"
#include "shell/CMyHtmlCtrl.h"

class CProjectTourDlg : public CDialog {
    DECLARE_DYNAMIC(CProjectTourDlg)
public:
    enum { IDD = 686 };
    enum { IDC_HTML_PLACE = 2261 };

    CProjectTourDlg();

    // Creates the window, hidden, with no parent; TRUE on success.
    BOOL Create();
    // Makes name (a file of the walkthrough folder) the current page; a
    // visible tour shows it at once, a hidden one when next shown.
    void ShowPage(LPCTSTR lpszName);
    // Shows (any show command but SW_HIDE) or hides the tour; returns 1
    // when it was visible before, else 0. A tour that was hidden and is
    // now shown shows its current page; one that was visible already does
    // not reload it.
    int ShowTour(int nCmdShow);

    const CString& GetCurrentPage() const { return m_strCurrentPage; }
    CMyHtmlCtrl& GetHtmlCtrl() { return m_htmlCtrl; }

    // The full path of a page of the walkthrough.
    static CString MakePagePath(LPCTSTR lpszName);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override;
    void PostNcDestroy() override;

private:
    CMyHtmlCtrl m_htmlCtrl;
    CString m_strCurrentPage;
};
