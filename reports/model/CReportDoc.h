#pragma once
// The older report document as its chart reads it: an array of report items
// (a statistics kind, the item's report parameter with its data, and the
// statistics title), the chart layout word (0: each item's data with its
// statistics over time, 1: each item's statistics over its record index)
// and the report's own display property with its time and value axes.
// No document template creates one; the chart's hosts build it.

#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"
#include "reports/model/CReptParm.h"
#include "settings/CDisplayProp.h"

#include <memory>
#include <vector>

class CReportItem {
public:
    CReportItem(int statKind, std::unique_ptr<CReptParm> parm, const CString& statTitle)
        : m_nStatKind(statKind), m_pParm(std::move(parm)), m_strStatTitle(statTitle)
    {
    }
    // An item over a parameter that another report keeps (a live report
    // shown by this one's chart); the item only reads it.
    CReportItem(int statKind, CReptParm* pBorrowed, const CString& statTitle)
        : m_nStatKind(statKind), m_pBorrowed(pBorrowed), m_strStatTitle(statTitle)
    {
    }

    // 0 to 5, as StatisticOfKind counts them.
    int GetStatKind() const { return m_nStatKind; }
    CReptParm* GetReptParm() const { return m_pParm != nullptr ? m_pParm.get() : m_pBorrowed; }
    const CString& GetStatTitle() const { return m_strStatTitle; }

private:
    int m_nStatKind;
    std::unique_ptr<CReptParm> m_pParm;
    CReptParm* m_pBorrowed = nullptr;
    CString m_strStatTitle;
};

class CReportDoc : public CObject {
    DECLARE_DYNAMIC(CReportDoc)
public:
    CReportDoc() = default;

    int GetReportItemCount() const { return static_cast<int>(m_items.size()); }
    // Null outside 0 to count - 1.
    CReportItem* GetReportItemAt(int index) const;
    CReportItem& AddReportItem(int statKind, std::unique_ptr<CReptParm> parm, const CString& statTitle);
    // An item that reads another report's parameter, kept there.
    CReportItem& AddBorrowedItem(int statKind, CReptParm* pParm, const CString& statTitle);
    void RemoveAllItems() { m_items.clear(); }

    int GetReportChartLayout() const { return m_nChartLayout; }
    void SetReportChartLayout(int layout) { m_nChartLayout = layout; }

    CDisplayProp& GetDisplayProp() { return m_displayProp; }
    const CGraphAxisProp& GetTimeAxisProp() const { return m_displayProp.m_TimeAxis; }
    const CGraphAxisProp& GetValueAxisProp() const { return m_displayProp.m_ValueAxis; }

private:
    std::vector<std::unique_ptr<CReportItem>> m_items;
    int m_nChartLayout = 0;
    CDisplayProp m_displayProp;
};
