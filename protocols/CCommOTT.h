#pragma once
// The link of the OTT instruments (precipitation gauges, loggers, level
// sensors). It runs over whatever the device's connection chain opens and
// keeps the OTT timing record on top of the logger's. The instruments' own
// dialogues grow on this class and its subclasses.

#include "comm/CCommKorvane.h"

class CCommOTT : public CCommKorvane {
    DECLARE_DYNCREATE(CCommOTT)
public:
    explicit CCommOTT(void* pOwner = nullptr);
    ~CCommOTT() override;

    // The base record of the chain, each value raised to the OTT record
    // where that one is larger.
    void LoadCommTiming() override;

    // Set for the whole run of a dated upload sequence: its commands then
    // do not open the conversation again before each one.
    BOOL IsInSequence() const { return m_bInSequence; }
    void SetInSequence(BOOL bInSequence) { m_bInSequence = bInSequence; }

private:
    BOOL m_bInSequence = FALSE;
};
