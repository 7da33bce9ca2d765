// The new-device wizard in the running program, against a simulated Pelk
// logger that keeps a channel program (tests/sim/prog_sim.py) on COM3: the
// logger found, programmed and added, with its battery or with sensors
// added through their dialogs and then read, a second pass through the
// Summary page, Cancel after the logger was made.

#include "NewDevWizTestSupport.h"

#include "tests/shell/QuorixAppFixture.h"
#include "tests/sim/PtyPair.h"
#include "tests/sim/SimProcess.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/SystemPython.h"
#include "tests/support/TreeMouse.h"

#include "comm/CCommConnection.h"
#include "comm/CCommOption.h"
#include "comm/CCommPortInfo.h"
#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CParmObj.h"
#include "drivers/instruments/import/CGenImportConfig.h"
#include "drivers/instruments/lab/CLabResultConfig.h"
#include "core/CTimeStampData.h"
#include "setup/CAddSDI12Dlg.h"
#include "setup/newdev/CAdd420maParmDlg.h"
#include "setup/newdev/CAddmVParmDlg.h"
#include "datasrc/CScheduleFactory.h"
#include "datasrc/CScheduler.h"
#include "settings/CAppProfile.h"
#include "settings/CPersistProfile.h"
#include "settings/SettingsServices.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

using namespace newdevwiz_test;

constexpr DWORD kTypePelk = 0x10084;
constexpr DWORD kPelkLibraryType = 0x100001;
// The log interval the Pelk page gives the logger.
constexpr int kLogSeconds = 1800;
// Seconds a port has to answer.
constexpr int kReplyTimeout = 1;

// How many of this process's open files are the terminal at path.
int OpenCount(const std::string& path)
{
    std::error_code error;
    const fs::path target = fs::canonical(path, error);
    int nCount = 0;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd", error)) {
        std::error_code linkError;
        if (fs::read_symlink(entry.path(), linkError) == target)
            ++nCount;
    }
    return nCount;
}

std::string FileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The data sources' schedule maker, counting the sample and log schedules
// alive: each data source holds two, so the count tells how many data
// sources were made and not deleted.
class CCountingScheduleFactory : public CScheduleFactory {
public:
    // The count is shared with the schedules: a data source the project
    // keeps is deleted when the project closes, after this factory is gone.
    class CCountedScheduler : public CScheduler {
    public:
        explicit CCountedScheduler(std::shared_ptr<int> pLive) : m_pLive(std::move(pLive)) { ++*m_pLive; }
        ~CCountedScheduler() override { --*m_pLive; }

    private:
        std::shared_ptr<int> m_pLive;
    };

    CCountingScheduleFactory() : m_pPrevious(GetDataSrcScheduleFactory()) { SetDataSrcScheduleFactory(this); }
    ~CCountingScheduleFactory() override { SetDataSrcScheduleFactory(m_pPrevious); }
    CCountingScheduleFactory(const CCountingScheduleFactory&) = delete;
    CCountingScheduleFactory& operator=(const CCountingScheduleFactory&) = delete;

    std::unique_ptr<CDataSrcSchedule> CreateSchedule() override { return std::make_unique<CCountedScheduler>(m_pLive); }
    // Data sources alive that were made while this maker was registered.
    int LiveDataSrcs() const { return *m_pLive / 2; }

private:
    std::shared_ptr<int> m_pLive = std::make_shared<int>(0);
    CDataSrcScheduleFactory* m_pPrevious;
};

class NewDevWizardAppTest : public QuorixAppTest {
protected:
    void SetUp() override
    {
        QuorixAppTest::SetUp();
        std::string error;
        ASSERT_TRUE(logger.Start(QUORIX_SOURCE_DIR "/tests/sim/prog_sim.py",
                                 {"--device", "addr=5,id=4660,model=7400,ver=1/5" + LogMemoryFields()}, error))
            << error;
        com3 = std::make_unique<CScopedComPort>(3, logger.PtyPath());
        projectPath = MakeProject("Lake.qpr");
        ASSERT_TRUE(Start({projectPath.string()}));
        CDocTemplate* projects = app->GetProjectTemplate();
        POSITION pos = projects->GetFirstDocPosition();
        doc = dynamic_cast<CQuorixDoc*>(projects->GetNextDoc(pos));
        ASSERT_NE(doc, nullptr);
        responder.ClearMessageBoxes();
    }

