#pragma once
// What the pages of the serial sensors a logger reads on one of its RS-232
// ports or its RS-485 port have in common: the port rows the entry's
// secondary connections allow, the serial settings and further arguments
// held in the entry's argument list (baud and frame as list choices, the
// time-out and the sensor's own arguments as numbers), and the switched
// power. A concrete page names its dialog, its argument slots and its
// texts in a SerialSensorLayout and reaches its own sheet.
//
// Finish checks every field before it writes any: a refused value leaves
// the working copy as it was and the focus on that value.

#include "platform/afx/CString.h"
#include "setup/CKiv2_SetupBasePg.h"

#include <vector>

class CKiv_DevLibNode;
class CKiv_DevParm;
class CKiv2_SetupSerialSensorSht;

// One argument of the entry shown in a fixed label and value control.
struct SerialArgSlot {
    int nLabelID;
    int nValueID;
    bool bList;             // the value is the selection index of a list
    bool bShownWithoutDetail;
};

struct SerialSensorLayout {
    UINT nIDTemplate;
    UINT nIDHeaderTitle;
    int nDevType;             // the device type the page sets up
    const char* wrongType;    // message for an entry of another type
    const char* wrongConn;    // message for a connection that is not serial
    int nSettingsHeaderID;
    const char* settingsTip;
    const char* argumentTip;  // tool tip of the first sensor argument (2652)
    const SerialArgSlot* argSlots;
    int nSlots;
    bool bOnlyEditableArgsShown; // a slot's label and value show only when editable
    bool bFixedListLocksButtons; // ParmList Type 0 disables the list buttons
};

class CKiv2_SetupSerialSensorPg : public CKiv2_SetupBasePg {
    DECLARE_DYNAMIC(CKiv2_SetupSerialSensorPg)
public:
    static constexpr UINT IDS_SUBTITLE = 63020;

    enum : int {
        IDC_AVAILABLE = 979,
        IDC_UNIT_FIRST = 980,
        IDC_SELECTED = 981,
        IDC_ADD = 997,
        IDC_REMOVE = 998,
        IDC_BAUD = 1030,
        IDC_FRAME = 1031,
        IDC_PORT = 1273,
        IDC_TEST_PORT = 1352,
        IDC_MOVE_UP = 1555,
        IDC_MOVE_DOWN = 1556,
        IDC_DETAIL = 1557,
        IDC_PWR_TYPE = 2222,
        IDC_PWR_DURATION = 2223,
        IDC_PWR_GROUP = 2313,
        IDC_DETECT = 2434,
        IDC_NOTE = 2437,
        IDC_SENSOR_NAME = 2504,
        IDC_PWR_DURATION_LABEL = 2505,
        IDC_PWR_TYPE_LABEL = 2506,
        IDC_AVAILABLE_HEADER = 2507,
        IDC_SELECTED_HEADER = 2508,
        IDC_ARGUMENT = 2652,
    };

    // Port rows: P0 to P5, then RS-485 (row index = item data).
    static constexpr int PortRowCount = 7;
    static constexpr int RS485PortRow = 6;
    // The connection type of a port row (0 for a row not offered); P4 and
    // P5 are RS-232 ports only with the advanced interface.
    static int PortRowConnType(int nRow, BOOL bAdvanced);

    // Baud and frame choices: the logger's code is the choice itself;
    // a choice out of range gives 0.
    static int GetSerialBaudCode(int nChoice);
    static int GetSerialFrameCode(int nChoice);

    BOOL OnSetActive() override;
    BOOL OnWizardFinish() override;
    void OnCancel() override;

    // Steps of the page, each working on the sheet's working copy.
    BOOL FillPortList(const CKiv_DevLibNode& entry);
    void LoadArgFields(const CKiv_DevLibNode& entry);
    void ShowDetail();
    BOOL StoreSettings();

protected:
    explicit CKiv2_SetupSerialSensorPg(const SerialSensorLayout& layout);

    // The page's own sheet, null when its parent is of another class.
    virtual CKiv2_SetupSerialSensorSht* GetSetupSheet() const = 0;
    // The sheet's copies, null without the page's own sheet.
    CKiv_DevLibNode* GetWorkLibNode() const;
    const CKiv_DevLibNode* GetRefLibNode() const;
    // The text of a parameter record in the two lists.
    virtual CString GetParmItemText(const CKiv_DevParm& parm) const;
    // The page's own check and order of the chosen parameters at Finish,
    // before anything is written; FALSE after its message.
    virtual BOOL OrderParmList(std::vector<CKiv_DevParm*>& parms) { (void)parms; return TRUE; }
    // After the parameters are stored in the working copy.
    virtual void OnParmListStored(const CKiv_DevLibNode& work) { (void)work; }

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnPortChange();
    afx_msg void OnToggleDetail();
    afx_msg void OnPwrTypeChange();

    DECLARE_MESSAGE_MAP()

private:
    void InitSensorControls(CKiv_DevLibNode& work);
    BOOL LoadPwrSettings(const CKiv_DevLibNode& work);
    void SelectPort(int nAddr);
    void SetSectionHeaders();
    void SetToolTips();
    void FillParmLists();
    // The Selected records in order; FALSE after "Empty parameter list.".
    BOOL CheckParmList(std::vector<CKiv_DevParm*>& parms);
    void StoreParmLists(CKiv_DevLibNode& work, const std::vector<CKiv_DevParm*>& parms) const;
    void UpdateListButtons();

    // Checked values of one Finish, written only when all of them passed.
    struct CheckedSettings;
    BOOL ReadSettings(CheckedSettings& out);
    BOOL CheckPwrSettings(const CKiv_DevLibNode& work, CheckedSettings& out);
    BOOL CheckPort(const CKiv_DevLibNode& work, CheckedSettings& out);
    BOOL CheckArguments(const CKiv_DevLibNode& work, CheckedSettings& out);
    void WriteSettings(CKiv_DevLibNode& work, const CheckedSettings& in) const;

    const SerialSensorLayout& m_layout;
    float m_fArgument = 0.0f;
    int m_nPwrType = 0;
    int m_nPwrDuration = 0;
    int m_bDetail = 0;
    // The connection type of each port row as FillPortList saw it.
    int m_nPortTypes[PortRowCount] = {};
    // An entry power setting the power list cannot show (a continuous
    // supply) is kept as it was unless the user picks another type.
    bool m_bKeepEntryPwr = false;
};
