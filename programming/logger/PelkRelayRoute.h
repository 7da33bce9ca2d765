#pragma once
// The route to a logger behind relay loggers as a connection keeps it in
// its number: "relay-address relay-port cascade cascade-address
// cascade-port", or the older "relay-address relay-port".

#include "platform/afx/CString.h"

struct PelkRelayRoute {
    int nRelayAddr = 1;
    int nRelayPort = 0;
    int bCascade = 0;
    int nCascadeAddr = 0;
    int nCascadePort = 0;

    // The route a number holds; a number that holds none gives the first
    // relay's defaults.
    static PelkRelayRoute Parse(const CString& route);
    CString Format() const;
};
