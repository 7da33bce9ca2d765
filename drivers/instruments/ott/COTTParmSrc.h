#pragma once
// The sources of the OTT instruments over their shared base COTTParmSrc,
// which keeps the device's NIDs and their pairings (CDeviceParmMap): the
// Nimbus, Orphimedes, Pluvio, ASOS Pluvio, LogoSens and Thalimedes. Each
// instrument's source owns its configuration.
//
// Base record: the parameter-source base's record, a version word (1), the
// NID list and the pairings. Each instrument's record adds its version word
// (1) and its configuration; on loading every parameter gets a sample
// queue.
//
// The OTT drivers are not part of the program yet: operations that talk to
// the instruments refuse (drivers/korvane/base/DriverPending.h).

#include "drivers/instruments/base/CDeviceParmMap.h"
#include "drivers/instruments/ott/COTTConfig.h"
#include "drivers/instruments/ott/COTTNimbusConfig.h"
#include "drivers/instruments/ott/COTTOrphiConfig.h"
#include "drivers/instruments/ott/COTTThaliConfig.h"
#include "drivers/korvane/base/DriverPending.h"

#include <memory>

class COTTParmSrc : public CDriverPending<CBaseParmSrc> {
    DECLARE_SERIAL(COTTParmSrc)
public:
    static constexpr int kRecordVersion = 1;

    void Serialize(CArchive& ar) override;
    LPCTSTR GetDeviceKind() const override { return "OTT instrument"; }

    CDeviceParmMap& GetParmMap() { return m_Map; }

protected:
    // The instrument's part after the base's: its version word and its
    // configuration, then the sample queues when loading.
    void SerializeInstrument(CArchive& ar, CBaseDevConfig& config);

private:
    CDeviceParmMap m_Map;
};

// An OTT source owning a configuration of the given class.
template <class TConfig>
class COTTInstrumentParmSrc : public COTTParmSrc {
public:
    COTTInstrumentParmSrc() : m_pConfig(std::make_unique<TConfig>()) { m_pDevConfig = m_pConfig.get(); }
    ~COTTInstrumentParmSrc() override { m_pDevConfig = nullptr; }

    TConfig& GetConfig() const { return *m_pConfig; }
    void Serialize(CArchive& ar) override { SerializeInstrument(ar, *m_pConfig); }

private:
    std::unique_ptr<TConfig> m_pConfig;
};

class COTTNimbusParmSrc : public COTTInstrumentParmSrc<COTTNimbusConfig> {
    DECLARE_SERIAL(COTTNimbusParmSrc)
public:
    LPCTSTR GetDeviceKind() const override { return "OTT Nimbus level sensor"; }
};

class COTTOrphiParmSrc : public COTTInstrumentParmSrc<COTTOrphiConfig> {
    DECLARE_SERIAL(COTTOrphiParmSrc)
public:
    LPCTSTR GetDeviceKind() const override { return "OTT Orphimedes level sensor"; }
};

class CPluvioParmSrc : public COTTInstrumentParmSrc<CPluvioConfig> {
    DECLARE_SERIAL(CPluvioParmSrc)
public:
    LPCTSTR GetDeviceKind() const override { return "OTT Pluvio rain gauge"; }
};

// An ASOS Pluvio always has fifteen parameters.
class CASOSPluvioParmSrc : public COTTInstrumentParmSrc<CASOSPluvioConfig> {
    DECLARE_SERIAL(CASOSPluvioParmSrc)
public:
    static constexpr int kParmCount = 15;

    LPCTSTR GetDeviceKind() const override { return "OTT Pluvio rain gauge in ASOS configuration"; }
};

class CLogoSensParmSrc : public COTTInstrumentParmSrc<CLogoSensConfig> {
    DECLARE_SERIAL(CLogoSensParmSrc)
public:
    LPCTSTR GetDeviceKind() const override { return "OTT LogoSens station"; }
};

class COTTThaliParmSrc : public COTTInstrumentParmSrc<COTTThaliConfig> {
    DECLARE_SERIAL(COTTThaliParmSrc)
public:
    LPCTSTR GetDeviceKind() const override { return "OTT Thalimedes water-level logger"; }
};
