#pragma once
// Result codes of the file transfers (XMODEM, XMODEM-1K, ZMODEM and Kermit,
// over a serial port or, for the Kermit receive, a TCP link), and the texts
// that name them. A transfer returns one of the negative codes below, or on
// success a value of 0 or more (the number of files moved over a serial
// port, 0 from the Kermit receive over TCP).

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

enum EXferResult : int {
    XFER_SUCCESS = 0,
    XFER_NO_MEMORY = -601,          // "Failed to allocate comm buffer"
    XFER_FILE_OPEN = -602,          // "Couldn't open transfer file"
    XFER_CANT_SEND_NAK = -603,      // "Buffer full, can't send NAK"
    XFER_CANT_SEND_ACK = -604,      // "Buffer full, can't send ACK"
    XFER_USER_ABORT = -605,         // "User hit the abort key"
    XFER_REMOTE_ABORT = -606,       // "CAN-CAN abort from remote end"
    XFER_FILE_IO = -607,            // "Failure during file I/O"
    XFER_TIMEOUT = -608,            // "Timed out waiting for packet"
    XFER_BAD_PACKET_SIZE = -609,    // "Got an invalid packet size"
    XFER_TOO_MANY_ERRORS = -610,    // "Got too many errors to go on"
    XFER_INTERNAL = -611,           // "Internal error, will never happen"
    XFER_SEND_BUFFER = -612,        // "Error transmitting buffer"
    XFER_CANT_SEND_EOT = -613,      // "Buffer full, can't send EOT"
    XFER_BAD_PACKET_TYPE = -614,    // "Usually a bad packet type in kerm"
    XFER_SEND_CHAR = -615,          // "Error transmitting a character"
    XFER_RECV_CHAR = -616,          // "Error receiving a character"
    XFER_ASCII_IDLE = -617,         // "Nothing happening during ASCII"
    XFER_LOST_CARRIER = -618,       // "Lost carrier during Xfer"
    XFER_NO_FILES = -619,           // "Sent no files"
    XFER_SHOULD_SKIP = -620,        // "Receiver should send ZSKIP"
    XFER_BPLUS_SEQUENCE = -621,     // "CompuServe B+ packet sequence err"
    XFER_BPLUS_PACKET = -622,       // "CompuServe B+ packet arrived"
    XFER_ENGINE_FAILED = -623,      // "File engine failed"
};

// A transfer over a TCP link other than the Kermit receive, or over a link
// that is not open.
constexpr int XFER_NOT_AVAILABLE = -1;

// The text of a transfer result: 0 and -601 to -623 have their own, any
// other code gives "Unknown Error code".
CString GetXferErrorText(int nCode);
