// Temperature strings and Z-Node strings through the simulated logger.

#include "tests/comm/OrraTestRig.h"

namespace {

class LoggerStringsTest : public COrraTest {};

} // namespace

TEST_F(LoggerStringsTest, DetectionReadsEveryIdInsideTheCriticalSection)
{
    ASSERT_NO_FATAL_FAILURE(Open({"--device", "addr=1"}));
    std::vector<CCommKorvane::KS230Sensor> sensors;
    ASSERT_TRUE(m_comm.DetectKS230(sensors, FALSE, 2, 1));
    ASSERT_EQ(sensors.size(), 20u);
    EXPECT_EQ(sensors[0].nPosition, 0);
    EXPECT_EQ(sensors[19].nPosition, -19);
    EXPECT_EQ(sensors[17].id[1], 17);
    EXPECT_EQ(Ops(118), (std::vector<std::string>{"0001", "0000"}));
    EXPECT_EQ(Ops(91), (std::vector<std::string>{"0014", "0814", "1014"}));
    EXPECT_NE(m_shell.diag.find("Successfully read ALL IDs."), std::string::npos);
}

TEST_F(LoggerStringsTest, AnIdReplyForAnotherIndexEmptiesTheStringAndLeavesTheSection)
{
    ASSERT_NO_FATAL_FAILURE(Open({"--device", "addr=1", "--reply", "91=14050100000000000000aa"}));
    std::vector<CCommKorvane::KS230Sensor> sensors;
    EXPECT_FALSE(m_comm.DetectKS230(sensors, TRUE, 2, 1));
    EXPECT_TRUE(sensors.empty());
    EXPECT_EQ(Ops(90).back(), "0201");
    EXPECT_EQ(Ops(118).back(), "0000"); // left even on failure
    EXPECT_NE(m_shell.diag.find("Fail reading ALL IDs."), std::string::npos);
}

TEST_F(LoggerStringsTest, ReadingsAreCompensatedOnOlderLoggers)
{
    std::vector<CCommKorvane::KS230Sensor> sensors(3);
    sensors[1].fConstant = 0.5;
    {
        ASSERT_NO_FATAL_FAILURE(Open({"--device", "addr=1,model=612"}));
        std::vector<float> values;
        ASSERT_TRUE(m_comm.RdKS230Readings(sensors, values, TRUE, 1));
        ASSERT_EQ(values.size(), 3u);
        EXPECT_FLOAT_EQ(values[0], 25.12F);
        EXPECT_FLOAT_EQ(values[1], -3.0F); // -2.50 less its 0.5 compensation
        EXPECT_NE(m_shell.diag.find("Processed: Min="), std::string::npos);
        Restart();
    }
    m_shell.diag.clear();
    ASSERT_NO_FATAL_FAILURE(Open({"--device", "addr=1,model=613"}));
    std::vector<float> values;
    ASSERT_TRUE(m_comm.RdKS230Readings(sensors, values, TRUE, 1));
    EXPECT_FLOAT_EQ(values[1], -2.5F);
    EXPECT_EQ(m_shell.diag.find("Raw="), std::string::npos);
    sensors.resize(2); // a string of another length fails as a whole
    EXPECT_FALSE(m_comm.RdKS230Readings(sensors, values, FALSE, 1));
}

TEST_F(LoggerStringsTest, ZNodeSerialsAndRecords)
{
    ASSERT_NO_FATAL_FAILURE(Open({"--device", "addr=1"}));
    std::vector<DWORD> serials;
    ASSERT_TRUE(m_comm.DetectZNodeSN(serials, 3, 1));
    EXPECT_EQ(serials, (std::vector<DWORD>{1001, 1002}));
    std::vector<std::vector<BYTE>> nodes;
    ASSERT_TRUE(m_comm.RdZNodeInfo(nodes, 3, 1));
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[1][31], 1);
    EXPECT_EQ(Ops(164).back(), "020301");
}
