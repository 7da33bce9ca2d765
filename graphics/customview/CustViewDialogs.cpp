#include "graphics/customview/CustViewDialogs.h"

#include "graphics/customview/CCustODBCTableDlg.h"
#include "graphics/customview/CCustViewMgtDlg.h"
#include "shell/CustViewHooks.h"

namespace {

BOOL RunCustODBCTableDlg(CQuorixDoc& doc)
{
    CCustODBCTableDlg dialog;
    dialog.m_pDoc = &doc;
    return dialog.DoModal() == IDOK ? TRUE : FALSE;
}

int RunCustViewMgtDlg(CQuorixDoc& doc, int& nSelected)
{
    CCustViewMgtDlg dialog(&doc);
    const auto nButton = static_cast<int>(dialog.DoModal());
    nSelected = dialog.GetSelIndex();
    return nButton;
}

} // namespace

void RegisterCustViewDialogs()
{
    CCustViewHooks hooks;
    hooks.runCustomTableNames = RunCustODBCTableDlg;
    hooks.runCustViewManager = RunCustViewMgtDlg;
    SetCustViewHooks(hooks);
}
