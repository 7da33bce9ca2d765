#include "setup/newdev/KS230ProfileEdit.h"

#include "platform/ui/SECBrowseFileEdit.h"

void InitKS230ProfileEdit(SECBrowseFileEdit& edit, UINT nID, CWnd* pParent, UINT nTitleID)
{
    edit.Initialize(nID, pParent);
    CString title;
    title.LoadString(nTitleID);
    edit.SetDialogTitle(title);
    edit.SetFileFilter("KS230 Profile files (*.ks1)|*.ks1|All Files (*.*)|*.*||");
    edit.SetDefaultExtension("ks1");
}
