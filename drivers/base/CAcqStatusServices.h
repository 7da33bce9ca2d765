#pragma once
// The application's acquisition status code: why the last acquisition ended
// without data (the port would not open, the device had nothing new, ...).
// The application object keeps it and the data sources turn it into their
// status texts; drivers set it where an operation fails for such a reason.
// The data-source layer sits above the drivers, so its acquisition services
// (which derive from this) register themselves here as well; tests register
// their own.

class CAcqStatusServices {
public:
    // Application status codes the data sources turn into texts.
    enum : int {
        kNoMoreData5 = 5,
        kNoSondeFile = 6,
        kUnsyncClocks = 7,
        kEmptySondeFile = 8,
        kNoMoreData = 9,
        // The weather station had nothing after the time stamp it was given.
        kNoMoreTimeStampData = 10,
        kComPortNotOpen = 11,
        kSocketNotOpen = 12,
    };

    virtual ~CAcqStatusServices() = default;

    virtual int GetAcqStatusCode() const = 0;
    virtual void SetAcqStatusCode(int nCode) = 0;
};

// The registered services, or null.
CAcqStatusServices* GetAcqStatusServices();
// Registers services (null unregisters); the caller keeps ownership.
void SetAcqStatusServices(CAcqStatusServices* pServices);

// Sets the application's code through the registered services. Without
// them no application runs that could show it, and the code goes nowhere.
void SetAppAcqStatusCode(int nCode);
