#pragma once
// "Add Modbus Sensor": a sensor of the device library's Modbus table on a
// logger port ("0" to "5", "RS-485"), with its link settings: baud and
// frame, slave address, base register, command, data type and time-out.

#include "setup/newdev/CAddSerialSensorDlg.h"

class CAddModbusSenDlg : public CAddSerialSensorDlg {
public:
    static constexpr UINT IDD = 23169;
    static constexpr int IDC_FRAME = 1031;
    static constexpr int IDC_BAUD = 1030;
    static constexpr int IDC_SENSOR = 2377;
    static constexpr int IDC_PORT = 2378;
    static constexpr int IDC_BASE_REGISTER = 2379;
    static constexpr int IDC_SLAVE_ADDRESS = 2380;
    static constexpr int IDC_TIMEOUT = 2381;
    static constexpr int IDC_COMMAND = 2526;
    static constexpr int IDC_DATA_TYPE = 2525;

    explicit CAddModbusSenDlg(CWnd* pParentWnd = nullptr);

    DWORD m_dwBaseRegister = 0;
    BYTE m_bySlaveAddress = 1;
    DWORD m_dwTimeout = 3000; // ms
    int m_nCommandIndex = 0;  // 0 "0x03", 1 "0x04"
    int m_nDataType = 0;
    int m_nFunctionCode = 0;
    int m_nBaudCode = 4;  // 3 9600, 4 19200
    int m_nFrameCode = 2; // 0 N81, 2 E81, 3 O81

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void FillSensorCombo(CComboBox& combo) override;
    bool GetEntry(int nIndex, Entry& entry) const override;
    void TakeEntrySettings(int nIndex) override;
    bool ShowsPicker(int nKind) const override { return nKind == 0 || nKind == 6; }
    bool KeepsGenericPicks(int nKind) const override { return nKind == 0; }
    BOOL FinishOK() override;
    afx_msg void OnSelChangeSensorList() { RouteSensorChange(); }

    DECLARE_MESSAGE_MAP()

private:
    void FillLinkCombos();
    // Selects the item whose data is dwCode; FALSE when none has it.
    static BOOL SelectByData(CComboBox& combo, DWORD_PTR dwCode);
};
