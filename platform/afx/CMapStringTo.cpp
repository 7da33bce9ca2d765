#include "platform/afx/CMapStringTo.h"

IMPLEMENT_DYNAMIC(CMapStringToPtr, CObject)
IMPLEMENT_SERIAL(CMapStringToOb, CObject, 0)
IMPLEMENT_SERIAL(CMapStringToString, CObject, 0)

void CMapStringToPtr::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
}