    // The user's walk through the open wizard; when it fails part way the
    // wizard is cancelled, so that the command comes back.
    void ExpectWizard(std::function<void(CWnd&)> walk)
    {
        responder.ExpectWindow([walk](CWnd& window) {
            walk(window);
            if (::testing::Test::HasFatalFailure())
                Press(window, IDCANCEL);
        });
    }

    // Device fields of the logger's log memory, each after a comma.
    virtual std::string LogMemoryFields() const { return ""; }

    // From the selection page to the Summary page of a Pelk logger at
    // address 5 on COM3 with its battery channel, logging every 30 minutes.
    static void WalkToSummary(CWnd& window)
    {
        ASSERT_NO_FATAL_FAILURE(WalkToLoggerPage(window));
        CUserInput::Press(ActivePage(window), CNewDevWizPelkPg::IDC_ADD_BATTERY);
        ASSERT_NO_FATAL_FAILURE(LogEveryHalfHourThenSummary(window));
    }

    // From the selection page to the logger page of a Pelk logger at
    // address 5 on COM3.
    static void WalkToLoggerPage(CWnd& window)
    {
        ChooseDevice(window, kTypePelk);
        Press(window, kNext);
        ASSERT_EQ(ActivePageID(window), CNewDevWizDevDescPg::IDD);
        CUserInput::Type(ActivePage(window), CNewDevWizDevDescPg::IDC_ADDR, "5");
        Press(window, kNext);
        ASSERT_EQ(ActivePageID(window), CNewDevWizCommConnPg::IDD);
        Press(window, kNext);
        ASSERT_EQ(ActivePageID(window), CNewDevWizCommPortPg::IDD);
        CUserInput::Choose(ActivePage(window), CNewDevWizCommPortPg::IDC_PORT, 2);
        Press(window, kNext);
        ASSERT_EQ(ActivePageID(window), CNewDevWizPelkPg::IDD);
    }

    // On the logger page: log and sample every 30 minutes, and Next.
    static void LogEveryHalfHourThenSummary(CWnd& window)
    {
        CUserInput::Type(ActivePage(window), CNewDevWizPelkPg::IDC_LOG_INTERVAL, "30");
        CUserInput::Type(ActivePage(window), CNewDevWizPelkPg::IDC_SAMPLE_INTERVAL, "30");
        Press(window, kNext);
        ASSERT_EQ(ActivePageID(window), CNewDevWizSumaryPg::IDD);
    }

    // Next on the Summary page, answering Yes to the question about the
    // logger's program and data.
    void CreateFromSummary(CWnd& window)
    {
        responder.AnswerMessageBox(IDYES);
        Press(window, kNext);
    }

    CSimProcess logger;
    std::unique_ptr<CScopedComPort> com3;
    fs::path projectPath;
    CQuorixDoc* doc = nullptr;
};

