// The text lines of the polled instruments: the first byte is the number of
// values a ZAPS station's record is read for, the rest one line as a
// station or a CDOM sensor sent it. A ZAPS record gives at most that many
// values, each a finite float, and says how many; a CDOM line that parses
// gives one finite value per field.

#include "FuzzSupport.h"

#include "drivers/korvane/smartsensors/CKorvaneCDOMParmSrc.h"
#include "protocols/CCommZAPS.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int nCount = data[0] % 64;
    const std::string line(reinterpret_cast<const char*>(data + 1), size - 1);

    CDWordArray values;
    const int nRead = CCommZAPS::ParseRecord(values, line.c_str(), nCount);
    if (nRead != values.GetSize() || nRead > nCount)
        std::abort();
    for (int i = 0; i < values.GetSize(); ++i) {
        float fValue = 0.0F;
        const DWORD bits = values[i];
        std::memcpy(&fValue, &bits, sizeof(fValue));
        if (!std::isfinite(fValue))
            std::abort();
    }

    std::vector<float> readings;
    if (ParseCDOMValueLine(CString(line.c_str()), readings)) {
        const std::string body = line.substr(0, line.find_first_of("\r\n"));
        const size_t nFields = static_cast<size_t>(std::count(body.begin(), body.end(), ',')) + 1;
        if (readings.size() != nFields)
            std::abort();
        for (float fValue : readings)
            if (!std::isfinite(fValue))
                std::abort();
    }
    return 0;
}
