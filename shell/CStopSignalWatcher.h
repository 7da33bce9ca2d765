#pragma once
// Turns SIGTERM into a close of the main window, so that a program run
// without a screen (by a service manager, a script or a test) can be asked
// to end the way a user ends it: the documents close and the exit sequence
// runs. The signal handler only writes a byte to a pipe; the event loop
// reads it and posts the close. A project refuses a close that comes while
// it reads its devices and expects the user to ask again; a signal is not
// asked again, so the close is posted anew until the program ends.

#include <memory>

class QSocketNotifier;
class QTimer;

class CStopSignalWatcher {
public:
    CStopSignalWatcher();
    ~CStopSignalWatcher();
    CStopSignalWatcher(const CStopSignalWatcher&) = delete;
    CStopSignalWatcher& operator=(const CStopSignalWatcher&) = delete;

    // The pause before a refused close is asked for again.
    static constexpr int kCloseRetryMs = 1000;

    // Watches for SIGTERM from now on; each one posts WM_CLOSE to the
    // application's main window of that moment, and again every
    // kCloseRetryMs while the program runs. False (with the signal left
    // as it was) when the pipe or the handler cannot be set up.
    bool Watch();

private:
    void OnSignalled();
    static void PostClose();

    std::unique_ptr<QSocketNotifier> m_pNotifier;
    std::unique_ptr<QTimer> m_pRetryTimer;
};
