#pragma once
// The sources of the Handar 3P and 555 data loggers. Each keeps the
// logger's NIDs with their pairings (CDeviceParmMap); the 3P also its
// configuration (CHandar3PConfig: the logger's password, the character that
// asks it to repeat a line, and whether it keeps GMT).
//
// CHandar3PConfig record, version 2: version, password, repeat prompt,
// (from 2) the GMT flag. The password is kept in the project file as it
// always was, for the files to stay readable; it is never written to any
// output.
//
// Source records, version 1: the base's record, the version, (3P) the
// configuration, the NID list, the pairings. On loading every parameter
// gets a sample queue.
//
// Their drivers are not part of the program yet: operations that talk to
// the loggers refuse (drivers/korvane/base/DriverPending.h).

#include "drivers/instruments/base/CDeviceParmMap.h"
#include "drivers/instruments/base/InstrumentParmSrc.h"

#include "model/CBaseDevConfig.h"
#include "platform/afx/CString.h"

class CHandar3PConfig : public CBaseDevConfig {
    DECLARE_SERIAL(CHandar3PConfig)
public:
    static constexpr int kRecordVersion = 2;

    BOOL IsConfigValid() const override { return TRUE; }
    void Serialize(CArchive& ar) override;

    CString m_strPassword;
    CString m_strRepeatPrompt = "?";
    int m_bGMTTime = 0;
};

class CHandar3PParmSrc : public CInstrumentParmSrc<CHandar3PConfig> {
    DECLARE_SERIAL(CHandar3PParmSrc)
public:
    static constexpr int kRecordVersion = 1;

    void Serialize(CArchive& ar) override;
    LPCTSTR GetDeviceKind() const override { return "Handar 3P logger"; }

    CDeviceParmMap& GetParmMap() { return m_Map; }

private:
    CDeviceParmMap m_Map;
};

class CHandar555ParmSrc : public CUnconfiguredInstrumentParmSrc {
    DECLARE_SERIAL(CHandar555ParmSrc)
public:
    static constexpr int kRecordVersion = 1;

    void Serialize(CArchive& ar) override;
    LPCTSTR GetDeviceKind() const override { return "Handar 555 logger"; }

    CDeviceParmMap& GetParmMap() { return m_Map; }

private:
    CDeviceParmMap m_Map;
};
