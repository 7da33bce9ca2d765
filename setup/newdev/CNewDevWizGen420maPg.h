#pragma once
// The page of a single 4-20 mA device: its parameter, the analog channel
// it is read on, the sense resistor, the values at 4 mA and 20 mA and the
// log interval in minutes. The page's channel list holds that one channel.

#include "drivers/korvane/loggers/C420maConfigPtrArray.h"
#include "setup/newdev/CNewDevWizDevPg.h"

class CComboBox;

class CNewDevWizGen420maPg : public CNewDevWizDevPg {
    DECLARE_DYNAMIC(CNewDevWizGen420maPg)
public:
    enum { IDD = 184 };
    static constexpr int IDC_PARM_LABEL = 1777;
    static constexpr int IDC_PICK_PARM = 1808;
    static constexpr int IDC_RESISTOR = 1941;
    static constexpr int IDC_CHANNEL = 1881;
    static constexpr int IDC_LOG_INTERVAL = 1142;
    static constexpr int IDC_LOW_VALUE = 1885;
    static constexpr int IDC_HIGH_VALUE = 1886;
    static constexpr double kMinResistor = 1.0;
    static constexpr double kMaxResistor = 650.0;

    CNewDevWizGen420maPg();

    C420maConfigPtrArray& GetConfig() { return m_ChannelList; }
    C420maConfig& GetChannel() const { return *m_ChannelList.GetAt(0); }
    CObject* GetDevConfig() override { return &m_ChannelList; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void LoadPage() override;
    BOOL CheckPage() override;
    void StorePage() override;
    afx_msg void OnPickParm();

    DECLARE_MESSAGE_MAP()

private:
    CComboBox& ChannelCombo() const;
    void ShowParmLabel();

    C420maConfigPtrArray m_ChannelList;
    int m_nLogInterval = 0; // minutes
    int m_nChannel = -1;
    CString m_strResistor;
    double m_dResistor = 0.0;
    double m_dLowValue = 0.0;
    double m_dHighValue = 0.0;
};
