#pragma once
// The application's timing table: one timing record for each of 17 device
// kinds on each of the 42 connection types, read from "timing.ini" by the
// settings and filled from the built-in defaults wherever the file gives no
// value (a negative value counts as none).
//
// The built-in table: the logger (device 0) and Orra sensor (device 1) rows
// follow the maker's tables; the OTT and Handar direct links have their own
// records; every other device kind uses the logger's records.

#include "comm/CCommTiming.h"
#include "platform/afx/AfxTypes.h"

// Device indexes of the timing table.
enum ECommTimingDevice : int {
    TIMING_DEV_DEFAULT = 0, // the Pelk logger itself
    TIMING_DEV_ORRA = 1,
    TIMING_DEV_SONDE = 2,
    TIMING_DEV_OTT = 3,
    TIMING_DEV_HANDAR = 4,
    TIMING_DEV_SONTEK = 5,
    TIMING_DEV_HYDROLAB = 6,
    TIMING_DEV_MAWS = 7,
    TIMING_DEV_ORPHIMEDES = 8,
    TIMING_DEV_THALIMEDES = 9,
    TIMING_DEV_ISCO = 10,
    TIMING_DEV_RAYMARINE = 11,
    TIMING_DEV_PANA_DF868 = 12,
    TIMING_DEV_INSITU = 13,
    TIMING_DEV_ZAPS = 14,
    TIMING_DEV_SENTEX = 15,
    TIMING_DEV_WXT510 = 16,
};

class CCommTimingTable {
public:
    static constexpr int NumDevices = 17;
    static constexpr int NumConnTypes = 42;

    // Every record holds its built-in default.
    CCommTimingTable();

    // The record of a device and a connection type; null outside the table.
    CCommTiming* GetRecord(int nDevice, int nConnType);
    const CCommTiming* GetRecord(int nDevice, int nConnType) const;

    void Copy(const CCommTimingTable& other);
    // Replaces every value below 0 by its built-in default.
    void ApplyDefaults();
    // Every record back to its built-in default.
    void SetBuiltInDefaults();

    // The built-in record; the logger's direct record outside the table.
    static CCommTiming GetBuiltInRecord(int nDevice, int nConnType);

    // The "timing.ini" section of a device ("DevDefault", ...), the name the
    // timing dialog shows for it, and the key of a connection type
    // ("Direct", ...). Null outside the table.
    static LPCTSTR GetSectionName(int nDevice);
    static LPCTSTR GetDeviceDisplayName(int nDevice);
    static LPCTSTR GetConnTypeKey(int nConnType);

private:
    CCommTiming m_records[NumDevices][NumConnTypes];
};
