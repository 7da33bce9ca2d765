#pragma once
// Doubly linked lists walked by POSITION: CList<TYPE, ARG_TYPE> and the
// type-safe pointer wrapper CTypedPtrList. The named lists (CPtrList,
// CObList, CStringList) build on CList; see CPtrList.h.
//
// A POSITION is the address of a node and stays valid until that node is
// removed, so the usual walk that remembers the current position, advances
// with GetNext and then removes the remembered one is safe.
// Lists never delete what their pointer elements point to; owners do.

#include "platform/afx/CObject.h"
#include "platform/afx/CollectionElements.h"

#include <type_traits>
#include <utility>

template <class TYPE, class ARG_TYPE = const TYPE&>
class CList : public CObject {
protected:
    struct CNode {
        CNode* pNext;
        CNode* pPrev;
        TYPE data;
    };

public:
    // Nodes are allocated one by one; the block size is accepted for the
    // callers that pass one.
    explicit CList(int nBlockSize = 10) { (void)nBlockSize; }
    CList(const CList&) = delete;
    CList& operator=(const CList&) = delete;
    ~CList() override { RemoveAll(); }

    int GetCount() const { return m_nCount; }
    int GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    TYPE& GetHead() { return NonEmpty("CList::GetHead")->data; }
    const TYPE& GetHead() const { return NonEmpty("CList::GetHead")->data; }
    TYPE& GetTail() { return NonEmptyTail("CList::GetTail")->data; }
    const TYPE& GetTail() const { return NonEmptyTail("CList::GetTail")->data; }

    TYPE RemoveHead()
    {
        CNode* pNode = NonEmpty("CList::RemoveHead");
        TYPE value(std::move(pNode->data));
        Unlink(pNode);
        return value;
    }
    TYPE RemoveTail()
    {
        CNode* pNode = NonEmptyTail("CList::RemoveTail");
        TYPE value(std::move(pNode->data));
        Unlink(pNode);
        return value;
    }

    POSITION AddHead(ARG_TYPE newElement) { return LinkAfter(nullptr, newElement); }
    POSITION AddTail(ARG_TYPE newElement) { return LinkAfter(m_pNodeTail, newElement); }

    // Adding a list to itself copies its original elements once.
    void AddHead(CList* pNewList)
    {
        AfxCheckCollection(pNewList != nullptr, "CList::AddHead with no list");
        CNode* pNode = pNewList->m_pNodeTail;
        for (int n = pNewList->m_nCount; n > 0; --n, pNode = pNode->pPrev)
            AddHead(pNode->data);
    }
    void AddTail(CList* pNewList)
    {
        AfxCheckCollection(pNewList != nullptr, "CList::AddTail with no list");
        CNode* pNode = pNewList->m_pNodeHead;
        for (int n = pNewList->m_nCount; n > 0; --n, pNode = pNode->pNext)
            AddTail(pNode->data);
    }

    void RemoveAll()
    {
        while (m_pNodeHead != nullptr)
            Unlink(m_pNodeHead);
    }

    POSITION GetHeadPosition() const { return ToPosition(m_pNodeHead); }
    POSITION GetTailPosition() const { return ToPosition(m_pNodeTail); }

    TYPE& GetNext(POSITION& rPosition)
    {
        CNode* pNode = FromPosition(rPosition, "CList::GetNext");
        rPosition = ToPosition(pNode->pNext);
        return pNode->data;
    }
    const TYPE& GetNext(POSITION& rPosition) const
    {
        CNode* pNode = FromPosition(rPosition, "CList::GetNext");
        rPosition = ToPosition(pNode->pNext);
        return pNode->data;
    }
    TYPE& GetPrev(POSITION& rPosition)
    {
        CNode* pNode = FromPosition(rPosition, "CList::GetPrev");
        rPosition = ToPosition(pNode->pPrev);
        return pNode->data;
    }
    const TYPE& GetPrev(POSITION& rPosition) const
    {
        CNode* pNode = FromPosition(rPosition, "CList::GetPrev");
        rPosition = ToPosition(pNode->pPrev);
        return pNode->data;
    }

    TYPE& GetAt(POSITION position) { return FromPosition(position, "CList::GetAt")->data; }
    const TYPE& GetAt(POSITION position) const { return FromPosition(position, "CList::GetAt")->data; }
    void SetAt(POSITION position, ARG_TYPE newElement) { FromPosition(position, "CList::SetAt")->data = newElement; }
    void RemoveAt(POSITION position) { Unlink(FromPosition(position, "CList::RemoveAt")); }

    // A NULL position inserts at the head (before) or the tail (after).
    POSITION InsertBefore(POSITION position, ARG_TYPE newElement)
    {
        if (position == nullptr)
            return AddHead(newElement);
        return LinkAfter(FromPosition(position, "CList::InsertBefore")->pPrev, newElement);
    }
    POSITION InsertAfter(POSITION position, ARG_TYPE newElement)
    {
        if (position == nullptr)
            return AddTail(newElement);
        return LinkAfter(FromPosition(position, "CList::InsertAfter"), newElement);
    }

    // Searches from the head, or from the node after startAfter.
    POSITION Find(ARG_TYPE searchValue, POSITION startAfter = nullptr) const
    {
        CNode* pNode = startAfter == nullptr ? m_pNodeHead : FromPosition(startAfter, "CList::Find")->pNext;
        for (; pNode != nullptr; pNode = pNode->pNext) {
            if (CompareElements(&pNode->data, &searchValue))
                return ToPosition(pNode);
        }
        return nullptr;
    }
    // NULL when the index is outside the list.
    POSITION FindIndex(int nIndex) const
    {
        if (nIndex < 0 || nIndex >= m_nCount)
            return nullptr;
        CNode* pNode = m_pNodeHead;
        while (nIndex-- > 0)
            pNode = pNode->pNext;
        return ToPosition(pNode);
    }

