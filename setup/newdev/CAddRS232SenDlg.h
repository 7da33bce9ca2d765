#pragma once
// "Add RS-232 Sensor": a sensor of the device library's RS-232 table on a
// logger port ("0" to "5"). A BIVALVE sensor is wired to port 0.

#include "setup/newdev/CAddSerialSensorDlg.h"

class CAddRS232SenDlg : public CAddSerialSensorDlg {
public:
    static constexpr UINT IDD = 23148;
    static constexpr int IDC_SENSOR = 2297;
    static constexpr int IDC_PORT = 2296;

    explicit CAddRS232SenDlg(CWnd* pParentWnd = nullptr);

protected:
    void FillSensorCombo(CComboBox& combo) override;
    bool GetEntry(int nIndex, Entry& entry) const override;
    void TakeEntrySettings(int nIndex) override;
    bool ShowsPicker(int nKind) const override { return nKind == 0; }
    bool KeepsGenericPicks(int nKind) const override { return nKind == 0 || nKind == 1; }
    afx_msg void OnSelChangeSensorList() { RouteSensorChange(); }

    DECLARE_MESSAGE_MAP()
};
