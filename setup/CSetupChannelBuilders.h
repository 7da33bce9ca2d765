#pragma once
// The channel builders as the sensor edit command reaches them, under the
// names it calls them by; each passes straight to the builder of that kind.

#include "project/CChannelBuilders.h"

class CSetupChannelBuilders : public CChannelBuilders {
public:
    C420maConfig* BuildRainCounterChannel(const CKiv_DevLibNode& entry, C420maConfig* pConfig) override;
    C420maConfig* BuildGenThermistorChannel(const CKiv_DevLibNode& entry, C420maConfig* pConfig) override;
    C420maConfig* BuildThermistorChannel(const CKiv_DevLibNode& entry, C420maConfig* pConfig) override;
    C420maConfig* BuildDOChannel(const CKiv_DevLibNode& entry, C420maConfig* pConfig) override;
    C420maConfig* BuildSubtype3Channel(const CKiv_DevLibNode& entry, C420maConfig* pConfig) override;
    C420maConfig* BuildAnalogChannel(const CKiv_DevLibNode& entry, int nPosition, C420maConfig* pConfig) override;
    // The codes are left as they were when the list cannot be built.
    BOOL BuildNMEAFieldList(std::array<DWORD, 3>& codes, const CKiv_DevLibNode& entry) override;
};
