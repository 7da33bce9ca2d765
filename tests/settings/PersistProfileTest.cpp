#include "settings/CPersistProfile.h"

#include "SettingsTestHome.h"

#include "platform/win/PrivateProfile.h"
#include "platform/win/ProgramFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class PersistProfileTest : public ::testing::Test {
protected:
    std::string Ini() const { return ProgramFilePath("persist.ini"); }
    void Put(const char* section, const char* key, const char* value)
    {
        ASSERT_TRUE(WritePrivateProfileString(section, key, value, Ini().c_str()));
    }

    CSettingsTestHome home;
};

TEST_F(PersistProfileTest, DefaultsWithoutAFile)
{
    CPersistProfile persist;
    persist.Load();
    ASSERT_EQ(persist.m_PortList.GetSize(), 5);
    EXPECT_TRUE(persist.m_PortList.GetAt(0)->IsSame(*persist.m_PortList.GetAt(1)));
    EXPECT_EQ(persist.m_PortList.GetAt(4)->GetBaudRate(), 19200);
    EXPECT_EQ(persist.m_PortList.GetAt(4)->GetXferProtocol(), 3);
    EXPECT_EQ(persist.m_nLastPort, 0);
    EXPECT_EQ(persist.m_PhoneNoList.GetSize(), 0);
    EXPECT_EQ(persist.m_nLastPhoneNo, -1);
    EXPECT_EQ(persist.m_nLastRadioNo, -1);
    ASSERT_EQ(persist.m_CommConnections.GetSize(), NumConnTypes);
    for (int i = 0; i < NumConnTypes; ++i)
        EXPECT_EQ(persist.m_CommConnections.GetAt(i)->GetType(), i);
    EXPECT_EQ(persist.m_strModemName, "Hayes Compatible");
    EXPECT_EQ(persist.m_nTimeoutSec, 60);
    EXPECT_EQ(persist.m_PortInfo.GetXferProtocol(), 3);
    EXPECT_EQ(persist.m_fBarommHg, 760.0f);
    EXPECT_EQ(persist.m_fDOmgpL, 8.5f);
    EXPECT_EQ(persist.m_nLastModTimingDev, -1);
    ASSERT_EQ(persist.m_ParmNID.GetSize(), 16);
    EXPECT_EQ(persist.m_MaxParmVal[15], 100.0f);
}

TEST_F(PersistProfileTest, DamagedKeysFallBackOneByOne)
{
    Put("Persistent", "Port0", "3 4800 78 8 1 0 3");
    Put("Persistent", "Port2", "4 4800 78 8 1 0 3");
    Put("Persistent", "PhoneNo0", "555 0100");
    Put("Persistent", "LastPhoneNo", "0");
    Put("DeviceWiz", "PortInfo", "1 2");
    Put("DeviceWiz", "TimeoutSec", "90");
    Put("Cal", "BarommHg", "x");
    // Fifteen ids: all three range lists fall back, complete real lists too.
    Put("Basemap", "ParmNID", "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15");
    Put("Basemap", "MinParmVal", "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1");
    Put("Basemap", "MaxParmVal", "9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9");
    CPersistProfile persist;
    persist.Load();
    ASSERT_EQ(persist.m_PortList.GetSize(), 1);
    EXPECT_EQ(persist.m_PortList.GetAt(0)->GetPortIndex(), 3);
    EXPECT_EQ(persist.m_nLastPhoneNo, 0);
    EXPECT_EQ(persist.m_PortInfo.GetBaudRate(), 9600);
    EXPECT_EQ(persist.m_nTimeoutSec, 90);
    EXPECT_EQ(persist.m_fBarommHg, 760.0f);
    EXPECT_EQ(persist.m_ParmNID[0], 0u);
    EXPECT_EQ(persist.m_MinParmVal[0], 0.0f);
    EXPECT_EQ(persist.m_MaxParmVal[0], 100.0f);
}

TEST_F(PersistProfileTest, SaveAndReloadKeepEverything)
{
    CPersistProfile persist;
    persist.Load();
    persist.m_PhoneNoList.Add("555 0100");
    persist.m_PhoneNoList.Add("555 0101");
    persist.m_nLastPhoneNo = 1;
    persist.m_RadioNoList.Add("R-77");
    persist.m_nLastRadioNo = 0;
    persist.m_nConnType = 14;
    persist.m_CommConnections.GetAt(14)->SetNumber("555 0199");
    persist.m_strConnArg = "arg";
    persist.m_fDOmgpL = 9.25f;
    persist.m_fLevelft = -1.5f;
    persist.SetParmRange(0x30000, -5.0, 35.5);
    ASSERT_TRUE(persist.Save());
    EXPECT_NE(CCoreTempDir::ReadFile(Ini()).find("BarommHg=760.000000\r\n"), std::string::npos);

    CPersistProfile back;
    back.Load();
    EXPECT_EQ(back.m_nLastPhoneNo, 1);
    EXPECT_EQ(back.m_nLastRadioNo, 0);
    EXPECT_EQ(back.FindPhoneNo("555 0101"), 1);
    EXPECT_EQ(back.FindRadioNo("R-77"), 0);
    EXPECT_EQ(back.FindRadioNo("r-77"), -1);
    EXPECT_EQ(back.m_nConnType, 14);
    EXPECT_EQ(back.m_CommConnections.GetAt(14)->GetNumber(), "555 0199");
    EXPECT_EQ(back.m_strConnArg, "arg");
    EXPECT_EQ(back.m_fBarommHg, 760.0f);
    EXPECT_EQ(back.m_fDOmgpL, 9.25f);
    EXPECT_EQ(back.m_fLevelft, -1.5f);
    double dMin = 0;
    double dMax = 0;
    ASSERT_TRUE(back.GetParmRange(0x30000, dMin, dMax));
    EXPECT_EQ(dMin, -5.0);
    EXPECT_EQ(dMax, 35.5);
    EXPECT_EQ(back.m_nCurParmIdx, 1);
    EXPECT_EQ(back.FindPort(*back.m_PortList.GetAt(2)), 2);
}

TEST_F(PersistProfileTest, ParameterRangesAreARingOfSixteen)
{
    CPersistProfile persist;
    persist.Load();
    for (DWORD id = 1; id <= 17; ++id)
        persist.SetParmRange(id, id, id * 10.0);
    double dMin = 0;
    double dMax = 0;
    EXPECT_FALSE(persist.GetParmRange(1, dMin, dMax));
    EXPECT_EQ(dMin, 0.0);
    EXPECT_EQ(dMax, 100.0);
    ASSERT_TRUE(persist.GetParmRange(17, dMin, dMax));
    EXPECT_EQ(dMax, 170.0);
    EXPECT_EQ(persist.m_ParmNID[0], 17u);
    EXPECT_EQ(persist.m_nCurParmIdx, 1);

    // A known parameter is updated in place and the cursor moves after it.
    persist.SetParmRange(5, -1, 1);
    ASSERT_TRUE(persist.GetParmRange(5, dMin, dMax));
    EXPECT_EQ(dMin, -1.0);
    EXPECT_EQ(persist.m_ParmNID[4], 5u);
    EXPECT_EQ(persist.m_nCurParmIdx, 5);
}

} // namespace