// A parameter unticked on the unit page is left out of the added logger.
TEST_F(NewDevWizardAppTest, UntickedParameterIsLeftOut)
{
    std::vector<DWORD> reported;
    DWORD dwUnticked = 0;
    ExpectWizard([&](CWnd& window) {
        ASSERT_NO_FATAL_FAILURE(WalkToSummary(window));
        // A 4-20 mA sensor beside the battery, for two parameters.
        Press(window, kBack);
        ASSERT_EQ(ActivePageID(window), CNewDevWizPelkPg::IDD);
        responder.ExpectWindow([](CWnd& dlg) {
            CUserInput::Choose(dlg, CAdd420maParmDlg::IDC_CHANNEL, 1);
            CUserInput::Press(dlg, IDOK);
        });
        CUserInput::Press(ActivePage(window), CNewDevWizPelkPg::IDC_ADD_420MA);
        Press(window, kNext);
        ASSERT_EQ(ActivePageID(window), CNewDevWizSumaryPg::IDD);
        CreateFromSummary(window);
        ASSERT_EQ(ActivePageID(window), CNewDevWizSontekUnitPg::IDD) << DiagText();
        auto& page = static_cast<CNewDevWizSontekUnitPg&>(ActivePage(window));
        CParmTreeCtrl& tree = page.GetParmTree();
        std::vector<HTREEITEM> items;
        for (HTREEITEM h = tree.GetChildItem(tree.GetRootItem()); h != nullptr; h = tree.GetNextSiblingItem(h))
            items.push_back(h);
        ASSERT_GE(items.size(), 2U);
        for (int i = 0; i < page.GetNIDs().GetSize(); ++i)
            reported.push_back(page.GetNIDs().GetAt(i));
        dwUnticked = reported.front();
        tree.EnsureVisible(items.front());
        const CPoint box = TreeMouse(tree).CheckBoxOf(items.front());
        ASSERT_GE(box.x, 0);
        TreeMouse(tree).Click(box);
        Screenshot(window, "units");
        Press(window, kNext);
        ASSERT_EQ(ActivePageID(window), CNewDevWizDetSumaryPg::IDD);
        Press(window, kFinish);
    });
    EXPECT_EQ(doc->AddNewDevice(), 1);
    ASSERT_EQ(doc->GetDataSrcCount(), 1);
    CBaseDataSrc* pAdded = doc->GetDataSrc(0);
    EXPECT_EQ(pAdded->GetParmObjCount(), static_cast<int>(reported.size()) - 1);
    for (int i = 0; i < pAdded->GetParmObjCount(); ++i)
        EXPECT_NE(pAdded->GetParmObj(i)->GetDevParmNID(), dwUnticked) << i;
}

// The Pelk logger is made as the logger of the device library, found on
// COM3, programmed and added; it is scheduled at the log interval it
// reported, saved with the project, there when the project opens again,
// and read.
TEST_F(NewDevWizardAppTest, PelkLoggerIsFoundAndAdded)
{
    const int nDevID = doc->NewDevUniqueID();
    const std::string name = "Pelk-" + std::to_string(nDevID);
    std::vector<std::string> summary;
    std::string interval;
    int nParmsListed = 0;
    ExpectWizard([&](CWnd& window) {
        ASSERT_NO_FATAL_FAILURE(WalkToSummary(window));
        for (int nID : {CNewDevWizSumaryPg::IDC_DEVICE, CNewDevWizSumaryPg::IDC_DESC,
                        CNewDevWizSumaryPg::IDC_COMMUNICATION}) {
            CString text;
            ActivePage(window).GetDlgItemText(nID, text);
            summary.emplace_back(text.GetString());
        }
        Screenshot(window, "summary");
        CreateFromSummary(window);
        ASSERT_EQ(ActivePageID(window), CNewDevWizSontekUnitPg::IDD) << DiagText();
        Press(window, kNext);
        ASSERT_EQ(ActivePageID(window), CNewDevWizDetSumaryPg::IDD);
        CString text;
        ActivePage(window).GetDlgItemText(CNewDevWizDetSumaryPg::IDC_LOG_INTERVAL, text);
        interval = text.GetString();
        nParmsListed = static_cast<CListBox*>(ActivePage(window).GetDlgItem(CNewDevWizDetSumaryPg::IDC_PARMS))
                           ->GetCount();
        Screenshot(window, "detected");
        Press(window, kFinish);
    });
    EXPECT_EQ(doc->AddNewDevice(), 1);
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    ASSERT_EQ(summary.size(), 3U);
    EXPECT_EQ(summary[0], "Pelk");
    EXPECT_EQ(summary[1], name);
    EXPECT_TRUE(Contains(summary[2], "COM3")) << summary[2];
    EXPECT_EQ(interval, "30");
    ASSERT_EQ(doc->GetDataSrcCount(), 1);
    CBaseDataSrc* pAdded = doc->GetDataSrc(0);
    EXPECT_EQ(nParmsListed, pAdded->GetParmObjCount());
    EXPECT_EQ(pAdded->GetDevType(), kPelkLibraryType);
    EXPECT_EQ(pAdded->GetDeviceID(), nDevID);
    EXPECT_EQ(std::string(pAdded->GetName()), name);
    EXPECT_GT(pAdded->GetParmObjCount(), 0);
    EXPECT_EQ(pAdded->GetSampleInterval(), kLogSeconds);
    EXPECT_EQ(doc->m_StorageArray.GetSize(), 1);
    EXPECT_EQ(OpenCount(logger.PtyPath()), 0);

    app->CloseAllDocuments(TRUE);
    auto* reopened = dynamic_cast<CQuorixDoc*>(app->OpenDocumentFile(projectPath.c_str()));
    ASSERT_NE(reopened, nullptr);
    ASSERT_EQ(reopened->GetDataSrcCount(), 1);
    EXPECT_EQ(std::string(reopened->GetDataSrc(0)->GetName()), name);
    EXPECT_EQ(reopened->GetDataSrc(0)->GetDevType(), kPelkLibraryType);
    // The reopened logger is read: its log is asked for, without a word to
    // the user.
    responder.ClearMessageBoxes();
    const int nLogReadsBefore = logger.CountEvents("cmd=38");
    EXPECT_NE(reopened->InterrogateDevice(0, TRUE, FALSE), 0);
    EXPECT_GT(logger.CountEvents("cmd=38"), nLogReadsBefore);
    EXPECT_TRUE(Messages().empty()) << Messages().front();
}

