#pragma once
// Choosing a folder: the folder picker the program's settings pages use,
// and the modal folder dialog under it. Like every modal interaction the
// dialog goes through the modal responder, so tests answer it with
// SetChosenFolder.

#include "platform/ui/CommonDialogs.h"

// The modal folder dialog: starts in the initial folder and gives back the
// folder chosen.
class CFolderDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CFolderDialog)
public:
    explicit CFolderDialog(LPCTSTR lpszTitle = nullptr, LPCTSTR lpszInitialFolder = nullptr,
                           CWnd* pParentWnd = nullptr);

    INT_PTR DoModal() override;

    CString GetTitle() const { return m_strTitle; }
    CString GetInitialFolder() const { return m_strInitialFolder; }
    CString GetFolderPath() const { return m_strChosen; }
    // What the user chose; a responder calls it before answering IDOK.
    void SetChosenFolder(LPCTSTR lpszFolder) { m_strChosen = lpszFolder; }

private:
    CString m_strTitle;
    CString m_strInitialFolder;
    CString m_strChosen;
};

class CFolderBrowser {
public:
    static constexpr int kMaxPath = 260;
    // The browse flag of the new dialog style.
    static constexpr int BIF_NEWDIALOGSTYLE = 64;

    CFolderBrowser();

    // flags = (flags without the remove bits) with the add bits.
    void SetFlags(int nAdd, int nRemove);
    int GetFlags() const { return m_nFlags; }
    // Ignored when no title is given; kept to 259 characters.
    void SetTitle(LPCTSTR lpszTitle);
    // The folder the browser offers as the top; empty for the whole file
    // system.
    void SetRoot(LPCTSTR lpszRoot) { m_strRoot = lpszRoot; }
    // The last chosen folder's own name.
    LPCTSTR GetDisplayName() const { return m_szDisplayName; }

    // Runs the folder dialog. 1 at once when no buffer is given; 0 when the
    // user cancels (the buffer untouched); 1 when the chosen folder has no
    // path that fits the buffer; 2 when the path (without a trailing "/") has
    // been written into the buffer of kMaxPath characters.
    int Browse(CWnd* pOwner, char* pszPath);
    // The same, starting in the initial folder when one is given.
    int BrowseFrom(CWnd* pOwner, char* pszPath, LPCTSTR lpszInitialFolder);

private:
    int m_nFlags = 0;
    char m_szDisplayName[kMaxPath] = {};
    CString m_strRoot;
    char m_szTitle[kMaxPath] = {};
};
