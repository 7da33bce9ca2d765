#pragma once
// The base of the instrument sources whose drivers are not written yet:
// every operation that would talk to the instrument refuses
// (drivers/korvane/base/DriverPending.h), and the source owns its configuration
// record, which it hands to the base as the device configuration.

#include "drivers/korvane/base/DriverPending.h"
#include "drivers/korvane/base/ParmSrcRecord.h"

#include <memory>

template <class TConfig>
class CInstrumentParmSrc : public CDriverPending<CBaseParmSrc> {
public:
    CInstrumentParmSrc() : m_pConfig(std::make_unique<TConfig>()) { m_pDevConfig = m_pConfig.get(); }
    ~CInstrumentParmSrc() override { m_pDevConfig = nullptr; }

    TConfig& GetConfig() const { return *m_pConfig; }

private:
    std::unique_ptr<TConfig> m_pConfig;
};

// A source without a configuration record.
class CUnconfiguredInstrumentParmSrc : public CDriverPending<CBaseParmSrc> {};
