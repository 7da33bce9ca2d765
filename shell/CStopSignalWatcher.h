#pragma once
// Turns SIGTERM into a close of the main window, so that a program run
// without a screen (by a service manager, a script or a test) can be asked
// to end the way a user ends it: the documents close and the exit sequence
// runs. The signal handler only writes a byte to a pipe; the event loop
// reads it and posts the close. A project refuses a close that comes while
// it reads its devices and expects the user to ask again; a signal is not
// asked again, so the close is posted anew until the program ends. From the
// signal on, the program asks nobody (IsStopRequested), and a close that
// has not ended the program within the deadline ends it there.

#include <functional>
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
    // How long the closes may take before the program is ended.
    static constexpr int kStopDeadlineMs = 60000;

    // True once a stop signal has come: nobody is there to answer a
    // question, and the system's stop stands for the supervisor's consent.
    static bool IsStopRequested();

    // Called once, at the first signal, before the first close.
    void SetOnStopRequested(std::function<void()> onStopRequested);
    // Called when the deadline passes with the program still running; it
    // must end the program. Without one, the program exits with status 1.
    void SetOnDeadline(int deadlineMs, std::function<void()> onDeadline);

    // Watches for SIGTERM from now on; each one posts WM_CLOSE to the
    // application's main window of that moment, and again every
    // kCloseRetryMs while the program runs. False (with the signal left
    // as it was) when the pipe or the handler cannot be set up.
    bool Watch();

private:
    void OnSignalled();
    void StartDeadline();
    static void PostClose();

    std::unique_ptr<QSocketNotifier> m_pNotifier;
    std::unique_ptr<QTimer> m_pRetryTimer;
    std::unique_ptr<QTimer> m_pDeadlineTimer;
    std::function<void()> m_onStopRequested;
    std::function<void()> m_onDeadline;
    int m_nDeadlineMs = kStopDeadlineMs;
};
