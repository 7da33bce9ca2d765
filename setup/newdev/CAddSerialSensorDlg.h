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
#include "setup/CSelParmPickerDlg.h"

class CComboBox;

// The parameter picker's group list (m_GroupList) holds the groups still
// on offer and its selected NIDs (m_SelNIDs) the sensor's parameters.
class CAddSerialSensorDlg : public CSelParmPickerDlg {
    DECLARE_DYNAMIC(CAddSerialSensorDlg)
public:
    static constexpr int IDC_AVAILABLE_LABEL = 2507;
    static constexpr int IDC_ARG5 = 2284;
    static constexpr int IDC_POWER = 2234;
    static constexpr int IDC_DURATION = 2235;
    static constexpr int kArgLabelIDs[4] = {2220, 2222, 2224, 2226};
    static constexpr int kArgEditIDs[4] = {2221, 2223, 2225, 2227};

    double m_dArg[4] = {0.0, 0.0, 0.0, 0.0};
    int m_bArg5 = 0;
    int m_nPort = -1;
    int m_nPowerIndex = 0;
    int m_nDuration = 0;
    int m_nSensorKind = 0;
    int m_nSensorIndex = 0;
    int m_nSampleInterval = 0; // seconds; the caller's, for the record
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

    afx_msg void OnSelChangeSensor();
    afx_msg void OnOKButton();
    // The derived message maps route the sensor list here.
    void RouteSensorChange() { OnSelChangeSensor(); }

    DECLARE_MESSAGE_MAP()

private:
    CComboBox& SensorCombo() const;

    int m_nSensorComboID;
    int m_nPortComboID;
    int m_nShownSensor = -1;
};
