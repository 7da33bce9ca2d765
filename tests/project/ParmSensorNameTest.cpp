// The sensor node that carries a parameter: only sensors of the parameter's
// own data source count, under a device that is enabled, not deleted and
// not waiting for reprogramming with parameters; the first in tree order
// wins, and a parameter that the device node lists itself has no sensor.

#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace enginetest;

class ParmSensorName : public ::testing::Test, public CEngineFixture {
protected:
    // Site "Lake": logger 0 with parameters 0 to 2 of its own; sensors
    // "Temp" (0 and 1), "Cond" (1 and 2, listed after Temp) and "Probe", a
    // sensor of data source 1 that lists index 2. Parameter 3 is the
    // logger node's own.
    void MakeTree()
    {
        AddDevice("Logger", 1);
        for (int i = 0; i < 3; ++i)
            DataSrc(0).InsertParmObj(new CParmObj, -1);
        AddDevice("Probe", 2);
        DataSrc(1).InsertParmObj(new CParmObj, -1);
        DataSrc(1).InsertParmObj(new CParmObj, -1);
        DataSrc(1).InsertParmObj(new CParmObj, -1);

        CKiv2_SiteObj& lake = AddSite();
        CKiv_DevNode& logger = AddNode(lake, 0);
        logger.AddParmAddr(0, 3);
        struct SensorLayout {
            const char* name;
            int nDataSrc;
            std::vector<int> parms;
        };
        for (const SensorLayout& layout : {SensorLayout{"Temp", 0, {0, 1}}, SensorLayout{"Cond", 0, {1, 2, 9}},
                                           SensorLayout{"Probe", 1, {2}}}) {
            auto* pSensor = new CKiv_DevNode;
            pSensor->SetName(layout.name);
            pSensor->SetDataSrcIdx(layout.nDataSrc);
            for (int nParm : layout.parms)
                pSensor->AddParmAddr(layout.nDataSrc, nParm);
            logger.AddChild(pSensor);
        }
    }

    std::string NameOf(int nDataSrc, int nParm)
    {
        return doc->GetParmSensorName(DataSrc(nDataSrc).GetParmObj(nParm)).GetString();
    }
};

TEST_F(ParmSensorName, TheFirstSensorOfTheParametersOwnDataSourceInTreeOrder)
{
    MakeTree();
    EXPECT_EQ(NameOf(0, 0), "Temp");
    EXPECT_EQ(NameOf(0, 1), "Temp") << "Temp lists it before Cond";
    EXPECT_EQ(NameOf(0, 2), "Cond");
    EXPECT_EQ(NameOf(0, 3), "") << "the logger node's own parameter";
    // Probe has a data source of its own and sits under no device of it.
    EXPECT_EQ(NameOf(1, 2), "");
    EXPECT_EQ(doc->GetParmSensorName(nullptr), CString());
}

TEST_F(ParmSensorName, ADeviceThatIsOffDeletedOrAwaitingReprogrammingHasNoSensors)
{
    const std::pair<const char*, std::function<void(CBaseDataSrc&)>> states[] = {
        {"disabled", [](CBaseDataSrc& src) { src.SetEnabled(FALSE); }},
        {"deleted", [](CBaseDataSrc& src) { src.SetOptionBit(CBaseDataSrc::kOptionDeleted, TRUE); }},
        {"reprogramming", [](CBaseDataSrc& src) { src.SetReprogramRequired(TRUE); }},
    };
    MakeTree();
    for (const auto& [name, apply] : states) {
        SCOPED_TRACE(name);
        CBaseDataSrc& logger = DataSrc(0);
        const BOOL bEnabled = logger.IsEnabled();
        apply(logger);
        EXPECT_EQ(NameOf(0, 0), "");
        logger.SetEnabled(bEnabled);
        logger.SetOptionBit(CBaseDataSrc::kOptionDeleted, FALSE);
        logger.SetReprogramRequired(FALSE);
        EXPECT_EQ(NameOf(0, 0), "Temp");
    }
}

} // namespace
