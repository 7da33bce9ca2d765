#pragma once
// What the pages of the serial sensors a logger reads on one of its RS-232
// ports or its RS-485 port have in common, over the parameter-selection
// page (entry records): the port rows the entry's secondary connections
// allow, the serial settings and further arguments held in the entry's
// argument list (baud and frame as list choices, the time-out and the
// sensor's own arguments as numbers), and the switched power. The page has
// no settings per parameter. A concrete page names its dialog, its argument
// slots and its texts in a SerialSensorLayout.
//
// Finish checks every setting before it writes any: a refused value leaves
// the working copy's settings as they were and the focus on that value.

#include "platform/afx/CString.h"
#include "setup/CKiv2_SetupParmSelPg.h"
#include "setup/CSwitchedPowerFields.h"
#include "setup/LoggerPortRows.h"
#include "setup/SetupArgSlots.h"

#include <span>
#include <vector>

class CKiv_DevConn;
class CKiv_DevLibNode;
class CKiv_DevParm;

struct SerialSensorLayout {
    UINT nIDTemplate;
    UINT nIDHeaderTitle;
    int nDevType;          // the device type the page sets up
    const char* wrongType; // message for an entry of another type
    const char* wrongConn; // message for a connection that is not serial
    int nSettingsHeaderID;
    const char* settingsTip;
    const char* argumentTip; // tool tip of the first sensor argument (2652)
    std::span<const SetupArgSlot> argSlots;
    bool bOnlyEditableArgsShown; // a slot's label and value show only when editable
};

class CKiv2_SetupSerialSensorPg : public CKiv2_SetupParmSelPg {
    DECLARE_DYNAMIC(CKiv2_SetupSerialSensorPg)
public:
    static constexpr UINT IDS_SUBTITLE = 63020;

    static constexpr int IDC_BAUD = 1030;
    static constexpr int IDC_FRAME = 1031;
    static constexpr int IDC_PORT = 1273;
    static constexpr int IDC_TEST_PORT = 1352;
    static constexpr int IDC_PWR_TYPE = CSwitchedPowerFields::IDC_POWER_TYPE;
    static constexpr int IDC_PWR_DURATION = CSwitchedPowerFields::IDC_POWER_DURATION;
    static constexpr int IDC_PWR_GROUP = CSwitchedPowerFields::IDC_POWER_GROUP;
    static constexpr int IDC_DETECT = 2434;
    static constexpr int IDC_SENSOR_NAME = 2504;
    static constexpr int IDC_PWR_DURATION_LABEL = CSwitchedPowerFields::IDC_POWER_DURATION_LABEL;
    static constexpr int IDC_PWR_TYPE_LABEL = CSwitchedPowerFields::IDC_POWER_TYPE_LABEL;
    static constexpr int IDC_ARGUMENT = 2652;

    // Baud and frame choices: the logger's code is the choice itself;
    // a choice out of range gives 0.
    static int GetSerialBaudCode(int nChoice);
    static int GetSerialFrameCode(int nChoice);

    // Steps of the page, each working on the sheet's working copy.
    BOOL FillPortList(const CKiv_DevLibNode& entry);
    void LoadArgFields(const CKiv_DevLibNode& entry);
    void ShowDetail();
    // Checks the power, the port and the arguments, then writes them all;
    // FALSE after the message of the first that does not fit.
    BOOL StoreSettings();

protected:
    CKiv2_SetupSerialSensorPg(const SerialSensorLayout& layout, const CRuntimeClass* pSheetClass);

    // The text of a parameter record in the two lists.
    virtual CString GetParmItemText(const CKiv_DevParm& parm) const;
    // The page's own check and order of the stored parameters at Finish;
    // FALSE after its message.
    virtual BOOL OrderParmList(std::vector<CKiv_DevParm*>& parms)
    {
        (void)parms;
        return TRUE;
    }
    // After the parameters are in their final order in the working copy.
    virtual void OnParmListStored(const CKiv_DevLibNode& work) { (void)work; }

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void InitPageControls() override;
    void UpdateLayout() override;
    BOOL ValidatePageSettings() override;
    BOOL CheckPageOnFinish() override;

    afx_msg void OnPortChange();
    DECLARE_MESSAGE_MAP()

private:
    void InitSensorControls(const CKiv_DevLibNode& work);
    void LabelParmItems();

    // Checked values of one Finish, written only when all of them passed.
    struct CheckedSettings {
        int nPwrChannel = 0;
        int nPwrDuration = 0;
        const CKiv_DevConn* pConn = nullptr;
        int nPortRow = 0;
        std::vector<float> args;
    };
    BOOL CheckPwrSettings(const CKiv_DevLibNode& work, CheckedSettings& out);
    BOOL CheckPort(const CKiv_DevLibNode& work, CheckedSettings& out) const;
    BOOL CheckArguments(const CKiv_DevLibNode& work, CheckedSettings& out);
    void WriteSettings(CKiv_DevLibNode& work, const CheckedSettings& in) const;

    const SerialSensorLayout& m_layout;
    float m_fArgument = 0.0f;
    CSwitchedPowerFields m_power{0};
    // The connection type of each port row as FillPortList saw it.
    int m_nPortTypes[kLoggerPortRowCount] = {};
};
