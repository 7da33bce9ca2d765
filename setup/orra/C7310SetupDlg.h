#pragma once
// The 7310 RS-485 logger module on a COM port: the family's identity,
// clock, address, baud and 12 V output A, and the module's analog channels
// read live on every tick while "Enable" is ticked.

#include "setup/orra/COrraSetupDlgBase.h"

#include <array>

class C7310SetupDlg : public COrraSetupDlgBase {
    DECLARE_DYNAMIC(C7310SetupDlg)
public:
    enum { IDD = 23037 };
    enum {
        IDC_COUNTER = 1557,
        IDC_ANALOG_ENABLE = 1871,
        IDC_KIND_TEMP = 1872,
        IDC_KIND_DO = 1103,
        IDC_KIND_ADC0 = 1171,
        IDC_KIND_ADC1 = 1173,
        IDC_DIFFERENTIAL = 1882,
        IDC_FIRST_CHANNEL_LABEL = 1873,
    };
    static constexpr int kChannelCount = 8;
    static constexpr std::array<int, kChannelCount> kChannelIDs = {1867, 1687, 1868, 1696, 1869, 1702, 1870, 1706};
    // The direct-connect hop to a Pelk.
    static constexpr int kConnectionType = 0;

    explicit C7310SetupDlg(CWnd* pParent = nullptr);

    // The number of channels and the kind code sent for a channel kind; a
    // kind outside 0..3 counts as 3.
    static int ChannelCountOfKind(int nKind);
    static int KindCodeOfKind(int nKind);

    BOOL m_bAnalogEnabled = FALSE;
    std::array<CString, kChannelCount> m_strChannels;
    int m_nChannelKind = 2;
    BOOL m_bDifferential = FALSE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void DoPendingCommand() override;
    void UpdateStatusText() override;

    afx_msg void OnAnalogEnable();
    afx_msg void OnChannelKind();
    DECLARE_MESSAGE_MAP()

private:
    void ShowChannels();
    void ReadChannels();
};
