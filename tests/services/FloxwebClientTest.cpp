// The client against the simulated service on loopback: where requests go
// for each form of the configured address, what status codes, stalls and
// resets give, the replica target, the form bodies as the service decodes
// them, the last-upload reply, and the account password kept out of the
// diagnostic output.

#include "FloxwebTestSupport.h"

#include "datasrc/CParmObj.h"
#include "services/CFloxwebLIVE.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace {

using namespace floxwebtest;

class FloxwebClientTest : public FloxwebClientFixture {
protected:
    BOOL Register(LPCTSTR user = "user", LPCTSTR password = "secret", LPCTSTR uid = "uuid_0x0001")
    {
        CFloxwebLIVE client;
        client.SetPassword(password);
        return client.FloxwebLIVE_1DevRegistration(user, password, uid);
    }
    std::string WriteFile(const std::string& name, const std::string& text)
    {
        const std::string path = testing::TempDir() + "/" + std::to_string(::getpid()) + "-" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
};

struct AddressCase {
    std::string url;      // "%p" stands for the simulator's port
    bool accepted;
    const char* request;  // the request line the service logs, or null for none
};

std::string WithPort(std::string text, int port)
{
    const std::size_t at = text.find("%p");
    if (at != std::string::npos)
        text.replace(at, 2, std::to_string(port));
    return text;
}

TEST_F(FloxwebClientTest, EachFormOfTheAddressReachesItsPath)
{
    FloxwebSim sim;
    ASSERT_TRUE(sim.Start());
    const AddressCase cases[] = {
        {"http://127.0.0.1:%p", true, "REQUEST /device/register "},
        {"http://127.0.0.1:%p/", true, "REQUEST /device/register "},
        {"  http://127.0.0.1:%p  ", true, "REQUEST /device/register "},
        {"127.0.0.1:%p", true, "REQUEST /device/register "},
        {"http://127.0.0.1:%p/device/register", true, "REQUEST /device/register "},
        // The address's own path replaces the endpoint.
        {"http://127.0.0.1:%p/a/b", false, "REQUEST /a/b "},
        // "http" inside a bare address is part of it, not a scheme.
        {"127.0.0.1:%p/http/in", false, "REQUEST /http/in "},
        {"ftp://127.0.0.1:%p", false, nullptr},
        {"http://", false, nullptr},
    };
    for (const auto& c : cases) {
        Profile().m_strFloxwebLIVEURL = WithPort(c.url, sim.Port()).c_str();
        const int before = static_cast<int>(sim.Events().size());
        EXPECT_EQ(Register(), c.accepted ? TRUE : FALSE) << c.url;
        if (c.request) {
            EXPECT_TRUE(sim.WaitEvent(c.request)) << c.url << "\n" << sim.Log();
        } else {
            EXPECT_EQ(static_cast<int>(sim.Events().size()), before) << c.url;
            EXPECT_TRUE(shell.DiagHas("floxwebLIVE_POST: FAIL!"));
        }
    }
    // Every request is an HTTP/1.0 form.
    EXPECT_EQ(sim.CountEvents("REQUEST"), sim.CountEvents("version=HTTP/1.0 type=application/x-www-form-urlencoded"));
}

TEST_F(FloxwebClientTest, OnlyStatus200Succeeds)
{
    struct StatusCase {
        const char* option;
        BOOL result;
    } const cases[] = {
        {"device/setup=200", TRUE},
        {"device/register=201", FALSE},
        {"device/register=500", FALSE},
        {"device/register=404", FALSE},
        {"device/register=302", FALSE},
    };
    for (const auto& c : cases) {
        FloxwebSim sim;
        ASSERT_TRUE(sim.Start({"--status", c.option}));
        Profile().m_strFloxwebLIVEURL = sim.Url().c_str();
        shell.diag.clear();
        EXPECT_EQ(Register(), c.result) << c.option;
        EXPECT_TRUE(sim.HasEvent("REGISTER user=user password=secret id=uuid_0x0001")) << sim.Log();
        // The reply is read and shown whatever the code.
        EXPECT_TRUE(shell.DiagHas("{\"result\":\"ok\"}")) << shell.diag;
        EXPECT_EQ(shell.DiagHas("floxwebLIVE_POST: FAIL!"), !c.result) << c.option;
    }
}

TEST_F(FloxwebClientTest, StallsAndResetsFailTheRequestWithinTheTimeOut)
{
    Profile().m_lWinINetRxTimeout = 1000;
    for (const char* option : {"--stall", "--reset"}) {
        FloxwebSim sim;
        ASSERT_TRUE(sim.Start({option, "device/register"}));
        Profile().m_strFloxwebLIVEURL = sim.Url().c_str();
        shell.diag.clear();
        EXPECT_FALSE(Register()) << option;
        EXPECT_TRUE(shell.DiagHas("floxwebLIVE_POST: Internet exception pex.")) << shell.diag;
        EXPECT_TRUE(shell.DiagHas("FAIL Posting to '" + sim.Url() + "'...")) << shell.diag;
    }
    // Nobody listening any more.
    FloxwebSim gone;
    ASSERT_TRUE(gone.Start());
    Profile().m_strFloxwebLIVEURL = gone.Url().c_str();
    gone.Stop();
    shell.diag.clear();
    EXPECT_FALSE(Register());
    EXPECT_TRUE(shell.DiagHas("floxwebLIVE_POST: Internet exception pex.")) << shell.diag;
}

TEST_F(FloxwebClientTest, ReplicaGetsTheSameBodyWhateverTheFirstTargetGave)
{
    FloxwebSim first;
    FloxwebSim replica;
    ASSERT_TRUE(first.Start({"--status", "alarm/status=500"}));
    ASSERT_TRUE(replica.Start());
    Profile().m_strFloxwebLIVEURL = first.Url().c_str();
    Profile().m_strReplicateURL = replica.Url().c_str();
    CFloxwebLIVE client;
    EXPECT_FALSE(client.FloxwebLIVE_PostStatus("uuid_0x0001", "ALARM"));
    EXPECT_TRUE(first.HasEvent("STATUS dev=uuid_0x0001 status=ALARM"));
    EXPECT_TRUE(replica.HasEvent("STATUS dev=uuid_0x0001 status=ALARM"));

    // Either target empty is passed over.
    Profile().m_strFloxwebLIVEURL = "";
    EXPECT_TRUE(client.FloxwebLIVE_PostStatus("uuid_0x0002", "OK"));
    EXPECT_TRUE(replica.HasEvent("STATUS dev=uuid_0x0002 status=OK"));
    EXPECT_FALSE(first.HasEvent("uuid_0x0002"));
}

TEST_F(FloxwebClientTest, WithNoTargetEverythingButTheLastUploadQuerySucceeds)
{
    CFloxwebLIVE client;
    EXPECT_TRUE(client.FloxwebLIVE_1DevRegistration("u", "p", "uuid_0x0001"));
    EXPECT_TRUE(client.FloxwebLIVE_PostStatus("uuid_0x0001", "OK"));
    CParmObj parm;
    time_t out = 7;
    EXPECT_FALSE(client.FloxwebLIVE_QueryLastUpload(out, "uuid_0x0001", parm));
    EXPECT_EQ(out, 7);
    EXPECT_FALSE(shell.DiagHas("Openning connection"));
    EXPECT_TRUE(shell.DiagHas("Empty URL. SKIP Posting to ---------------> '<floxweblive>'"));
    EXPECT_TRUE(shell.DiagHas("Empty URL. SKIP Posting to ---------------> <replicate floxweblive>"));
}

TEST_F(FloxwebClientTest, FormValuesReachTheServiceAsTheyWere)
{
    FloxwebSim sim;
    ASSERT_TRUE(sim.Start());
    Profile().m_strFloxwebLIVEURL = sim.Url().c_str();
    // "&", "=", "+", "%", spaces and non-ASCII bytes would each break or
    // change a form field that is not escaped.
    EXPECT_TRUE(Register("J&J =+ %41", "p\xC3\xA4ss&x=1+2", "uuid&id=2_0x0001"));
    EXPECT_TRUE(sim.HasEvent("REGISTER user=J&J =+ %41 password=p\xC3\xA4ss&x=1+2 id=uuid&id=2_0x0001"))
        << sim.Log();
}

TEST_F(FloxwebClientTest, LastUploadTimeComesFromTheTStampReply)
{
    FloxwebSim sim;
    ASSERT_TRUE(sim.Start({"--tstamp", "2011-06-30 14:00:00"}));
    Profile().m_strFloxwebLIVEURL = sim.Url().c_str();
    CParmObj parm;
    parm.SetUniqueID(3);
    CFloxwebLIVE client;
    time_t out = 0;
    EXPECT_TRUE(client.FloxwebLIVE_QueryLastUpload(out, "uuid_0x0001", parm));
    EXPECT_EQ(static_cast<long long>(out), 1309442400LL);
    EXPECT_TRUE(sim.HasEvent("LASTUPLOAD dev=uuid_0x0001 parm=3 reply=2011-06-30 14:00:00"));
}

TEST_F(FloxwebClientTest, TheReplicasTStampWinsAndABadOneLeavesTheTimeAlone)
{
    FloxwebSim first;
    FloxwebSim replica;
    ASSERT_TRUE(first.Start());  // knows no sample: an empty value
    ASSERT_TRUE(replica.Start({"--tstamp", "2011-06-30 14:00:00"}));
    Profile().m_strFloxwebLIVEURL = first.Url().c_str();
    Profile().m_strReplicateURL = replica.Url().c_str();
    CParmObj parm;
    CFloxwebLIVE client;
    time_t out = 0;
    EXPECT_TRUE(client.FloxwebLIVE_QueryLastUpload(out, "uuid_0x0001", parm));
    EXPECT_EQ(static_cast<long long>(out), 1309442400LL);

    for (const char* bad : {"2011-06-30", "2011-02-30 10:00:00", "garbage"}) {
        FloxwebSim sim;
        ASSERT_TRUE(sim.Start({"--tstamp", bad}));
        Profile().m_strFloxwebLIVEURL = sim.Url().c_str();
        Profile().m_strReplicateURL = "";
        out = 5;
        EXPECT_FALSE(client.FloxwebLIVE_QueryLastUpload(out, "uuid_0x0001", parm)) << bad;
        EXPECT_EQ(out, 5) << bad;
    }
}

TEST_F(FloxwebClientTest, OversizedAndBrokenRepliesAreReadWithinBounds)
{
    // A key beyond the 10,240 characters read, a line longer than 1,397
    // characters with the key in its second part, unclosed braces, bytes
    // of every value.
    std::string binary;
    for (int value = 1; value < 256; ++value)
        binary += static_cast<char>(value == '\n' ? ' ' : value);
    struct ReplyCase {
        std::string body;
        BOOL found;
    } const cases[] = {
        {std::string(10300, 'x') + "\n{\"TStamp\":\"2011-06-30 14:00:00\"}\n", FALSE},
        {std::string(1397, 'y') + "{\"TStamp\":\"2011-06-30 14:00:00\"}\n", TRUE},
        {std::string("{{{{{{\n{\"TStamp\":\"2011-06-30 14:00:00\"\n"), TRUE},
        {binary + "\n{\"TStamp\":\"2011-06-30 14:00:00\"}\n", TRUE},
        {std::string(200000, 'z'), FALSE},
        {"{\"TStamp\":\"2011-06-30 14:00:00\"}", FALSE},  // no line end: not used
    };
    CParmObj parm;
    int n = 0;
    for (const auto& c : cases) {
        FloxwebSim sim;
        const std::string file = WriteFile("reply" + std::to_string(n++) + ".txt", c.body);
        ASSERT_TRUE(sim.Start({"--reply", "data/lastupload=" + file}));
        Profile().m_strFloxwebLIVEURL = sim.Url().c_str();
        CFloxwebLIVE client;
        time_t out = 0;
        EXPECT_EQ(client.FloxwebLIVE_QueryLastUpload(out, "uuid_0x0001", parm), c.found) << n;
    }
}

TEST_F(FloxwebClientTest, ThePasswordNeverReachesTheDiagnosticOutput)
{
    // The service echoes the password back, and the configured address
    // carries a log-in of its own.
    const std::string password = "S3cr&t pw";
    const std::string file =
        WriteFile("echo.txt", "you sent password=" + password + " and password=S3cr%26t%20pw\n"
                              "Contact: admin@example.org\n{\"err\":\"1\"}\n");
    FloxwebSim sim;
    ASSERT_TRUE(sim.Start({"--reply", "device/register=" + file, "--status", "device/register=500"}));
    Profile().m_strFloxwebLIVEURL = ("http://admin:hunter2@127.0.0.1:" + std::to_string(sim.Port())).c_str();
    CFloxwebLIVE client;
    client.SetPassword(password.c_str());
    EXPECT_FALSE(client.FloxwebLIVE_1DevRegistration("user", password.c_str(), "uuid_0x0001"));
    EXPECT_TRUE(shell.DiagHas("you sent password=****")) << shell.diag;
    EXPECT_FALSE(shell.DiagHas("S3cr")) << shell.diag;
    EXPECT_FALSE(shell.DiagHas("hunter2")) << shell.diag;
    EXPECT_TRUE(shell.DiagHas("FAIL Posting to 'http://admin:****@127.0.0.1:")) << shell.diag;
    // Other reply text is shown as it came.
    EXPECT_TRUE(shell.DiagHas("Contact: admin@example.org")) << shell.diag;
}

TEST_F(FloxwebClientTest, HttpsChecksTheServerCertificate)
{
    // A service speaking TLS with a certificate nobody signed: the https
    // address reaches it, and the client refuses it.
    const std::string pem = testing::TempDir() + "/floxweb_selfsigned_" + std::to_string(::getpid()) + ".pem";
    const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 "
                             "-keyout '" + pem + "' -out '" + pem + ".crt' >/dev/null 2>&1 && cat '" + pem +
                             ".crt' >> '" + pem + "'";
    ASSERT_EQ(std::system(make.c_str()), 0);
    FloxwebSim sim;
    ASSERT_TRUE(sim.Start({"--tls", pem}));
    Profile().m_lWinINetRxTimeout = 2000;
    Profile().m_strFloxwebLIVEURL = ("https://127.0.0.1:" + std::to_string(sim.Port())).c_str();
    EXPECT_FALSE(Register());
    EXPECT_FALSE(sim.HasEvent("REQUEST"));
    EXPECT_TRUE(shell.DiagHas("certificate")) << shell.diag;
    EXPECT_TRUE(shell.DiagHas("Openning connection to '127.0.0.1'...")) << shell.diag;

    // The same service on a plain http address: the handshake is not made.
    Profile().m_strFloxwebLIVEURL = sim.Url().c_str();
    shell.diag.clear();
    EXPECT_FALSE(Register());
    EXPECT_TRUE(shell.DiagHas("floxwebLIVE_POST: FAIL!"));
}

TEST_F(FloxwebClientTest, XmlFilePostEncodesOnlyWhenAsked)
{
    FloxwebSim sim;
    ASSERT_TRUE(sim.Start());
    Profile().m_strFloxwebLIVEURL = sim.Url().c_str();
    const std::string doc = "<Korvane><Version>0.01</Version><DevUID>u_0x0001</DevUID><ParmList>"
                            "<Parm><ParmNo>1</ParmNo><DataList><Data><TStamp>20110630140000</TStamp>"
                            "<Value>1.25000000e0001</Value></Data></DataList></Parm></ParmList></Korvane>";
    const std::string path = WriteFile("doc.xml", doc);
    CFloxwebLIVE client;
    EXPECT_TRUE(client.floxwebLIVE_XMLFilePOST(path.c_str(), CFloxwebLIVE::kUploadEndpoint, FALSE));
    EXPECT_TRUE(client.floxwebLIVE_XMLFilePOST(path.c_str(), CFloxwebLIVE::kUploadEndpoint, TRUE));
    EXPECT_EQ(sim.CountEvents("SAMPLE dev=u_0x0001 parm=1 tstamp=20110630140000 value=12.5"), 2) << sim.Log();

    const std::string empty = WriteFile("empty.xml", "");
    EXPECT_FALSE(client.floxwebLIVE_XMLFilePOST(empty.c_str(), CFloxwebLIVE::kUploadEndpoint, TRUE));
    EXPECT_TRUE(shell.DiagHas("floxwebLIVE_XMLFilePOST: Empty file '" + empty + "'"));
    const std::string missing = testing::TempDir() + "/no-such.xml";
    EXPECT_FALSE(client.floxwebLIVE_XMLFilePOST(missing.c_str(), CFloxwebLIVE::kUploadEndpoint, TRUE));
    EXPECT_TRUE(shell.DiagHas("floxwebLIVE_XMLFilePOST: Fail to open file '" + missing + "'."));
    EXPECT_EQ(sim.CountEvents("UPLOAD"), 2);
}

} // namespace
