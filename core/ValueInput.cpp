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

BOOL AskValue(const CValueRequest& request, double& value)
{
    if (g_pValueInput == nullptr) {
        GetLogFile().Log(CString("No value input is available for '") + request.caption + "'; taken as Cancel.");
        return FALSE;
    }
    return g_pValueInput->AskValue(request, value);
}
