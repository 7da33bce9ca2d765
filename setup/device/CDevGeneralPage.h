#pragma once
// The General page of the device property sheet: what every device has in
// common. Its description, id and address, log interval, the serial port
// and the connection through which the computer reaches it (with the
// optional hop through a Pelk logger), and its parameter list, which it
// detects from the device or lets the user choose. Leaving the page gives
// the data source the id, address, port settings and connection chain; the
// opener reads the other members back after OK.

#include "comm/CCommOption.h"
#include "comm/CCommPortInfo.h"
#include "comm/CConnectionChainEditor.h"
#include "platform/afx/CPtrArray.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CPropertySheet.h"

class CBaseDataSrc;
class CDevPropSheet;

class CDevGeneralPage : public CPropertyPage {
    DECLARE_DYNAMIC(CDevGeneralPage)
public:
    static constexpr UINT IDD = 23055;
    enum {
        IDC_CONNECTION = 1268,
        IDC_PARMS = 1021,
        IDC_DEVICE_ID = 1597,
        IDC_DEVICE_ID_LABEL = 1409,
        IDC_ADDRESS = 1620,
        IDC_ADDRESS_LABEL = 1642,
        IDC_COM_PORT = 1017,
        IDC_DESCRIPTION = 1004,
        IDC_LOG_INTERVAL = 1142,
        IDC_NUMBER = 1149,
        IDC_NUMBER_LABEL = 1274,
        IDC_LOG_INTERVAL_LABEL = 1323,
        IDC_USE_PELK = 1480,
        IDC_PELK_PORT = 1273,
        IDC_PELK_ADDRESS = 1484,
        IDC_COM_SETTING = 1019,
        IDC_CHANGE = 1270,
        IDC_DETECT = 1031,
        IDC_MODEM = 1287,
        IDC_TIMING = 1263,
        IDC_CASCADE = 1701,
    };
    static constexpr UINT IDS_LOG_INTERVAL_LABEL = 62737;
    static constexpr UINT IDS_NO_NAME = 62515;
    static constexpr UINT IDS_INIT_FAILED = 62493;
    static constexpr UINT IDS_DETECT_FAILED = 62685;
    static constexpr UINT IDS_NOTHING_DETECTED = 62686;
    static constexpr UINT IDS_CHECKING_PORTS = 62697;
    static constexpr UINT IDS_MAWS_CAPTION = 62706;
    static constexpr UINT IDS_MAWS_MESSAGE = 62705;
    static constexpr UINT IDS_MAWS_UNKNOWN_SETUP = 62749;
    static constexpr UINT IDS_MAWS_SETUP_FAILED = 62750;
    static constexpr const char* kIdTaken =
        "The specified address has already been assigned to another device.  Please enter a different address.";
    static constexpr const char* kBadLogInterval =
        "Invalid log interval.  Log interval must be between 1 and 1440 minutes.";
    static constexpr const char* kNoIPPort = "Please specify IP port number.";
    static constexpr const char* kBadIPPort = "Invalid IP port '%s'.  Please enter an integer between %d and %d.";
    static constexpr const char* kOrra830Erases =
        "Reading the rain gauge's configuration sets its log interval and erases its log memory.  Do you want to "
        "continue?";
    static constexpr const char* kOrra830Read = "Successfully read the Orra830 configuration.";
    static constexpr const char* kOrra830Failed = "Fail reading the Orra830 configuration.";
    static constexpr const char* kNoHandarPassword = "Please enter password in 'Handar' tab.";
    static constexpr const char* kNoHandarPrompt = "Repeat enter prompt char in 'Handar' tab.";
    static constexpr const char* kBadSondeConfig = "Invalid YSI sonde configuration.";
    static constexpr const char* kNoGPSFix = "WARNING: no fix on GPS signal.";
    static constexpr const char* kMAWSNotOpened = "Unable to open connection to MAWS.";
    static constexpr const char* kNoMAWS = "No MAWS was detected.";
    static constexpr const char* kOfflineFirst = "Please take the device offline (by pressing the <Disconnect> "
                                                 "button in device specific tab) before perform this operation.";

