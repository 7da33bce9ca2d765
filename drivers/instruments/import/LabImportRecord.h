#pragma once
// The record a laboratory result makes for the generic import: register k
// of the laboratory reading feeds value k of the record.

#include "core/CTimeStampData.h"
#include "model/CModbusServerSettings.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CTime.h"

// How the registers' samples become the record's values.
enum class LabRecordRule {
    // Every register's sample is copied (Dorevor run summaries and Agilent
    // reports).
    CopyAll,
    // Only registers holding a result are copied; each register's state is
    // written to the diagnostic output: "Not present", "No file" or its time
    // and value (Chromeleon reports).
    CopyPresent,
};

// Sizes values to the register count, every sample not valid, then copies
// the registers by the rule. Returns the record time: the time of the last
// copied register that holds a valid sample, or 0 when none does. A
// register without a result carries no time the record could be filed
// under, so it never decides the record's time.
CTime MakeLabRecord(const CModbusRegArray& regs, LabRecordRule rule, CTimeStampDataArray& values);
