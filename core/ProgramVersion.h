#pragma once
// The program's own version, set by the build (CMake's project version):
// major, minor and build number. Linux executables carry no version
// resource, so this is what the program reports as its product version.

struct ProgramVersion {
    int nMajor = 0;
    int nMinor = 0;
    int nBuild = 0;
};

// The version this program was built as.
ProgramVersion GetBuildProgramVersion();
