// The version a project file records when no shell has registered its
// services: the version the program was built as.

#include "core/ProgramVersion.h"
#include "project/CProjectServices.h"

#include <gtest/gtest.h>

TEST(ProgramVersionTest, ProjectFilesRecordTheBuildsVersionByDefault)
{
    SetProjectServices(nullptr);
    int nMajor = -1, nMinor = -1, nBuild = -1;
    GetProjectServices().GetProgramVersion(nMajor, nMinor, nBuild);
    const ProgramVersion built = GetBuildProgramVersion();
    EXPECT_EQ(nMajor, built.nMajor);
    EXPECT_EQ(nMinor, built.nMinor);
    EXPECT_EQ(nBuild, built.nBuild);
    // CMake's project version, "6.0" in this build.
    EXPECT_EQ(built.nMajor, 6);
    EXPECT_EQ(built.nMinor, 0);
}
