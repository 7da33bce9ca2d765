// Reading KS230 profile files (.ks1): sensors placed in file order or by
// position, and files whose positions, coefficients, ids or count are
// wrong refused with their message and an empty list.

#include "model/CKS230Profile.h"

#include "ParmTestSupport.h"
#include "tests/core/CoreTestShell.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

class KS230ProfileFile : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& text) const
    {
        const std::string path = home.Path() + name;
        std::ofstream(path) << text;
        return path;
    }

    static std::string Header(int nCount)
    {
        return "FileVersion=1\nProgVersion=100\nNumSensor=" + std::to_string(nCount) + "\n";
    }

    static std::string Line(int nPosition, const std::string& id, const std::string& coefficients = "0.0 0.0 0.0")
    {
        return "Sensor=" + std::to_string(nPosition) + "\t" + coefficients + "\t" + id + "\n";
    }

    CCoreTestShell shell;
    CParmTempHome home;
};

TEST_F(KS230ProfileFile, SensorsArePlacedInFileOrderOrByPosition)
{
    const std::string text = Header(3) + "; a comment line\n" +
                             Line(2, "0123456789ABCDEF", "1.5e-3 -2.000000e-02 2.500000e-01") +
                             Line(0, "00000000000000a1") + "\n" + Line(1, "00000000000000B2");
    const std::string path = Write("three.ks1", text);
    struct Case {
        int placement;
        std::vector<int> positions;
    };
    const Case cases[] = {
        {CKS230Profile::PlaceInFileOrder, {2, 0, 1}},
        {CKS230Profile::PlaceByPosition, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placement);
        CKS230Profile profile;
        ASSERT_TRUE(profile.LoadFile(path.c_str(), c.placement)) << shell.diag;
        ASSERT_EQ(profile.m_Sensors.GetSize(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(profile.m_Sensors.GetAt(i)->m_nPosition, c.positions[static_cast<size_t>(i)]);
        EXPECT_EQ(std::string(profile.m_Sensors.m_strName), path);
    }
    CKS230Profile profile;
    ASSERT_TRUE(profile.LoadFile(path.c_str(), CKS230Profile::PlaceInFileOrder));
    const CKS230SensorCfg& first = *profile.m_Sensors.GetAt(0);
    // The leftmost pair is byte 7; the text comes back the same.
    EXPECT_EQ(first.m_Id[7], 0x01);
    EXPECT_EQ(first.m_Id[0], 0xEF);
    EXPECT_EQ(std::string(first.FormatId()), "0123456789ABCDEF");
    EXPECT_DOUBLE_EQ(first.m_fCoefA, 1.5e-3);
    EXPECT_DOUBLE_EQ(first.m_fCoefB, -0.02);
    EXPECT_DOUBLE_EQ(first.m_fCoefC, 0.25);
    EXPECT_EQ(profile.m_Sensors.GetAt(1)->m_Id[0], 0xA1);
    EXPECT_TRUE(shell.boxes.empty());
}

// Each damaged file fails with its own message (when it has one) and
// "Error reading file", in either placement, leaving no sensor.
TEST_F(KS230ProfileFile, DamagedFilesAreRefusedAndLeaveTheListEmpty)
{
    const std::string id = "0123456789ABCDEF";
    struct Case {
        const char* name;
        std::string text;
        const char* message; // null: only the read error
    };
    const Case cases[] = {
        {"position past the string", Header(2) + Line(0, id) + Line(2, id), "Bad sensor position."},
        {"negative position", Header(2) + Line(-1, id) + Line(0, id), "Bad sensor position."},
        {"repeated position", Header(3) + Line(1, id) + Line(0, id) + Line(1, id), "Duplicate position '1'."},
        {"id of 15 digits", Header(1) + Line(0, id.substr(1)), "Bad KS230 sensor ID."},
        {"id of 17 digits", Header(1) + Line(0, id + "0"), "Bad KS230 sensor ID."},
        {"id not hex", Header(1) + Line(0, "0123456789ABCDEG"), "Bad KS230 sensor ID."},
        {"id quoted", Header(1) + Line(0, "\"0123456789ABCD\""), "Bad KS230 sensor ID."},
        {"bare integer coefficient", Header(1) + Line(0, id, "0 0.0 0.0"), nullptr},
        {"line missing", Header(2) + Line(0, id), nullptr},
        {"count past a string", Header(256) + Line(0, id), nullptr},
        {"no count", "FileVersion=1\nProgVersion=100\n", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write("bad.ks1", c.text);
        for (int placement : {CKS230Profile::PlaceInFileOrder, CKS230Profile::PlaceByPosition}) {
            shell.boxes.clear();
            CKS230Profile profile;
            profile.m_Sensors.Add(new CKS230SensorCfg);
            EXPECT_FALSE(profile.LoadFile(path.c_str(), placement));
            EXPECT_EQ(profile.m_Sensors.GetSize(), 0);
            std::vector<std::string> expected;
            if (c.message != nullptr)
                expected.emplace_back(c.message);
            expected.push_back("Error reading file '" + path + "'.");
            EXPECT_EQ(shell.boxes, expected);
        }
    }
}

TEST_F(KS230ProfileFile, NameWithoutFolderIsTakenFromTheSystemFolder)
{
    Write("System/shipped.ks1", Header(1) + Line(0, "0123456789ABCDEF"));
    CKS230Profile profile;
    ASSERT_TRUE(profile.LoadFile("shipped.ks1", CKS230Profile::PlaceInFileOrder)) << shell.diag;
    EXPECT_EQ(std::string(profile.m_Sensors.m_strName), home.Path() + "System/shipped.ks1");

    shell.boxes.clear();
    EXPECT_FALSE(profile.LoadFile("missing.ks1", CKS230Profile::PlaceInFileOrder));
    EXPECT_EQ(shell.boxes,
              std::vector<std::string>{"Unable to open file '" + home.Path() + "System/missing.ks1'."});
}

} // namespace
