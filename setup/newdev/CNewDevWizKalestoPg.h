#pragma once
// The OTT Kalesto page: the log interval in minutes (at least 2; also the
// sample interval) and the z coefficient, the distance from the mounting
// position down to the bottom of the water. The page's channel list holds
// the one level channel, whose high value is the z coefficient.

#include "drivers/korvane/loggers/C420maConfigPtrArray.h"
#include "setup/NewDevDefaults.h"
#include "setup/newdev/CNewDevWizDevPg.h"

class CNewDevWizKalestoPg : public CNewDevWizDevPg {
    DECLARE_DYNAMIC(CNewDevWizKalestoPg)
public:
    enum { IDD = 23106 };
    static constexpr int IDC_LOG_INTERVAL = 1142;
    static constexpr int IDC_Z_COEFFICIENT = 1146;
    static constexpr int IDC_LOG_TO_PC = 1887;
    static constexpr int IDC_LOG_TEMPERATURE = 1943;
    static constexpr int IDC_LOG_BATTERY = 1945;
    static constexpr int IDC_LOG_RAIN = 1957;
    static constexpr int IDC_RAIN_BUCKET = 1958;
    // The level channel's parameter and channel type.
    static constexpr DWORD kLevelNID = kKalestoLevelNID;
    static constexpr int kChannelType = kKalestoChannelType;

    CNewDevWizKalestoPg();

    C420maConfigPtrArray& GetConfig() { return m_ChannelList; }
    C420maConfig& GetChannel() const { return *m_ChannelList.GetAt(0); }
    CObject* GetDevConfig() override { return &m_ChannelList; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void LoadPage() override;
    BOOL CheckPage() override;
    void StorePage() override;

private:
    C420maConfigPtrArray m_ChannelList;
    int m_nLogMinutes = 0;
    double m_dZCoefficient = 0.0; // feet
    int m_bLogToPC = 0;
    int m_bLogTemperature = 0;
    int m_bLogBattery = 0;
    int m_bLogRain = 0;
    // Shown on the page only; the channel list keeps no bucket.
    int m_nRainBucket = 0;
};
