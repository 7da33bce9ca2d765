#pragma once
// The page of an NMEA 0183 sensor on a logger port: its parameter list
// (each parameter names the message and field it is read from), the logger
// port, baud, frame, time-out and one sensor argument, and the switched
// power. Finish puts the parameters in the order the logger reads them.

#include "setup/CKiv2_SetupSerialSensorPg.h"

class CKiv2_SetupNMEA183SensorPg : public CKiv2_SetupSerialSensorPg {
    DECLARE_DYNCREATE(CKiv2_SetupNMEA183SensorPg)
public:
    enum { IDD = 23235 };
    static constexpr UINT IDS_TITLE = 63055;
    static constexpr int IDC_SETTINGS_HEADER = 2650;

    CKiv2_SetupNMEA183SensorPg();

    static int GetNMEA183BaudCode(int nChoice) { return GetSerialBaudCode(nChoice); }
    static int GetNMEA183FrameCode(int nChoice) { return GetSerialFrameCode(nChoice); }

protected:
    // The list buttons follow the selections even for a fixed list.
    bool ListButtonsAllowed() const override { return true; }
    // "<message> - <parameter name>".
    CString GetParmItemText(const CKiv_DevParm& parm) const override;
    // Tells the user, then groups by message and orders by field.
    BOOL OrderParmList(std::vector<CKiv_DevParm*>& parms) override;
    // One diagnostic line per parameter: position, name, message.field.
    void OnParmListStored(const CKiv_DevLibNode& work) override;
};
