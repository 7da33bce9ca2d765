#pragma once
// The pages of the Modbus sensor sheets: a sensor that a logger reads over
// a serial Modbus link, in RTU or ASCII framing, or a Modbus wave gauge.
// The three pages are one class; what sets them apart (dialog, device
// type, lists offered, the checks of Add and Finish) is a row of
// ModbusPageKind, and each named page only picks its row.
//
// A page edits its sheet's working copy of the sensor's library entry: the
// parameter list (as NIDs), the logger port the sensor is wired to, its
// Modbus address, the Modbus settings kept in the first seven arguments
// (slot 0 baud, 1 frame, 2 Modbus address, 3 base register, 4 read
// command, 5 time-out in ms, 6 data type; a list slot keeps the index of
// the choice, not the logger's code) and the switched power. Nothing is
// written before every field has been read and checked: a refused field
// shows its message, takes the focus and leaves the working copy as it was.

#include "platform/afx/CString.h"
#include "setup/CKiv2_SetupParmSelPg.h"
#include "setup/CSwitchedPowerFields.h"

#include <span>

class CKiv_DevLibNode;
class CKiv_DevConn;

// What one of the three pages is.
struct ModbusPageKind {
    UINT nIDD;
    UINT nIDHeaderTitle;
    int nDevType;
    const char* kindMessage;
    std::span<const char* const> baudTexts; // item data 3, 4, 5 ...
    std::span<const char* const> dataTypeTexts; // item data = index
    int nArgSlots; // 8 on the RTU page, whose eighth is never shown
    bool bSpecialSensorChecks; // the pressure/temperature/level sensor's Add rules
    bool bFinishPairChecks; // count check, generic mV second, W850 order
    bool bFixedListWithType0; // list type 0 disables the four list buttons
};

extern const ModbusPageKind kModbusRTUPage;
extern const ModbusPageKind kModbusASCIIPage;
extern const ModbusPageKind kModbusWavePage;

class CKiv2_SetupModbusBasePg : public CKiv2_SetupParmSelPg {
    DECLARE_DYNAMIC(CKiv2_SetupModbusBasePg)
public:
    static constexpr UINT IDS_SUBTITLE = 63020;

    static constexpr int IDC_PORT = 1273;
    static constexpr int IDC_TEST_PORT = 1352;
    static constexpr int IDC_DETECT = 2434;
    static constexpr int IDC_SENSOR_NAME = 2504;
    static constexpr int IDC_SETTINGS_LABEL = 2509;
    static constexpr int IDC_PWR_GROUP = CSwitchedPowerFields::IDC_POWER_GROUP;
    static constexpr int IDC_PWR_TYPE_LABEL = CSwitchedPowerFields::IDC_POWER_TYPE_LABEL;
    static constexpr int IDC_PWR_TYPE = CSwitchedPowerFields::IDC_POWER_TYPE;
    static constexpr int IDC_PWR_DURATION_LABEL = CSwitchedPowerFields::IDC_POWER_DURATION_LABEL;
    static constexpr int IDC_PWR_DURATION = CSwitchedPowerFields::IDC_POWER_DURATION;
    // The value controls of the argument slots.
    static constexpr int IDC_BAUD = 1030;
    static constexpr int IDC_FRAME = 1031;
    static constexpr int IDC_MODBUS_ADDR = 2380;
    static constexpr int IDC_BASE_REGISTER = 2379;
    static constexpr int IDC_READ_COMMAND = 2526;
    static constexpr int IDC_TIMEOUT = 2381;
    static constexpr int IDC_DATA_TYPE = 2525;
    static constexpr int IDC_EIGHTH_ARG = 2577;

    static constexpr int MinModbusAddr = 1;
    static constexpr int MaxModbusAddr = 247;
    static constexpr int ShownArgSlots = 7;

    CKiv2_SetupModbusBasePg(const ModbusPageKind& kind, const CRuntimeClass* pSheetClass);

    const ModbusPageKind& Kind() const { return m_kind; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    void InitPageControls() override;
    void UpdateLayout() override;
    bool ListButtonsAllowed() const override;
    BOOL CheckNewNID(DWORD dwNID) override;
    BOOL ValidatePageSettings() override;
    BOOL CheckPageOnFinish() override;

    afx_msg void OnPortChange();
    afx_msg void OnTestPort();

    DECLARE_MESSAGE_MAP()

private:
    // The values of the fields once read and checked, written together.
    struct Settings {
        const CKiv_DevConn* pConn = nullptr;
        int nPortRow = -1;
        int nArgs = 0;
        float args[ShownArgSlots] = {};
    };

    void FillComboLists();
    void InitSensorControls();
    void LoadArgFields();

    // Reads and checks every field; FALSE after the message, with the
    // focus on the field, and nothing written.
    BOOL ReadSettings(Settings& settings);
    // Writes what ReadSettings took; FALSE only when the power type is
    // refused, before anything is written.
    BOOL WriteSettings(const Settings& settings);
    // Both, for Test Port.
    BOOL StoreSettings();
    // The template connection of the chosen port row, null when no row
    // is chosen or its type matches neither template.
    const CKiv_DevConn* ChosenConnection(const CKiv_DevLibNode& entry, int& nRow) const;
    // The values of the shown argument slots; FALSE after the message.
    BOOL ReadArgValues(const CKiv_DevLibNode& entry, float* pValues, int nCount);
    // The checks of Finish on the parameter list; FALSE after the message.
    BOOL CheckParmList(const CKiv_DevLibNode& entry);
    // Puts the W850 sensor's parameters in the order the sensor reports
    // them and keeps which are present in the last argument.
    void OrderW850Parms(CKiv_DevLibNode& entry);

    const ModbusPageKind& m_kind;
    int m_nModbusAddr = 1;
    CSwitchedPowerFields m_power{10};
};

class CKiv2_SetupModbusSensorPg : public CKiv2_SetupModbusBasePg {
    DECLARE_DYNCREATE(CKiv2_SetupModbusSensorPg)
public:
    CKiv2_SetupModbusSensorPg();
};

class CKiv2_SetupModbusASCIISensorPg : public CKiv2_SetupModbusBasePg {
    DECLARE_DYNCREATE(CKiv2_SetupModbusASCIISensorPg)
public:
    CKiv2_SetupModbusASCIISensorPg();
};

class CKiv2_SetupModbusWaveSensorPg : public CKiv2_SetupModbusBasePg {
    DECLARE_DYNCREATE(CKiv2_SetupModbusWaveSensorPg)
public:
    CKiv2_SetupModbusWaveSensorPg();
};
