#pragma once
// The one QApplication of a benchmark program that opens windows: the GUI
// tests' application, on the offscreen platform whatever the environment
// asks, since a benchmark runs outside CTest.

#include "tests/platform/ui/TestApplication.h"

#include <cstdlib>

inline QApplication& BenchApplication()
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return TestApplication();
}
