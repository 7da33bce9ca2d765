#pragma once
// Page 1 of the logger programming sheet: the logger's identity, clock and
// batteries, and the settings Apply writes when their "Change" box is
// ticked, in a fixed order: clock, address, protocol, baud, frame, mode,
// slave list, elevation, radio mode and the reset to manufacturer
// defaults (behind the service code). Apply stops at the first step that
// fails and keeps that step and the later ones armed.

#include "platform/afx/CPtrArray.h"
#include "programming/logger/CPelkBasePg.h"

class CCommOrra;
class CKorvaneConfig;
class CProgressDisplay;

class CPelkProgGenPg : public CPelkBasePg {
    DECLARE_DYNAMIC(CPelkProgGenPg)
public:
    static constexpr UINT IDD = 23151;
    static constexpr int IDC_TIME = 1407;
    static constexpr int IDC_MAIN_BATT = 1408;
    static constexpr int IDC_MODEL = 1409;
    static constexpr int IDC_RTC_BATT = 1410;
    static constexpr int IDC_FIRMWARE = 1420;
    static constexpr int IDC_HARDWARE = 1422;
    static constexpr int IDC_FACTORY_RESET = 1491;
    static constexpr int IDC_NEW_ADDR = 1769;
    static constexpr int IDC_CHANGE_ADDR = 1770;
    static constexpr int IDC_CHANGE_ELEVATION = 1771;
    static constexpr int IDC_CHANGE_PROTOCOL = 1772;
    static constexpr int IDC_CHANGE_SLAVES = 1773;
    static constexpr int IDC_ELEVATION = 1774;
    static constexpr int IDC_CHANGE_BAUD = 1775;
    static constexpr int IDC_SLAVES = 1776;
    static constexpr int IDC_CHANGE_FRAME = 1777;
    static constexpr int IDC_CHANGE_MODE = 1778;
    static constexpr int IDC_CHANGE_RADIO = 1779;
    static constexpr int IDC_SYNC_TIME = 1814;
    static constexpr int IDC_PROTOCOL = 2081;
    static constexpr int IDC_BAUD = 2082;
    static constexpr int IDC_FRAME = 2083;
    static constexpr int IDC_MODE = 2085;
    static constexpr int IDC_RADIO = 2086;
    static constexpr int IDC_CONTINUOUS = 2321;
    static constexpr int MaxSlaves = 4;

    CPelkProgGenPg();

    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    BOOL OnApply() override;
    void OnSheetTimer() override;

    // Reads the page from the logger; FALSE at a failure or a cancel.
    BOOL ReadPage(CProgressDisplay* pBox);

    // Parses a slave list text ("a1 n1, a2 n2, ..."); FALSE after the
    // message that names the fault. An empty text gives an empty list.
    static BOOL ParseSlaveList(const CString& text, int nOwnAddr, CWordArray& words);

    int m_bChangeAddr = 0;
    int m_nNewAddr = 0;
    int m_bSyncTime = 0;
    CString m_strTime;
    CString m_strModel;
    CString m_strFirmware;
    CString m_strHardware;
    int m_bChangeProtocol = 0;
    float m_fElevation = 0.0f;
    int m_bFactoryReset = 0;
    int m_bChangeElevation = 0;
    int m_bContinuous = 0;
    CString m_strMainBatt;
    CString m_strRtcBatt;
    int m_bChangeBaud = 0;
    int m_bChangeFrame = 0;
    int m_bChangeMode = 0;
    int m_nRadioMode = -1;
    int m_bChangeRadio = 0;
    CString m_strSlaves;
    int m_bChangeSlaves = 0;
    CWordArray m_slaveList;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Ctrl+Alt+B while connected opens the custom Modbus scale.
    BOOL OnQtEvent(QEvent* event) override;

    afx_msg void OnChangeCheck();
    afx_msg void OnArmCheck();
    afx_msg void OnContinuousCheck();
    afx_msg void OnProtocolChange();

    DECLARE_MESSAGE_MAP()

private:
    void FillCombos();
    void FollowChangeChecks();
    void EnableChecks(BOOL bConnected);
    void UpdateModified();
    BOOL AnyArmed() const;
    void PromptUnlockCode();
    // The armed steps in order; FALSE at the first that fails.
    BOOL RunArmedSteps();
    BOOL SyncClock(CCommOrra& comm);
    BOOL ChangeAddress(CCommOrra& comm);
    BOOL ChangeProtocol(CCommOrra& comm);
    BOOL ChangeBaud(CCommOrra& comm);
    BOOL ChangeFrame(CCommOrra& comm);
    BOOL ChangeMode(CCommOrra& comm);
    BOOL ChangeSlaves(CCommOrra& comm);
    BOOL ChangeElevation(CCommOrra& comm);
    BOOL ChangeRadio(CCommOrra& comm);
    BOOL ResetToDefaults(CCommOrra& comm);
    // The selected item's data of a combo; FALSE when nothing is selected.
    BOOL SelectedData(int nID, DWORD_PTR& data) const;
    void SelectByData(int nID, DWORD_PTR data, int nShift);
    int DevAddr();
    void ReadBatteries(CCommOrra& comm, const CKorvaneConfig& config);
    // Asks for the custom Modbus scale and writes it to the logger.
    void SetModbusScale(CCommOrra& comm);
};
