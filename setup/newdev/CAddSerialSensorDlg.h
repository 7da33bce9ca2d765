#pragma once
// What the Modbus and the RS-232 sensor dialogs of the logger page share:
// a sensor list from one of the device library's built-in tables, the
// sensor's parameters (its own list, or for a "Generic" entry the user's
// picks from the parameter library's groups and units), the logger port,
// switched power and duration. The picks of a "Generic" entry are kept
// while the user looks at other entries and when the dialog is shown again.
// Enter, Escape and the close box do nothing; only "&OK" (977) and
// "&Cancel" (1000) end it.

#include "core/CMyArrays.h"
#include "platform/ui/CDialog.h"

class CComboBox;
class CListBox;

class CAddSerialSensorDlg : public CDialog {
    DECLARE_DYNAMIC(CAddSerialSensorDlg)
public:
    static constexpr int IDC_OK = 977;
    static constexpr int IDC_CANCEL = 1000;
    static constexpr int IDC_AVAILABLE = 979;
    static constexpr int IDC_SELECTED = 981;
    static constexpr int IDC_ADD = 997;
    static constexpr int IDC_REMOVE = 998;
    static constexpr int IDC_AVAILABLE_LABEL = 2507;
    static constexpr int IDC_ARG5 = 2284;
    static constexpr int IDC_POWER = 2234;
    static constexpr int IDC_DURATION = 2235;
    static constexpr int UnitButtonCount = 16;
    static constexpr int kUnitButtonIDs[UnitButtonCount] = {980, 982, 983, 984, 985, 986, 987, 988,
                                                            989, 990, 991, 992, 993, 994, 995, 996};
    static constexpr int kArgLabelIDs[4] = {2220, 2222, 2224, 2226};
    static constexpr int kArgEditIDs[4] = {2221, 2223, 2225, 2227};

    int m_nUnit = -1;
    double m_dArg[4] = {0.0, 0.0, 0.0, 0.0};
    int m_bArg5 = 0;
    int m_nPort = -1;
    int m_nPowerIndex = 0;
    int m_nDuration = 0;
    int m_nSensorKind = 0;
    int m_nSensorIndex = 0;
    int m_nSampleInterval = 0; // seconds; the caller's, for the record
    CMyWordArray m_AvailGroups;
    CMyDWordArray m_SelNIDs;
    CMyDWordArray m_GenericNIDs;

protected:
    // What one table row offers the dialog.
    struct Entry {
        int nKind = 0;
        int nPower = 0;
        int nDuration = 0;
        const CMyDWordArray* pNIDs = nullptr;
    };

    CAddSerialSensorDlg(UINT nIDTemplate, int nSensorComboID, int nPortComboID, CWnd* pParentWnd);

    virtual void FillSensorCombo(CComboBox& combo) = 0;
    virtual bool GetEntry(int nIndex, Entry& entry) const = 0;
    // The table's own settings of row nIndex, after the shared ones.
    virtual void TakeEntrySettings(int nIndex) { (void)nIndex; }
    virtual bool ShowsPicker(int nKind) const = 0;
    virtual bool KeepsGenericPicks(int nKind) const = 0;
    // The table's own checks and stores on OK; FALSE keeps the dialog.
    virtual BOOL FinishOK() { return TRUE; }

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

    afx_msg void OnSelChangeSensor();
    afx_msg void OnSelChangeAvailable();
    afx_msg void OnSelChangeSelected();
    afx_msg void OnAdd();
    afx_msg void OnRemove();
    afx_msg void OnOKButton();
    afx_msg void OnCancelButton();
    afx_msg void OnUnitButton(UINT nID);
    // The derived message maps route the sensor list here.
    void RouteSensorChange() { OnSelChangeSensor(); }

    DECLARE_MESSAGE_MAP()

private:
    CComboBox& SensorCombo() const;
    CListBox& AvailableList() const;
    CListBox& SelectedList() const;
    void FillAvailableList();
    void FillSelectedList();
    void ShowUnitsOfSelection();
    void HideUnitButtons();
    void UpdateButtons();
    void ShowItem(int nID, bool bShow);

    int m_nSensorComboID;
    int m_nPortComboID;
    int m_nShownSensor = -1;
};
