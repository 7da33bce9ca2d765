#pragma once
// Parameter sources of device kinds whose driver is not written yet. Such a
// source keeps the device's whole project record, so that a project holding
// the device loads and saves without losing anything, and every operation
// that would talk to the device refuses: the diagnostic output and the log
// file get "<class>::<operation>() - <device kind> driver is not available
// yet.", the last error becomes PARMSRC_DRIVER_UNAVAILABLE and the result is
// a failure, which the data source reports as a failed acquisition.
// Importing a CSV file needs no driver and stays the base's.

#include "drivers/korvane/base/CBaseParmSrc.h"
#include "drivers/korvane/loggers/CKorvaneParmSrc.h"

// Writes the refusal of the operation and sets the source's last error;
// returns FALSE for the caller to return.
BOOL RefuseWithoutDriver(CBaseParmSrc& source, LPCTSTR deviceKind, LPCTSTR operation);

// "<device kind> driver is not available yet."
CString DriverUnavailableText(LPCTSTR deviceKind);

// What every source without its driver answers, whatever its family: the
// creation of a new device asks it before it talks to the device.
class CPendingDriver {
public:
    virtual ~CPendingDriver() = default;
    // The device kind as the refusal names it.
    virtual LPCTSTR GetDeviceKind() const = 0;
    // A kind whose own operations are written over a base still waiting
    // for its driver (a simulated device) can be created: it says FALSE.
    virtual BOOL IsDriverPending() const { return TRUE; }
};

// The source's device kind when its driver is not written yet, else null.
LPCTSTR FindPendingDriverKind(const CBaseParmSrc* pSource);

// The refusing operations over a family's base class.
template <class TBase>
class CDriverPending : public TBase, public CPendingDriver {
public:

    BOOL detectDeviceParmList(CDWordArray& /*nids*/, CCreateDevContext* /*pContext*/) override
    {
        return Refuse("detectDeviceParmList");
    }
    BOOL detectDevicePresent() override { return Refuse("detectDevicePresent"); }
    BOOL useContextParmList(CDWordArray& /*nids*/, CCreateDevContext* /*pContext*/) override
    {
        return Refuse("useContextParmList");
    }
    BOOL queryDeviceParmList(CDWordArray& /*nids*/, CCreateDevContext* /*pContext*/) override
    {
        return Refuse("queryDeviceParmList");
    }
    BOOL wrDeviceParmList() override { return Refuse("wrDeviceParmList"); }
    BOOL rdDeviceParmLogData(CTime* /*pFrom*/, int /*nLogInterval*/, int /*nArg3*/,
                             const ScheduledReadArg* /*pArg*/) override
    {
        return Refuse("rdDeviceParmLogData");
    }
    BOOL ImportDeviceParmLogData(void* /*p1*/, void* /*p2*/, void* /*p3*/, void* /*p4*/) override
    {
        return Refuse("ImportDeviceParmLogData");
    }
    BOOL interrogateDevData(CInterogateDevContext* /*pContext*/) override { return Refuse("interrogateDevData"); }
    BOOL PollNLogDevData(CInterogateDevContext* /*pContext*/) override { return Refuse("PollNLogDevData"); }
    BOOL wrDevSetupScript() override { return Refuse("wrDevSetupScript"); }
    BOOL wrDevConfig(CWrDevConfigContext* /*pContext*/) override { return Refuse("wrDevConfig"); }
    BOOL programAttachedSensors(CWrDevConfigContext* /*pContext*/) override
    {
        return Refuse("programAttachedSensors");
    }
    BOOL ackAlertCondition() override { return Refuse("ackAlertCondition"); }
    BOOL programCellModem(void* /*pArg*/) override { return Refuse("programCellModem"); }
    BOOL Calibrate(CCalDevContext* /*pContext*/) override { return Refuse("Calibrate"); }
    BOOL AcquireRTData(CTime /*time*/, int /*nArg*/) override { return Refuse("AcquireRTData"); }
    BOOL addParmToExistingDataSrc(DWORD /*dwNID*/, int /*nPosition*/) override
    {
        return Refuse("addParmToExistingDataSrc");
    }
    BOOL insertSensorConfig(C420maConfig* /*pEntry*/, int /*nPosition*/) override
    {
        return Refuse("insertSensorConfig");
    }
    BOOL insertSensorParmNID(C420maConfig* /*pEntry*/, int /*nPosition*/, DWORD /*dwNID*/) override
    {
        return Refuse("insertSensorParmNID");
    }

protected:
    BOOL Refuse(LPCTSTR operation) { return RefuseWithoutDriver(*this, GetDeviceKind(), operation); }
};

// The logger family adds operations of its own that talk to the device.
class CKorvaneDriverPending : public CDriverPending<CKorvaneParmSrc> {
public:
    BOOL rdDeviceParmValues(CDWordArray& /*values*/) override { return Refuse("rdDeviceParmValues"); }
    BOOL listDeviceParms(CDWordArray& /*nids*/, CCreateDevContext* /*pContext*/) override
    {
        return Refuse("listDeviceParms");
    }
    BOOL PollDevice() override { return Refuse("PollDevice"); }
    BOOL ProgramPelk(CCreateDevContext* /*pContext*/) override { return Refuse("ProgramPelk"); }
    BOOL RdDevIDAndConfig() override { return Refuse("RdDevIDAndConfig"); }
};
