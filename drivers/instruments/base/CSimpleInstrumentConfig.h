#pragma once
// The configuration shape several instruments share: a stored setting that
// nothing reads, the instrument's log interval, and the base's
// logger-attached flag, stored in that order after the version (1).
// CModbusConfig (YSI 6500 over Modbus) and CHydrolabConfig (Hydrolab
// sondes) are this record under their own class names; a loaded Hydrolab
// configuration is always attached.

#include "model/CBaseDevConfig.h"

class CSimpleInstrumentConfig : public CBaseDevConfig {
public:
    static constexpr int kRecordVersion = 1;

    BOOL IsConfigValid() const override { return TRUE; }
    int GetLogInterval() const override { return m_nLogInterval; }
    void Serialize(CArchive& ar) override;

    int m_nSetting = 0;
    int m_nLogInterval = 0;
};

class CModbusConfig : public CSimpleInstrumentConfig {
    DECLARE_SERIAL(CModbusConfig)
};

class CHydrolabConfig : public CSimpleInstrumentConfig {
    DECLARE_SERIAL(CHydrolabConfig)
public:
    void Serialize(CArchive& ar) override;
};
