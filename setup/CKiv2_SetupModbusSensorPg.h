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
#include "platform/afx/CPtrArray.h"
#include "setup/CKiv2_SetupBasePg.h"

#include <span>

class CKiv_DevLibNode;
class CKiv_DevConn;
class CKiv2_SetupModbusBaseSht;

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

class CKiv2_SetupModbusBasePg : public CKiv2_SetupBasePg {
    DECLARE_DYNAMIC(CKiv2_SetupModbusBasePg)
public:
    static constexpr UINT IDS_SUBTITLE = 63020;

    static constexpr int IDC_AVAILABLE = 979;
    static constexpr int IDC_SELECTED = 981;
    static constexpr int IDC_ADD = 997;
    static constexpr int IDC_REMOVE = 998;
    static constexpr int IDC_MOVE_UP = 1555;
    static constexpr int IDC_MOVE_DOWN = 1556;
    static constexpr int IDC_DETAIL = 1557;
    static constexpr int IDC_PORT = 1273;
    static constexpr int IDC_TEST_PORT = 1352;
    static constexpr int IDC_DETECT = 2434;
    static constexpr int IDC_NOTE = 2437;
    static constexpr int IDC_SENSOR_NAME = 2504;
    static constexpr int IDC_HDR_AVAILABLE = 2507;
    static constexpr int IDC_HDR_SELECTED = 2508;
    static constexpr int IDC_HDR_SETTINGS = 2509;
    static constexpr int IDC_PWR_GROUP = 2313;
    static constexpr int IDC_PWR_TYPE_LABEL = 2506;
    static constexpr int IDC_PWR_TYPE = 2222;
    static constexpr int IDC_PWR_DURATION_LABEL = 2505;
    static constexpr int IDC_PWR_DURATION = 2223;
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
    static constexpr int MaxPwrDuration = 255;
    static constexpr int ShownArgSlots = 7;

    // The port rows: text and connection type, the latter by the setting
    // AdvanceInterface (0 = not offered).
    struct PortRow {
        const char* text;
        int nType;
        int nAdvancedType;
    };
    static std::span<const PortRow> PortRows();

    explicit CKiv2_SetupModbusBasePg(const ModbusPageKind& kind);

    const ModbusPageKind& Kind() const { return m_kind; }
    // The parameters in the Selected list's order.
    const CDWordArray& GetSelectedNIDs() const { return m_selectedNIDs; }

    BOOL OnWizardFinish() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnPortChange();
    afx_msg void OnToggleDetail();
    afx_msg void OnTestPort();

    DECLARE_MESSAGE_MAP()

private:
    CKiv2_SetupModbusBaseSht* GetSetupSheet() const;
    CKiv_DevLibNode* WorkLibNode() const;

    void FillComboLists();
    void FillSelectedList();
    void InitSensorControls();
    void FillPortList(const CKiv_DevLibNode& entry);
    BOOL LoadPwrSettings(const CKiv_DevLibNode& entry);
    void LoadArgFields();
    void ShowDetail();
    void SetToolTips();

    // Reads and checks every field, then writes them all into the working
    // copy; FALSE (after the message, with the focus on the field) leaves
    // the working copy untouched.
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
    int m_nUnit = -1;
    int m_nModbusAddr = 1;
    int m_nPwrType = 0;
    int m_nPwrDuration = 10;
    BOOL m_bDetail = FALSE;
    int m_nListType = 0;
    CWordArray m_availableGroups;
    CDWordArray m_selectedNIDs;
};

class CKiv2_SetupModbusSensorPg : public CKiv2_SetupModbusBasePg {
    DECLARE_DYNCREATE(CKiv2_SetupModbusSensorPg)
public:
    CKiv2_SetupModbusSensorPg() : CKiv2_SetupModbusBasePg(kModbusRTUPage) {}
};

class CKiv2_SetupModbusASCIISensorPg : public CKiv2_SetupModbusBasePg {
    DECLARE_DYNCREATE(CKiv2_SetupModbusASCIISensorPg)
public:
    CKiv2_SetupModbusASCIISensorPg() : CKiv2_SetupModbusBasePg(kModbusASCIIPage) {}
};

class CKiv2_SetupModbusWaveSensorPg : public CKiv2_SetupModbusBasePg {
    DECLARE_DYNCREATE(CKiv2_SetupModbusWaveSensorPg)
public:
    CKiv2_SetupModbusWaveSensorPg() : CKiv2_SetupModbusBasePg(kModbusWavePage) {}
};
