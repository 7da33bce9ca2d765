// The setup and data documents: which devices, sensors, parameters and
// samples go in, the time and value texts, escaping of names, and the
// documents read by xmllint and by the simulated service.

#include "FloxwebProjectSupport.h"

#include "services/CFloxwebLIVE.h"
#include "services/CFloxwebLIVEXMLFile.h"

#include "comm/CProgressBoxFactory.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace floxwebtest;

constexpr DWORD kLoggerNID = 0x00010001;
constexpr DWORD kSensorNID = 0x00100105;

class FloxwebXmlTest : public FloxwebProjectFixture {
protected:
    // Builds a data document of data source index dataSrc and returns its
    // text; count gets the samples written.
    std::string DataDocument(int dataSrc, int limit, int parmIndex, int& count)
    {
        const CString path = CFloxwebLIVEXMLFile::MakeDataFilePath(doc.GetPathName(), DataSrc(dataSrc).GetDeviceID());
        CFloxwebLIVEXMLFile file(path);
        EXPECT_TRUE(file.OpenFile(CBaseFile::OpenWrite));
        file.Write("<Korvane>");
        file.XMLWriteVersion(CFloxwebLIVEXMLFile::kDocVersion);
        file.XMLWriteDevUID(kProjectUUID, DataSrc(dataSrc).GetDeviceID());
        count = file.XMLWriteDataParmList(doc, DataSrc(dataSrc), limit, parmIndex, CTime(0));
        file.Write("</Korvane>");
        file.Close();
        m_dataPath = path.GetString();
        EXPECT_EQ(XmlLint(m_dataPath), "");
        return ReadText(m_dataPath);
    }
    std::string m_dataPath;
};

