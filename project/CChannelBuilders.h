#pragma once
// The setup wizard's builders of logger channels, which a sensor edit on a
// logger uses to rebuild the channels of analog sensors. Each fills the
// given channel from the sensor's library entry, or makes a new one when
// given null, and returns it; null when it could not. The wizard registers
// them at start-up; tests register their own. The default builds nothing.

#include "platform/afx/AfxTypes.h"

#include <array>

class C420maConfig;
class CKiv_DevLibNode;

class CChannelBuilders {
public:
    virtual ~CChannelBuilders() = default;

    virtual C420maConfig* BuildRainCounterChannel(const CKiv_DevLibNode&, C420maConfig*) { return nullptr; }
    virtual C420maConfig* BuildGenThermistorChannel(const CKiv_DevLibNode&, C420maConfig*) { return nullptr; }
    virtual C420maConfig* BuildThermistorChannel(const CKiv_DevLibNode&, C420maConfig*) { return nullptr; }
    virtual C420maConfig* BuildDOChannel(const CKiv_DevLibNode&, C420maConfig*) { return nullptr; }
    virtual C420maConfig* BuildSubtype3Channel(const CKiv_DevLibNode&, C420maConfig*) { return nullptr; }
    virtual C420maConfig* BuildAnalogChannel(const CKiv_DevLibNode&, int /*nPosition*/, C420maConfig*)
    {
        return nullptr;
    }
    // The three NMEA 0183 field codes from the entry's parameter list;
    // FALSE when they cannot be built.
    virtual BOOL BuildNMEAFieldList(std::array<DWORD, 3>& /*codes*/, const CKiv_DevLibNode&) { return FALSE; }
};

CChannelBuilders& GetChannelBuilders();
// Registers the builders (null restores the default); the caller keeps
// ownership.
void SetChannelBuilders(CChannelBuilders* pBuilders);
