#pragma once
// "Select Parameter" over the active parameters: a tree with one item per
// data source (in order of first appearance) and its parameters under it;
// OK or a double click on a parameter answers that parameter. A device
// item or no selection is refused with its message.

#include "core/ui/CBaseDlg.h"

#include <span>

class CParmObj;
class CTreeCtrl;

class CSelActiveParmDlg : public CBaseDlg {
    DECLARE_DYNAMIC(CSelActiveParmDlg)
public:
    enum { IDD = 155 };
    static constexpr int IDC_TREE = 1130;
    static constexpr int IDC_OK = 977;
    static constexpr int IDC_CANCEL = 1000;
    static constexpr DWORD_PTR kDeviceItem = static_cast<DWORD_PTR>(-1);

    static constexpr const char* kDeviceSelectedMessage =
        "Invalid selection.  A device was selected.  You must select a parameter.";

    explicit CSelActiveParmDlg(std::span<CParmObj* const> parms, CWnd* pParent = nullptr);

    CParmObj* m_pParmObj = nullptr;

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnOKButton();
    afx_msg void OnCancelButton();
    void OnTreeDblClk(NMHDR* pNMHDR, LRESULT* pResult);

    DECLARE_MESSAGE_MAP()

private:
    CTreeCtrl& Tree() const;
    void FillTree();

    std::span<CParmObj* const> m_parms;
};
