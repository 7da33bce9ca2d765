#pragma once
// While one lives, the notifications this thread's controls raise (a
// control's WM_COMMAND, WM_NOTIFY) are not noted as possible changes of what
// documents store: the program is filling its controls itself, from what
// it holds, as views show an opened project, and that changes nothing.
// Handlers that do change something still note it (their message-map
// dispatch and the setters they call note on their own).

class CFillingControls {
public:
    CFillingControls();
    ~CFillingControls();
    CFillingControls(const CFillingControls&) = delete;
    CFillingControls& operator=(const CFillingControls&) = delete;

    static bool IsActive();
};
