#pragma once
// The poll-and-log of the sources that keep a device parameter map: open
// the link, take one reading of every device position, give each chosen
// position's value to its parameter and log the set.

#include "drivers/instruments/base/CDeviceParmMap.h"

#include "platform/afx/AfxTypes.h"

#include <functional>
#include <vector>

class CBaseParmSrc;
class CInterogateDevContext;

// One reading: a value per device position, and whether it holds no data.
struct CMappedReading {
    std::vector<float> values;
    std::vector<bool> noData;
};

// The texts of one family's poll.
struct CMappedPollTexts {
    LPCTSTR noParameters;   // diagnostic output; the poll succeeds
    LPCTSTR notInitialized; // diagnostic output and log file
    LPCTSTR openFailed;     // log file and diagnostic output
    LPCTSTR parseError;     // debug message box and diagnostic output
};

// The texts of the polls whose messages name no class.
inline constexpr CMappedPollTexts kUnnamedPollTexts{
    "::pollNLogDevData() - numparm=0",
    "::pollNLogDevData() - Parm list not initialized.",
    "::pollNLogDevData() - Fail to open communication channel.",
    "::pollNLogDevData() -  Error parsing data.",
};

// The reader fills the reading from the opened link; FALSE when the device
// gave none. A reading whose length is not the device's position count is
// a parse error. Unchosen positions are skipped; a chosen position's value
// is converted into its parameter's unit and stamped with the context's
// time. The result is that of logging the set when the context asks for
// it, else TRUE; a failure leaves every parameter's value as it was.
BOOL PollNLogMapped(CBaseParmSrc& source, const CDeviceParmMap& map, CInterogateDevContext* pContext,
                    const CMappedPollTexts& texts, const std::function<BOOL(CMappedReading&)>& read);

// Opens the source's channel; a failed open is tried once more after a
// short pause unless the user cancelled.
BOOL OpenChannelForMappedPoll(CBaseParmSrc& source);
