#include "drivers/base/ParmSrcErrors.h"

#include <iterator>

namespace {

struct ErrorText {
    int code;
    const char* text;
};

// In code order; the modem texts are those the dial-up hop shows.
constexpr ErrorText kParmSrcErrorsErrorTexts[] = {
    {PARMSRC_OK, "No error."},
    {PARMSRC_MODEM_INIT, "Fail initialized MODEM."},
    {PARMSRC_MODEM_PARAMS, "Bad MODEM parameters."},
    {PARMSRC_NO_PHONE_NUMBER, "No phone number specified."},
    {PARMSRC_NO_CARRIER, "NO CARRIER"},
    {PARMSRC_NO_DIALTONE, "NO DIALTONE"},
    {PARMSRC_DIAL_TIMEOUT, "TIMEOUT"},
    {PARMSRC_LINE_BUSY, "LINE BUSY"},
    {PARMSRC_DIAL_OK_NO_CONNECT, "OK without CONNECT."},
    {PARMSRC_DIAL_ERROR, "ERROR"},
    {PARMSRC_NO_ANSWER, "NO ANSWER"},
    {PARMSRC_QUEUE_FULL, "Sample queue full."},
    {PARMSRC_NO_NEW_DATA, "No more data."},
    {PARMSRC_STORAGE_OPEN, "Fail opening data storage."},
    {PARMSRC_STORAGE_APPEND, "Fail appending data to storage."},
    {PARMSRC_NO_QUEUE, "No sample queue."},
    {PARMSRC_IMPORT_OPEN, "Unable to open import file."},
    {PARMSRC_NO_RECORD, "No record."},
    {PARMSRC_USER_STOP, "Stopped by user."},
    {PARMSRC_BAD_BLOCK_SIZE, "Bad block size."},
    {PARMSRC_BAD_STRING_LAYOUT, "Bad temperature-string sensor positions."},
    {PARMSRC_BAD_LOG_HEADER, "ERROR reading file header"},
    {PARMSRC_DRIVER_UNAVAILABLE, "The driver for this device is not available yet."},
};

} // namespace

const char* GetParmSrcErrorText(int nCode)
{
    for (const ErrorText& entry : kParmSrcErrorsErrorTexts) {
        if (entry.code == nCode)
            return entry.text;
    }
    return "Unknown error.";
}
