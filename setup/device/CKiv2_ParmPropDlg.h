#pragma once
// The presentation of one parameter of a device in the project: custom
// names and units, the display unit, the decimals, the data translation
// a + b·x, "Allow calibrate" and, with the advanced interface, the
// parameter's unique id. The dialog edits the parameter in place on OK; a
// unique id must be above 0 and not held by another parameter of the same
// data source.

#include "platform/ui/CComboBox.h"
#include "platform/ui/CDialog.h"

#include "model/CKiv2_SiteObj.h"

class CParmObj;
class CQuorixDoc;

class CKiv2_ParmPropDlg : public CDialog {
    DECLARE_DYNAMIC(CKiv2_ParmPropDlg)
public:
    enum { IDD = 23210 };
    enum {
        IDC_UNIT = 2287,
        IDC_FULL_NAME = 2304,
        IDC_FULL_UNIT = 2537,
        IDC_ABBR_NAME = 2305,
        IDC_ABBR_UNIT = 1686,
        IDC_CUSTOM = 2306,
        IDC_ENABLED = 2307,
        IDC_OFFSET = 1336,
        IDC_SCALE = 2539,
        IDC_CALIBRATE = 2324,
        IDC_PRECISION = 1242,
        IDC_CHANGE_UID = 2308,
        IDC_UID = 2538,
    };
    static constexpr const char* kUniqueIdZero = "The unique ID must be 1 or more.";
    static constexpr const char* kUniqueIdTaken = "Another parameter of this device already has the unique ID %u.";

    CKiv2_ParmPropDlg(CQuorixDoc* pDoc, const CKiv2_SiteTreeAddr& addr, CWnd* pParent = nullptr);

    // The addressed parameter, or null when a step of the way finds nothing.
    static CParmObj* LocateParm(CQuorixDoc& doc, const CKiv2_SiteTreeAddr& addr);

    CComboBox m_UnitCombo;
    CString m_strFullName;
    CString m_strFullUnit;
    CString m_strAbbrName;
    CString m_strAbbrUnit;
    int m_bCustomNames = 0;
    int m_bEnabled = 0;
    double m_dOffset = 0.0;
    double m_dScale = 1.0;
    int m_bAllowCalibrate = 0;
    int m_nPrecisionIndex = -1;
    int m_bChangeUniqueID = 0;
    UINT m_nUniqueID = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    afx_msg void OnCustomNames();
    afx_msg void OnChangeUniqueID();
    DECLARE_MESSAGE_MAP()

private:
    void EnableNameEdits();
    // FALSE after its message when the id is 0 or another parameter of the
    // same data source holds it.
    BOOL CheckUniqueID(const CParmObj& parm) const;

    CQuorixDoc* m_pDoc;
    CKiv2_SiteTreeAddr m_Addr;
};
