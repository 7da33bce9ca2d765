#include "platform/afx/CMapPtrTo.h"

IMPLEMENT_DYNAMIC(CMapPtrToPtr, CObject)
IMPLEMENT_DYNAMIC(CMapPtrToWord, CObject)

void CMapPtrToPtr::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
}

void CMapPtrToWord::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
}
