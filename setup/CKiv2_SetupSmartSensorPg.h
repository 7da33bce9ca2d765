#pragma once
// The page of a digital ("smart") sensor on a Pelk logger: an SDI-12
// sensor, an RS-232 or RS-485 sensor on a logger port, a 1-Wire sensor or a
// slave logger. Over the parameter-selection model (NID option) it keeps
// the logger port, the SDI-12 or slave address, the switched power, five
// argument rows, and the entries with their own behaviour: generated lists
// of the strings, the KS1 profile of the temperature string, the rain
// toggle, the weather transmitters' fixed order and the sonde detection.
//
// Settings are checked as a whole before any is written: a refused value
// leaves the working copy as it was.
//
// The sensor-string page derives from this one with its own layout (port
// names, address length, power table) and its list of node serials.

#include "model/CKS230Profile.h"
#include "platform/afx/CString.h"
#include "setup/CKiv2_SetupParmSelPg.h"

#include <memory>
#include <optional>
#include <span>
#include <vector>

class CCommOption;
class CCommPortInfo;
class CCommKorvane;
class CCommSonde;
class CKiv_DevConn;
class CProgressDisplay;

// What sets the smart sensor and sensor-string pages apart.
struct SmartSensorLayout {
    UINT nIDTemplate;
    UINT nIDHeaderTitle;
    UINT nIDHeaderSubTitle;
    std::span<const char* const> portNames;
    // The connection type of each port name (0: not offered), with the
    // advanced interface off and on, and when the entry is a slave logger
    // (empty: the page has no slave-logger table).
    std::span<const int> portTypes;
    std::span<const int> advancedPortTypes;
    std::span<const int> slavePortTypes;
    int nAddressChars;
    // Power index 5 stands for the continuous supply, channel 15.
    bool bContinuousPower;
};

class CKiv2_SetupSmartSensorPg : public CKiv2_SetupParmSelPg {
    DECLARE_DYNAMIC(CKiv2_SetupSmartSensorPg)
public:
    enum { IDD = 23201 };
    static constexpr UINT IDS_TITLE = 63019;
    static constexpr UINT IDS_SUBTITLE = 63020;

    static constexpr int IDC_PORT = 1273;
    static constexpr int IDC_ADDRESS_LABEL = 2482;
    static constexpr int IDC_ADDRESS = 1319;
    static constexpr int IDC_TEST_PORT = 1352;
    static constexpr int IDC_SENSOR_NAME = 2504;
    static constexpr int IDC_PWR_GROUP = 2313;
    static constexpr int IDC_PWR_TYPE_LABEL = 2506;
    static constexpr int IDC_PWR_TYPE = 2222;
    static constexpr int IDC_PWR_DURATION_LABEL = 2505;
    static constexpr int IDC_PWR_DURATION = 2223;
    static constexpr int IDC_DETECT = 2434;
    static constexpr int IDC_CONNECT_NOTE = 2612;
    static constexpr int IDC_RAIN = 2435;
    static constexpr int IDC_SENSOR_COUNT = 2443;
    static constexpr int IDC_PROFILE = 2444;
    static constexpr int kBrowseIDs[ArgRowCount] = {2600, 2601, 2602, 2603, 2604};
    static constexpr UINT IDS_CONNECT_NOTE = 63044;
    static constexpr UINT IDS_PROFILE_TITLE = 62889;

    // Highest SDI-12 parameter count; the Add of one more is refused.
    static constexpr int MaxSDI12Parms = 54;
    static constexpr int MaxSlaveAddress = 249;
    static constexpr int MaxDuration = 255;
    static constexpr int ContinuousChannel = 15;
    // The SDI-12 address "?" asks the sensor for its own ('?' - '0').
    static constexpr int QueryAddress = '?' - '0';
    static constexpr int OneWireAddress = 8;

    CKiv2_SetupSmartSensorPg();

    void SetExistingSensor(BOOL bExisting) { m_bExistingSensor = bExisting; }

    // The NID of the weather transmitters' table for the group, or the
    // group with unit 0.
    static DWORD GetWXTParmNID(WORD wGroup);
    // The transmitters' SDI-12 order of the NIDs whose groups the table
    // holds; the others are dropped.
    static void ReorderWXTParms(const CDWordArray& in, CDWordArray& out);
    // "0"-"9" or "?": the stored address code; nullopt otherwise.
    static std::optional<int> ParseSDI12Address(const CString& text);

