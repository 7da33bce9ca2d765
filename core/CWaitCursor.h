#pragma once
// Holds the application's wait cursor for its lifetime, so the cursor goes
// away on every way out of a long operation. Holds nest. Any layer may use
// it: the shell shows the cursor (CShellServices).

class CShellServices;

class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

    // Shows the wait cursor again, for an operation that goes on after
    // something (a message, a progress step) may have changed the cursor.
    void Restore();

private:
    // The hold ends where it began, even if other services were registered
    // meanwhile.
    CShellServices& m_services;
};
