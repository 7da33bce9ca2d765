#pragma once
// The second-generation record builder of this library: the records of
// V2ProgRecords.h, made from the device node each channel is bound to.
// Every logger-family source registers it when it is made, unless another
// builder is registered, so loggers with firmware 8.00 and later can be
// programmed without anything from the layers above.

#include "drivers/korvane/loggers/LoggerProgramHooks.h"

class CDevNodeV2ProgBuilder : public CV2ProgRecordBuilder {
public:
    BOOL BuildFrom(const C420maConfigPtrArray& channels, std::vector<PelkV2SensRec>& records) override;

    // Registers the library's one builder when no builder is registered.
    static void Register();
};