    // Checks the power, port, address and arguments, then writes them all
    // into the working copy; FALSE after the message of the first that
    // does not fit (silently for a port the entry has no connection for).
    BOOL StoreSettings();

    const CString& GetAddressText() const { return m_strAddress; }

protected:
    CKiv2_SetupSmartSensorPg(const SmartSensorLayout& layout, const CRuntimeClass* pSheetClass);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnWizardFinish() override;
    void InitPageControls() override;
    void UpdateLayout() override;
    bool ListButtonsAllowed() const override;
    BOOL CheckNewNID(DWORD dwNID) override;
    void ShowUnitRadios(WORD wGroup) override;

    // ---- What the sensor-string page changes
    // The count of list lines Test Port compares with the sensor's.
    virtual int ListLineCount() const { return SelectedCount(); }
    // The checks and write-back of the list at Finish, after the settings.
    virtual BOOL FinishList();
    // Whether the port type shows the address (and Test Port).
    virtual bool ShowsAddress(int nType) const;
    // Text and file arguments: the temperature string loads its profile.
    virtual BOOL CheckTextArgument(const CString& text, std::shared_ptr<CKS230Profile>& profile);
    // The list a valid sensor count makes.
    virtual void ApplySensorCount(int nCount);
    CString ArgOutOfRangeMessage(const CString& label, const CKiv_DevArg& arg) const override;

    // ---- Shared steps
    int PortType(int nNameIndex) const;
    BOOL FillPortList();
    void LoadPortSettings();
    BOOL LoadPowerSettings();
    void LoadArgFields();
    void RebuildSelectedList();
    // The selected port's type, 0 without a selection.
    int SelectedPortType() const;
    bool IsRS232AltConn(int nType) const;
    BOOL CheckCommSettings(CCommOption*& pOption, CCommPortInfo*& pPortInfo);
    // Opens the link on the logger's port and its chain; the relay value
    // (the logger's address) for the commands that follow.
    BOOL OpenLoggerLink(CCommKorvane& link, CCommOption& option, CCommPortInfo& portInfo, int& nRelay);
    void CloseLoggerLink(CCommKorvane& link, CCommOption& option);

    afx_msg virtual void OnPortChange();
    afx_msg void OnTestPort();
    afx_msg virtual void OnDetect();
    afx_msg void OnSensorCountChange();
    afx_msg void OnBrowseProfile();
    afx_msg void OnBrowseNothing();
    afx_msg void OnDailyTotalRain();
    DECLARE_MESSAGE_MAP()

    const SmartSensorLayout& m_layout;
    CString m_strAddress;
    int m_nPwrIndex = 0;
    int m_nPwrDuration = 10;
    BOOL m_bExistingSensor = FALSE;
    int m_nListType = 0;
    CString m_strSensorName;

private:
    // Values of one StoreSettings, written only when all of them passed.
    struct CheckedSettings {
        int nPwrChannel = 0;
        const CKiv_DevConn* pConn = nullptr;
        int nPortIndex = 0;
        int nType = 0;
        int nDevAddr = 0;
        std::vector<float> values;
        std::vector<CString> texts;
        std::shared_ptr<CKS230Profile> profile;
    };
    BOOL CheckPower(CheckedSettings& out);
    BOOL CheckPort(CheckedSettings& out);
    BOOL CheckAddress(CheckedSettings& out);
    BOOL CheckArguments(CheckedSettings& out);
    void WriteSettings(const CheckedSettings& in);
    BOOL SetRelayConnection();

    BOOL LoadKS1Profile(const CString& path, CKS230Profile& profile);
    BOOL CheckKS1SensorCount(const CKS230Profile& profile);
    BOOL DetectSondeSDI12Parms(CCommOption& option, CCommPortInfo& portInfo);
    BOOL DetectSondeRS232Parms(CCommOption& option, CCommPortInfo& portInfo);
    BOOL ApplyDetectedParms(const CDWordArray& nids);
    BOOL CheckWXTOnFinish();
    void DetectParms();
};
