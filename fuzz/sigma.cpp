// The sigma-theta wind file: the input is the report's export of one wind
// direction column. Whatever loads is computed hour by hour, as the report
// command does, with an output of the hour count's length.

#include "FuzzSupport.h"

#include "core/SigmaTheta.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::WriteInput("sigma.csv", data, size);
    SigmaTheta sigma(path.c_str());
    const int hours = sigma.GetHourCount();
    if (hours <= 0)
        return 0;
    // A span the computation refuses gets no output array either.
    if (hours > SigmaTheta::kMaxHours) {
        double none = 0.0;
        sigma.ComputeHourly(&none, hours);
        return 0;
    }
    std::vector<double> out(static_cast<size_t>(hours));
    sigma.ComputeHourly(out.data(), hours);
    return 0;
}