// The logger's log memory for the sensors the next test adds: the last
// hour's records every 15 minutes of the 4-20 mA sensor, the mV sensor, the
// SDI-12 level transducer (level and temperature) and the battery; the
// values go to a file in the home folder.
class NewDevWizardSensorsAppTest : public NewDevWizardAppTest {
protected:
    static constexpr long kLogStep = 900;

    std::string LogMemoryFields() const override
    {
        const long start = static_cast<long>(std::time(nullptr)) / kLogStep * kLogStep - 3 * kLogStep;
        return ",logch=0:1/1:1/8:2/7:1,logn=4,logstart=" + std::to_string(start) +
               ",logstep=" + std::to_string(kLogStep) + ",logvalues=" + ValuesFile().string();
    }

    fs::path ValuesFile() const { return home.Path() / "logged-values.txt"; }

    // Chooses the entry of the dialog's list that reads text.
    static void ChooseText(CWnd& dlg, int nID, LPCTSTR text)
    {
        const int nIndex = static_cast<CComboBox*>(dlg.GetDlgItem(nID))->FindStringExact(-1, text);
        ASSERT_GE(nIndex, 0) << text;
        CUserInput::Choose(dlg, nID, nIndex);
    }

    // The last record the simulator made: its time and values in channel
    // order.
    std::pair<long, std::vector<double>> LastLogged() const
    {
        std::pair<long, std::vector<double>> last{0, {}};
        std::istringstream lines(FileBytes(ValuesFile()));
        for (std::string line; std::getline(lines, line);) {
            std::istringstream words(line);
            std::pair<long, std::vector<double>> record{0, {}};
            if (!(words >> record.first))
                continue;
            for (double value = 0; words >> value;)
                record.second.push_back(value);
            last = record;
        }
        return last;
    }

    // The second-generation program the logger took (its firmware, the
    // model code 7400, is later than 8.00), sensor by sensor: the library
    // device type, the connection type, the address byte and the NIDs of
    // its parameter records.
    struct ProgramSensor {
        int nDevType = 0;
        int nConnType = 0;
        int nAddress = 0;
        std::vector<unsigned> nids;
        bool operator==(const ProgramSensor&) const = default;
    };
    static std::vector<unsigned> HexBytes(const std::string& hex)
    {
        std::vector<unsigned> bytes;
        for (size_t i = 0; i + 1 < hex.size(); i += 2)
            bytes.push_back(static_cast<unsigned>(std::stoul(hex.substr(i, 2), nullptr, 16)));
        return bytes;
    }
    std::vector<ProgramSensor> ProgrammedSensors() const
    {
        std::vector<ProgramSensor> sensors;
        for (const std::string& event : logger.Events()) {
            if (event.find("V2 START") != std::string::npos)
                sensors.clear();
            size_t at = event.find("V2 SENS ");
            if (at != std::string::npos) {
                std::istringstream words(event.substr(at + 8));
                int nIndex = 0;
                std::string hex;
                words >> nIndex >> hex;
                const std::vector<unsigned> r = HexBytes(hex);
                if (r.size() == 20)
                    sensors.push_back({static_cast<int>(r[8]), static_cast<int>(r[9]), static_cast<int>(r[11]), {}});
                continue;
            }
            at = event.find("V2 PARM ");
            if (at == std::string::npos)
                continue;
            std::istringstream words(event.substr(at + 8));
            std::string where;
            std::string hex;
            words >> where >> hex;
            const size_t nSensor = static_cast<size_t>(std::stoul(where.substr(0, where.find('.'))));
            const std::vector<unsigned> r = HexBytes(hex);
            if (nSensor < sensors.size() && r.size() == 40)
                sensors[nSensor].nids.push_back(r[0] | r[1] << 8 | r[2] << 16 | r[3] << 24);
        }
        return sensors;
    }
};

