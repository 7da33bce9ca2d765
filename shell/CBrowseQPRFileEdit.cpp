#include "shell/CBrowseQPRFileEdit.h"

#include "core/ProgramPaths.h"
#include "platform/win/WinFiles.h"

KVBrowseFileEdit::KVBrowseFileEdit() = default;
KVBrowseFileEdit::~KVBrowseFileEdit() = default;

void KVBrowseFileEdit::OnBrowse()
{
    // Screens that embed this edit browse through their own buttons.
}

IMPLEMENT_DYNAMIC(CBrowseQPRFileEdit, SECBrowseFileEdit)

CBrowseQPRFileEdit::CBrowseQPRFileEdit() = default;
CBrowseQPRFileEdit::~CBrowseQPRFileEdit() = default;

BOOL CBrowseQPRFileEdit::Initialize(UINT nID, CWnd* pParent, UINT nTitleID, LPCTSTR lpszDefaultFile)
{
    if (!SECBrowseFileEdit::Initialize(nID, pParent))
        return FALSE;

    CString title;
    title.LoadString(nTitleID != 0 ? nTitleID : IDS_DEFAULT_TITLE);
    SetDialogTitle(title);
    CString filter;
    filter.LoadString(IDS_FILTER);
    SetFileFilter(filter);
    SetDefaultExtension("QPR");

    const CString usersFolder = GetUsersFolder();
    // Without the folder the dialog opens in the current one.
    CreateDirectoryTree(usersFolder);
    SetInitialFolder(usersFolder);

    if (lpszDefaultFile != nullptr)
        SetDefaultFileName(lpszDefaultFile);
    return TRUE;
}

BOOL CBrowseQPRFileEdit::Browse()
{
    CWnd* pParent = GetParent();
    if (pParent != nullptr)
        pParent->SendMessage(WM_BROWSE_STARTING, static_cast<WPARAM>(m_nNotifyId), 0);
    const BOOL bChosen = SECBrowseFileEdit::Browse();
    if (pParent == nullptr)
        return bChosen;
    return pParent->PostMessage(WM_BROWSE_FINISHED, static_cast<WPARAM>(m_nNotifyId), 0);
}
