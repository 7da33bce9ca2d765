#include "core/ui/CDialogValueInput.h"

#include "core/ui/InputDlgs.h"

BOOL CDialogValueInput::AskValue(const CValueRequest& request, double& value)
{
    CDoubleValInputDlg dlg;
    dlg.m_strCaption = request.caption;
    dlg.m_strLabel = request.prompt;
    dlg.m_dValue = request.dInitial;
    dlg.m_dMin = request.dMin;
    dlg.m_dMax = request.dMax;
    if (dlg.DoModal() != IDOK)
        return FALSE;
    value = dlg.m_dValue;
    return TRUE;
}
