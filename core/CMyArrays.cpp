#include "core/CMyArrays.h"

IMPLEMENT_SERIAL(CMyDWordArray, CDWordArray, 1)

void CMyDWordArray::Copy(const CMyDWordArray& src)
{
    SetSize(src.GetSize());
    for (int i = 0; i < src.GetSize(); ++i)
        SetAt(i, src.GetAt(i));
}

bool CMyDWordArray::operator==(const CMyDWordArray& other) const
{
    if (GetSize() != other.GetSize())
        return false;
    for (int i = 0; i < GetSize(); ++i) {
        if (GetAt(i) != other.GetAt(i))
            return false;
    }
    return true;
}

void CMyDWordArray::Fill(int nCount, DWORD dwValue)
{
    SetSize(nCount);
    for (int i = 0; i < nCount; ++i)
        SetAt(i, dwValue);
}

int FindDWordIndex(const CDWordArray& values, DWORD dwValue)
{
    for (int i = 0; i < values.GetSize(); ++i) {
        if (values.GetAt(i) == dwValue)
            return i;
    }
    return -1;
}

void CMyStringArray::RemoveAllStrings()
{
    for (int i = 0; i < GetSize(); ++i)
        ElementAt(i).Empty();
    RemoveAll();
}

void CMyStringArray::Copy(const CMyStringArray& src)
{
    RemoveAllStrings();
    for (int i = 0; i < src.GetSize(); ++i)
        Add(src.GetAt(i));
}

void CMyWordArray::Copy(const CMyWordArray& src)
{
    SetSize(src.GetSize());
    for (int i = 0; i < src.GetSize(); ++i)
        SetAt(i, src.GetAt(i));
}
