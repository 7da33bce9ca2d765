#include "platform/afx/CollectionElements.h"

#include "platform/afx/CException.h"

#include <stdexcept>
#include <string>

void AfxThrowCollectionMisuse(const char* operation)
{
    throw std::out_of_range(std::string("collection misuse: ") + operation);
}

void AfxThrowElementsNotSerializable(const char* typeName)
{
    TRACE("collection elements of type %s have no archive form\n", typeName);
    AfxThrowNotSupportedException();
}

void AfxReadElementBytes(CArchive& ar, void* pBuffer, std::size_t nBytes)
{
    if (ar.Read(pBuffer, static_cast<UINT>(nBytes)) != nBytes)
        AfxThrowArchiveException(CArchiveException::endOfFile);
}

template <>
void SerializeElements<CString>(CArchive& ar, CString* pElements, int nCount)
{
    for (int i = 0; i < nCount; ++i) {
        if (ar.IsStoring())
            ar << pElements[i];
        else
            ar >> pElements[i];
    }
}

template <>
void SerializeElements<CObject*>(CArchive& ar, CObject** pElements, int nCount)
{
    for (int i = 0; i < nCount; ++i) {
        if (ar.IsStoring())
            ar << pElements[i];
        else
            ar >> pElements[i];
    }
}

// Characters are added as signed values, as the class library's ANSI build
// does, so keys with bytes above 0x7F land in the same buckets.
UINT AfxHashString(LPCTSTR key)
{
    UINT nHash = 0;
    for (; key != nullptr && *key != '\0'; ++key)
        nHash = (nHash << 5) + nHash + static_cast<UINT>(static_cast<int>(static_cast<signed char>(*key)));
    return nHash;
}
