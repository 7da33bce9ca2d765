#pragma once
// The new-device wizard's page for the Pelk logger: its log and sample
// intervals and its sensor list, one channel record per sensor input, built
// with the add-sensor buttons and ordered with Up, Down and Del. The page
// owns the channel list; the sheet puts it (and the "Add &evaporation"
// flag) into the creation context, and the logger is programmed from it in
// list order.

#include "drivers/korvane/loggers/C420maConfigPtrArray.h"
#include "setup/newdev/CNewDevWizBasePg.h"
#include "setup/newdev/CNewDevWizChannelView.h"

class C420maConfig;
class CListCtrl;

class CNewDevWizPelkPg : public CNewDevWizBasePg {
    DECLARE_DYNAMIC(CNewDevWizPelkPg)
public:
    enum { IDD = 23131 };
    static constexpr int IDC_ADD_420MA = 2213;
    static constexpr int IDC_ADD_MV = 2392;
    static constexpr int IDC_ADD_SDI12 = 2393;
    static constexpr int IDC_ADD_RAIN = 2394;
    static constexpr int IDC_ADD_THERMISTOR = 2395;
    static constexpr int IDC_ADD_BATTERY = 2396;
    static constexpr int IDC_ADD_MODBUS = 2397;
    static constexpr int IDC_ADD_RS232 = 2398;
    static constexpr int IDC_ADD_KS230 = 2399;
    static constexpr int IDC_ADD_SONAR = 2400;
    static constexpr int IDC_CHANNELS = 1155;
    static constexpr int IDC_LOG_INTERVAL = 1142;
    static constexpr int IDC_SAMPLE_INTERVAL = 1012;
    static constexpr int IDC_LOG_TO_PC = 1887;
    static constexpr int IDC_ADD_EVAPORATION = 2391;
    static constexpr int IDC_UP = 1150;
    static constexpr int IDC_DOWN = 1152;
    static constexpr int IDC_DEL = 1156;

    CNewDevWizPelkPg();

    int m_nLogInterval = 0;    // minutes
    int m_nSampleInterval = 0; // minutes
    int m_bLogToPC = 0;
    BOOL m_bLogTemperature = FALSE;
    BOOL m_bBatteryAllocated = TRUE;
    int m_bAddEvaporation = 0;
    int m_nRainGaugeID = 0; // 0: no rain gauge

    BOOL GetAddEvaporation() const { return m_bAddEvaporation; }
    CObject* GetDevConfig() override { return &m_ChannelList; }
    C420maConfigPtrArray& GetChannelList() { return m_ChannelList; }

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;
    LRESULT OnWizardBack() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void OnAdd420ma();
    afx_msg void OnAddmV();
    afx_msg void OnAddSDI12();
    afx_msg void OnAddRain();
    afx_msg void OnAddThermistor();
    afx_msg void OnAddBattery();
    afx_msg void OnAddModbus();
    afx_msg void OnAddRS232();
    afx_msg void OnAddKS230();
    afx_msg void OnAddSonar();
    afx_msg void OnUp();
    afx_msg void OnDown();
    afx_msg void OnDel();
    afx_msg void OnKillFocusLogInterval();
    afx_msg void OnKillFocusSampleInterval();
    afx_msg void OnSize(UINT nType, int cx, int cy);

    DECLARE_MESSAGE_MAP()

private:
    CListCtrl& ChannelView() const;
    // Refusal when the logger port is out of range or already taken.
    BOOL CheckPort(int nPort, int nLast);
    // Refusal when an analog channel's input or parameter is already taken.
    BOOL AcceptAnalog(const C420maConfig& channel);

    C420maConfigPtrArray m_ChannelList;
    CNewDevWizChannelView m_View{m_ChannelList};
};
