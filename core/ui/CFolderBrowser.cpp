#include "core/ui/CFolderBrowser.h"

#include "platform/ui/ModalResponder.h"
#include "platform/ui/QtBridge.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include <cstring>

IMPLEMENT_DYNAMIC(CFolderDialog, CCommonDialog)

CFolderDialog::CFolderDialog(LPCTSTR lpszTitle, LPCTSTR lpszInitialFolder, CWnd* pParentWnd)
    : CCommonDialog(pParentWnd), m_strTitle(lpszTitle), m_strInitialFolder(lpszInitialFolder)
{
}

INT_PTR CFolderDialog::DoModal()
{
    m_strChosen.Empty();
    if (CModalResponder* responder = AfxGetModalResponder()) {
        const int answer = responder->OnCommonDialog(*this);
        return answer == IDOK && !m_strChosen.IsEmpty() ? IDOK : IDCANCEL;
    }
    AfxCheckInteractive("Folder dialog");
    const QString folder = QFileDialog::getExistingDirectory(afxui::OwnerWidget(m_pParentWnd), AfxToQt(m_strTitle),
                                                             AfxToQt(m_strInitialFolder));
    m_strChosen = AfxFromQt(folder);
    return m_strChosen.IsEmpty() ? IDCANCEL : IDOK;
}

CFolderBrowser::CFolderBrowser() = default;

void CFolderBrowser::SetFlags(int nAdd, int nRemove)
{
    m_nFlags = (m_nFlags & ~nRemove) | nAdd;
}

void CFolderBrowser::SetTitle(LPCTSTR lpszTitle)
{
    if (lpszTitle == nullptr)
        return;
    std::strncpy(m_szTitle, lpszTitle, kMaxPath - 1);
    m_szTitle[kMaxPath - 1] = '\0';
}

int CFolderBrowser::Browse(CWnd* pOwner, char* pszPath)
{
    return BrowseFrom(pOwner, pszPath, nullptr);
}

int CFolderBrowser::BrowseFrom(CWnd* pOwner, char* pszPath, LPCTSTR lpszInitialFolder)
{
    if (pszPath == nullptr)
        return 1;
    const CString start = lpszInitialFolder != nullptr && *lpszInitialFolder != '\0' ? CString(lpszInitialFolder)
                                                                                      : m_strRoot;
    CFolderDialog dialog(m_szTitle, start, pOwner);
    if (dialog.DoModal() != IDOK)
        return 0;
    const QString folder = QDir::cleanPath(AfxToQt(dialog.GetFolderPath()));
    const CString name = AfxFromQt(QFileInfo(folder).fileName());
    std::strncpy(m_szDisplayName, name, kMaxPath - 1);
    m_szDisplayName[kMaxPath - 1] = '\0';
    const CString path = AfxFromQt(folder);
    if (path.GetLength() >= kMaxPath)
        return 1;
    std::memcpy(pszPath, path.GetString(), static_cast<size_t>(path.GetLength()) + 1);
    return 2;
}
