#pragma once
// Hash maps: CMap<KEY, ARG_KEY, VALUE, ARG_VALUE> and the type-safe pointer
// wrapper CTypedPtrMap. The named maps (CMapStringToString, CMapWordToOb,
// ...) build on CMap; see CMapStringTo.h, CMapWordTo.h and CMapPtrTo.h.
//
// The table is the class library's: a fixed number of buckets (17 unless
// InitHashTable says otherwise), each a chain with the newest association
// first, enumerated bucket by bucket. Keeping it keeps the order in which
// maps enumerate and archive their associations.
//
// GetNextAssoc returns the position after the association it reports, so
// removing the reported key while enumerating is safe.
// Maps never delete what their pointer values point to; owners do.

#include "platform/afx/CObject.h"
#include "platform/afx/CollectionElements.h"

#include <algorithm>
#include <type_traits>
#include <vector>

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject {
protected:
    struct CAssoc {
        CAssoc* pNext;
        UINT nHashValue; // the bucket index
        KEY key;
        VALUE value;
    };

public:
    using BASE_KEY = KEY;
    using BASE_ARG_KEY = ARG_KEY;
    using BASE_VALUE = VALUE;
    using BASE_ARG_VALUE = ARG_VALUE;

    static constexpr UINT kDefaultHashTableSize = 17;

    // Associations are allocated one by one; the block size is accepted for
    // the callers that pass one.
    explicit CMap(int nBlockSize = 10) { (void)nBlockSize; }
    CMap(const CMap&) = delete;
    CMap& operator=(const CMap&) = delete;
    ~CMap() override { RemoveAll(); }

    int GetCount() const { return m_nCount; }
    int GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }
    UINT GetHashTableSize() const { return m_nHashTableSize; }

    // Sizing a table that already holds associations rehashes them.
    void InitHashTable(UINT nHashSize, BOOL bAllocNow = TRUE)
    {
        AfxCheckCollection(nHashSize > 0, "CMap::InitHashTable with no buckets");
        std::vector<CAssoc*> assocs = TakeAll();
        m_nHashTableSize = nHashSize;
        m_buckets.clear();
        if (bAllocNow || !assocs.empty())
            m_buckets.assign(nHashSize, nullptr);
        for (auto it = assocs.rbegin(); it != assocs.rend(); ++it)
            Link(*it, HashKey<ARG_KEY>((*it)->key) % m_nHashTableSize);
    }

    BOOL Lookup(ARG_KEY key, VALUE& rValue) const
    {
        const CAssoc* pAssoc = Find(key);
        if (pAssoc == nullptr)
            return FALSE;
        rValue = pAssoc->value;
        return TRUE;
    }

    // Adds the key with an empty value when it is missing.
    VALUE& operator[](ARG_KEY key)
    {
        if (CAssoc* pAssoc = Find(key))
            return pAssoc->value;
        if (m_buckets.empty())
            m_buckets.assign(m_nHashTableSize, nullptr);
        const UINT nHash = HashKey<ARG_KEY>(key) % m_nHashTableSize;
        CAssoc* pAssoc = new CAssoc{nullptr, nHash, KEY(key), VALUE()};
        Link(pAssoc, nHash);
        return pAssoc->value;
    }
    void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }

    BOOL RemoveKey(ARG_KEY key)
    {
        if (m_buckets.empty())
            return FALSE;
        CAssoc** ppLink = &m_buckets[HashKey<ARG_KEY>(key) % m_nHashTableSize];
        for (; *ppLink != nullptr; ppLink = &(*ppLink)->pNext) {
            if (CompareElements(&(*ppLink)->key, &key)) {
                CAssoc* pAssoc = *ppLink;
                *ppLink = pAssoc->pNext;
                delete pAssoc;
                --m_nCount;
                return TRUE;
            }
        }
        return FALSE;
    }
    void RemoveAll()
    {
        for (CAssoc* pAssoc : TakeAll())
            delete pAssoc;
        m_buckets.clear();
    }

    POSITION GetStartPosition() const { return m_nCount == 0 ? nullptr : BEFORE_START_POSITION; }
    void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const
    {
        AfxCheckCollection(rNextPosition != nullptr && !m_buckets.empty(), "CMap::GetNextAssoc past the end");
        const CAssoc* pAssoc = rNextPosition == BEFORE_START_POSITION
            ? FirstFrom(0)
            : reinterpret_cast<const CAssoc*>(rNextPosition);
        AfxCheckCollection(pAssoc != nullptr, "CMap::GetNextAssoc past the end");
        const CAssoc* pNext = pAssoc->pNext != nullptr ? pAssoc->pNext : FirstFrom(pAssoc->nHashValue + 1);
        rNextPosition = reinterpret_cast<POSITION>(const_cast<CAssoc*>(pNext));
        rKey = pAssoc->key;
        rValue = pAssoc->value;
    }

    // The archive form: the count (WriteCount), then for each association
    // in enumeration order its key and its value through SerializeElements.
    // Loading adds to what the map holds, one association at a time, so a
    // corrupt count ends in the archive's end-of-file exception.
    void Serialize(CArchive& ar) override
    {
        CObject::Serialize(ar);
        if (ar.IsStoring()) {
            ar.WriteCount(static_cast<DWORD>(m_nCount));
            for (CAssoc* pAssoc : Enumerate()) {
                SerializeElements(ar, &pAssoc->key, 1);
                SerializeElements(ar, &pAssoc->value, 1);
            }
            return;
        }
        for (DWORD nCount = static_cast<DWORD>(ar.ReadCount()); nCount > 0; --nCount) {
            KEY newKey{};
            VALUE newValue{};
            SerializeElements(ar, &newKey, 1);
            SerializeElements(ar, &newValue, 1);
            SetAt(newKey, newValue);
        }
    }

