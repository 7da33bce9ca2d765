#pragma once
// The last-error codes of a parameter source: set by the base and by the
// families, read by the family that set it right after its operation. 0 is
// no error. Codes 1 to 10 come from the dial-up hop of the connection chain
// and match its chain error codes.

enum EParmSrcError : int {
    PARMSRC_OK = 0,
    PARMSRC_MODEM_INIT = 1,
    PARMSRC_MODEM_PARAMS = 2,
    PARMSRC_NO_PHONE_NUMBER = 3,
    PARMSRC_NO_CARRIER = 4,
    PARMSRC_NO_DIALTONE = 5,
    PARMSRC_DIAL_TIMEOUT = 6,
    PARMSRC_LINE_BUSY = 7,
    PARMSRC_DIAL_OK_NO_CONNECT = 8,
    PARMSRC_DIAL_ERROR = 9,
    PARMSRC_NO_ANSWER = 10,
    PARMSRC_QUEUE_FULL = 11,
    PARMSRC_NO_NEW_DATA = 14,
    PARMSRC_STORAGE_OPEN = 16,
    PARMSRC_STORAGE_APPEND = 17,
    PARMSRC_NO_QUEUE = 18,
    PARMSRC_IMPORT_OPEN = 19,
    PARMSRC_NO_RECORD = 20,
    PARMSRC_USER_STOP = 21,
    PARMSRC_BAD_BLOCK_SIZE = 22,
    // A temperature string's sensor positions do not fit its parameters.
    PARMSRC_BAD_STRING_LAYOUT = 23,
    // A downloaded log file's header does not read or does not fit the
    // device's parameter list.
    PARMSRC_BAD_LOG_HEADER = 24,
    // The device kind's driver is not part of the program yet.
    PARMSRC_DRIVER_UNAVAILABLE = 40,
};

// The text of a code for messages and logs; "Unknown error." for a code the
// base does not define (the families define theirs).
const char* GetParmSrcErrorText(int nCode);
