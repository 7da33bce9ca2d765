#pragma once
// The configuration of a YSI 6-series sonde: whether it was found logging,
// its interval, its clock and the offset of real-time log reads. The base's
// word is the acquisition mode: 0 unattended sampling (the sonde logs into
// its own file), 1 real-time.
//
// Project record, version 4 (4-byte integers, the time as its seconds):
// version, logging flag, log interval, spare word, sonde clock, (from 3) the
// mode, (from 4) the time offset.

#include "model/CBaseDevConfig.h"
#include "platform/afx/CTime.h"

class CYSISondeConfig : public CBaseDevConfig {
    DECLARE_SERIAL(CYSISondeConfig)
public:
    static constexpr int kRecordVersion = 4;
    static constexpr int kModeUnattended = 0;
    static constexpr int kModeRealTime = 1;

    CYSISondeConfig();

    BOOL IsConfigValid() const override { return TRUE; }
    int GetLogInterval() const override { return m_nLogInterval; }
    void Serialize(CArchive& ar) override;

    int m_bLogging = 0;
    int m_nLogInterval = 0;
    int m_nSpare = 0;
    CTime m_SondeClock;
    int m_nTimeOffset = 0;
};
