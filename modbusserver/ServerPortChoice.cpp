#include "modbusserver/ServerPortChoice.h"

#include <algorithm>

int PickFreeServerPort(const std::vector<WORD>& detected, const std::vector<int>& busy)
{
    for (WORD nPort : detected) {
        if (std::find(busy.begin(), busy.end(), static_cast<int>(nPort)) == busy.end())
            return nPort;
    }
    return -1;
}