// A 4-20 mA sensor on AD2, an mV sensor on the pair AD4-AD5, an SDI-12
// level transducer at address 0 and the battery, each added through its
// dialog on the logger page, are programmed into the logger, added and
// saved; the reopened logger is read, and each parameter's last value is
// the one the logger logged last.
TEST_F(NewDevWizardSensorsAppTest, SensorsAddedOnTheLoggerPageAreProgrammedAndRead)
{
    std::vector<std::pair<int, int>> channels; // type, channel, as the page lists them
    std::vector<unsigned> sdi12Nids; // the SDI-12 sensor's parameters, as the page lists them
    ExpectWizard([&](CWnd& window) {
        ASSERT_NO_FATAL_FAILURE(WalkToLoggerPage(window));
        CWnd& page = ActivePage(window);
        responder.ExpectWindow([](CWnd& dlg) {
            CUserInput::Choose(dlg, CAdd420maParmDlg::IDC_CHANNEL, 2);
            CUserInput::Press(dlg, IDOK);
        });
        CUserInput::Press(page, CNewDevWizPelkPg::IDC_ADD_420MA);
        responder.ExpectWindow([](CWnd& dlg) {
            ChooseText(dlg, CAddmVParmDlg::IDC_CHANNEL, "AD4-AD5");
            CUserInput::Type(dlg, CAddmVParmDlg::IDC_POINT2_MV, "2500");
            CUserInput::Press(dlg, IDOK);
        });
        CUserInput::Press(page, CNewDevWizPelkPg::IDC_ADD_MV);
        responder.ExpectWindow([](CWnd& dlg) {
            ChooseText(dlg, CAddSDI12Dlg::IDC_SENSOR, "OTT PS1");
            CUserInput::Type(dlg, CAddSDI12Dlg::IDC_ADDRESS, "0");
            CUserInput::Press(dlg, CAddSDI12Dlg::IDC_OK);
        });
        CUserInput::Press(page, CNewDevWizPelkPg::IDC_ADD_SDI12);
        CUserInput::Press(page, CNewDevWizPelkPg::IDC_ADD_BATTERY);
        const C420maConfigPtrArray& list = static_cast<CNewDevWizPelkPg&>(page).GetChannelList();
        for (int i = 0; i < list.GetSize(); ++i)
            channels.emplace_back(list.GetAt(i)->m_nType, list.GetAt(i)->m_nChannel);
        if (list.GetSize() > 2)
            for (int i = 0; i < list.GetAt(2)->GetNumParm(); ++i)
                sdi12Nids.push_back(list.GetAt(2)->GetParmNIDAt(i));
        Screenshot(window, "sensors");
        ASSERT_NO_FATAL_FAILURE(LogEveryHalfHourThenSummary(window));
        CreateFromSummary(window);
        ASSERT_EQ(ActivePageID(window), CNewDevWizSontekUnitPg::IDD) << DiagText();
        Press(window, kNext);
        ASSERT_EQ(ActivePageID(window), CNewDevWizDetSumaryPg::IDD);
        Press(window, kFinish);
    });
    EXPECT_EQ(doc->AddNewDevice(), 1);
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    // Only the question before programming was asked.
    EXPECT_EQ(Messages().size(), 1U) << ::testing::PrintToString(Messages());
    // 4-20 mA on AD2, mV on the pair AD4-AD5 (list entry 18), SDI-12 at
    // address 0, battery.
    EXPECT_EQ(channels, (std::vector<std::pair<int, int>>{{0, 2}, {1, 18}, {8, 0}, {7, 0}}));
    // The logger's program, one sensor a channel: a 4-20 mA sensor on the
    // single-ended input 2, a mV sensor on the pair AD4-AD5 (bit 7 marks
    // a pair), an SDI-12 sensor at address '0' with its two parameters and
    // the battery, each with its parameters.
    const std::vector<ProgramSensor> sensors = ProgrammedSensors();
    ASSERT_EQ(sensors.size(), 4U) << ::testing::PrintToString(logger.Events());
    EXPECT_EQ(sensors[0], (ProgramSensor{1, 7, 0x02, {0x7F0000U}}));
    EXPECT_EQ(sensors[1], (ProgramSensor{4, 8, 0x82, {0x7E0000U}}));
    EXPECT_EQ(sdi12Nids.size(), 2U);
    EXPECT_EQ(sensors[2], (ProgramSensor{5, 21, '0', sdi12Nids}));
    EXPECT_EQ(sensors[3], (ProgramSensor{1, 11, 0x00, {0x230000U}}));
    EXPECT_TRUE(logger.HasEvent("V2 END")) << ::testing::PrintToString(logger.Events());
    ASSERT_EQ(doc->GetDataSrcCount(), 1);
    EXPECT_EQ(doc->GetDataSrc(0)->GetParmObjCount(), 5);

    app->CloseAllDocuments(TRUE);
    auto* reopened = dynamic_cast<CQuorixDoc*>(app->OpenDocumentFile(projectPath.c_str()));
    ASSERT_NE(reopened, nullptr);
    ASSERT_EQ(reopened->GetDataSrcCount(), 1);
    CBaseDataSrc& src = *reopened->GetDataSrc(0);
    responder.ClearMessageBoxes();
    EXPECT_EQ(reopened->InterrogateDevice(0, TRUE, FALSE), CQuorixDoc::kResultNewData) << DiagText();
    EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
    const auto [lastTime, lastValues] = LastLogged();
    ASSERT_EQ(src.GetParmObjCount(), static_cast<int>(lastValues.size()));
    for (int i = 0; i < src.GetParmObjCount(); ++i) {
        const CTimeStampData* pStored = src.GetParmObj(i)->GetLastRec();
        ASSERT_NE(pStored, nullptr) << i;
        EXPECT_EQ(static_cast<long>(pStored->GetTime().GetTime()), lastTime) << i;
        EXPECT_FLOAT_EQ(static_cast<float>(pStored->GetValue()), static_cast<float>(lastValues[static_cast<size_t>(i)]))
            << i;
    }
}

