#pragma once
// The Pelk logger's own alarm records edited on the computer: one
// condition (CKiv2_DefPelkAlarmCondDlg) and one action
// (CKiv2_DefPelkAlarmActDlg). Each works on its own copy; the caller sets
// the kind (0 alarm, 1 control output) and the copy before the modal run and
// takes the copy back after OK. A refused OK leaves the dialog open.

#include "drivers/korvane/loggers/CPelkAlarm.h"

#include "platform/ui/CComboBox.h"
#include "platform/ui/CDialog.h"

class CBaseDataSrc;

class CKiv2_DefPelkAlarmCondDlg : public CDialog {
    DECLARE_DYNAMIC(CKiv2_DefPelkAlarmCondDlg)
public:
    enum { IDD = 815 };
    static constexpr int IDC_PARM = 1680;
    static constexpr int IDC_CONDITION = 2929;
    static constexpr int IDC_VALUE = 2930;
    static constexpr int IDC_COUNT = 2931;
    static constexpr int IDC_HYSTERESIS = 2932;
    static constexpr int IDC_RESET_COUNT = 2933;
    static constexpr int IDC_RESET_LABEL = 2958;
    static constexpr int IDC_RESET_CONDITION = 2301;

    CKiv2_DefPelkAlarmCondDlg(CBaseDataSrc* pDataSrc, CWnd* pParent);

    int m_nKind = 0;
    CPelkAlarmCond m_Cond;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

private:
    CBaseDataSrc* m_pDataSrc;
    CComboBox m_ParmCombo;
    CComboBox m_CondCombo;
};

class CKiv2_DefPelkAlarmActDlg : public CDialog {
    DECLARE_DYNAMIC(CKiv2_DefPelkAlarmActDlg)
public:
    enum { IDD = 817 };
    static constexpr int IDC_ACTION = 2301;
    static constexpr int IDC_CHANNEL = 2302;
    static constexpr int IDC_CHANNEL_LABEL = 2598;
    static constexpr int IDC_PULSE_WIDTH = 2594;
    static constexpr int IDC_PULSE_LABEL = 2599;
    static constexpr int IDC_SAMPLE_INTERVAL = 1012;
    static constexpr int IDC_SAMPLE_LABEL = 2545;
    static constexpr int IDC_LOG_INTERVAL = 1142;
    static constexpr int IDC_LOG_LABEL = 1323;
    static constexpr int IDC_DEST_LABEL = 2298;
    static constexpr int IDC_DESTINATION = 1686;
    static constexpr int IDC_EDIT_FORMAT = 2303;
    static constexpr int IDC_FORMAT_LABEL = 2643;
    static constexpr int IDC_FORMAT = 1685;
    static constexpr int IDC_NOTE1 = 2644;
    static constexpr int IDC_NOTE2 = 2645;
    // The cellular loggers, the only ones that send messages.
    static constexpr DWORD kDevType7330 = 0x100004;
    static constexpr DWORD kDevType7335 = 0x100007;

    explicit CKiv2_DefPelkAlarmActDlg(CWnd* pParent);

    int m_nKind = 0;
    DWORD m_dwDevType = 0;
    CPelkAlarmAct m_Act;


protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    afx_msg void OnActionChanged();
    afx_msg void OnEditFormatClicked();
    DECLARE_MESSAGE_MAP()

private:
    bool IsCellular() const { return m_dwDevType == kDevType7330 || m_dwDevType == kDevType7335; }
    void FillActions();
    void ApplyActionRules();
    void FillChannels(const char* const* names, int nCount);
    void Show(std::initializer_list<int> ids, bool bShow);
    int SelectedAction() const;
    BOOL StoreOutputAction(int nCode);
    BOOL StoreIntervalAction(int nCode);

    CComboBox m_ActionCombo;
    CComboBox m_ChannelCombo;
    int m_nLogMin = 0;
    int m_nSampleMin = 0;
    int m_nPulseWidth = 0;
    bool m_bInitialised = false;
};
