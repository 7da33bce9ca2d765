#include "project/CParmListUndo.h"

#include "datasrc/CBaseDataSrc.h"

#include <algorithm>

CParmListUndo::CParmListUndo(CBaseDataSrc& dataSrc) : m_dataSrc(dataSrc), m_nNextParmUID(dataSrc.GetNextParmUID()) {}

BOOL CParmListUndo::WasAdded(const CParmObj* pParm) const
{
    return std::find(m_added.begin(), m_added.end(), pParm) != m_added.end() ? TRUE : FALSE;
}

BOOL CParmListUndo::Move(int nFrom, int nTo)
{
    if (!m_dataSrc.MoveParmObj(nTo, nFrom))
        return FALSE;
    m_moves.push_back({nFrom, nTo});
    return TRUE;
}

void CParmListUndo::Undo()
{
    // Moves go only towards the front of the list: a parameter moved from f
    // to t goes back before the one now at f + 1.
    for (auto it = m_moves.rbegin(); it != m_moves.rend(); ++it)
        m_dataSrc.MoveParmObj(it->nFrom + 1, it->nTo);
    for (auto it = m_added.rbegin(); it != m_added.rend(); ++it)
        m_dataSrc.RemoveParmObj(*it);
    m_dataSrc.SetNextParmUID(m_nNextParmUID);
}
