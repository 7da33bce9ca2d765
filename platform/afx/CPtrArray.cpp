#include "platform/afx/CPtrArray.h"

IMPLEMENT_DYNAMIC(CPtrArray, CObject)
IMPLEMENT_SERIAL(CObArray, CObject, 0)
IMPLEMENT_SERIAL(CStringArray, CObject, 0)
IMPLEMENT_SERIAL(CDWordArray, CObject, 0)
IMPLEMENT_SERIAL(CWordArray, CObject, 0)
IMPLEMENT_SERIAL(CByteArray, CObject, 0)
IMPLEMENT_DYNAMIC(CUIntArray, CObject)

void CPtrArray::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
}

void CUIntArray::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
}
