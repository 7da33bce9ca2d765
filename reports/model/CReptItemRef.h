#pragma once
// One column of a report's table: which report item it shows and, for a
// condensed report, which of the item's six interval statistics. The cells
// of a row are read column by column, and the columns of one item are
// adjacent, so the item keeps the condensed row it read last (its row
// cache) and a row is loaded from the buffer once for all its columns.
//
// The document's column list owns its references; the items they point to
// belong to the document's item list.

#include "core/COwnedPtrArray.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

class CReptParm;
class CTimeStampData;

class CReptItemRef {
public:
    CReptItemRef(int itemIndex, int statKind, CReptParm* pItem)
        : m_nItemIndex(itemIndex), m_nStatKind(statKind), m_pItem(pItem)
    {
    }

    int GetItemIndex() const { return m_nItemIndex; }
    int GetStatKind() const { return m_nStatKind; }
    CReptParm* GetItem() const { return m_pItem; }

    CString GetStatName() const;
    CString GetParmName() const;
    CString GetUnitName() const;
    CString GetSourceName() const;
    CString GetShortName() const;
    CString GetDateCaption() const;
    CString GetTimeCaption() const;
    DWORD GetSampleUnitId() const;
    // The precision index less one, or the parameter's own decimals for
    // index 0.
    int GetDecimals() const;
    int GetRowCount() const;
    // The sample of this column at row; always 1. A row outside the data
    // gives an Empty sample at time 0 with value 0.
    int GetSample(CTimeStampData& sample, int row) const;

private:
    int m_nItemIndex;
    int m_nStatKind;
    CReptParm* m_pItem;
};

class CReptItemRefPtrArray : public COwnedPtrArray<CReptItemRef> {
public:
    CReptItemRefPtrArray() = default;
    CReptItemRefPtrArray(const CReptItemRefPtrArray&) = delete;
    CReptItemRefPtrArray& operator=(const CReptItemRefPtrArray&) = delete;
};
