#pragma once
// The configuration record of one device family. The base holds one word,
// read as the logger-attached flag and, by the families that have modes
// (the sondes, 0 unattended and 1 real-time), as the acquisition mode; each
// family's record derives from it and stores its own fields (and, where the
// family's layout says so, this word).

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"

class CBaseDevConfig : public CObject {
    DECLARE_DYNCREATE(CBaseDevConfig)
public:
    // The log interval of a family that has none.
    static constexpr int NoLogInterval = -200;

    CBaseDevConfig() = default;

    // Whether the configuration was read from the device.
    virtual BOOL IsConfigValid() const { return FALSE; }
    virtual void SetConfigValid(BOOL /*bValid*/) {}
    // The device's log interval in seconds.
    virtual int GetLogInterval() const { return NoLogInterval; }

    BOOL IsNotLoggerAttached() const { return m_bLoggerAttached == 0; }
    // The same word as the mode: 1 is a device that logs on its data
    // source's log schedule.
    int GetMode() const { return m_bLoggerAttached; }
    void SetLoggerAttached(BOOL bAttached) { m_bLoggerAttached = bAttached ? 1 : 0; }

protected:
    int m_bLoggerAttached = 1;
};
