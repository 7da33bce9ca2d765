#include "core/ValueInput.h"

#include "core/CLogFile.h"
#include "core/ShellServices.h"

namespace {

CValueInput* g_pValueInput = nullptr;

} // namespace

void SetValueInput(CValueInput* pInput)
{
    g_pValueInput = pInput;
}

CValueInput* GetValueInput()
{
    return g_pValueInput;
}

namespace {

BOOL HasValueInput(const CValueRequest& request)
{
    if (g_pValueInput != nullptr)
        return TRUE;
    GetLogFile().Log(CString("No value input is available for '") + request.caption + "'; taken as Cancel.");
    return FALSE;
}

} // namespace

BOOL AskValue(const CValueRequest& request, double& value)
{
    return HasValueInput(request) ? g_pValueInput->AskValue(request, value) : FALSE;
}

EValueAnswer AskValueOrFactory(const CValueRequest& request, double& value)
{
    if (!HasValueInput(request))
        return EValueAnswer::Cancel;
    return g_pValueInput->AskValueOrFactory(request, value);
}

BOOL AskCalPoints(int& nPoints)
{
    CValueRequest request;
    request.caption = "Enter Cal Points";
    return HasValueInput(request) ? g_pValueInput->AskCalPoints(nPoints) : FALSE;
}
