#include "comm/XferCodes.h"

#include <array>

namespace {

// The texts of 0, -601, -602, ... -623: position 0 is success, position n
// the code -600 - n.
constexpr std::array<LPCTSTR, 24> kXferTexts{
    "Successfull file transfer",
    "Failed to allocate comm buffer",
    "Couldn't open transfer file",
    "Buffer full, can't send NAK",
    "Buffer full, can't send ACK",
    "User hit the abort key",
    "CAN-CAN abort from remote end",
    "Failure during file I/O",
    "Timed out waiting for packet",
    "Got an invalid packet size",
    "Got too many errors to go on",
    "Internal error, will never happen",
    "Error transmitting buffer",
    "Buffer full, can't send EOT",
    "Usually a bad packet type in kerm",
    "Error transmitting a character",
    "Error receiving a character",
    "Nothing happening during ASCII",
    "Lost carrier during Xfer",
    "Sent no files",
    "Receiver should send ZSKIP",
    "CompuServe B+ packet sequence err",
    "CompuServe B+ packet arrived",
    "File engine failed",
};

} // namespace

CString GetXferErrorText(int nCode)
{
    if (nCode == XFER_SUCCESS)
        return kXferTexts[0];
    if (nCode <= XFER_NO_MEMORY && nCode >= XFER_ENGINE_FAILED)
        return kXferTexts[static_cast<size_t>(-600 - nCode)];
    return "Unknown Error code";
}