// Back from the unit page and Next on the Summary page again make the
// logger anew; the one made first gives up the port and is deleted, so
// only the second one is left and added.
TEST_F(NewDevWizardAppTest, SecondPassThroughTheSummaryReplacesTheFirstLogger)
{
    CCountingScheduleFactory schedules;
    CBaseDataSrc* pFirst = nullptr;
    int nOpenAfterSecond = -1;
    int nProgramsFirst = 0;
    int nAliveAfterFirst = 0;
    int nAliveAfterSecond = 0;
    ExpectWizard([&](CWnd& window) {
        ASSERT_NO_FATAL_FAILURE(WalkToSummary(window));
        CreateFromSummary(window);
        ASSERT_EQ(ActivePageID(window), CNewDevWizSontekUnitPg::IDD) << DiagText();
        pFirst = Sheet(window).GetDataSrc();
        nProgramsFirst = logger.CountEvents("OP 214");
        nAliveAfterFirst = schedules.LiveDataSrcs();
        Press(window, kBack);
        ASSERT_EQ(ActivePageID(window), CNewDevWizSumaryPg::IDD);
        CreateFromSummary(window);
        ASSERT_EQ(ActivePageID(window), CNewDevWizSontekUnitPg::IDD) << DiagText();
        nOpenAfterSecond = OpenCount(logger.PtyPath());
        nAliveAfterSecond = schedules.LiveDataSrcs();
        Press(window, kNext);
        Press(window, kFinish);
    });
    EXPECT_EQ(doc->AddNewDevice(), 1);
    EXPECT_NE(pFirst, nullptr);
    EXPECT_EQ(nAliveAfterFirst, 1);
    EXPECT_EQ(nAliveAfterSecond, 1);
    EXPECT_EQ(nOpenAfterSecond, 0);
    EXPECT_GT(nProgramsFirst, 0);
    EXPECT_EQ(logger.CountEvents("OP 214"), 2 * nProgramsFirst);
    ASSERT_EQ(doc->GetDataSrcCount(), 1);
    EXPECT_EQ(OpenCount(logger.PtyPath()), 0);
}

