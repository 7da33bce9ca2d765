// The NMEA 0183 sentences of the depth sounders: the first byte switches the
// magnetic heading, the rest is one sentence as it follows its '$'. An
// accepted sentence passed its checksum and gives at most two NIDs, each
// one of the sentences' own.

#include "FuzzSupport.h"

#include "platform/afx/CPtrArray.h"
#include "protocols/NMEASentence.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const BOOL bMagnetic = (data[0] & 1) != 0;
    const std::string sentence(reinterpret_cast<const char*>(data + 1), size - 1);

    NMEASentenceInfo info;
    CDWordArray nids;
    NMEASentenceValues values{};
    if (!ParseNMEASentence(info, sentence.c_str(), nids, values, bMagnetic))
        return 0;
    if (!NMEAChecksumOK(sentence.c_str()) || nids.GetSize() > kNMEAMaxSentenceValues)
        std::abort();
    for (int i = 0; i < nids.GetSize(); ++i) {
        const DWORD nid = nids[i];
        if (nid != kNMEALatitudeNID && nid != kNMEALongitudeNID && nid != kNMEASounderDepthNID &&
            nid != kNMEAWaterSpeedNID && nid != kNMEAHeadingNID)
            std::abort();
    }
    return 0;
}
