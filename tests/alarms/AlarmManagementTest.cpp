// The alarm manager's work on a project's alarms without its window: the
// contact lists it edits in bulk and the alarm report it writes, read line
// by line against a fixture.

#include "AlarmStrings.h"

#include "alarms/AlarmContacts.h"
#include "alarms/AlarmReport.h"
#include "alarms/CAlarmObj.h"
#include "alarms/CAlarmObjArray.h"
#include "alarms/CThresholdAlarmFactory.h"
#include "tests/datasrc/DataSrcTestDoubles.h"

#include "datasrc/CParmObj.h"
#include "drivers/base/sampledb/CParmData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

using datasrctest::CTestAcquisitionServices;
using datasrctest::CTestDataSrc;
using datasrctest::CTestParmSrc;

std::vector<std::string> Addresses(const CAlarmAct& act)
{
    std::vector<std::string> out;
    for (int i = 0; i < act.GetAddresses().GetSize(); ++i)
        out.emplace_back(act.GetAddresses().GetAt(i));
    return out;
}

std::unique_ptr<CAlarmObj> MessageAlarm(int nFirstType, int nSecondType)
{
    auto alarm = std::make_unique<CAlarmObj>();
    alarm->GetAction(0)->SetType(nFirstType);
    alarm->GetAction(1)->SetType(nSecondType);
    return alarm;
}

TEST(AlarmContacts, AddingDeletingAndReplacingAddresses)
{
    const CAlarmContactFilter email{TRUE, FALSE};
    const CAlarmContactFilter both{TRUE, TRUE};
    const CAlarmContactFilter sms{FALSE, TRUE};
    const CAlarmContactFilter none{FALSE, FALSE};

    // Equal but for letter case or blanks around the entry: nothing added.
    auto alarm = MessageAlarm(CAlarmAct::kSendEmail, CAlarmAct::kSendSMS);
    alarm->GetAction(0)->GetAddresses().Add("  Ops@Lake.test ");
    EXPECT_TRUE(AddAlarmAddress(*alarm, "ops@lake.test", email));
    EXPECT_EQ(Addresses(*alarm->GetAction(0)), (std::vector<std::string>{"  Ops@Lake.test "}));

    // With both kinds chosen, only the first matching action takes it.
    EXPECT_TRUE(AddAlarmAddress(*alarm, "duty@lake.test", both));
    EXPECT_EQ(alarm->GetAction(0)->GetAddresses().GetSize(), 2);
    EXPECT_EQ(alarm->GetAction(1)->GetAddresses().GetSize(), 0);
    EXPECT_TRUE(AddAlarmAddress(*alarm, "+15550100", sms));
    EXPECT_EQ(Addresses(*alarm->GetAction(1)), (std::vector<std::string>{"+15550100"}));

    // Neither kind chosen: nothing matches, nothing changes.
    EXPECT_FALSE(AddAlarmAddress(*alarm, "x@lake.test", none));
    EXPECT_FALSE(CAlarmContactFilter(none).Lists(*alarm));
    EXPECT_EQ(alarm->GetAction(0)->GetAddresses().GetSize(), 2);

    // Deleting removes every equal entry.
    alarm->GetAction(0)->GetAddresses().Add("DUTY@lake.test");
    EXPECT_TRUE(DeleteAlarmAddress(*alarm, "duty@lake.test", email));
    EXPECT_EQ(Addresses(*alarm->GetAction(0)), (std::vector<std::string>{"  Ops@Lake.test "}));

    // Replacing takes the first message action whatever the filter.
    auto smsFirst = MessageAlarm(CAlarmAct::kSendSMS, CAlarmAct::kSendEmail);
    EXPECT_TRUE(ReplaceAlarmAddresses(*smsFirst, {"+1", "+2"}));
    EXPECT_EQ(Addresses(*smsFirst->GetAction(0)), (std::vector<std::string>{"+1", "+2"}));
    EXPECT_EQ(std::string(JoinAlarmAddresses(*smsFirst, both)), "+1\r\n+2\r\n");
    EXPECT_EQ(std::string(JoinAlarmAddresses(*smsFirst, email)), "");
    auto noMessage = MessageAlarm(CAlarmAct::kFlashMessage, CAlarmAct::kNone);
    EXPECT_FALSE(ReplaceAlarmAddresses(*noMessage, {"+1"}));
}

