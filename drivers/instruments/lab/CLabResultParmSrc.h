#pragma once
// The sources of the laboratory instruments whose result files the program
// fetches: the Inficon DOREVOR and CMS5000, and the Sentex Scentograph gas
// chromatograph. Each keeps its NIDs with their pairings (CDeviceParmMap)
// and its configuration (CLabResultConfig).
//
// Project record: the base's record, a version word (2), the NID list, the
// pairings, then (from 2) the configuration; on loading every NID gets a
// sample queue, made before the configuration is read.
//
// Their drivers are not part of the program yet: operations that talk to
// the instruments refuse (drivers/korvane/base/DriverPending.h).

#include "drivers/instruments/base/CDeviceParmMap.h"
#include "drivers/instruments/base/InstrumentParmSrc.h"
#include "drivers/instruments/lab/CLabResultConfig.h"

// The record both sources share.
void SerializeLabResultRecord(CBaseParmSrc& source, CArchive& ar, CDeviceParmMap& map, CLabResultConfig& config);

class CInficonParmSrc : public CInstrumentParmSrc<CInficonConfig> {
    DECLARE_SERIAL(CInficonParmSrc)
public:
    void Serialize(CArchive& ar) override { SerializeLabResultRecord(*this, ar, m_Map, GetConfig()); }
    LPCTSTR GetDeviceKind() const override { return "Inficon DOREVOR result files"; }

    CDeviceParmMap& GetParmMap() { return m_Map; }

private:
    CDeviceParmMap m_Map;
};

class CSentexParmSrc : public CInstrumentParmSrc<CSentexConfig> {
    DECLARE_SERIAL(CSentexParmSrc)
public:
    void Serialize(CArchive& ar) override { SerializeLabResultRecord(*this, ar, m_Map, GetConfig()); }
    LPCTSTR GetDeviceKind() const override { return "Sentex Scentograph gas chromatograph"; }

    CDeviceParmMap& GetParmMap() { return m_Map; }

private:
    CDeviceParmMap m_Map;
};
