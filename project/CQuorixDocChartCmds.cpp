// The project's commands about its graphs and reports: the graph property
// dialog, a new report on the project, and the enabling of Edit Chart View.

#include "project/CQuorixDoc.h"

#include "project/CProjectServices.h"

#include "platform/ui/CCmdTarget.h"

void CQuorixDoc::OnGraphProperty()
{
    if (!BeginSetup())
        return;
    if (GetProjectServices().RunGraphProperty(*this)) {
        UpdateAllViews(nullptr, kHintGraphProperties);
        SetModifiedFlag(TRUE);
    }
    EndSetup();
}

void CQuorixDoc::OnNewReport()
{
    // The project part of a report window has no project file of its own
    // to offer: the user picks the project, as from the main window.
    const CString path = GetPathName();
    GetProjectServices().NewReportNamed(m_bReportDoc || path.IsEmpty() ? nullptr : path.GetString());
}

void CQuorixDoc::OnUpdateAlwaysEnabled(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}

void CQuorixDoc::OnUpdateEditChartView(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!IsAcquiring());
}
