#pragma once
// "Basemap Displayed Component Property": the question a custom display
// page asks when the user places a live display component. Its one page,
// "Parameter", offers the project's parameters that the page does not show
// yet (for a wind dial only wind-speed parameters), remembers a value range
// per display unit between uses, and checks the choice at OK. The caller
// reads the parameter, the wind direction parameter (wind dials) and the
// range after IDOK.

#include "platform/ui/CPropertySheet.h"
#include "widgets/CParmTreeCtrl.h"

class CCustViewInfo;
class CParmObj;
class CQuorixDoc;

class CBasemapDispCompPg1 : public CPropertyPage {
    DECLARE_DYNAMIC(CBasemapDispCompPg1)
public:
    enum { IDD = 288 };
    static constexpr int IDC_PARM_TREE = 1130;
    static constexpr int IDC_MIN = 1885;
    static constexpr int IDC_MAX = 1886;
    static constexpr int IDC_MIN_LABEL = 1973;
    static constexpr int IDC_MAX_LABEL = 1974;
    static constexpr int kMaxRangeChars = 16;

    CBasemapDispCompPg1();

    // Wind speed (groups 47, 49 and 195) and wind direction (48, 50 and
    // 196) display units.
    static BOOL IsSpeedUnit(DWORD dwNID);
    static BOOL IsDirectionUnit(DWORD dwNID);
    // Whether the kind shows a range (not the read-outs nor the wind dial).
    static BOOL KindHasRange(int nKind);

    CString m_strMax = "100.0";
    CString m_strMin = "0.0";
    CParmTreeCtrl m_ParmTree;
    CQuorixDoc* m_pDoc = nullptr;
    CParmObj* m_pParm = nullptr;
    CParmObj* m_pWindDirParm = nullptr;
    CCustViewInfo* m_pViewInfo = nullptr;
    int m_nKind = 0;
    double m_dMax = 100.0;
    double m_dMin = 0.0;

    BOOL OnKillActive() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnClickParmTree(NMHDR* pNMHDR, LRESULT* pResult);

    DECLARE_MESSAGE_MAP()

private:
    void TakeRangeClick();
    // Deletes the parameters the page shows already and, for a wind dial,
    // those that are not wind speeds.
    void PruneTree();
    void PruneBelow(HTREEITEM hParent);
    void SelectParmItem(DWORD dwCode);
    BOOL IsParmItem(HTREEITEM hItem) const;
    // The parameter an item names, null for others and for stale items.
    CParmObj* ParmOfItem(HTREEITEM hItem) const;
    BOOL IsShownOnPage(const CParmObj* pParm) const;
    void ReadRange();
    void WriteRange();
    void EnableRange(BOOL bEnable);
    // The first wind-direction parameter of the speed item's data source.
    CParmObj* FindWindDirection(HTREEITEM hSpeedItem) const;
    BOOL Refuse(LPCTSTR lpszMessage);
};

class CBasemapDispCompSht : public CPropertySheet {
    DECLARE_DYNAMIC(CBasemapDispCompSht)
public:
    static constexpr UINT IDS_CAPTION = 62935;

    CBasemapDispCompSht(CQuorixDoc* pDoc, CCustViewInfo* pViewInfo, int nKind, CWnd* pParentWnd = nullptr);

    CBasemapDispCompPg1 m_Page1;
};
