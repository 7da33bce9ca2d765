#pragma once
// The register picker: which laboratory parameters a server serves, in
// which order, with which custom name, unit and XML tag. Parameters come
// from the parameter library's groups; a group chosen with one of its
// units makes a register whose NID is group * 65536 + unit index. The
// caller sets the kind, copies the server's registers into m_RegArray,
// runs the dialog and copies m_RegArray back after OK, when it holds the
// chosen registers in list order with positions 0 to n - 1.

#include "core/CMyArrays.h"
#include "model/CModbusServerSettings.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CDialog.h"
#include "widgets/CMyStatic.h"

class CDorevorCfgParmDlg : public CDialog {
public:
    static constexpr UINT IDD = 820;
    enum {
        IDC_SELECTED_TITLE = 2508,
        IDC_AVAILABLE_TITLE = 2507,
        IDC_SELECTED = 981,
        IDC_AVAILABLE = 979,
        IDC_ADD = 997,
        IDC_REMOVE = 998,
        IDC_MOVE_UP = 1555,
        IDC_MOVE_DOWN = 1556,
        IDC_CUST_NAME = 2603,
        IDC_CUST_UNIT = 2604,
        IDC_XML_TAG = 2605,
        IDC_OK = 977,
        IDC_CANCEL = 1000,
    };
    static constexpr int kUnitButtonCount = 16;
    static constexpr int kUnitButtons[kUnitButtonCount] = {980, 982, 983, 984, 985, 986, 987, 988,
                                                           989, 990, 991, 992, 993, 994, 995, 996};
    static constexpr const char* kEmptyListText = "Empty parameter list.";
    static constexpr COLORREF kTitleBack = RGB(0x82, 0xAA, 0xE8);

    explicit CDorevorCfgParmDlg(CWnd* pParentWnd = nullptr);

    CModbusRegArray m_RegArray;
    int m_nServerKind = 0;

    CListBox& GetSelectedList() { return m_lbSelected; }
    CListBox& GetAvailableList() { return m_lbAvailable; }
    const CMyWordArray& GetAvailableGroups() const { return m_AvailGroups; }
    const CMyDWordArray& GetSelectedNIDs() const { return m_SelNIDs; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;

    afx_msg void OnAdd();
    afx_msg void OnRemove();
    afx_msg void OnMoveUp();
    afx_msg void OnMoveDown();
    afx_msg void OnSelchangeAvailable();
    afx_msg void OnSelchangeSelected();
    afx_msg void OnOkButton();
    afx_msg void OnCancelButton();

    DECLARE_MESSAGE_MAP()

private:
    void SetupTitle(CMyStatic& title, UINT nID, LPCTSTR tip);
    void ShowUnitButtons();
    int GetChosenUnit() const;
    void UpdateButtons();
    // Stores the edits into the register they came from, then loads them
    // from the selected register.
    void SwitchEditedRegister();
    void StoreEdits();
    void AddAvailableGroup(WORD wGroup);
    void SwapSelected(int nFrom, int nTo);

    CMyStatic m_stSelectedTitle;
    CMyStatic m_stAvailableTitle;
    CListBox m_lbSelected;
    CListBox m_lbAvailable;
    int m_nUnit = -1;
    CString m_strCustName;
    CString m_strCustUnit;
    CString m_strXMLTag;
    CMyWordArray m_AvailGroups;
    CMyDWordArray m_SelNIDs;
    int m_nEditedReg = -1;
};

// Deletes the destination's registers and puts a copy of each source
// register there, labels and value included.
void CopyRegisterArray(const CModbusRegArray& from, CModbusRegArray& to);