TEST(AlarmContacts, AddressTextSplitsIntoLines)
{
    struct Case {
        const char* text;
        bool trim;
        std::vector<std::string> lines;
    };
    for (const Case& c : {
             Case{"", false, {}},
             Case{"  a@x \r\n\r\n b@x\r\n ", false, {"a@x ", " b@x"}},
             Case{"  a@x \r\n\r\n b@x\r\n ", true, {"a@x", "b@x"}},
             Case{"a@x,b@x;c@x", false, {"a@x,b@x;c@x"}},
             Case{"Émile <e@x>\nzoë@x", false, {"Émile <e@x>", "zoë@x"}},
         }) {
        std::vector<std::string> lines;
        for (const CString& line : SplitAddressLines(c.text, c.trim))
            lines.emplace_back(line);
        EXPECT_EQ(lines, c.lines) << c.text;
    }
}

TEST(AlarmContacts, TenThousandAddressesAreKeptAsTyped)
{
    auto alarm = MessageAlarm(CAlarmAct::kSendEmail, CAlarmAct::kNone);
    std::string text;
    for (int i = 0; i < 10000; ++i)
        text += "user" + std::to_string(i) + "@lake.test\r\n";
    for (const CString& line : SplitAddressLines(text.c_str(), false))
        AddAlarmAddress(*alarm, line, CAlarmContactFilter{});
    ASSERT_EQ(alarm->GetAction(0)->GetAddresses().GetSize(), 10000);
    EXPECT_EQ(std::string(alarm->GetAction(0)->GetAddresses().GetAt(9999)), "user9999@lake.test");
}

TEST(AlarmReport, ThePathReplacesTheProjectExtension)
{
    for (const auto& [project, report] : std::vector<std::pair<const char*, const char*>>{
             {"/data/Lake.qpr", "/data/Lake_alarm.txt"},
             {"/data/Lake", "/data/Lake_alarm.txt"},
             {"/data/v1.2/Lake", "/data/v1_alarm.txt"},
             {".qpr", ".qpr_alarm.txt"},
         })
        EXPECT_EQ(std::string(MakeAlarmReportPath(project)), report) << project;
}

// A project of three devices: one with an e-mail alarm, an alarm without
// message actions and an SMS data-flag alert; one disabled without alarms;
// one deleted.
class AlarmReportProject : public ::testing::Test {
protected:
    AlarmReportProject()
    {
        SetSettingsServices(&settings);
        InstallAlarmStrings();
        CTestDataSrc& north = AddDevice("North", 7);
        CParmObj& level = AddParm(north, "Level", "m", 2);
        auto high = MessageAlarm(CAlarmAct::kSendEmail, CAlarmAct::kNone);
        high->SetEnabled(TRUE);
        high->SetCondType(CAlarmObj::kHighThreshold);
        high->SetCount(3);
        high->GetCond().SetSetValue1(10.5);
        high->GetCond().SetResetValue(9.25);
        high->GetAction(0)->GetAddresses().Add("ops@lake.test");
        high->GetAction(0)->GetAddresses().Add("duty@lake.test");
        high->GetAction(0)->SetMessage("Level high");
        AddAlarm(level, std::move(high)).SetActive(TRUE);
        auto flashOnly = MessageAlarm(CAlarmAct::kFlashMessage, CAlarmAct::kNone);
        AddAlarm(level, std::move(flashOnly));

        CParmObj& rain = AddParm(north, "Rain", "mm", 1);
        rain.SetEnabled(FALSE);
        auto flag = MessageAlarm(CAlarmAct::kSendSMS, CAlarmAct::kFlashMessage);
        flag->SetCondType(CAlarmObj::kDataFlag);
        flag->SetCategory(CAlarmObj::kAlert);
        flag->SetCount(1);
        flag->GetCond().SetFlagIndex(2);
        flag->GetCond().SetRangeCond(TRUE);
        flag->GetCond().SetSetValue2(4.0);
        flag->GetAction(0)->GetAddresses().Add("+15550100");
        flag->GetAction(0)->SetMessage("Rain gauge error");
        flag->GetAction(1)->SetFlashMessage("Check the gauge");
        AddAlarm(rain, std::move(flag));

        CTestDataSrc& south = AddDevice("South", 8);
        south.SetEnabled(FALSE);
        AddParm(south, "Level", "m", 2);

        CTestDataSrc& gone = AddDevice("Gone", 9);
        gone.SetOptionBit(CBaseDataSrc::kOptionDeleted, TRUE);
        AddAlarm(AddParm(gone, "Level", "m", 2), MessageAlarm(CAlarmAct::kSendEmail, CAlarmAct::kNone));
    }
    ~AlarmReportProject() override
    {
        dataSrcs.clear();
        AfxSetStringResolver({});
        SetSettingsServices(nullptr);
    }

