#include "datasrc/CGroupFloxwebInfoArray.h"

#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"

#include <algorithm>
#include <memory>
#include <vector>

IMPLEMENT_SERIAL(CGroupFloxwebInfoArray, CPtrArray, 1)

void CGroupFloxwebInfoArray::CopyFrom(const CGroupFloxwebInfoArray& other)
{
    if (&other == this)
        return;
    DeleteAll();
    for (int i = 0; i < other.GetSize(); ++i) {
        const CFloxwebInfo* pSource = other.GetAt(i);
        if (pSource == nullptr) {
            Add(nullptr);
            continue;
        }
        auto pCopy = std::make_unique<CFloxwebInfo>();
        pCopy->Copy(*pSource);
        Add(pCopy.release());
    }
}

void CGroupFloxwebInfoArray::SetSizeEmpty(int nSize)
{
    DeleteAll();
    for (int i = 0; i < nSize; ++i)
        Add(nullptr);
}

BOOL CGroupFloxwebInfoArray::DeleteAt(int i)
{
    if (i < 0 || i >= GetSize())
        return FALSE;
    COwnedPtrArray::DeleteAt(i);
    return TRUE;
}

void CGroupFloxwebInfoArray::Serialize(CArchive& ar)
{
    if (!ar.IsStoring()) {
        Load(ar);
        return;
    }
    ar << kRecordVersion << GetSize();
    for (int i = 0; i < GetSize(); ++i)
        ar.WriteObject(GetAt(i));
}

// The slots are read one at a time into a list of their own, so a damaged
// count ends at the end of the stream, and replace the old ones only when
// all have loaded.
void CGroupFloxwebInfoArray::Load(CArchive& ar)
{
    int nVersion = 0;
    int nCount = 0;
    ar >> nVersion;
    if (nVersion != kRecordVersion)
        AfxThrowArchiveException(CArchiveException::badSchema, "CGroupFloxwebInfoArray: unknown record version");
    ar >> nCount;
    if (nCount < 0)
        AfxThrowArchiveException(CArchiveException::genericException, "CGroupFloxwebInfoArray: negative site count");
    std::vector<std::unique_ptr<CFloxwebInfo>> loaded;
    for (int i = 0; i < nCount; ++i) {
        auto* pInfo = static_cast<CFloxwebInfo*>(ar.ReadObject(RUNTIME_CLASS(CFloxwebInfo)));
        // A stream may name an object it read before; owning it twice would
        // delete it twice.
        const bool bNamedBefore = pInfo != nullptr && std::any_of(loaded.begin(), loaded.end(), [pInfo](const auto& p) {
                                      return p.get() == pInfo;
                                  });
        if (bNamedBefore)
            AfxThrowArchiveException(CArchiveException::badIndex, "CGroupFloxwebInfoArray: one site record in two slots");
        loaded.emplace_back(pInfo);
    }
    DeleteAll();
    for (auto& pInfo : loaded)
        Add(pInfo.release());
}
