#include "core/ui/CDialogValueInput.h"

#include "core/ui/InputDlgs.h"

BOOL CDialogValueInput::AskValue(const CValueRequest& request, double& value)
{
    CValueRequest plain = request;
    plain.bShowFactoryCal = FALSE;
    return AskValueOrFactory(plain, value) == EValueAnswer::Value ? TRUE : FALSE;
}

EValueAnswer CDialogValueInput::AskValueOrFactory(const CValueRequest& request, double& value)
{
    CDoubleValInputDlg dlg;
    dlg.m_strCaption = request.caption;
    dlg.m_strLabel = request.prompt;
    dlg.m_dValue = request.dInitial;
    dlg.m_dMin = request.dMin;
    dlg.m_dMax = request.dMax;
    dlg.m_bShowFactoryCal = request.bShowFactoryCal;
    const INT_PTR nResult = dlg.DoModal();
    if (nResult == CDoubleValInputDlg::IDC_FACTORY_CAL)
        return EValueAnswer::FactoryCal;
    if (nResult != IDOK)
        return EValueAnswer::Cancel;
    value = dlg.m_dValue;
    return EValueAnswer::Value;
}

BOOL CDialogValueInput::AskCalPoints(int& nPoints)
{
    CCalPointInputDlg dlg;
    if (dlg.DoModal() != IDOK)
        return FALSE;
    // The radio buttons count from 0; none chosen is -1.
    nPoints = dlg.m_nCalPoints + 1;
    return TRUE;
}