    // The archive form: the count (WriteCount), then each element through
    // SerializeElements. Loading appends, one element at a time, so a
    // corrupt count ends in the archive's end-of-file exception.
    void Serialize(CArchive& ar) override
    {
        CObject::Serialize(ar);
        if (ar.IsStoring()) {
            ar.WriteCount(static_cast<DWORD>(m_nCount));
            for (CNode* pNode = m_pNodeHead; pNode != nullptr; pNode = pNode->pNext)
                SerializeElements(ar, &pNode->data, 1);
            return;
        }
        for (DWORD nCount = static_cast<DWORD>(ar.ReadCount()); nCount > 0; --nCount) {
            TYPE newData{};
            SerializeElements(ar, &newData, 1);
            AddTail(newData);
        }
    }

private:
    static POSITION ToPosition(CNode* pNode) { return reinterpret_cast<POSITION>(pNode); }
    static CNode* FromPosition(POSITION position, const char* operation)
    {
        AfxCheckCollection(position != nullptr && position != BEFORE_START_POSITION, operation);
        return reinterpret_cast<CNode*>(position);
    }
    CNode* NonEmpty(const char* operation) const
    {
        AfxCheckCollection(m_pNodeHead != nullptr, operation);
        return m_pNodeHead;
    }
    CNode* NonEmptyTail(const char* operation) const
    {
        AfxCheckCollection(m_pNodeTail != nullptr, operation);
        return m_pNodeTail;
    }

    // Links a new node after pPrev, or at the head when pPrev is NULL. The
    // node is built before anything is relinked, so an element of this very
    // list may be passed in.
    POSITION LinkAfter(CNode* pPrev, ARG_TYPE newElement)
    {
        CNode* pNext = pPrev != nullptr ? pPrev->pNext : m_pNodeHead;
        CNode* pNode = new CNode{pNext, pPrev, TYPE(newElement)};
        (pPrev != nullptr ? pPrev->pNext : m_pNodeHead) = pNode;
        (pNext != nullptr ? pNext->pPrev : m_pNodeTail) = pNode;
        ++m_nCount;
        return ToPosition(pNode);
    }
    void Unlink(CNode* pNode)
    {
        (pNode->pPrev != nullptr ? pNode->pPrev->pNext : m_pNodeHead) = pNode->pNext;
        (pNode->pNext != nullptr ? pNode->pNext->pPrev : m_pNodeTail) = pNode->pPrev;
        --m_nCount;
        delete pNode;
    }

    CNode* m_pNodeHead = nullptr;
    CNode* m_pNodeTail = nullptr;
    int m_nCount = 0;
};

// A pointer list (CPtrList or CObList) whose elements are all TYPE.
template <class BASE_CLASS, class TYPE>
class CTypedPtrList : public BASE_CLASS {
    static_assert(std::is_pointer_v<TYPE>, "CTypedPtrList holds pointers");
    using BaseElement = std::remove_reference_t<decltype(std::declval<BASE_CLASS&>().GetHead())>;
    static_assert(sizeof(BaseElement) == sizeof(TYPE));

public:
    explicit CTypedPtrList(int nBlockSize = 10) : BASE_CLASS(nBlockSize) {}

    // Slots are reached as TYPE in place, as the class library does; this
    // is only sound for single inheritance, which the element classes use.
    TYPE& GetHead() { return reinterpret_cast<TYPE&>(BASE_CLASS::GetHead()); }
    TYPE GetHead() const { return static_cast<TYPE>(BASE_CLASS::GetHead()); }
    TYPE& GetTail() { return reinterpret_cast<TYPE&>(BASE_CLASS::GetTail()); }
    TYPE GetTail() const { return static_cast<TYPE>(BASE_CLASS::GetTail()); }
    TYPE RemoveHead() { return static_cast<TYPE>(BASE_CLASS::RemoveHead()); }
    TYPE RemoveTail() { return static_cast<TYPE>(BASE_CLASS::RemoveTail()); }
    TYPE& GetNext(POSITION& rPosition) { return reinterpret_cast<TYPE&>(BASE_CLASS::GetNext(rPosition)); }
    TYPE GetNext(POSITION& rPosition) const { return static_cast<TYPE>(BASE_CLASS::GetNext(rPosition)); }
    TYPE& GetPrev(POSITION& rPosition) { return reinterpret_cast<TYPE&>(BASE_CLASS::GetPrev(rPosition)); }
    TYPE GetPrev(POSITION& rPosition) const { return static_cast<TYPE>(BASE_CLASS::GetPrev(rPosition)); }
    TYPE& GetAt(POSITION position) { return reinterpret_cast<TYPE&>(BASE_CLASS::GetAt(position)); }
    TYPE GetAt(POSITION position) const { return static_cast<TYPE>(BASE_CLASS::GetAt(position)); }
    void SetAt(POSITION position, TYPE newElement) { BASE_CLASS::SetAt(position, newElement); }
    POSITION AddHead(TYPE newElement) { return BASE_CLASS::AddHead(newElement); }
    POSITION AddTail(TYPE newElement) { return BASE_CLASS::AddTail(newElement); }
    void AddHead(CTypedPtrList* pNewList) { BASE_CLASS::AddHead(pNewList); }
    void AddTail(CTypedPtrList* pNewList) { BASE_CLASS::AddTail(pNewList); }
    POSITION InsertBefore(POSITION position, TYPE newElement) { return BASE_CLASS::InsertBefore(position, newElement); }
    POSITION InsertAfter(POSITION position, TYPE newElement) { return BASE_CLASS::InsertAfter(position, newElement); }
};
