#pragma once
// Page 0 of the sensor programming sheets: the PC port, the kind of link
// to the logger that carries the sensor, the logger address, the sensor
// address and Connect. Like the logger connection page it owns the
// logger's parameter source, the port settings and the one-hop chain for
// the sheet's whole life; unlike it, it has no relay hop and keeps no
// last link in a file. The kinds differ per sensor and are data
// (SensorConnProfile); each sensor's page is this page with its profile.

#include "programming/logger/CPelkLinkPg.h"

// What a sensor's connection page is made of.
struct SensorConnProfile {
    UINT nIDTemplate;
    int nInitialSensorAddr;
    int nFirstHopType;
    const int* pConnKinds; // ends with -1
    int nNameStyle;        // EConnNameStyle
};

class CSensorProgConnPg : public CPelkLinkPg {
    DECLARE_DYNAMIC(CSensorProgConnPg)
public:
    static constexpr int IDC_SENSOR_ADDR = 1621;
    static constexpr int IDC_LOGGER_LABEL = 1860;
    static constexpr int IDC_LOGGER_GROUP = 2794;

    explicit CSensorProgConnPg(const SensorConnProfile& profile);
    // The sensor address: the general page follows what the sensor reports
    // and what Apply moves it to.
    int GetSensorAddr() const { return m_nSensorAddr; }
    void SetSensorAddr(int nAddr);
    // The type of the chain's first hop (0: the sensor is on the PC port).
    int GetFirstHopType() const;

    int m_nSensorAddr = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // Hooks of the W850 page, which remembers its link in the settings.
    virtual int SensorAddrControl() const { return IDC_SENSOR_ADDR; }
    virtual void SetPortDefaults();
    virtual void AfterFirstTypeChange() {}
    // The hop changes from one type to another; by default the number
    // becomes the one remembered for the new type.
    virtual void OnHopTypeChanged(int nOldType, int nNewType);
    // After the handshake is set for the chosen type.
    virtual void AdjustPortForType() {}
    // While the channel opens and once it is open.
    virtual void ShowOpening(BOOL /*bShow*/) {}
    virtual void AfterConnected() {}

    afx_msg void OnConnTypeChange();

    DECLARE_MESSAGE_MAP()

    void Connect() override;

private:
    void ShowLoggerGroup();

    const SensorConnProfile& m_profile;
};

// The three sensors that the Advanced > Sensor Interface menu reaches.
class CStageMaxProgConnPg : public CSensorProgConnPg {
    DECLARE_DYNAMIC(CStageMaxProgConnPg)
public:
    static constexpr UINT IDD = 23267;
    CStageMaxProgConnPg();
};

class CAPGProgConnPg : public CSensorProgConnPg {
    DECLARE_DYNAMIC(CAPGProgConnPg)
public:
    static constexpr UINT IDD = 23280;
    CAPGProgConnPg();
};

class CCameraProgConnPg : public CSensorProgConnPg {
    DECLARE_DYNAMIC(CCameraProgConnPg)
public:
    static constexpr UINT IDD = 23278;
    CCameraProgConnPg();
};
