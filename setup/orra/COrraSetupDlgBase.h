#pragma once
// The base of the dialogs that find one of the maker's addressable modules
// or smart sensors on a COM port and set it up directly: the first
// detection over the ports to scan (9600, then 19200 baud; address 1, then
// the wildcard 0, whose reply names the device's own address), then a
// 1500 ms timer that carries out one requested command a tick and polls the
// clock. Buttons only queue their command; a tick never starts while one
// runs or New Device detects, and Close waits for both.
//
// The derived dialogs add their device's part through DoPendingCommand,
// ReadDeviceSettings, UpdateStatusText and PollLiveValues, and say how they
// differ from the family through COrraDlgTraits.

#include "comm/CCommOption.h"
#include "comm/CCommPortInfo.h"
#include "platform/afx/CString.h"
#include "platform/ui/CDialog.h"
#include "setup/orra/CMsgDlgHolder.h"

#include <memory>
#include <vector>

class CCommKorvane;
class CComboBox;

// How one dialog of the family differs from the others.
struct COrraDlgTraits {
    // The message of a failed clock synchronisation.
    const char* syncFailText = "Fail synchronizing clock.";
    // Clock synchronisation and address changes count in the counters.
    BOOL bCountCommands = TRUE;
    // The device-ID requests of a detection count in the counters.
    BOOL bCountScans = TRUE;
    // An accepted detection reads the clock and the live values at once.
    BOOL bPollAfterDetection = FALSE;
    // A "Setting Device" progress window during detections.
    BOOL bProgressWindow = TRUE;
    // "Device not found." when the first detection finds nothing.
    BOOL bSayNotFoundAtOpen = TRUE;
    // New Device while not connected tries until a device answers.
    BOOL bRetryNewDevice = TRUE;
    // The hidden Timing button and Ctrl+Alt+T open the communication
    // timing dialog.
    BOOL bTimingKey = TRUE;
};

class COrraSetupDlgBase : public CDialog {
    DECLARE_DYNAMIC(COrraSetupDlgBase)
public:
    enum {
        IDC_PORT = 1017,
        IDC_PORT_SETUP = 1019,
        IDC_DETECT_ADDRESS = 1010,
        IDC_NEW_DEVICE = 1378,
        IDC_CLOCK = 1407,
        IDC_SYNC_CLOCK = 4,
        IDC_ADDRESS = 1001,
        IDC_ADDRESS_UNLOCK = 1559,
        IDC_CHANGE_ADDRESS = 1376,
        IDC_BAUD = 1030,
        IDC_BAUD_UNLOCK = 1560,
        IDC_CHANGE_BAUD = 1380,
        IDC_IDENTITY = 1409,
        IDC_FIRMWARE = 1420,
        IDC_CLOSE = 1259,
        IDC_TIMING = 1263,
        IDC_SW12V_A = 2283,
    };
    // The base's own pending commands; derived dialogs use other codes.
    enum {
        kPendingNone = 0,
        kPendingSyncClock = 1,
        kPendingSetAddress = 3,
        kPendingReidentify = 5,
        kPendingSetBaud = 7,
        kPendingSwitch12V = 11,
    };
    static constexpr UINT kTimerID = 13;
    static constexpr UINT kTimerPeriodMs = 1500;
    static constexpr int kMaxAddress = 254;
    static constexpr WORD kBootLoaderID = 0xFFFE;
    // Firmware from 1.05 on changes its baud on request.
    static constexpr WORD kFirstBaudFirmware = 105;
    static constexpr int kFirstScanBaud = 9600;
    static constexpr int kSecondScanBaud = 19200;
    // The dots after "Detecting new device" run from 1 to this and again.
    static constexpr int kDetectDotCycle = 30;

    static constexpr const char* kNotFound = "Device not found.";
    static constexpr const char* kDone = "Done";
    static constexpr const char* kAddressFailed = "Fail setting address.";
    static constexpr const char* kBaudFailed = "Fail setting baud.";
    static constexpr const char* kSwitchFailed = "Fail switching SWPWR_12Vma_A.";
    static constexpr const char* kNoBaudSupport = "The device firmware does not support this function.";
    static constexpr const char* kPortOpenFailed = "Unable to open COM port.";

    COrraSetupDlgBase(UINT nIDTemplate, CWnd* pParent, std::unique_ptr<CCommKorvane> pComm,
                      const COrraDlgTraits& traits = COrraDlgTraits());
    ~COrraSetupDlgBase() override;

