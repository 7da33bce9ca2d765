#pragma once
// "Setup Parameter": custom names and units, the on/off switch and the data
// translation (a + bx, decimals shown, calibration allowed) of any
// parameter of the project. Both pages show the data sources and their
// parameters in a tree and edit one parameter at a time; the values go
// straight into the parameter objects when another parameter is clicked or
// the sheet is closed with "Close", so there is nothing to cancel.

#include "platform/ui/CPropertySheet.h"
#include "widgets/CParmTreeCtrl.h"

class CBaseDataSrc;
class CParmObj;
class CQuorixDoc;

// What both pages share: the tree of the project's parameters, its
// decoding, and the click that moves the page to another parameter.
class CCustParmTreePg : public CPropertyPage {
    DECLARE_DYNAMIC(CCustParmTreePg)
public:
    enum { IDC_PARM_TREE = 2303 };
    // Tree data at or above this, or with the low word 0xFFFF, is no
    // parameter.
    static constexpr DWORD kFirstNoDataSrc = 0xFFFF0000;

    explicit CCustParmTreePg(UINT nIDTemplate);

    CParmTreeCtrl m_ParmTree;
    CQuorixDoc* m_pDoc = nullptr;
    CParmObj* m_pParm = nullptr;

    // The click's work: stores the page's values into the parameter being
    // edited and loads the selected one.
    virtual void TakeTreeClick() = 0;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnClickParmTree(NMHDR* pNMHDR, LRESULT* pResult);

    static BOOL IsParmData(DWORD dwData);
    // The parameter the tree data names; null when its data source or the
    // parameter no longer exists.
    CParmObj* FindParm(DWORD dwData) const;
    // The selected node's data; FALSE when nothing is selected.
    BOOL GetSelectedData(DWORD& dwData) const;

    DECLARE_MESSAGE_MAP()
};

class CCustParmLabelPg : public CCustParmTreePg {
    DECLARE_DYNCREATE(CCustParmLabelPg)
public:
    enum { IDD = 352 };
    enum {
        IDC_LONG_NAME = 2304,
        IDC_LONG_UNIT = 2537,
        IDC_SHORT_NAME = 2305,
        IDC_SHORT_UNIT = 1686,
        IDC_CUSTOM_TEXT = 2306,
        IDC_ENABLED = 2307,
    };

    CCustParmLabelPg();

    CString m_strLongName;
    CString m_strLongUnit;
    CString m_strShortName;
    CString m_strShortUnit;
    int m_bCustomText = 0;
    int m_bEnabled = 0;

    void TakeTreeClick() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnCustomText();

    DECLARE_MESSAGE_MAP()

private:
    void StoreParm();
    void ApplyCustomTextRule();
    void EnableFlags(BOOL bEnable);
};

class CCustParmCoeffPg : public CCustParmTreePg {
    DECLARE_DYNCREATE(CCustParmCoeffPg)
public:
    enum { IDD = 353 };
    enum {
        IDC_OFFSET = 1336,
        IDC_SCALE = 2539,
        IDC_CALIBRATE = 2324,
        IDC_PRECISION = 1242,
    };
    // Index 0 of "Precision" is the library's default for the unit; index
    // k above it shows k - 1 decimals.
    static constexpr int kDefaultPrecision = 0;

    CCustParmCoeffPg();

    double m_dOffset = 0;
    double m_dScale = 0;
    int m_bCanCalibrate = 0;
    int m_nPrecision = -1;

    void TakeTreeClick() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void StoreParm();
};

class CCustParmSht : public CPropertySheet {
    DECLARE_DYNAMIC(CCustParmSht)
public:
    static constexpr UINT IDS_CAPTION = 62972;
    static constexpr int kHelpButton = 9;

    explicit CCustParmSht(CWnd* pParentWnd = nullptr);

    // Gives both pages the project.
    void SetDocument(CQuorixDoc* pDoc);

    CCustParmLabelPg m_LabelPage;
    CCustParmCoeffPg m_CoeffPage;

    BOOL OnInitDialog() override;
};
