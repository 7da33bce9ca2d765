// The tick count the link code reads in a harness built with VIRTUAL_CLOCK
// (fuzz/Harnesses.cmake): such a harness links with
// -Wl,--wrap=_Z12GetTickCountv and this file, so every GetTickCount() of
// the program reads the virtual clock of FuzzLink.h.

#include "FuzzLink.h"

extern "C" DWORD __wrap__Z12GetTickCountv()
{
    return fuzz::g_virtualTicks;
}
