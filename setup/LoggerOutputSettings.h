#pragma once
// The output settings of one logger as the project setup wizard edits
// them: the maintenance switch and the GOES satellite output, held in the
// logger node's library entry.

#include "platform/afx/AfxTypes.h"

class CKiv_DevLibNode;

struct CLoggerOutputSettings {
    static constexpr int MaxGOESInterval = 1440; // minutes
    static constexpr int MaxGOESOffset = 86400;  // seconds

    int bMaintSwitch = 0;
    int nMaintChannel = -1; // 0 DIO0, 1 DIO1, -1 none chosen
    int bGOES = 0;
    int bGOESNoFormatID = 0;
    int nGOESPort = -1;
    int nGOESFormat = -1;
    int nGOESDecimals = 2;
    int nGOESInterval = 60;
    int nGOESOffset = 0;

    void LoadFrom(const CKiv_DevLibNode& entry);
    void WriteTo(CKiv_DevLibNode& entry) const;

    // The switch's channel: 0 when the switch is off. The message for an
    // enabled switch without a channel, else null.
    const char* CheckMaintSwitch();

    bool operator==(const CLoggerOutputSettings&) const = default;
};
