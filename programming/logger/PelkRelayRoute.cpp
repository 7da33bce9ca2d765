#include "programming/logger/PelkRelayRoute.h"

#include <cstdio>

PelkRelayRoute PelkRelayRoute::Parse(const CString& route)
{
    PelkRelayRoute parsed;
    int values[5] = {};
    if (std::sscanf(route.GetString(), "%d %d %d %d %d", &values[0], &values[1], &values[2], &values[3], &values[4]) ==
        5) {
        parsed.nRelayAddr = values[0];
        parsed.nRelayPort = values[1];
        parsed.bCascade = values[2];
        parsed.nCascadeAddr = values[3];
        parsed.nCascadePort = values[4];
    } else if (std::sscanf(route.GetString(), "%d %d", &values[0], &values[1]) == 2) {
        parsed.nRelayAddr = values[0];
        parsed.nRelayPort = values[1];
    }
    return parsed;
}

CString PelkRelayRoute::Format() const
{
    CString route;
    route.Format("%d %d %d %d %d", nRelayAddr, nRelayPort, bCascade != 0 ? 1 : 0, nCascadeAddr, nCascadePort);
    return route;
}
