#pragma once
// Element helpers shared by the collection templates (CArray, CList, CMap):
// how elements are archived, compared and hashed, and how misuse is reported.
//
// Ported code customises a collection for its own element type the way it
// always has, by specialising these templates, for example
//   template <> void SerializeElements<CFoo>(CArchive& ar, CFoo* p, int n);
//   template <> UINT HashKey<const CFoo&>(const CFoo& key);

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CString.h"

#include <bit>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

class CObject;

// Stored files are little-endian, and elements archived as raw bytes are
// copied straight from memory.
static_assert(std::endian::native == std::endian::little, "collections archive raw little-endian elements");

#ifndef BEFORE_START_POSITION
#define BEFORE_START_POSITION (reinterpret_cast<POSITION>(static_cast<std::intptr_t>(-1)))
#endif

// Misuse that the class library only asserts against (an index outside an
// array, a NULL POSITION, the head of an empty list) throws std::out_of_range
// here, so the fault stops where it happens instead of corrupting memory.
[[noreturn]] void AfxThrowCollectionMisuse(const char* operation);

inline void AfxCheckCollection(bool valid, const char* operation)
{
    if (!valid)
        AfxThrowCollectionMisuse(operation);
}

// Pointers never survive a round trip through a file, and an element with
// members of its own cannot be copied as bytes: such element types must
// specialise SerializeElements. The failure is at run time because the
// collection's virtual Serialize is compiled whether or not it is called.
[[noreturn]] void AfxThrowElementsNotSerializable(const char* typeName);

// Reads exactly nBytes or throws the archive's end-of-file exception.
void AfxReadElementBytes(CArchive& ar, void* pBuffer, std::size_t nBytes);

template <class TYPE>
void SerializeElements(CArchive& ar, TYPE* pElements, int nCount)
{
    if constexpr (std::is_trivially_copyable_v<TYPE> && !std::is_pointer_v<TYPE>) {
        const std::size_t nBytes = static_cast<std::size_t>(nCount) * sizeof(TYPE);
        if (nBytes == 0)
            return;
        if (ar.IsStoring())
            ar.Write(pElements, static_cast<UINT>(nBytes));
        else
            AfxReadElementBytes(ar, pElements, nBytes);
    } else {
        AfxThrowElementsNotSerializable(typeid(TYPE).name());
    }
}

// Strings archive in the CString form, objects with WriteObject/ReadObject.
template <>
void SerializeElements<CString>(CArchive& ar, CString* pElements, int nCount);
template <>
void SerializeElements<CObject*>(CArchive& ar, CObject** pElements, int nCount);

template <class TYPE, class ARG_TYPE>
BOOL CompareElements(const TYPE* pElement1, const ARG_TYPE* pElement2)
{
    return *pElement1 == *pElement2;
}

// The class library's hash: the key's value shifted right by four, or for
// strings hash = hash * 33 + character. Keeping it keeps the order in which
// maps enumerate, and so the order in which they are archived.
template <class ARG_KEY>
UINT HashKey(ARG_KEY key)
{
    using Key = std::remove_cvref_t<ARG_KEY>;
    if constexpr (std::is_pointer_v<Key>) {
        return static_cast<UINT>(reinterpret_cast<std::uintptr_t>(key)) >> 4;
    } else if constexpr (std::is_integral_v<Key> || std::is_enum_v<Key>) {
        return static_cast<UINT>(static_cast<DWORD>(key)) >> 4;
    } else {
        static_assert(std::is_pointer_v<Key>, "specialise HashKey for this key type");
        return 0;
    }
}

UINT AfxHashString(LPCTSTR key);

template <>
inline UINT HashKey<LPCTSTR>(LPCTSTR key)
{
    return AfxHashString(key);
}
template <>
inline UINT HashKey<const CString&>(const CString& key)
{
    return AfxHashString(key);
}
template <>
inline UINT HashKey<CString>(CString key)
{
    return AfxHashString(key);
}
