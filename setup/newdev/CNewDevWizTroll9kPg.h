#pragma once
// The In-Situ Troll 9000 page: the log interval in seconds, the sensors
// measured (temperature always) and the sensor on each of the four ports.

#include "drivers/instruments/sondes/CInsituParmSrc.h"
#include "setup/newdev/CNewDevWizDevPg.h"

#include <array>

class CNewDevWizTroll9kPg : public CNewDevWizDevPg {
    DECLARE_DYNAMIC(CNewDevWizTroll9kPg)
public:
    enum { IDD = 23099 };
    static constexpr int IDC_LOG_INTERVAL = 1142;
    static constexpr int IDC_TEMPERATURE = 1014;
    static constexpr int IDC_PRESSURE = 1016;
    static constexpr int IDC_BAROMETER = 1018;
    static constexpr int IDC_TURBIDITY = 1020;
    static constexpr int kPortIDs[4] = {1929, 1931, 1934, 1937};

    CNewDevWizTroll9kPg();

    CInsituConfig& GetConfig() { return m_Config; }
    CObject* GetDevConfig() override { return &m_Config; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void LoadPage() override;
    void StorePage() override;

private:
    CInsituConfig m_Config;
    int m_nLogInterval = 0; // seconds
    std::array<int, 4> m_Ports{};
    int m_bTemperature = 0;
    int m_bPressure = 0;
    int m_bBarometer = 0;
    int m_bTurbidity = 0;
};
