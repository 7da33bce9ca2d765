#pragma once
// Growable arrays: CArray<TYPE, ARG_TYPE> and the type-safe pointer wrapper
// CTypedPtrArray. The named arrays (CPtrArray, CDWordArray, ...) build on
// CArray; see CPtrArray.h.
//
// Arrays never delete what their pointer elements point to; owners do.

#include "platform/afx/CObject.h"
#include "platform/afx/CollectionElements.h"

#include <algorithm>
#include <climits>
#include <type_traits>
#include <utility>
#include <vector>

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
public:
    CArray() = default;
    CArray(const CArray&) = delete;
    CArray& operator=(const CArray&) = delete;
    ~CArray() override = default;

    int GetSize() const { return static_cast<int>(m_data.size()); }
    int GetCount() const { return GetSize(); }
    BOOL IsEmpty() const { return m_data.empty(); }
    int GetUpperBound() const { return GetSize() - 1; }

    // Storage grows geometrically whatever the growth step; the step only
    // tuned speed and is accepted for the callers that pass one.
    void SetSize(int nNewSize, int nGrowBy = -1)
    {
        (void)nGrowBy;
        AfxCheckCollection(nNewSize >= 0, "CArray::SetSize with a negative size");
        if (nNewSize == 0) {
            m_data.clear();
            m_data.shrink_to_fit();
            return;
        }
        m_data.resize(static_cast<std::size_t>(nNewSize));
    }
    void FreeExtra() { m_data.shrink_to_fit(); }
    void RemoveAll() { SetSize(0); }

    const TYPE& GetAt(int nIndex) const { return m_data[CheckedIndex(nIndex, "CArray::GetAt")]; }
    TYPE& GetAt(int nIndex) { return m_data[CheckedIndex(nIndex, "CArray::GetAt")]; }
    void SetAt(int nIndex, ARG_TYPE newElement) { m_data[CheckedIndex(nIndex, "CArray::SetAt")] = newElement; }
    const TYPE& ElementAt(int nIndex) const { return m_data[CheckedIndex(nIndex, "CArray::ElementAt")]; }
    TYPE& ElementAt(int nIndex) { return m_data[CheckedIndex(nIndex, "CArray::ElementAt")]; }
    const TYPE& operator[](int nIndex) const { return m_data[CheckedIndex(nIndex, "CArray::operator[]")]; }
    TYPE& operator[](int nIndex) { return m_data[CheckedIndex(nIndex, "CArray::operator[]")]; }

    // NULL when the array is empty; invalidated by any change of size.
    const TYPE* GetData() const { return m_data.empty() ? nullptr : m_data.data(); }
    TYPE* GetData() { return m_data.empty() ? nullptr : m_data.data(); }

    // The element is copied before the array moves, so adding an element of
    // the array itself is safe.
    void SetAtGrow(int nIndex, ARG_TYPE newElement)
    {
        AfxCheckCollection(nIndex >= 0, "CArray::SetAtGrow with a negative index");
        TYPE value(newElement);
        if (nIndex >= GetSize())
            m_data.resize(static_cast<std::size_t>(nIndex) + 1);
        m_data[static_cast<std::size_t>(nIndex)] = std::move(value);
    }
    int Add(ARG_TYPE newElement)
    {
        TYPE value(newElement);
        m_data.push_back(std::move(value));
        return GetUpperBound();
    }
    int Append(const CArray& src)
    {
        const int nOldSize = GetSize();
        if (&src == this) {
            const std::vector<TYPE> copy(m_data);
            m_data.insert(m_data.end(), copy.begin(), copy.end());
        } else {
            m_data.insert(m_data.end(), src.m_data.begin(), src.m_data.end());
        }
        return nOldSize;
    }
    void Copy(const CArray& src)
    {
        if (&src != this)
            m_data = src.m_data;
    }

    // Inserting past the end first pads the array with empty elements.
    void InsertAt(int nIndex, ARG_TYPE newElement, int nCount = 1)
    {
        AfxCheckCollection(nIndex >= 0 && nCount >= 0, "CArray::InsertAt with a negative index or count");
        TYPE value(newElement);
        PadTo(nIndex);
        m_data.insert(m_data.begin() + nIndex, static_cast<std::size_t>(nCount), value);
    }
    void InsertAt(int nStartIndex, CArray* pNewArray)
    {
        AfxCheckCollection(nStartIndex >= 0 && pNewArray != nullptr, "CArray::InsertAt with a negative index or no array");
        if (pNewArray->IsEmpty())
            return;
        const std::vector<TYPE> copy(pNewArray->m_data);
        PadTo(nStartIndex);
        m_data.insert(m_data.begin() + nStartIndex, copy.begin(), copy.end());
    }
    void RemoveAt(int nIndex, int nCount = 1)
    {
        AfxCheckCollection(nIndex >= 0 && nCount >= 0 && nIndex <= GetSize() && nCount <= GetSize() - nIndex,
                           "CArray::RemoveAt outside the array");
        m_data.erase(m_data.begin() + nIndex, m_data.begin() + nIndex + nCount);
    }

    // The archive form: the count (WriteCount), then the elements through
    // SerializeElements.
    void Serialize(CArchive& ar) override
    {
        CObject::Serialize(ar);
        if (ar.IsStoring()) {
            ar.WriteCount(static_cast<DWORD>(GetSize()));
            SerializeElements(ar, GetData(), GetSize());
            return;
        }
        LoadElements(ar, static_cast<DWORD>(ar.ReadCount()));
    }

