#pragma once
// libxlsxwriter is opened when a workbook is first written
// (XlsxWriterOnDemand.cpp), not when the program starts.

#include <string>

// Why libxlsxwriter could not be opened; empty when it was, or was not yet
// asked for.
std::string XlsxWriterLibraryError();
