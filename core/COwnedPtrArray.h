#pragma once
// Pointer arrays that own their elements: every element is deleted through
// its virtual destructor, last slot first, when the array is emptied,
// reloaded or destroyed. A slot may be NULL and is then skipped.
//
// The serialisable form writes version 1, the element count and each
// element's own Serialize layout (no class tag); loading replaces what the
// array held. Lists whose load must be all or nothing use SerializeAllOrNothing
// for the same layout at a version of their own. The element classes live in the subsystems that use them, so
// the arrays are declared here over incomplete types and their members are
// compiled where the element class is known.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/afx/CPtrArray.h"

#include <memory>
#include <string>
#include <vector>

template <class T>
class COwnedPtrArray : public CPtrArray {
public:
    COwnedPtrArray() = default;
    ~COwnedPtrArray() override { DeleteAll(); }

    T* GetAt(int nIndex) const { return static_cast<T*>(CPtrArray::GetAt(nIndex)); }
    T* operator[](int nIndex) const { return GetAt(nIndex); }
    int Add(T* pElement) { return CPtrArray::Add(pElement); }

    // The class library's removals drop the pointers without deleting what
    // they point to, which leaks the elements of an owning array. Removal
    // says what becomes of the element instead: DeleteAt/DeleteAll delete
    // it, DetachAt hands it to the caller.
    void RemoveAt(int nIndex, int nCount = 1) = delete;
    void RemoveAll() = delete;

    // Deletes every element, last to first, then empties the array.
    void DeleteAll()
    {
        for (int i = GetSize() - 1; i >= 0; --i)
            delete GetAt(i);
        CPtrArray::RemoveAll();
    }

    // Deletes the element at the index and closes the gap.
    void DeleteAt(int nIndex)
    {
        T* pElement = GetAt(nIndex);
        CPtrArray::RemoveAt(nIndex);
        delete pElement;
    }

    // Takes the element at the index out of the array and closes the gap;
    // the caller owns it from then on.
    [[nodiscard]] T* DetachAt(int nIndex)
    {
        T* pElement = GetAt(nIndex);
        CPtrArray::RemoveAt(nIndex);
        return pElement;
    }

    // Empties the array and hands every element, in order, to the caller.
    [[nodiscard]] std::vector<std::unique_ptr<T>> DetachAll()
    {
        std::vector<std::unique_ptr<T>> elements;
        elements.reserve(static_cast<size_t>(GetSize()));
        for (int i = 0; i < GetSize(); ++i)
            elements.emplace_back(GetAt(i));
        CPtrArray::RemoveAll();
        return elements;
    }

    // True when both hold as many elements and each pair is equal by the
    // element's IsEqual; an empty slot equals only an empty slot.
    BOOL HasEqualElements(const COwnedPtrArray& other) const
    {
        if (GetSize() != other.GetSize())
            return FALSE;
        for (int i = 0; i < GetSize(); ++i) {
            const T* pA = GetAt(i);
            const T* pB = other.GetAt(i);
            if (pA == nullptr || pB == nullptr) {
                if (pA != pB)
                    return FALSE;
                continue;
            }
            if (!pA->IsEqual(*pB))
                return FALSE;
        }
        return TRUE;
    }

    // Deletes the elements, then takes over the other array's in order and
    // leaves it empty.
    void TakeOver(COwnedPtrArray& other)
    {
        DeleteAll();
        for (int i = 0; i < other.GetSize(); ++i)
            Add(other.GetAt(i));
        other.CPtrArray::RemoveAll();
    }

protected:
    // The record of a list that loads all or nothing: the version, the
    // count, then each element's record. Loading reads every element before
    // it replaces the old ones, one at a time, so that a damaged count ends
    // at the end of the stream rather than in a huge allocation. An unknown
    // version, a negative count or an element that cannot be read raises
    // CArchiveException, named after the array and its elements, and leaves
    // the array as it was.
    void SerializeAllOrNothing(CArchive& ar, int nRecordVersion, const char* pszArrayName, const char* pszElementName)
    {
        if (ar.IsStoring()) {
            ar << nRecordVersion << GetSize();
            for (int i = 0; i < GetSize(); ++i)
                GetAt(i)->Serialize(ar);
            return;
        }
        int nVersion = 0;
        int nCount = 0;
        ar >> nVersion >> nCount;
        const std::string name(pszArrayName);
        const std::string element(pszElementName);
        if (nVersion != nRecordVersion)
            AfxThrowArchiveException(CArchiveException::badSchema,
                                     (name + ": unknown version of the " + element + " list").c_str());
        if (nCount < 0)
            AfxThrowArchiveException(CArchiveException::genericException,
                                     (name + ": negative " + element + " count").c_str());
        COwnedPtrArray loaded;
        for (int i = 0; i < nCount; ++i) {
            auto pElement = std::make_unique<T>();
            pElement->Serialize(ar);
            loaded.Add(pElement.release());
        }
        TakeOver(loaded);
    }
};

template <class T>
class CSerialPtrArray : public COwnedPtrArray<T> {
public:
    static constexpr int kVersion = 1;

    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << kVersion << this->GetSize();
            for (int i = 0; i < this->GetSize(); ++i)
                this->GetAt(i)->Serialize(ar);
            return;
        }
        int nVersion = 0;
        int nCount = 0;
        ar >> nVersion >> nCount;
        this->DeleteAll();
        // An element that fails to load raises its archive error; the
        // elements read before it stay in the array.
        for (int i = 0; i < nCount; ++i) {
            auto pElement = std::make_unique<T>();
            pElement->Serialize(ar);
            this->Add(pElement.release());
        }
    }

    // Replaces the elements by new copies of the source's, in order, made
    // through the element's Copy.
    void Copy(const CSerialPtrArray& src)
    {
        this->DeleteAll();
        for (int i = 0; i < src.GetSize(); ++i) {
            auto pElement = std::make_unique<T>();
            pElement->Copy(*src.GetAt(i));
            this->Add(pElement.release());
        }
    }
};

// The owning arrays of the program whose element classes other subsystems
// define.
class CCommConnection;
class CKVParm;

class CCommConnectionPtrArray : public CSerialPtrArray<CCommConnection> {};

class CKVParmPtrArray : public CSerialPtrArray<CKVParm> {
public:
    // Sets the size and stores NULL in every slot, for callers that fill
    // slots by index. Elements held before are not deleted.
    int SetSizeEmpty(int nSize, int nGrowBy)
    {
        SetSize(nSize, nGrowBy);
        for (int i = 0; i < GetSize(); ++i)
            SetAt(i, nullptr);
        return GetSize();
    }
};

// The group record of a two-level id (group index in the high 16 bits, item
// index in the low 16 bits), or NULL when either index is out of range. The
// group record tells its item count through GetItemCount().
template <class Array>
auto LookupIdGroup(const Array& groups, DWORD dwId) -> decltype(groups.GetAt(0))
{
    int nGroup = static_cast<int>(dwId >> 16);
    int nItem = static_cast<int>(dwId & 0xFFFF);
    if (nGroup >= groups.GetSize())
        return nullptr;
    auto pGroup = groups.GetAt(nGroup);
    if (pGroup == nullptr || nItem >= pGroup->GetItemCount())
        return nullptr;
    return pGroup;
}