    CTestDataSrc& AddDevice(const char* name, WORD wID)
    {
        parmSrcs.push_back(std::make_unique<CTestParmSrc>(services));
        parmSrcs.back()->SetDeviceID(wID);
        dataSrcs.push_back(std::make_unique<CTestDataSrc>(parmSrcs.back().get()));
        dataSrcs.back()->SetName(name);
        return *dataSrcs.back();
    }
    CParmObj& AddParm(CTestDataSrc& dataSrc, const char* name, const char* unit, int nPrecision)
    {
        auto* pParm = new CParmObj;
        pParm->SetCustomText(TRUE);
        pParm->SetLongName(name);
        pParm->SetLongUnit(unit);
        pParm->SetPrecision(nPrecision);
        caches.push_back(std::make_unique<CParmData>());
        pParm->SetParmData(caches.back().get());
        dataSrc.InsertParmObj(pParm, -1);
        return *pParm;
    }
    // The alarm takes its names and precision from the parameter as a
    // checked sample gives them.
    static CAlarmObj& AddAlarm(CParmObj& parm, std::unique_ptr<CAlarmObj> alarm)
    {
        auto& alarms = dynamic_cast<CAlarmObjArray&>(*parm.GetParmData()->GetAlarmList());
        alarm->Check(CTimeStampData(0, CTime(1'700'000'000), 0.0), &parm);
        alarm->SetActive(FALSE);
        CAlarmObj& added = *alarm;
        alarms.Add(std::move(alarm));
        return added;
    }
    std::vector<CBaseDataSrc*> DataSrcs() const
    {
        std::vector<CBaseDataSrc*> out;
        for (const auto& dataSrc : dataSrcs)
            out.push_back(dataSrc.get());
        return out;
    }

    CSettingsSet settings;
    CThresholdAlarmRegistration registration;
    CTestAcquisitionServices services;
    std::vector<std::unique_ptr<CTestParmSrc>> parmSrcs;
    std::vector<std::unique_ptr<CParmData>> caches;
    std::vector<std::unique_ptr<CTestDataSrc>> dataSrcs;
};

std::vector<std::string> CrLfLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
    return lines;
}

TEST_F(AlarmReportProject, TheReportMatchesTheFixtureLineByLine)
{
    const CTime now(1'700'000'000);
    std::ifstream in(QUORIX_FIXTURES_DIR "/alarm_report.txt", std::ios::binary);
    std::string fixture((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(fixture.empty());
    fixture.replace(fixture.find("<time>"), 6, std::string(now.Format("%x %X")));

    const std::string path = (std::filesystem::temp_directory_path() / "quorix-alarm-report-Lake_alarm.txt").string();
    ASSERT_TRUE(WriteAlarmReport(path.c_str(), FormatAlarmReport("Lake", DataSrcs(), now)));
    std::ifstream written(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);

    const std::vector<std::string> expected = CrLfLines(fixture);
    const std::vector<std::string> lines = CrLfLines(text);
    for (std::size_t i = 0; i < std::max(expected.size(), lines.size()); ++i) {
        EXPECT_EQ(i < lines.size() ? lines[i] : "<none>", i < expected.size() ? expected[i] : "<none>")
            << "line " << i + 1;
    }
}

TEST_F(AlarmReportProject, AReportThatCannotBeCreatedLeavesNothing)
{
    const std::string path = "/nonexistent-folder/Lake_alarm.txt";
    EXPECT_FALSE(WriteAlarmReport(path.c_str(), FormatAlarmReport("Lake", DataSrcs(), CTime(1'700'000'000))));
    EXPECT_FALSE(std::filesystem::exists(path));
}

} // namespace