protected:
    // A stored count is not trusted: the array grows a bounded chunk at a
    // time as elements actually arrive, so a corrupt count ends in the
    // archive's end-of-file exception instead of a huge allocation.
    void LoadElements(CArchive& ar, DWORD nCount)
    {
        if (nCount > static_cast<DWORD>(INT_MAX))
            AfxThrowArchiveException(CArchiveException::badIndex);
        constexpr std::size_t kChunkBytes = 64 * 1024;
        constexpr DWORD kChunk = static_cast<DWORD>(std::max<std::size_t>(1, kChunkBytes / sizeof(TYPE)));
        RemoveAll();
        DWORD nLoaded = 0;
        while (nLoaded < nCount) {
            const DWORD n = std::min(nCount - nLoaded, kChunk);
            m_data.resize(static_cast<std::size_t>(nLoaded) + n);
            SerializeElements(ar, m_data.data() + nLoaded, static_cast<int>(n));
            nLoaded += n;
        }
    }

private:
    std::size_t CheckedIndex(int nIndex, const char* operation) const
    {
        AfxCheckCollection(nIndex >= 0 && nIndex < GetSize(), operation);
        return static_cast<std::size_t>(nIndex);
    }
    void PadTo(int nIndex)
    {
        if (nIndex > GetSize())
            m_data.resize(static_cast<std::size_t>(nIndex));
    }

    std::vector<TYPE> m_data;
};

// A pointer array (CPtrArray or CObArray) whose elements are all TYPE.
template <class BASE_CLASS, class TYPE>
class CTypedPtrArray : public BASE_CLASS {
    static_assert(std::is_pointer_v<TYPE>, "CTypedPtrArray holds pointers");
    using BaseElement = std::remove_reference_t<decltype(std::declval<BASE_CLASS&>().ElementAt(0))>;
    static_assert(sizeof(BaseElement) == sizeof(TYPE));

public:
    TYPE GetAt(int nIndex) const { return static_cast<TYPE>(BASE_CLASS::GetAt(nIndex)); }
    // The slot is reached as TYPE in place, as the class library does; this
    // is only sound for single inheritance, which the element classes use.
    TYPE& ElementAt(int nIndex) { return reinterpret_cast<TYPE&>(BASE_CLASS::ElementAt(nIndex)); }
    void SetAt(int nIndex, TYPE ptr) { BASE_CLASS::SetAt(nIndex, ptr); }
    void SetAtGrow(int nIndex, TYPE newElement) { BASE_CLASS::SetAtGrow(nIndex, newElement); }
    int Add(TYPE newElement) { return BASE_CLASS::Add(newElement); }
    int Append(const CTypedPtrArray& src) { return BASE_CLASS::Append(src); }
    void Copy(const CTypedPtrArray& src) { BASE_CLASS::Copy(src); }
    void InsertAt(int nIndex, TYPE newElement, int nCount = 1) { BASE_CLASS::InsertAt(nIndex, newElement, nCount); }
    void InsertAt(int nStartIndex, CTypedPtrArray* pNewArray) { BASE_CLASS::InsertAt(nStartIndex, pNewArray); }
    TYPE operator[](int nIndex) const { return GetAt(nIndex); }
    TYPE& operator[](int nIndex) { return ElementAt(nIndex); }
};
