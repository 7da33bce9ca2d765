// Registration of a project's devices with the simulated service: which
// nodes are registered under which device UID, and what stops it.

#include "FloxwebProjectSupport.h"

#include "platform/afx/CException.h"
#include "services/CFloxwebLIVE.h"

#include <gtest/gtest.h>

namespace {

using namespace floxwebtest;


class FloxwebRegisterTest : public FloxwebProjectFixture {
protected:
    FloxwebRegisterTest()
    {
        EXPECT_TRUE(sim.Start());
        Profile().m_strFloxwebLIVEURL = sim.Url().c_str();
        client.SetUserName("lake user");
        client.SetPassword("pw&1");
        client.SetProjectUUID(kProjectUUID);
    }
    std::string Registered(const char* id) const
    {
        return std::string("REGISTER user=lake user password=pw&1 id=") + kProjectUUID + "_0x" + id;
    }

    FloxwebSim sim;
    CFloxwebLIVE client;
};

TEST_F(FloxwebRegisterTest, EveryDeviceIsRegisteredWhateverItsState)
{
    const int logger = AddDataSrc("Logger", 0x0A01, 2);
    const int own = AddDataSrc("Own", 0x0A02, 1);
    const int off = AddDataSrc("Off", 0x1B03, 1);
    DataSrc(off).SetEnabled(FALSE);
    CKiv2_SiteObj& site = AddSite("North");
    CKiv_DevNode& node = AddDevice(site, logger, 0x00010001, "Logger");
    AddChild(node, logger, 0x00100105, 0);
    AddChild(node, own, 0x00100105, -1);
    AddDevice(AddSite("South"), off, 0x00010001, "Off");
    AddDevice(site, 7, 0x00010001, "Gone");      // its data source is not there
    AddDevice(site, -1, 0x00010001, "Nothing");  // no data source at all: passed over

    ASSERT_TRUE(client.RegisterProject(doc)) << shell.diag;
    std::string order;
    for (const std::string& event : sim.Events())
        if (event.rfind("REGISTER", 0) == 0)
            order += event.substr(event.rfind("_0x") + 3) + ";";
    EXPECT_EQ(order, "0a01;0a02;ffff;1b03;") << sim.Log();
    EXPECT_TRUE(sim.HasEvent(Registered("0a01"))) << sim.Log();
    EXPECT_FALSE(shell.DiagHas("pw&1"));
    EXPECT_FALSE(shell.DiagHas("pw%261"));
}

TEST_F(FloxwebRegisterTest, AChildWhoseDataSourceIsGoneRaisesAFileException)
{
    const int logger = AddDataSrc("Logger", 0x0A01, 1);
    CKiv_DevNode& node = AddDevice(AddSite("North"), logger, 0x00010001, "Logger");
    AddChild(node, 5, 0x00100105, -1);
    bool raised = false;
    try {
        client.RegisterProject(doc);
    } catch (CFileException* e) {
        raised = e->m_cause == CFileException::generic;
        e->Delete();
    }
    EXPECT_TRUE(raised);
    EXPECT_TRUE(sim.HasEvent(Registered("0a01")));
}

TEST_F(FloxwebRegisterTest, TheFirstRefusalEndsTheRegistration)
{
    FloxwebSim refusing;
    ASSERT_TRUE(refusing.Start({"--status", "device/register=500"}));
    Profile().m_strFloxwebLIVEURL = refusing.Url().c_str();
    AddDevice(AddSite("North"), AddDataSrc("A", 1, 1), 0x00010001, "A");
    AddDevice(AddSite("South"), AddDataSrc("B", 2, 1), 0x00010001, "B");
    EXPECT_FALSE(client.RegisterProject(doc));
    EXPECT_EQ(refusing.CountEvents("REGISTER"), 1) << refusing.Log();
}

} // namespace
