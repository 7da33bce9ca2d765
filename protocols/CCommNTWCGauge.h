#pragma once
// The link of an NTWC tide gauge, which prints a line of its reading over
// and over: a line starting with '$' carries the reading as a decimal number
// from its ninth character on. The link listens for several lines and
// hands on their mean.

#include "comm/CCommKorvane.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CPtrArray.h"

class CCommNTWCGauge : public CCommKorvane {
    DECLARE_DYNCREATE(CCommNTWCGauge)
public:
    // Lines listened for when the timing record sets none.
    static constexpr int kDefaultGaugeLines = 4;

    explicit CCommNTWCGauge(void* pOwner = nullptr);
    ~CCommNTWCGauge() override;

    // The base record of the chain, each value raised to the gauge's
    // record where that one is larger.
    void LoadCommTiming() override;

    // Listens for the lines of one period; values then holds one element,
    // the mean reading as a 32-bit float stored bit for bit. FALSE when no
    // line came or none carried a reading.
    BOOL RdGaugeAverage(CDWordArray& values);
    // The reading of one line; FALSE for a line that does not carry one.
    static BOOL ParseGaugeLine(const char* line, double& dValue);
};
