// The composite message of a WXT510 weather transmitter as its source reads
// it: the first three bytes choose which of the twenty fields the source
// expects (one bit each), the rest is the reply line. A message that parses
// gives one value per expected field, each finite or the no-reading value;
// one that does not gives none.

#include "FuzzSupport.h"

#include "drivers/instruments/weather/CWXT510ParmSrc.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct WXTFuzzField {
    const char* name;
    const char* letter;
};

constexpr WXTFuzzField kWXTFuzzFields[] = {
    {"Dn", "D"}, {"Dm", "D"}, {"Dx", "D"}, {"Sn", "K"}, {"Sm", "K"}, {"Sx", "K"}, {"Pa", "M"},
    {"Ta", "C"}, {"Tp", "C"}, {"Ua", "P"}, {"Rc", "M"}, {"Rd", "S"}, {"Ri", "M"}, {"Hc", "M"},
    {"Hd", "S"}, {"Hi", "M"}, {"Th", "C"}, {"Vh", "?"}, {"Vs", "V"}, {"Vr", "V"},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    const unsigned mask = static_cast<unsigned>(data[0]) | static_cast<unsigned>(data[1]) << 8 |
                          static_cast<unsigned>(data[2]) << 16;
    const std::string line(reinterpret_cast<const char*>(data + 3), size - 3);

    CWXT510ParmSrc source;
    for (size_t i = 0; i < std::size(kWXTFuzzFields); ++i) {
        if ((mask & (1u << i)) == 0)
            continue;
        source.GetParmMap().m_DevNIDs.Add(static_cast<DWORD>(40 + i) << 16);
        source.GetFieldNames().Add(kWXTFuzzFields[i].name);
        source.GetUnitLetters().Add(kWXTFuzzFields[i].letter);
    }
    std::vector<float> values;
    const BOOL bParsed = source.ParseComposite(line.c_str(), values);
    const size_t nExpected = static_cast<size_t>(source.GetParmMap().m_DevNIDs.GetSize());
    if (!bParsed && !values.empty())
        std::abort();
    if (bParsed && values.size() != nExpected)
        std::abort();
    for (float fValue : values)
        if (!std::isfinite(fValue))
            std::abort();
    return 0;
}
