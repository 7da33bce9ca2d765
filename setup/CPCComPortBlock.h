#pragma once
// The "Quorix Computer Connection" block of the sheets of sensors wired to a
// COM port of this computer: the port drop-down (1029), the description of
// the port settings (2472) and the "..." button (1019) that edits them. The
// block edits the port settings of the working copy's current connection.
//
// A sensor being added starts from its kind's defaults on the port last
// used; an existing sensor keeps the settings it was given, so editing it
// never resets its baud rate or framing.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

class CCommPortInfo;
class CWnd;

class CPCComPortBlock {
public:
    static constexpr int IDC_PORT = 1029;
    static constexpr int IDC_PORT_DESC = 2472;
    static constexpr int IDC_PORT_SETTINGS = 1019;

    // The kind's port defaults, one of CCommPortInfo's presets.
    using Defaults = void (CCommPortInfo::*)(int nPortIndex);

    // Lists the COM ports present in the drop-down.
    static void FillPorts(CWnd& page);
    // Gives the settings their starting values and selects their port.
    void Init(CWnd& page, CCommPortInfo& port, Defaults defaults, BOOL bExistingPort);
    // The "..." button: the port settings dialog on the settings.
    void EditSettings(CWnd& page, CCommPortInfo& port);
    // A new line of the drop-down becomes the settings' port.
    void TakeSelectedPort(CWnd& page, CCommPortInfo& port);

    // "COM1, 9600 baud, N81, None", exchanged with 2472.
    CString m_strPortDesc;

private:
    void SelectPort(CWnd& page, CCommPortInfo& port, BOOL bExistingPort);
};
