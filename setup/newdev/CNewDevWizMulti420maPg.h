#pragma once
// The page of a multi-channel 4-20 mA or mV device: its log and sample
// intervals, what it logs besides its channels (the computer's log, its
// temperature, battery and rain, with the rain gauge's bucket), and its
// analog channels, added one at a time and ordered with Up, Down and Del.
// The channel list changes at once; the settings on Next.

#include "drivers/korvane/loggers/C420maConfigPtrArray.h"
#include "setup/newdev/CNewDevWizChannelView.h"
#include "setup/newdev/CNewDevWizDevPg.h"

class CNewDevWizMulti420maPg : public CNewDevWizDevPg {
    DECLARE_DYNAMIC(CNewDevWizMulti420maPg)
public:
    enum { IDD = 23096 };
    static constexpr int IDC_LOG_INTERVAL = 1142;
    static constexpr int IDC_SAMPLE_INTERVAL = 1012;
    static constexpr int IDC_LOG_TO_PC = 1887;
    static constexpr int IDC_LOG_TEMPERATURE = 1943;
    static constexpr int IDC_LOG_BATTERY = 1945;
    static constexpr int IDC_LOG_RAIN = 1957;
    static constexpr int IDC_RAIN_BUCKET = 1958;
    static constexpr int IDC_CHANNELS = 1155;
    static constexpr int IDC_UP = 1150;
    static constexpr int IDC_DOWN = 1152;
    static constexpr int IDC_ADD = 1158;
    static constexpr int IDC_DEL = 1156;

    // The device types whose channels are 4-20 mA and mV inputs.
    static constexpr DWORD kType420ma = 0x10700;
    static constexpr DWORD kTypeMulti420ma = 0x10701;
    static constexpr DWORD kTypeMultimV = 0x10702;

    CNewDevWizMulti420maPg();

    C420maConfigPtrArray& GetConfig() { return m_ChannelList; }
    CObject* GetDevConfig() override { return &m_ChannelList; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void LoadPage() override;
    void UpdateLayout() override;
    BOOL CheckPage() override;
    void StorePage() override;
    afx_msg void OnAdd();
    afx_msg void OnDel();
    afx_msg void OnUp();
    afx_msg void OnDown();
    afx_msg void OnLogRain();
    afx_msg void OnSize(UINT nType, int cx, int cy);

    DECLARE_MESSAGE_MAP()

private:
    void Add420ma();
    void AddmV();
    // Why a new channel cannot join the list; null when it can.
    const char* RefuseChannel(const C420maConfig& channel) const;

    C420maConfigPtrArray m_ChannelList;
    CNewDevWizChannelView m_View{m_ChannelList};
    int m_nLogInterval = 0;    // minutes
    int m_nSampleInterval = 0; // minutes
    int m_bLogToPC = 0;
    int m_bLogTemperature = 0;
    int m_bLogBattery = 1;
    int m_bLogRain = 0;
    int m_nRainBucket = 0;
};
