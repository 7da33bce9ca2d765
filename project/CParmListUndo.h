#pragma once
// The reversible steps of a rebuild of a data source's parameter list:
// parameters appended and parameters moved. Undo takes them back, last
// first, and gives the data source back the next parameter uid it had, so
// a refused rebuild leaves the list as it was.

#include "platform/afx/AfxTypes.h"

#include <vector>

class CBaseDataSrc;
class CParmObj;

class CParmListUndo {
public:
    explicit CParmListUndo(CBaseDataSrc& dataSrc);

    // A parameter the rebuild appended to the list.
    void Added(CParmObj* pParm) { m_added.push_back(pParm); }
    BOOL WasAdded(const CParmObj* pParm) const;

    // Moves the parameter at nFrom to nTo; FALSE when the data source
    // refused, and nothing is recorded then.
    BOOL Move(int nFrom, int nTo);

    void Undo();

private:
    struct ParmMove {
        int nFrom;
        int nTo;
    };

    CBaseDataSrc& m_dataSrc;
    const int m_nNextParmUID;
    std::vector<CParmObj*> m_added;
    std::vector<ParmMove> m_moves;
};