// Cancel after the logger was made: the project file is as it was, nothing
// was added and the port is free.
TEST_F(NewDevWizardAppTest, CancelAfterCreationLeavesTheProjectAlone)
{
    doc->OnSaveDocument(projectPath.c_str());
    const std::string before = FileBytes(projectPath);
    ExpectWizard([&](CWnd& window) {
        ASSERT_NO_FATAL_FAILURE(WalkToSummary(window));
        CreateFromSummary(window);
        ASSERT_EQ(ActivePageID(window), CNewDevWizSontekUnitPg::IDD) << DiagText();
        Press(window, IDCANCEL);
    });
    EXPECT_EQ(doc->AddNewDevice(), 0);
    EXPECT_EQ(doc->GetDataSrcCount(), 0);
    EXPECT_EQ(FileBytes(projectPath), before);
    EXPECT_EQ(OpenCount(logger.PtyPath()), 0);
}

// A Sentex chromatograph on this computer is found without a port being
// opened, shown with its one placeholder parameter on the detection
// summary, and added with the page's settings.
TEST_F(NewDevWizardAppTest, SentexRunningLocalIsFoundAndAdded)
{
    int nParmsListed = -1;
    ExpectWizard([&](CWnd& window) {
        ChooseDevice(window, 0x10600);
        for (UINT nPage : {UINT(CNewDevWizDevDescPg::IDD), UINT(CNewDevWizCommConnPg::IDD),
                           UINT(CNewDevWizCommPortPg::IDD), UINT(CNewDevWizSentexPg::IDD)}) {
            Press(window, kNext);
            ASSERT_EQ(ActivePageID(window), nPage);
        }
        CWnd& page = ActivePage(window);
        CUserInput::SetCheck(page, CNewDevWizSentexPg::IDC_RUN_LOCAL, BST_CHECKED);
        CUserInput::SetCheck(page, CNewDevWizSentexPg::IDC_WEB_POSTING, BST_UNCHECKED);
        Press(window, kNext);
        ASSERT_EQ(ActivePageID(window), CNewDevWizSumaryPg::IDD);
        Press(window, kNext);
        ASSERT_EQ(ActivePageID(window), CNewDevWizDetSumaryPg::IDD) << DiagText();
        nParmsListed = static_cast<CListBox*>(ActivePage(window).GetDlgItem(CNewDevWizDetSumaryPg::IDC_PARMS))
                           ->GetCount();
        Screenshot(window, "sentex-detected");
        Press(window, kFinish);
    });
    EXPECT_EQ(doc->AddNewDevice(), 1);
    EXPECT_TRUE(Messages().empty()) << Messages().front();
    EXPECT_EQ(nParmsListed, 1);
    ASSERT_EQ(doc->GetDataSrcCount(), 1);
    CBaseDataSrc* pAdded = doc->GetDataSrc(0);
    EXPECT_EQ(pAdded->GetDevType(), 0x10600U);
    EXPECT_EQ(pAdded->GetParmObjCount(), 1);
    const auto* pConfig = dynamic_cast<const CLabResultConfig*>(pAdded->GetDevConfig());
    ASSERT_NE(pConfig, nullptr);
    EXPECT_EQ(pConfig->m_bRunLocal, 1);
    EXPECT_EQ(pConfig->m_bWebPosting, 0);
}

