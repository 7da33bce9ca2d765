#pragma once
// Edit fields with a browse button: the file-name edit and the folder edit
// of the program's dialogs. The button sits at the end of the edit; it runs
// the file or folder dialog and puts the chosen path into the edit.

#include "platform/ui/CStdCtrls.h"

class QAction;

class CBrowseEditBase : public CEdit {
public:
    // Binds the edit control nID of the parent and adds the browse button.
    BOOL Initialize(UINT nID, CWnd* pParentWnd);

    // What the browse button runs.
    virtual void OnBrowse() = 0;

protected:
    QAction* m_pBrowseAction = nullptr;
};

class CMyBrowserFileEdit : public CBrowseEditBase {
public:
    // An open dialog owned by the edit with the settings below; on OK the
    // chosen full path goes into the edit and into m_strChosenPath, on
    // cancel nothing changes.
    void OnBrowse() override;

    CString m_strFilter;
    CString m_strInitialFile;
    CString m_strDefExt;
    DWORD m_dwFlags = 0;
    CString m_strTitle;
    CString m_strInitialFolder;
    CString m_strChosenPath;
};

class CMyBrowserFolderEdit : public CBrowseEditBase {
public:
    // The folder dialog with the title, starting at the edit's folder; on
    // OK the chosen folder goes into the edit.
    void OnBrowse() override;

    CString m_strTitle;
};
