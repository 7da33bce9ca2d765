// KS230 string profiles (.ks1) from outside: the input is the file, read in
// both placements. A profile that loads holds as many sensors as it
// announced, each at a position inside the string and no two at one; a
// profile that does not load holds none.

#include "FuzzSupport.h"

#include "model/CKS230Profile.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

void CheckLoaded(const CKS230Profile& profile, int nPlacement)
{
    const CKS230SensorCfgArray& sensors = profile.m_Sensors;
    std::vector<bool> taken(static_cast<size_t>(sensors.GetSize()), false);
    for (int i = 0; i < sensors.GetSize(); ++i) {
        const CKS230SensorCfg* pSensor = sensors.GetAt(i);
        if (pSensor == nullptr)
            std::abort();
        const int nPosition = pSensor->m_nPosition;
        if (nPosition < 0 || nPosition >= sensors.GetSize() || taken[static_cast<size_t>(nPosition)])
            std::abort();
        if (nPlacement == CKS230Profile::PlaceByPosition && nPosition != i)
            std::abort();
        taken[static_cast<size_t>(nPosition)] = true;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::WriteInput("input.ks1", data, size);
    for (int nPlacement : {CKS230Profile::PlaceInFileOrder, CKS230Profile::PlaceByPosition}) {
        CKS230Profile profile;
        if (profile.LoadFile(path.c_str(), nPlacement))
            CheckLoaded(profile, nPlacement);
        else if (profile.m_Sensors.GetSize() != 0)
            std::abort();
    }
    return 0;
}
