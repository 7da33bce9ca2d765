#pragma once
// libgd is opened when a raster graph is first drawn (GdOnDemand.cpp), not
// when the program starts.

#include <string>

// Why libgd could not be opened; empty when it was, or was not yet asked for.
std::string GdLibraryError();