protected:
    // Every association in enumeration order.
    std::vector<CAssoc*> Enumerate() const
    {
        std::vector<CAssoc*> assocs;
        assocs.reserve(static_cast<std::size_t>(m_nCount));
        for (CAssoc* pBucket : m_buckets) {
            for (CAssoc* pAssoc = pBucket; pAssoc != nullptr; pAssoc = pAssoc->pNext)
                assocs.push_back(pAssoc);
        }
        return assocs;
    }

private:
    CAssoc* Find(ARG_KEY key) const
    {
        if (m_buckets.empty())
            return nullptr;
        for (CAssoc* pAssoc = m_buckets[HashKey<ARG_KEY>(key) % m_nHashTableSize]; pAssoc != nullptr;
             pAssoc = pAssoc->pNext) {
            if (CompareElements(&pAssoc->key, &key))
                return pAssoc;
        }
        return nullptr;
    }
    const CAssoc* FirstFrom(UINT nBucket) const
    {
        for (; nBucket < m_buckets.size(); ++nBucket) {
            if (m_buckets[nBucket] != nullptr)
                return m_buckets[nBucket];
        }
        return nullptr;
    }
    void Link(CAssoc* pAssoc, UINT nHash)
    {
        pAssoc->nHashValue = nHash;
        pAssoc->pNext = m_buckets[nHash];
        m_buckets[nHash] = pAssoc;
        ++m_nCount;
    }
    // Unlinks every association and hands them over in enumeration order.
    std::vector<CAssoc*> TakeAll()
    {
        std::vector<CAssoc*> assocs = Enumerate();
        std::fill(m_buckets.begin(), m_buckets.end(), nullptr);
        m_nCount = 0;
        return assocs;
    }

    std::vector<CAssoc*> m_buckets; // empty until the first association
    UINT m_nHashTableSize = kDefaultHashTableSize;
    int m_nCount = 0;
};

// A pointer map (CMapPtrToPtr, CMapStringToOb, ...) whose values are all
// VALUE; KEY is the base map's key type.
template <class BASE_CLASS, class KEY, class VALUE>
class CTypedPtrMap : public BASE_CLASS {
    static_assert(std::is_pointer_v<VALUE>, "CTypedPtrMap holds pointers");

public:
    explicit CTypedPtrMap(int nBlockSize = 10) : BASE_CLASS(nBlockSize) {}

    BOOL Lookup(typename BASE_CLASS::BASE_ARG_KEY key, VALUE& rValue) const
    {
        typename BASE_CLASS::BASE_VALUE value{};
        const BOOL found = BASE_CLASS::Lookup(key, value);
        if (found)
            rValue = static_cast<VALUE>(value);
        return found;
    }
    // The slot is reached as VALUE in place, as the class library does; this
    // is only sound for single inheritance, which the element classes use.
    VALUE& operator[](typename BASE_CLASS::BASE_ARG_KEY key)
    {
        return reinterpret_cast<VALUE&>(BASE_CLASS::operator[](key));
    }
    void SetAt(KEY key, VALUE newValue) { BASE_CLASS::SetAt(key, newValue); }
    BOOL RemoveKey(KEY key) { return BASE_CLASS::RemoveKey(key); }
    void GetNextAssoc(POSITION& rPosition, KEY& rKey, VALUE& rValue) const
    {
        typename BASE_CLASS::BASE_KEY key{};
        typename BASE_CLASS::BASE_VALUE value{};
        BASE_CLASS::GetNextAssoc(rPosition, key, value);
        rKey = static_cast<KEY>(key);
        rValue = static_cast<VALUE>(value);
    }
};
