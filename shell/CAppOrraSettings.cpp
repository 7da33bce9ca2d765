#include "shell/CAppOrraSettings.h"

#include "drivers/base/CAcqStatusServices.h"

void CAppOrraSettings::SetAcquireResult(int nCode)
{
    m_status.SetAcqStatusCode(nCode);
}

int CAppOrraSettings::GetAcquireResult()
{
    return m_status.GetAcqStatusCode();
}
