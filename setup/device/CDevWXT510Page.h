#pragma once
// The Vaisala WXT510 page of the device property sheet: the log interval in
// minutes, the wind average interval and the wind direction correction, on
// a working copy of the transmitter's configuration. Apply hands the log
// interval to the General page and writes changed wind settings to the
// transmitter; a write that fails keeps the sheet open on the page.

#include "setup/device/CDevSpecificBasePage.h"

#include "model/CWXT510Config.h"

class CDevWXT510Page : public CDevSpecificBasePage {
    DECLARE_DYNAMIC(CDevWXT510Page)
public:
    enum { IDD = 23147 };
    enum {
        IDC_LOG_INTERVAL = 1142,
        IDC_WIND_AVERAGE = 1143,
        IDC_DIR_CORRECTION = 1144,
    };
    static constexpr const char* kBadAverage = "The wind average interval must be from 1 to 600 degree";
    static constexpr const char* kBadCorrection = "The wind correction must be from -180 to 180 degree";
    static constexpr const char* kInvalidConfig = "Invalid device configuration.  Select proper communication settings.";
    static constexpr const char* kBadLogInterval = "Invalid log interval.";
    static constexpr const char* kWriteFailed = "Fail updating WXT510 configuration.";

    CDevWXT510Page() = default;
    explicit CDevWXT510Page(CBaseDataSrc* pDataSrc);

    int m_nLogMinutes = 1;
    CWXT510Config m_Config;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnApply() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;

private:
    CWXT510Config* GetDeviceConfig() const;
    // Writes the copy's wind settings; FALSE after the message.
    BOOL WriteWindSettings();
};
