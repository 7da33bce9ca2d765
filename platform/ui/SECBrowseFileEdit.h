#pragma once
// An edit field for a file name with a browse button at its end: the button
// opens the file dialog (open mode) with the field's title, filter and
// default extension, starting from the name in the field, and a chosen file
// replaces the field's text. It is attached to an edit control of a dialog.

#include "platform/ui/CStdCtrls.h"

class SECBrowseFileEdit : public CEdit {
    DECLARE_DYNAMIC(SECBrowseFileEdit)
public:
    // Takes over the dialog's edit control and adds the browse button.
    BOOL Initialize(UINT nID, CWnd* pParent);

    void SetDialogTitle(LPCTSTR lpszTitle) { m_strTitle = lpszTitle; }
    // "Name (*.ext)|*.ext|...||", as the file dialog takes it.
    void SetFileFilter(LPCTSTR lpszFilter) { m_strFilter = lpszFilter; }
    void SetDefaultExtension(LPCTSTR lpszExt) { m_strDefExt = lpszExt; }
    // The name the dialog offers while the field is empty.
    void SetDefaultFileName(LPCTSTR lpszName) { m_strDefFile = lpszName; }
    // The folder the dialog opens in while the field names none.
    void SetInitialFolder(LPCTSTR lpszFolder) { m_strInitialFolder = lpszFolder; }

    const CString& GetDialogTitle() const { return m_strTitle; }
    const CString& GetFileFilter() const { return m_strFilter; }
    const CString& GetDefaultExtension() const { return m_strDefExt; }
    const CString& GetDefaultFileName() const { return m_strDefFile; }
    const CString& GetInitialFolder() const { return m_strInitialFolder; }

    // What the browse button does; TRUE when a file was chosen.
    virtual BOOL Browse();

private:
    CString m_strTitle;
    CString m_strFilter;
    CString m_strDefExt;
    CString m_strDefFile;
    CString m_strInitialFolder;
};
