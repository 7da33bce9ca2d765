// The data source's queue of device commands: filling and emptying it, and
// carrying the commands out around an interrogation.

#include "datasrc/CBaseDataSrc.h"

#include "datasrc/CDataSrcCmd.h"

BOOL CBaseDataSrc::AddCommand(int nKind, const CDWordArray& list)
{
    return m_pCmdQueue ? m_pCmdQueue->AddCommand(nKind, list) : FALSE;
}

void CBaseDataSrc::ClearCommands()
{
    if (m_pCmdQueue)
        m_pCmdQueue->ClearCommands();
}

CDataSrcCmd* CBaseDataSrc::GetCommand(int nIndex) const
{
    return m_pCmdQueue ? m_pCmdQueue->GetCommand(nIndex) : nullptr;
}

BOOL CBaseDataSrc::HasActiveCommand() const
{
    return m_pCmdQueue ? m_pCmdQueue->HasActiveCommand() : FALSE;
}

BOOL CBaseDataSrc::HasActiveCommandBefore() const
{
    return m_pCmdQueue ? m_pCmdQueue->HasActiveCommand(CDataSrcCmd::kRunBefore) : FALSE;
}

BOOL CBaseDataSrc::HasActiveCommandAfter() const
{
    return m_pCmdQueue ? m_pCmdQueue->HasActiveCommand(CDataSrcCmd::kRunAfter) : FALSE;
}

BOOL CBaseDataSrc::RunCmdsBefore(CInterogateDevContext& /*context*/)
{
    return m_pCmdQueue ? m_pCmdQueue->RunCommands(*this, CDataSrcCmd::kRunBefore) : TRUE;
}

BOOL CBaseDataSrc::RunCmdsAfter(CInterogateDevContext& /*context*/)
{
    return m_pCmdQueue ? m_pCmdQueue->RunCommands(*this, CDataSrcCmd::kRunAfter) : TRUE;
}
