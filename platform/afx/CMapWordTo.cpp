#include "platform/afx/CMapWordTo.h"

IMPLEMENT_DYNAMIC(CMapWordToPtr, CObject)
IMPLEMENT_SERIAL(CMapWordToOb, CObject, 0)

void CMapWordToPtr::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
}
