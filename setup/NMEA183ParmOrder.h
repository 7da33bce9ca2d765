#pragma once
// The order in which the logger takes the parameters of an NMEA 0183
// sensor: the parameters of one message next to each other (messages in
// the order they first appear), each message's parameters by field number.
// The logger reads at most three messages, each with 24 field bits.

#include "platform/afx/CString.h"

#include <vector>

class CKiv_DevParm;

constexpr int kNMEA183MaxMessages = 3;
constexpr int kNMEA183MaxField = 24;

// Reorders the records in place (the records themselves are not touched).
// FALSE with the message for the user when a parameter names no message, a
// field number lies outside 1 to 24 or more than three messages are used;
// the order is then left as it was.
BOOL OrderNMEA183Parms(std::vector<CKiv_DevParm*>& parms, CString& error);
