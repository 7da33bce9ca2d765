#pragma once
// Runs the setup sheet of a sensor on a logger by its kind, for the two
// callers: the project setup wizard's Sensor page, which adds the sensor,
// and the site tree's Property command, which edits one. Both hand over
// the working and reference copies and the look in a SetupShtArgs record;
// the option flag is the sheet's own (1 marks a sensor being added on the
// pages that care).
//
// Answers ID_WIZFINISH (12325) when the user accepted, another result when
// not, and kSheetUnavailable for a kind this program has no sheet for; the
// caller says so to the user.

#include "platform/afx/AfxTypes.h"

class CCommOption;
struct SetupShtArgs;

enum class SensorSheetKind : int {
    kAnalog,
    k420maWave,
    kModbus,
    kModbusWave,
    kModbusASCII,
    kGSI,
    kNMEA183,
    kSmartSensor,
    kZNode,
    kCalcParm,
    kQuorixCalcParm,
    kLogPC,
    kDirectPC,
};

constexpr INT_PTR kSheetUnavailable = -1;

INT_PTR RunSensorSetupSheet(SensorSheetKind kind, const SetupShtArgs& args, int nOptionFlag);

// The sheet of a sensor wired straight to this computer, editing pChain
// (the sensor node's own chain when null). An existing sensor keeps its
// port settings; a sensor being added starts from its kind's defaults.
INT_PTR RunDirectPCSensorSheet(const SetupShtArgs& args, CCommOption* pChain, BOOL bExistingPort);
