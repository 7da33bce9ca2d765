#include "platform/afx/CPtrList.h"

IMPLEMENT_DYNAMIC(CPtrList, CObject)
IMPLEMENT_SERIAL(CObList, CObject, 0)
IMPLEMENT_SERIAL(CStringList, CObject, 0)

void CPtrList::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
}
