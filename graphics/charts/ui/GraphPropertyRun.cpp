#include "graphics/charts/ui/GraphPropertyRun.h"

#include "graphics/charts/ui/CGraphPropDlg.h"
#include "project/CQuorixDoc.h"
#include "widgets/GraphPropertyHook.h"

namespace {

BOOL RunGraphPropDlg(CQuorixDoc& doc)
{
    CGraphPropDlg dialog(&doc);
    dialog.m_strProject = doc.m_strProjectName;
    return dialog.DoModal() == IDOK ? TRUE : FALSE;
}

} // namespace

void RegisterGraphPropertyDialog()
{
    SetGraphPropertyHook(RunGraphPropDlg);
}
