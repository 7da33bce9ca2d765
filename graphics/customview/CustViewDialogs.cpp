#include "graphics/customview/CustViewDialogs.h"

#include "graphics/customview/CCustODBCTableDlg.h"
#include "graphics/customview/CCustParmSht.h"
#include "graphics/customview/CCustViewMgtDlg.h"
#include "graphics/customview/CQuorixCustomFrame.h"
#include "graphics/customview/CQuorixCustomView.h"
#include "widgets/CustViewHooks.h"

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

void RunCustParmSht(CQuorixDoc& doc)
{
    CCustParmSht sheet;
    sheet.SetDocument(&doc);
    sheet.DoModal();
}

BOOL IsCustViewEditing(CView& view)
{
    auto* pView = dynamic_cast<CQuorixCustomView*>(&view);
    return pView != nullptr ? pView->IsEditMode() : FALSE;
}

int SaveModifiedCustView(CView& view)
{
    auto* pView = dynamic_cast<CQuorixCustomView*>(&view);
    return pView != nullptr ? pView->SaveModifiedView() : IDYES;
}

int SaveModifiedCustViewUnasked(CView& view, CString& pageName)
{
    auto* pView = dynamic_cast<CQuorixCustomView*>(&view);
    if (pView == nullptr)
        return IDNO;
    CQuorixCustomDoc& page = pView->GetCustomDoc();
    pageName = page.GetPage().strPageName;
    if (!page.IsModified())
        return IDNO;
    return pView->SaveViewFile() ? IDYES : IDCANCEL;
}

} // namespace

void RegisterCustViewDialogs()
{
    CCustViewHooks hooks;
    hooks.runCustomTableNames = RunCustODBCTableDlg;
    hooks.runCustViewManager = RunCustViewMgtDlg;
    hooks.runParmTextSheet = RunCustParmSht;
    hooks.pFrameClass = RUNTIME_CLASS(CQuorixCustomFrame);
    hooks.pViewClass = RUNTIME_CLASS(CQuorixCustomView);
    hooks.isViewEditing = IsCustViewEditing;
    hooks.saveModifiedView = SaveModifiedCustView;
    hooks.saveModifiedViewUnasked = SaveModifiedCustViewUnasked;
    SetCustViewHooks(hooks);
}
