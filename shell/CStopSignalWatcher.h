#pragma once
// Turns SIGTERM into a close of the main window, so that a program run
// without a screen (by a service manager, a script or a test) can be asked
// to end the way a user ends it: the documents close and the exit sequence
// runs. The signal handler only writes a byte to a pipe; the event loop
// reads it and posts the close.

#include <memory>

class QSocketNotifier;

class CStopSignalWatcher {
public:
    CStopSignalWatcher();
    ~CStopSignalWatcher();
    CStopSignalWatcher(const CStopSignalWatcher&) = delete;
    CStopSignalWatcher& operator=(const CStopSignalWatcher&) = delete;

    // Watches for SIGTERM from now on; each one posts WM_CLOSE to the
    // application's main window of that moment. False (with the signal left
    // as it was) when the pipe or the handler cannot be set up.
    bool Watch();

private:
    void OnSignalled();

    std::unique_ptr<QSocketNotifier> m_pNotifier;
};
