#pragma once
// Page 0 of the W850 wave sensor sheet: the sensor connection page with
// the direct link to the PC port besides the links through a logger, and
// the last link, addresses, COM port and TCP settings kept in the
// application settings ("LastW850..." of section "CommDevice").

#include "programming/sensor/CSensorProgConnPg.h"

#include <memory>

class CPelkReadFrame;

class CW850ProgConnPg : public CSensorProgConnPg {
    DECLARE_DYNAMIC(CW850ProgConnPg)
public:
    static constexpr UINT IDD = 23286;
    static constexpr int IDC_W850_ADDR = 2928;
    // The sensor's own speed on the PC port, and the logger's.
    static constexpr int DirectBaud = 19200;
    static constexpr int LoggerBaud = 9600;

    CW850ProgConnPg();
    ~CW850ProgConnPg() override;

    void OnOK() override;
    void OnCancel() override;

protected:
    int SensorAddrControl() const override { return IDC_W850_ADDR; }
    void SetPortDefaults() override;
    void AfterFirstTypeChange() override;
    void OnHopTypeChanged(int nOldType, int nNewType) override;
    void AdjustPortForType() override;
    void ShowOpening(BOOL bShow) override;
    void AfterConnected() override;

private:
    void SaveLastLink();

    std::unique_ptr<CPelkReadFrame> m_pOpening;
};
