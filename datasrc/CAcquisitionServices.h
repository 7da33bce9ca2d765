#pragma once
// What the data sources need of the application object while they acquire:
// the acquisition status code that drivers set when they end without data,
// the process priority during an acquisition, and the current time. The
// application shell implements it and registers it at start-up; tests
// register their own.

#include "drivers/base/CAcqStatusServices.h"

#include "platform/afx/CTime.h"

// The status code and its values come from CAcqStatusServices, through
// which the drivers reach the same code.
class CAcquisitionServices : public CAcqStatusServices {
public:
    // The interrogation priority while acquiring, the normal one after.
    virtual void SetAcquirePriority() = 0;
    virtual void SetIdlePriority() = 0;
    virtual CTime GetCurrentTime() const = 0;
    // The pause between two read attempts of a device: messages are pumped
    // meanwhile. 0 when a quit is pending and the attempts must stop.
    virtual int PauseBetweenAttempts(DWORD nMs);
};

// The registered services, or null.
CAcquisitionServices* GetAcquisitionServices();
// Registers services (null unregisters), for the drivers too; the caller
// keeps ownership.
void SetAcquisitionServices(CAcquisitionServices* pServices);
