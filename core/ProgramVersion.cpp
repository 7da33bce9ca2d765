#include "core/ProgramVersion.h"

// The build defines the three numbers for this file only, so a version
// change recompiles one file.
#ifndef QUORIX_VERSION_MAJOR
#error "the build defines QUORIX_VERSION_MAJOR, QUORIX_VERSION_MINOR and QUORIX_VERSION_BUILD"
#endif

ProgramVersion GetBuildProgramVersion()
{
    return ProgramVersion{QUORIX_VERSION_MAJOR, QUORIX_VERSION_MINOR, QUORIX_VERSION_BUILD};
}