    // The device's name by its id; "?????" for an unknown one.
    static const char* DeviceName(WORD nDeviceID);
    // "%s%s [%d]" of the name and id; the boot loader's id in hex.
    static CString IdentityText(WORD nDeviceID);
    // "V%d.%02d.%02d" of the firmware version and build.
    static CString FirmwareText(WORD nVersion, WORD nBuild);
    // "%lu/%lu [%d%%]": good, failed, and the good share in whole percent.
    static CString CounterText(DWORD nGood, DWORD nFailed);
    // The baud list's index of a port rate (the logger protocol's baud
    // codes); -1 for a rate the list does not hold.
    static int BaudIndexOfRate(int nRate);

    BOOL IsConnected() const { return m_bConnected; }
    int GetCurrentAddress() const { return m_nCurAddress; }
    int GetPendingAction() const { return m_nPendingAction; }
    DWORD GetGoodCount() const { return m_nGoodCount; }
    DWORD GetFailedCount() const { return m_nFailedCount; }
    WORD GetDeviceID() const { return m_nDeviceID; }
    CCommKorvane* GetComm() const { return m_pComm.get(); }
    const CCommPortInfo& GetPortInfo() const { return m_PortInfo; }
    CMsgDlgHolder& GetMsgHolder() { return m_MsgHolder; }

    CString m_strClock;
    int m_nAddressToSet = 0;
    CString m_strPort;
    int m_nAddressToDetect = 0;
    CString m_strIdentity;
    CString m_strFirmware;
    int m_nBaudIndex = -1;
    CString m_strCounter;
    BOOL m_bAddressUnlock = FALSE;
    BOOL m_bBaudUnlock = FALSE;
    BOOL m_b12VOutputA = FALSE;

protected:
    // Binds the standard controls; nCounterID is the counter text's
    // control (0: the dialog shows none through data exchange).
    void ExchangeStandardControls(CDataExchange* pDX, int nCounterID, BOOL bBaud);
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

    virtual void DoPendingCommand() {}
    virtual void ReadDeviceSettings() {}
    virtual void UpdateStatusText() {}
    // Live values read on every tick after the clock, and once after a
    // detection accepted a device.
    virtual void PollLiveValues() {}
    // Whether a detection takes a device of this id; a refused one is
    // skipped for the next address.
    virtual BOOL AcceptDevice(WORD /*nDeviceID*/) { return TRUE; }
    // The identity text of a newly identified device.
    virtual CString MakeIdentityText(WORD nDeviceID) { return IdentityText(nDeviceID); }

    // Detection, identification and the clock.
    BOOL ScanPorts();
    // 0 found, -1 nothing answered (or cancelled), -2 the port did not
    // open, -3 no communication object.
    int OpenAndIdentify(const std::vector<int>& addresses, LPCTSTR text);
    BOOL IdentifyAt(int nAddress);
    void ReadDeviceClock(int nAddress);
    void UpdateBaudIndex();
    void PollAfterDetection();
    // A counted device exchange: the good or failed count rises.
    BOOL Count(BOOL bResult);
    void ShowDone();
    void ShowFailure(LPCTSTR text);
    // The port held open while connected; FALSE when it did not reopen.
    BOOL ReopenPort();
    void ClosePort();
    void RequestIfConnected(int nAction);
    // Enables or makes read-only the fields behind the two lock boxes.
    virtual void ApplyLocks();
    void EndWithClose();

    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    afx_msg void OnSyncClock();
    afx_msg void OnSwitch12V();
    afx_msg void OnChangeAddress();
    afx_msg void OnChangeBaud();
    afx_msg void OnAddressUnlock();
    afx_msg void OnBaudUnlock();
    afx_msg void OnPortSettings();
    afx_msg void OnNewDevice();
    afx_msg void OnCloseButton();
    afx_msg void OnTiming();
    DECLARE_MESSAGE_MAP()

    std::unique_ptr<CCommKorvane> m_pComm;
    CCommPortInfo m_PortInfo;
    CCommOption m_CommOption;
    COrraDlgTraits m_Traits;
    BOOL m_bConnected = FALSE;
    BOOL m_bBusy = FALSE;
    BOOL m_bCloseRequested = FALSE;
    int m_nPendingAction = kPendingNone;
    int m_nCurAddress = 0;
    CMsgDlgHolder m_MsgHolder;
    DWORD m_nFailedCount = 0;
    DWORD m_nGoodCount = 0;
    BOOL m_bTicksPaused = FALSE;
    WORD m_nFirmwareVersion = 0;
    BOOL m_bDetecting = FALSE;
    WORD m_nDeviceID = 0;
    WORD m_nFirmwareBuild = 0;
    BOOL m_bPortChanged = FALSE;
    BOOL m_bFramingChanged = FALSE;

private:
    void RunPendingAction();
    void SyncClock();
    void SetAddress();
    void Reidentify();
    void SetBaud();
    void Switch12V();
    void DetectNewDevice();
    // Runs one detection at a port and rate; the OpenAndIdentify result.
    int TryPortAt(int nPortIndex, int nBaud);
};
