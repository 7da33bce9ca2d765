#pragma once
// "Add Parameter": the caller's parameters in a two-column list, name with
// unit and device with its id, sorted by name; OK answers the index of the
// chosen row in the caller's array and refuses when no row is chosen.

#include "core/ui/CBaseDlg.h"

#include <span>

class CListCtrl;
class CParmObj;

class CSelAddParmDlg : public CBaseDlg {
    DECLARE_DYNAMIC(CSelAddParmDlg)
public:
    enum { IDD = 165 };
    static constexpr int IDC_PARMS = 1155;
    static constexpr int IDC_OK = 977;
    static constexpr int IDC_CANCEL = 1000;

    explicit CSelAddParmDlg(std::span<CParmObj* const> parms, CWnd* pParent = nullptr);

    int m_nSelIndex = -1;

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnOKButton();
    afx_msg void OnCancelButton();

    DECLARE_MESSAGE_MAP()

private:
    CListCtrl& ParmList() const;
    // The row before which a parameter of this name goes, keeping the rows
    // in ascending order.
    int SortedRow(const CString& nameUnit) const;

    std::span<CParmObj* const> m_parms;
};
