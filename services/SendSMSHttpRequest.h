#pragma once
// SMS alerts through an outside HTTP gateway: one GET request per message,
// built from the "SMSURLFmt" setting (section "SMTP") with the phone
// numbers and the escaped message text, and a plain-text reply whose
// "STATUSCODE=" line says whether the gateway took the message.
//
// This system reaches the internet without dial-up: connecting reports the
// computer connected and hanging up does nothing, whatever "Autodial" holds.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

namespace inet {
struct TransferLimits;
}

// TRUE when the gateway accepted the message. The phone numbers go into the
// URL as they come (digits joined by ","); the message is escaped. The
// request ends at the transfer's time limits; of the reply, only its first
// 64 KB are read.
BOOL SendSMSHttpRequest(LPCTSTR phoneNumbers, LPCTSTR message);

// The time limits of the gateway request (the transfer's own by default);
// tests shorten them.
void SetSmsTransferLimits(const inet::TransferLimits& limits);

// TRUE: the computer is connected (there is no dial-up connection to make).
BOOL InternetConnectIfAutodial();
// Nothing to hang up; TRUE.
BOOL InternetHangupIfAutodial();

// How the sender reads a gateway reply, apart from the transfer: TRUE when
// the first line that begins with "STATUSCODE=" goes on with a whole number
// from 0 to 399 (the key after other text is not the gateway's verdict).
// Each line is looked at, and written to the diagnostic output, as its
// first 128 characters only; reading ends at a "TIMESTAMP=" line after the
// status line.
BOOL ReadSMSGatewayReply(const CString& reply);
