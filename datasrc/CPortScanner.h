#pragma once
// Searches the serial ports named by the AutoDetPorts setting for a data
// source's device: each port is written into the caller's port record with
// the device kind's preset, copied into the parameter source and tried. A
// port whose I/O device cannot be initialised costs a message box and is
// skipped. After a successful scan the record (and the parameter source's
// copy) holds the settings under which the device answered; otherwise it
// holds those of the last port tried.

#include "platform/afx/AfxTypes.h"

class CBaseDataSrc;
class CCommPortInfo;
class CDWordArray;

class CPortScanner {
public:
    // The port settings a device kind is tried with: parity none, 8 data
    // bits, 1 stop bit, no handshake, no IP address, the default TCP port.
    enum class Preset {
        Logger,  // 9600 baud, device-kind word 0
        DataSrc, // 9600 baud, device-kind word 3
        OTT,     // 19200 baud (or the rate tried), device-kind word 3
    };

    // Whether a device scan holds the application's wait cursor; the MAWS
    // and nano-Q kinds scan without it.
    enum class Cursor {
        Wait,
        Unchanged,
    };

    CPortScanner(CBaseDataSrc& dataSrc, CCommPortInfo& portInfo);

    // Tries each port until the device reports a non-empty parameter list
    // into nids, under the wait cursor. With bCancellable a pressed Cancel
    // of the record's progress window ends the scan with FALSE after the
    // port being tried.
    BOOL ScanForParmList(Preset preset, CDWordArray& nids, BOOL bCancellable);
    // Tries each port until the device answers at all; Cancel ends it.
    BOOL ScanForDevice(Preset preset, Cursor cursor);
    // The OTT devices' list scan, under the wait cursor: every port at
    // 19200, then at 9600 baud. Cancel is not looked at.
    BOOL ScanOTTForParmList(CDWordArray& nids);
    // The OTT devices' device scan: every port at each rate of the
    // AutoDetBauds setting; Cancel is looked at after each try.
    BOOL ScanOTTForDevice();
    // Copies the record into the parameter source, initialises the I/O
    // device and sends the set-up script. TRUE when the script was sent.
    BOOL SetupDeviceOnPort();

    // The ports and baud rates to try, from the settings, or their
    // defaults (COM1 and COM2; 9600 and 19200) when a list is empty.
    static void PortsToTry(CDWordArray& ports);
    static void BaudsToTry(CDWordArray& bauds);

private:
    void ApplyPreset(Preset preset, int nPortIndex, int nBaud);
    // Copies the record into the parameter source and initialises its I/O
    // device; on failure the user is told and FALSE comes back.
    BOOL PreparePort();
    BOOL TryParmList(CDWordArray& nids);
    BOOL IsCancelled();

    CBaseDataSrc& m_dataSrc;
    CCommPortInfo& m_portInfo;
};