// In the advanced interface an Inficon DOREVOR is found on COM4 by the
// identity of the copy of the program beside it (tests/sim/keyword_peer.py)
// and added with its one placeholder parameter.
TEST_F(NewDevWizardAppTest, InficonIsFoundByThePeersIdentityAndAdded)
{
    CSimProcess peer;
    std::string error;
    ASSERT_TRUE(peer.Start(QUORIX_SOURCE_DIR "/tests/sim/keyword_peer.py", {}, error)) << error;
    CScopedComPort com4(4, peer.PtyPath());
    CAppProfile& profile = GetAppProfile();
    const int bWasAdvanced = profile.m_bAdvanceInterface;
    profile.m_bAdvanceInterface = TRUE;
    int nParmsListed = -1;
    ExpectWizard([&](CWnd& window) {
        ChooseDevice(window, 0x10880);
        for (UINT nPage : {UINT(CNewDevWizDevDescPg::IDD), UINT(CNewDevWizCommConnPg::IDD),
                           UINT(CNewDevWizCommPortPg::IDD)}) {
            Press(window, kNext);
            ASSERT_EQ(ActivePageID(window), nPage);
        }
        CUserInput::Choose(ActivePage(window), CNewDevWizCommPortPg::IDC_PORT, 3);
        Press(window, kNext);
        ASSERT_EQ(ActivePageID(window), CNewDevWizSumaryPg::IDD);
        Press(window, kNext);
        ASSERT_EQ(ActivePageID(window), CNewDevWizDetSumaryPg::IDD) << DiagText();
        nParmsListed = static_cast<CListBox*>(ActivePage(window).GetDlgItem(CNewDevWizDetSumaryPg::IDC_PARMS))
                           ->GetCount();
        Screenshot(window, "inficon-detected");
        Press(window, kFinish);
    });
    EXPECT_EQ(doc->AddNewDevice(), 1);
    profile.m_bAdvanceInterface = bWasAdvanced;
    EXPECT_TRUE(Messages().empty()) << Messages().front();
    EXPECT_TRUE(peer.HasEvent("CMD ID")) << ::testing::PrintToString(peer.Events());
    EXPECT_EQ(nParmsListed, 1);
    ASSERT_EQ(doc->GetDataSrcCount(), 1);
    CBaseDataSrc* pAdded = doc->GetDataSrc(0);
    EXPECT_EQ(pAdded->GetDevType(), 0x10880U);
    EXPECT_EQ(pAdded->GetParmObjCount(), 1);
    EXPECT_EQ(OpenCount(peer.PtyPath()), 0);
}

// A persist.ini whose remembered maker is beyond the catalogue starts on
// the first maker; the maker and device chosen are written back, also when
// the wizard is cancelled after.
TEST_F(NewDevWizardAppTest, RememberedMakerOutOfRangeFallsBackAndTheChoiceIsWritten)
{
    const fs::path persist = home.Path() / "persist.ini";
    std::ofstream(persist) << "[DeviceWiz]\nMfg=99\nDev=5\n";
    GetPersistProfile().Load();
    ASSERT_EQ(GetPersistProfile().m_nMfg, 99);
    std::string shown;
    ExpectWizard([&](CWnd& window) {
        CString text;
        ActivePage(window).GetDlgItemText(CNewDevWizSelDevPg::IDC_MFG, text);
        shown = text.GetString();
        ChooseDevice(window, 0x10281); // YSI 6500
        Press(window, kNext);
        ASSERT_EQ(ActivePageID(window), CNewDevWizDevDescPg::IDD);
        Press(window, IDCANCEL);
    });
    EXPECT_EQ(doc->AddNewDevice(), 0);
    EXPECT_EQ(shown, "Korvane");
    ASSERT_TRUE(GetPersistProfile().Save()) << GetPersistProfile().GetLastSaveError().GetString();
    const std::string script = "import configparser, sys\n"
                               "c = configparser.ConfigParser(interpolation=None)\n"
                               "c.read(sys.argv[1])\n"
                               "print(c['DeviceWiz']['Mfg'], c['DeviceWiz']['Dev'])\n";
    const CommandResult read = RunCommand({testpython::Command(), "-c", script, persist.string()}, 20000);
    ASSERT_TRUE(read.Succeeded()) << read.Describe();
    EXPECT_EQ(read.m_output, "10 1\n") << read.Describe();
}

} // namespace
