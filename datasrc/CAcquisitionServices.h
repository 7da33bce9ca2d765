#pragma once
// What the data sources need of the application object while they acquire:
// the acquisition status code that drivers set when they end without data,
// the process priority during an acquisition, and the current time. The
// application shell implements it and registers it at start-up; tests
// register their own.

#include "platform/afx/CTime.h"

class CAcquisitionServices {
public:
    // Application status codes the data sources turn into texts.
    enum : int {
        kNoMoreData5 = 5,
        kNoSondeFile = 6,
        kUnsyncClocks = 7,
        kEmptySondeFile = 8,
        kNoMoreData = 9,
        kComPortNotOpen = 11,
        kSocketNotOpen = 12,
    };

    virtual ~CAcquisitionServices() = default;

    virtual int GetAcqStatusCode() const = 0;
    virtual void SetAcqStatusCode(int nCode) = 0;
    // The interrogation priority while acquiring, the normal one after.
    virtual void SetAcquirePriority() = 0;
    virtual void SetIdlePriority() = 0;
    virtual CTime GetCurrentTime() const = 0;
};

// The registered services, or null.
CAcquisitionServices* GetAcquisitionServices();
// Registers services (null unregisters); the caller keeps ownership.
void SetAcquisitionServices(CAcquisitionServices* pServices);