TEST(FloxwebValueTextTest, ValuesHaveThreeExponentDigitsAndNoPlus)
{
    struct ValueCase {
        double value;
        const char* text;
    } const cases[] = {
        {12.5, "1.25000000e0001"},   {0.05, "5.00000000e-002"}, {0.0, "0.00000000e0000"},
        {-12.5, "-1.25000000e0001"}, {100.0, "1.00000000e0002"}, {1e-300, "1.00000000e-300"},
        {-2.5e300, "-2.50000000e0300"}, {1.0, "1.00000000e0000"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(CFloxwebLIVEXMLFile::FormatSampleValue(c.value).GetString(), c.text) << c.value;
}

TEST_F(FloxwebXmlTest, SampleTimesIgnoreDaylightSavingOfTheComputersZone)
{
    // 30 June 2011 14:00:00 UTC and 15 January 2011 14:00:00 UTC, on a
    // computer in New York (18000 s west in standard time).
    CScopedTimeZone newYork("America/New_York");
    struct TimeCase {
        long tzOffset;
        long long time;
        const char* text;
    } const cases[] = {
        {18000, 1309442400, "20110630140000"},  // summer: no hour added
        {18000, 1295100000, "20110115140000"},
        {0, 1309442400, "20110630090000"},      // a configured zone 5 h east of the computer's
        {21600, 1309442400, "20110630150000"},  // one hour further west
    };
    for (const auto& c : cases) {
        Profile().m_lTZOffsetSec = c.tzOffset;
        EXPECT_STREQ(CFloxwebLIVEXMLFile::FormatSampleTime(CTime(static_cast<__time64_t>(c.time))).GetString(),
                     c.text)
            << c.tzOffset << " " << c.time;
    }
}

TEST_F(FloxwebXmlTest, SetupDocumentListsPostingDevicesWithTheirSensors)
{
    FloxwebSim sim;
    ASSERT_TRUE(sim.Start());
    Profile().m_strFloxwebLIVEURL = sim.Url().c_str();

    const int plain = AddDataSrc("Plain", 0x0010, 3);
    const int logger = AddDataSrc("Logger", 0x0020, 3);
    const int own = AddDataSrc("Own", 0x0030, 1);
    const int disabled = AddDataSrc("Off", 0x0040, 1);
    const int ownOfDisabled = AddDataSrc("OffChild", 0x0050, 1);
    const int reprogram = AddDataSrc("Reprogram", 0x0060, 2);
    const int deleted = AddDataSrc("Deleted", 0x0070, 1);
    DataSrc(disabled).SetEnabled(FALSE);
    DataSrc(reprogram).SetReprogramRequired(TRUE);
    DataSrc(deleted).SetOptionBit(2, TRUE);

    CKiv2_SiteObj& site = AddSite("North");
    AddDevice(site, plain, kLoggerNID, "Plain & <simple>");
    CKiv_DevNode& node = AddDevice(site, logger, kLoggerNID, "R&D \"east\"");
    AddChild(node, logger, CFloxwebLIVEXMLFile::kMetaSensorNID, 5, {{logger, 0}, {logger, 1}});
    AddChild(node, own, kSensorNID, -1);
    AddChild(node, logger, kSensorNID, -1, {{logger, 2}, {9, 0}, {logger, 7}});
    CKiv_DevNode& off = AddDevice(site, disabled, kLoggerNID, "Off");
    AddChild(off, ownOfDisabled, kSensorNID, -1);
    AddDevice(site, reprogram, kLoggerNID, "Reprogram");
    AddDevice(site, deleted, kLoggerNID, "Deleted");
    AddDevice(site, -1, kLoggerNID, "Nothing");

    CFloxwebLIVE client;
    client.SetProjectUUID(kProjectUUID);
    ASSERT_TRUE(client.SetupDevices(doc)) << shell.diag;

    const std::string path = CFloxwebLIVEXMLFile::MakeSetupFilePath(doc.GetPathName()).GetString();
    EXPECT_EQ(XmlLint(path), "");
    const std::string text = ReadText(path);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(text.rfind("<Korvane><Version>0.01</Version><Dev><DevUID>", 0), 0u) << text;

    // The service reads the same devices, in order, from the escaped body.
    const std::string uid = std::string("uid=") + kProjectUUID;
    EXPECT_TRUE(sim.WaitEvent("SETUP version=0.01 devices=3")) << sim.Log();
    EXPECT_TRUE(sim.HasEvent(uid + "_0x0010 devid=0x00010001 name=Plain & <simple> offset=0 sensors=1 parms=3"))
        << sim.Log();
    EXPECT_TRUE(sim.HasEvent(uid + "_0x0020 devid=0x00010001 name=R&D \"east\" offset=0 sensors=2 parms=3"))
        << sim.Log();
    EXPECT_TRUE(sim.HasEvent(uid + "_0x0030 devid=0x00100105 name=sensor offset=0 sensors=1 parms=1")) << sim.Log();
    const std::vector<std::string> events = sim.Events();
    std::string order;
    for (const std::string& event : events)
        if (event.rfind("SETUP-DEV", 0) == 0)
            order += event.substr(event.find("_0x") + 3, 4) + ";";
    EXPECT_EQ(order, "0010;0020;0030;");

    // Sensor numbers: the sensor id, else the index among the children;
    // the meta flag for the one NID.
    EXPECT_NE(text.find("<Sensor><SenID>0x00100106</SenID><SenNo>5</SenNo><ParmList><Parm><ParmNo>1</ParmNo>"
                        "<ID>0x00200001</ID><Meta>1</Meta></Parm>"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("<SenNo>2</SenNo><ParmList><Parm><ParmNo>3</ParmNo><ID>0x00200003</ID><Meta>0</Meta></Parm>"
                        "</ParmList></Sensor></SensorList>"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("<Name>Plain &amp; &lt;simple&gt;</Name>"), std::string::npos) << text;
}

// The progress window as the shell would make it: its lines and whether it
// shows, recorded.
class CRecordingBox : public CProgressDisplay {
public:
    explicit CRecordingBox(std::vector<std::string>& log) : m_log(log) {}
    BOOL CheckCancel() override { return FALSE; }
    BOOL CheckStop() override { return FALSE; }
    void ResetCancel() override {}
    void SetCancel() override {}
    void ResetStop() override {}
    void HideStop(BOOL) override {}
    void SetMsg(int nLine, LPCTSTR text) override { m_log.push_back(std::to_string(nLine) + ":" + text); }
    void SetMsgID(int, UINT) override {}
    CString GetMsgText(int) const override { return CString(); }
    void ShowProgressWindow(BOOL bShow) override
    {
        m_visible = bShow;
        m_log.push_back(bShow ? "show" : "hide");
    }
    BOOL IsProgressWindowVisible() const override { return m_visible; }
    void SetProgressParent(CWnd*) override {}

private:
    std::vector<std::string>& m_log;
    BOOL m_visible = TRUE;
};

class CRecordingBoxFactory : public CProgressBoxFactory {
public:
    CRecordingBoxFactory() { SetProgressBoxFactory(this); }
    ~CRecordingBoxFactory() override { SetProgressBoxFactory(nullptr); }
    std::unique_ptr<CProgressDisplay> CreateProgressBox() override { return std::make_unique<CRecordingBox>(log); }
    std::vector<std::string> log;
};

TEST_F(FloxwebXmlTest, SetupShowsItsStepsAndAnUncreatableFileIsSaidInABox)
{
    AddDevice(AddSite("S"), AddDataSrc("Logger", 0x0020, 1), kLoggerNID, "Logger");
    CRecordingBoxFactory boxes;
    {
        CFloxwebLIVE client;
        EXPECT_TRUE(client.SetupDevices(doc));
    }
    const std::vector<std::string> expected = {
        "hide", "0:FloxwebLIVE", "1:Status", "2:Body", "2:Setup FloxwebLIVE device...  Please wait.", "show",
        "1:Creating device xml file...", "show", "1:Posting device xml file...", "show", "hide"};
    EXPECT_EQ(boxes.log, expected);

    // A folder where the document should go.
    const std::string path = CFloxwebLIVEXMLFile::MakeSetupFilePath(doc.GetPathName()).GetString();
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    CFloxwebLIVE client;
    EXPECT_FALSE(client.SetupDevices(doc));
    std::filesystem::remove(path);
    EXPECT_TRUE(shell.Showed("Fail opening file '" + path + "'.")) << shell.boxes.size();
}

TEST_F(FloxwebXmlTest, ALoggerWhoseChildrenAreAllDevicesHasAnEmptySensorList)
{
    const int logger = AddDataSrc("Logger", 0x0020, 1);
    const int own = AddDataSrc("Own", 0x0030, 1);
    CKiv_DevNode& node = AddDevice(AddSite("S"), logger, kLoggerNID, "Logger");
    AddChild(node, own, kSensorNID, -1);
    CFloxwebLIVE client;
    client.SetProjectUUID(kProjectUUID);
    ASSERT_TRUE(client.SetupDevices(doc));  // no service configured
    const std::string text = ReadText(CFloxwebLIVEXMLFile::MakeSetupFilePath(doc.GetPathName()).GetString());
    EXPECT_NE(text.find(std::string("<SensorList><DevUID>") + kProjectUUID + "_0x0020</DevUID></SensorList>"),
              std::string::npos)
        << text;
    EXPECT_TRUE(shell.DiagHas("***XMLWriteDev_SensorList: Empty secondary parmlist."));
}

TEST_F(FloxwebXmlTest, DataDocumentTakesSamplesAfterThePostTimeUpToTheLimit)
{
    const int src = AddDataSrc("Logger", 0x0021, 2);
    const long long start = 1309435200;  // 30 June 2011 12:00:00 UTC
    std::vector<CTimeStampData> samples;
    for (int i = 0; i < 2500; ++i)
        samples.push_back(Sample(start + 60LL * i, 0.05 * i));
    Store(src, 0, samples);
    Store(src, 1, {Sample(start + 1, 12.5)});
    Parm(src, 0).SetPostTime(CTime(static_cast<__time64_t>(start)));
    Parm(src, 1).SetPostTime(CTime(static_cast<__time64_t>(start - 10)));

    int count = 0;
    const std::string text = DataDocument(src, 1000, -1, count);
    // The sample at the post time is not posted; the next 1000 are, and
    // the second parameter waits for the next document.
    EXPECT_EQ(count, 1000);
    EXPECT_EQ(text.find("<TStamp>20110630120000</TStamp>"), std::string::npos);
    EXPECT_NE(text.find("<Data><TStamp>20110630120100</TStamp><Value>5.00000000e-002</Value></Data>"),
              std::string::npos);
    EXPECT_EQ(Parm(src, 0).GetPostTime().GetTime(), start + 60LL * 1000);
    EXPECT_EQ(Parm(src, 1).GetPostTime().GetTime(), start - 10);
    EXPECT_EQ(text.find("<ParmNo>2</ParmNo>"), std::string::npos);

    // Posted unescaped, the service reads the same samples back.
    FloxwebSim sim;
    ASSERT_TRUE(sim.Start());
    Profile().m_strFloxwebLIVEURL = sim.Url().c_str();
    CFloxwebLIVE client;
    ASSERT_TRUE(client.floxwebLIVE_XMLFilePOST(m_dataPath.c_str(), CFloxwebLIVE::kUploadEndpoint, FALSE));
    EXPECT_TRUE(sim.WaitEvent(std::string("UPLOAD dev=") + kProjectUUID + "_0x0021 parms=1 samples=1000")) << sim.Log();
    EXPECT_TRUE(sim.HasEvent("parm=1 tstamp=20110630121000 value=0.5")) << sim.Log();

    // The next document goes on from there; one parameter asked for.
    const std::string next = DataDocument(src, 1000, 1, count);
    EXPECT_EQ(count, 1);
    EXPECT_NE(next.find("<ParmList><Parm><ParmNo>2</ParmNo><DataList><Data><TStamp>20110630120001</TStamp>"
                        "<Value>1.25000000e0001</Value></Data></DataList></Parm></ParmList>"),
              std::string::npos)
        << next;
}

TEST_F(FloxwebXmlTest, InvalidAndDuplicateSamplesAreLeftOut)
{
    const int src = AddDataSrc("Logger", 0x0022, 3);
    const long long t = 1309435200;
    // Good, then bad: the good ones go, the post time moves to the last
    // bad one read. All bad: nothing goes and the post time stays.
    Store(src, 0, {Sample(t + 1, 1.0), Sample(t + 2, 2.0), Sample(t + 3, 3.0, CTimeStampData::kError),
                   Sample(t + 4, 4.0, CTimeStampData::kNotValid)});
    Store(src, 1, {Sample(t + 1, 1.0, CTimeStampData::kBad), Sample(t + 2, 2.0, CTimeStampData::kNoData)});
    for (int p = 0; p < 3; ++p)
        Parm(src, p).SetPostTime(CTime(static_cast<__time64_t>(t)));
    int count = 0;
    std::string text = DataDocument(src, 1000, -1, count);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(Parm(src, 0).GetPostTime().GetTime(), t + 4);
    EXPECT_EQ(Parm(src, 1).GetPostTime().GetTime(), t);
    // A parameter whose files hold nothing new has an empty data list; one
    // without files has no element.
    EXPECT_NE(text.find("<Parm><ParmNo>2</ParmNo><DataList></DataList></Parm>"), std::string::npos) << text;
    EXPECT_EQ(text.find("<ParmNo>3</ParmNo>"), std::string::npos) << text;

    // With the setting off, bad samples go too.
    Profile().m_bIgnoreInvalidData = FALSE;
    Parm(src, 1).SetPostTime(CTime(static_cast<__time64_t>(t)));
    text = DataDocument(src, 1000, 1, count);
    EXPECT_EQ(count, 2);

    // Samples out of time order: a time not later than the last one taken
    // is a duplicate, and said so.
    StoreRaw(src, 2, {Sample(t + 1, 1.0), Sample(t + 3, 3.0), Sample(t + 2, 2.0), Sample(t + 3, 3.5),
                      Sample(t + 4, 4.0)});
    text = DataDocument(src, 1000, 2, count);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(text.find("<TStamp>20110630120002</TStamp>"), std::string::npos) << text;
    EXPECT_TRUE(shell.DiagHas("Duplicate data found in '")) << shell.diag;
    Profile().m_bFilterTimeOrder = FALSE;
    Parm(src, 2).SetPostTime(CTime(static_cast<__time64_t>(t)));
    text = DataDocument(src, 1000, 2, count);
    EXPECT_EQ(count, 5);
}

TEST_F(FloxwebXmlTest, DisabledParametersAreSkippedAndAMissingDataFileFailsTheDocument)
{
    const int src = AddDataSrc("Logger", 0x0023, 2);
    const long long t = 1309435200;
    Store(src, 0, {Sample(t + 1, 1.0)});
    Store(src, 1, {Sample(t + 1, 2.0)});
    Parm(src, 0).SetEnabled(FALSE);
    Parm(src, 0).SetPostTime(CTime(static_cast<__time64_t>(t)));
    Parm(src, 1).SetPostTime(CTime(static_cast<__time64_t>(t)));
    int count = 0;
    const std::string text = DataDocument(src, 1000, -1, count);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(text.find("<ParmNo>1</ParmNo>"), std::string::npos);

    CFloxwebLIVEXMLFile file(m_dataPath.c_str());
    CTime last(static_cast<__time64_t>(77));
    const CTime epoch(static_cast<__time64_t>(0));
    EXPECT_EQ(file.XMLWriteDataFile((m_dataPath + ".missing").c_str(), epoch, epoch, 10, last), -1);
    EXPECT_EQ(last.GetTime(), 77);
    // A damaged file (not a data file at all) reads as one that cannot be
    // opened.
    std::ofstream(m_dataPath + ".bad", std::ios::binary) << std::string(400, 'x');
    EXPECT_EQ(file.XMLWriteDataFile((m_dataPath + ".bad").c_str(), epoch, epoch, 10, last), -1);
}

} // namespace
