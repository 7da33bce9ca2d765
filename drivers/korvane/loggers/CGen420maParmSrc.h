#pragma once
// The sources of a generic 4-20 mA sensor and of generic millivolt sensors
// on the analog inputs of a Pelk 7400 logger (CLoggerAnalogParmSrc.h).
//
// The 4-20 mA source reads its one channel alone (analog read mode 2),
// scales the loop current on the PC and calibrates by setting the sense
// resistance so that the present reading gives the user's value; it has no
// log upload. Programming writes the log interval.
//
// The millivolt source reads both banks of the logger's inputs, scales each
// channel with its two-point scaling, uploads the log memory and calibrates
// turbidity sensors by a second point that is written to the logger
// (command 115).
//
// Project record of each: the logger family's record, a version word (1),
// the configuration. On loading every parameter gets a sample queue.

#include "drivers/korvane/loggers/CLoggerAnalogParmSrc.h"

class CGen420maParmSrc : public CLoggerAnalogParmSrc {
    DECLARE_SERIAL(CGen420maParmSrc)
public:
    static constexpr int kRecordVersion = 1;
    // The NID of a sensor whose parameter is not chosen yet.
    static constexpr DWORD kGenericNID = 0x7F0000;
    // The property flag the parameter of a new sensor gets.
    static constexpr int kSensorParmFlag = 2;

    void Serialize(CArchive& ar) override;

    // The detection's properties keep the one this source lists for its
    // sensor.
    BOOL detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext) override;
    // No log upload: 0, nothing touched.
    BOOL interrogateDevData(CInterogateDevContext* /*pContext*/) override { return FALSE; }
    BOOL rdDeviceParmValues(CDWordArray& values) override;
    BOOL listDeviceParms(CDWordArray& nids, CCreateDevContext* pContext) override;
    // Writes the log interval of the sensor's channel list.
    BOOL ProgramPelk(CCreateDevContext* pContext) override;
    // Sets the sense resistance so that the present reading gives the
    // value the user enters; nothing is sent to the logger.
    BOOL Calibrate(CCalDevContext* pContext) override;

protected:
    const CAnalogDriverProfile& Profile() const override;

private:
    BOOL ReadLoopMicrovolts(DWORD& microvolts);
};

class CGenmVParmSrc : public CLoggerAnalogParmSrc {
    DECLARE_SERIAL(CGenmVParmSrc)
public:
    static constexpr int kRecordVersion = 1;

    void Serialize(CArchive& ar) override;

    BOOL rdDeviceParmValues(CDWordArray& values) override;
    // The two-point calibration of a turbidity sensor.
    BOOL Calibrate(CCalDevContext* pContext) override;

protected:
    const CAnalogDriverProfile& Profile() const override;

private:
    // Whether the parameter may be calibrated and its channel; the user is
    // told what is wrong otherwise.
    C420maConfig* TurbidityChannelOf(const CCalDevContext& context);
    BOOL CalibrateOnChannel(C420maConfig& work, int nParm, BOOL bFactory);
    BOOL AcceptSecondPoint(C420maConfig& work, DWORD microvolts);
};
