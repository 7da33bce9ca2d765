#pragma once
// The application's wait cursor over every window while a long operation
// runs in the GUI thread. Holds are counted: the first begin shows it, the
// matching last end takes it away, so nested operations share one cursor.
// A modal box or dialog lifts it while it waits for the user (the user is
// asked for something: the arrow is the right cursor there) and puts it
// back when it ends, while the hold lasts. An operation run from the box
// or dialog shows the cursor again for its own duration.

void AfxBeginWaitCursor();
// An end without a begin is reported and ignored.
void AfxEndWaitCursor();
// Shows the wait cursor again while it is held, after something other than
// a lift changed or removed it.
void AfxRestoreWaitCursor();
// The number of holds, and whether the cursor is showing now.
int AfxGetWaitCursorCount();
bool AfxIsWaitCursorShown();

// Lifts the wait cursor for its lifetime.
class CWaitCursorLift {
public:
    CWaitCursorLift();
    ~CWaitCursorLift();
    CWaitCursorLift(const CWaitCursorLift&) = delete;
    CWaitCursorLift& operator=(const CWaitCursorLift&) = delete;

private:
    int m_nLiftedBefore;
};
