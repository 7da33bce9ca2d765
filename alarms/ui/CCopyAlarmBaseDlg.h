#pragma once
// What the two alarm copy dialogs share: check-box lists of one column
// whose rows carry an index, a "From" text, and a dialog that only
// "&Close" ends (Enter, Esc and the close box do nothing).

#include "platform/ui/CDialog.h"
#include "platform/ui/CListCtrl.h"

#include <vector>

class CBaseDataSrc;
class CParmAlarmSet;

class CCopyAlarmBaseDlg : public CDialog {
    DECLARE_DYNAMIC(CCopyAlarmBaseDlg)
public:
    enum { IDC_FROM = 2592, IDC_PARMS = 2721, IDC_COPY = 1047, IDC_CLOSE = 1259 };

protected:
    CCopyAlarmBaseDlg(UINT nIDTemplate, CBaseDataSrc* pDataSrc, CParmAlarmSet* pSet, CWnd* pParent);

    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnClose();
    afx_msg virtual void OnCopy() = 0;
    DECLARE_MESSAGE_MAP()

    // Takes over the list control and gives it check boxes and its column.
    void InitCheckList(CListCtrl& list, int nID, LPCTSTR lpszColumn);
    static void AddRow(CListCtrl& list, LPCTSTR lpszText, int nData);
    // The item data of the checked rows, in row order.
    static std::vector<int> CheckedRows(const CListCtrl& list);

    CBaseDataSrc* m_pDataSrc;
    CParmAlarmSet* m_pSet;
};
