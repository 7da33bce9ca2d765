#include "core/CWaitCursor.h"

#include "core/ShellServices.h"

CWaitCursor::CWaitCursor() : m_services(GetShellServices())
{
    m_services.BeginWaitCursor();
}

CWaitCursor::~CWaitCursor()
{
    m_services.EndWaitCursor();
}

void CWaitCursor::Restore()
{
    m_services.RestoreWaitCursor();
}