    explicit CDevGeneralPage(CBaseDataSrc* pDataSrc);

    // The opener's presets from the device as the project holds it: name,
    // id, port settings, connection chain, parameter list and log interval;
    // the device then counts as one the project already has.
    void PresetFromDataSrc();

    void SetLogInterval(int nSeconds);
    int GetLogInterval() const { return m_nLogInterval; }
    CString GetDescription() const { return m_strDescription; }
    int GetConnKind() const { return m_nConnType; }
    int GetLoggerAddress() const { return m_bUsePelk ? m_nPelkAddress : m_nAddress; }

    CComboBox m_ConnCombo;
    CListBox m_ParmList;
    int m_nDeviceID = 1;
    int m_nAddress = 1;
    CString m_strComPort;
    CString m_strDescription;
    CString m_strLogInterval;
    CString m_strNumber;
    CString m_strNumberLabel;
    CString m_strLogIntervalLabel;
    int m_bUsePelk = 0;
    int m_nPelkPort = -1;
    int m_nPelkAddress = 1;
    int m_nConnType = 0;
    int m_bApplyDefaults = 1;
    CWordArray m_IDsInUse;
    int m_nInitialID = 0;
    CCommPortInfo m_PortInfo;
    CDWordArray m_NIDs;
    CWordArray m_ShownFlags;
    CCommOption m_CommOption;
    int m_nLogInterval = 300;
    int m_bExistingDevice = 0;
    int m_bLoadDefaults = 1;
    // The second relay of a cascade: used, its address, its port.
    int m_nCascade1 = 0;
    int m_nCascade2 = 0;
    int m_nCascade3 = 0;
    int m_nProgrammedCount = 0;

protected:
    CBaseDataSrc* m_pDataSrc = nullptr;

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    BOOL OnApply() override;
    void OnOK() override;
    void OnCancel() override;

    afx_msg void OnComPortSetting();
    afx_msg void OnChangeParms();
    afx_msg void OnDetect();
    afx_msg void OnSelchangeConnection();
    afx_msg void OnModemSetting();
    afx_msg void OnUsePelk();
    afx_msg void OnSelchangePort();
    afx_msg void OnCascade();
    afx_msg void OnTiming();
    DECLARE_MESSAGE_MAP()

private:
    CDevPropSheet* GetPropSheet() const;
    DWORD DevType() const;
    void FillParmList();
    // The page's chain with the profile's remembered hops; the second hop
    // of any longer chain is the logger route.
    CConnectionChainEditor ChainEditor();
    void ReadLoggerHop(const CString& number);
    CString LoggerHopText() const;
    BOOL CheckNumber();
    // Hop 0's number (and port) from the number text; FALSE after the
    // message, storing nothing, when a TCP type has no port or one that is
    // not a whole number from 1 to 65535.
    BOOL TakeNumberText();
    // Says that the port after the address's colon is no TCP port, in a box
    // named after the number field, and puts the focus on the field.
    void RefuseIPPort(const CString& port);
    void ApplyToDataSrc();
    void RunConnectionHandlers();
    void ShowItem(int nID, BOOL bShow);
    void EnableItem(int nID, BOOL bEnable);
    void EnablePelkControls();
    BOOL DetectOrra830();
    BOOL DetectParmList();
    // The detection of a weather station, which may need a new setup
    // before it lists its parameters.
    void DetectMAWS();
    // What a successful detection brings along by device type.
    void TakeDetectedSettings(DWORD dwType, const CDWordArray& enteredNIDs);
    // The LogoSens must keep as many parameters as it is programmed with.
    void ShowLogoSensCountMessage();
    // A Handar 3P needs its password and prompt from the device page.
    BOOL CheckHandarPage();
    void ChangeLogoSensParms();
};
