#pragma once
// The mail service through which a logger's derived parameters send their
// results (the blending calculation's e-mail). The mail subsystem, above
// the drivers, registers it at start-up; tests register their own.

#include "platform/afx/AfxTypes.h"

#include <functional>

// Sends the body as a mail to the address; FALSE when it was not sent.
using DerivedMailSender = std::function<BOOL(LPCTSTR address, LPCTSTR subject, LPCTSTR body)>;

// The registered sender; empty while none is.
const DerivedMailSender& GetDerivedMailSender();
// Registers a sender (an empty one unregisters).
void SetDerivedMailSender(DerivedMailSender sender);
