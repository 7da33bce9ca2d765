#pragma once
// The program's own programming of a KS230 string on a logger channel:
// from firmware 6.13 the channel's profile file (.ks1) is read again, the
// string is detected and matched against the profile, and the logger is
// given the string's sensor table. Every logger-family source registers it
// unless another programmer is registered (LoggerProgramHooks.h).

#include "drivers/korvane/loggers/LoggerProgramHooks.h"

#include "platform/afx/AfxTypes.h"

class CKS230ProfileProgrammer : public CKS230StringProgrammer {
public:
    // The first logger firmware that keeps a sensor table of the string.
    static constexpr WORD kFirstTableFirmware = 613;

    BOOL ProgramKS230String(CKorvaneParmSrc& source, C420maConfig& entry, C420maConfig& partner) override;

    // Registers the programmer when none is registered.
    static void Register();
};
