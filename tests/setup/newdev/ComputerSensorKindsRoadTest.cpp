// Every instrument kind of the device library that a driver of the program
// creates, added under the computer device as a user adds it: Project >
// Setup Device Wizard, the Sensor step, the computer highlighted, the model
// picked in the list, Add, the direct-to-PC sheet's COM port chosen and
// Finish; a kind whose parameters cannot be detected asks for them first
// (two picked and OK). A kind played by its simulator becomes a data source of its
// class, named and attached under the computer in the Project Map, and is
// still there after the project is closed and opened again. A kind with no
// device on its port says that its kind was not found and adds nothing; a
// kind that cannot be made this way says "Unrecognized device." and adds
// nothing; nor does a kind whose parameter selection is cancelled.

#include "DeviceRoadSupport.h"

#include "datasrc/NewDevTypes.h"

#include "tests/shell/ProjectMapTestSupport.h"
#include "tests/sim/NanoQMissionScript.h"
#include "tests/support/Screenshot.h"

#include "datasrc/C6000DataSrc.h"
#include "datasrc/CATIPartCounterDataSrc.h"
#include "datasrc/CHydrolabDataSrc.h"
#include "datasrc/CISCO6700DataSrc.h"
#include "datasrc/CInsituDataSrc.h"
#include "datasrc/CKorvaneDataSrc.h"
#include "datasrc/CMAWSDataSrc.h"
#include "datasrc/CModbusDataSrc.h"
#include "datasrc/CNanoQDataSrc.h"
#include "datasrc/CParmObj.h"
#include "datasrc/COTTDataSrc.h"
#include "datasrc/CPanaDF868DataSrc.h"
#include "datasrc/CQualSenseDataSrc.h"
#include "datasrc/CRaymarineDataSrc.h"
#include "datasrc/CSondeDataSrc.h"
#include "datasrc/CSontekDataSrc.h"
#include "datasrc/CWXT510DataSrc.h"
#include "datasrc/CZAPSDataSrc.h"
#include "model/BuiltinSensorTables.h"
#include "model/CParmDB.h"
#include "model/ParmLibServices.h"
#include "setup/CKiv2_ProjSetupSht.h"
#include "setup/CPCComPortBlock.h"
#include "setup/CSelParmDlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <ios>
#include <string>
#include <vector>

namespace {

using namespace devroad_test;

constexpr DWORD kKindsComputer = 0x002D0000;
constexpr int kKindsCom = 3;
// Where a kind without its device is looked for once its sheet is filled
// in: a path that is no serial port, so that the search fails at once.
constexpr const char* kKindsNoDevice = "/dev/null";

// What the Add of a row ends in.
enum class KindEnd {
    kAdded,    // its simulator answers (or it is not asked): a data source of the class
    kNotFound, // nobody on the port: the kind's "did not find" message
    kRefused,  // "Unrecognized device."
    kCancelled, // the parameter selection cancelled: nothing said
};

// What the user does in the parameter selection the kind asks for.
enum class KindPick {
    kNone,   // not asked
    kTwo,    // picks water temperature and pH, OK
    kCancel, // Cancel
};

// The parameters picked: water temperature and pH, in their first units.
constexpr DWORD kKindsPickedNIDs[] = {0x30000, 0x120000};

struct KindRow {
    DWORD dwNID;
    const char* model;
    // The data source's class when added; the type code that the
    // "did not find" message names otherwise.
    CRuntimeClass* pClass;
    DWORD dwDevType;
    // The simulator under tests/sim/ and its arguments; none for a silent
    // port.
    const char* simulator;
    std::vector<std::string> args;
    KindEnd end;
    // The answer to the question creation asks (the SonTek's flash
    // format); 0 for none.
    int nAnswer = 0;
    KindPick pick = KindPick::kNone;
};

std::vector<KindRow> KindRows(const std::string& df868Fixture, const std::string& thaliFixture,
                              const std::string& iscoFixture, const std::string& pluvioFixture,
                              const std::string& nanoQMission, const std::string& asosFixture,
                              const std::vector<std::string>& sondeClock,
                              const std::vector<std::string>& sonde6000Status)
{
    using K = KindEnd;
    return {
        {0x00010181, "Thalimedes (old)", RUNTIME_CLASS(COTTThaliDataSrc), 0, "ott_sim.py",
         {"--kind", "thalimedes", "--fixture", thaliFixture}, K::kAdded},
        {0x00010680, "DF868 (old)", RUNTIME_CLASS(CPanaDF868DataSrc), 0, "df868_sim.py", {"--fixture", df868Fixture},
         K::kAdded},
        {0x00010580, "Raymarine L760", RUNTIME_CLASS(CRayL760DataSrc), 0, "nmea_sim.py",
         {"--depth-ft", "10", "--lat-text", "4916.45,N", "--lon-text", "12311.12,W"}, K::kAdded},
        {0x00010201, "WXT510 PC", RUNTIME_CLASS(CWXT510DataSrc), 0, "wxt_sim.py",
         {"--mode", "rs232", "--value", "Ta=18.75"}, K::kAdded},
        {0x00010183, "Kalesto", nullptr, 0x00010183, nullptr, {}, K::kNotFound},
        // Sensors of hardware revision 4 and later take the program.
        {0x00010080, "Orra830", RUNTIME_CLASS(COrra830DataSrc), 0, "orra_sim.py",
         {"--device", "addr=1,kind=orra,model=830,ver=5/5"}, K::kAdded},
        {0x00010081, "Orra630", RUNTIME_CLASS(COrra630DataSrc), 0, "orra_sim.py",
         {"--device", "addr=1,kind=orra,model=630,ver=5/5"}, K::kAdded},
        {0x00010082, "Orra230", nullptr, 0x00010082, nullptr, {}, K::kNotFound},
        {0x00010083, "KS230 Logger", nullptr, 0x00010083, nullptr, {}, K::kNotFound},
        {0x00010085, "nano-Q", RUNTIME_CLASS(CNanoQDataSrc), 0, "onewire_sim.py", {"--logger", nanoQMission},
         K::kAdded},
        {0x00010086, "QualSense PC", RUNTIME_CLASS(CQualSenseDataSrc), 0, "pelk_sim.py",
         {"--device", "addr=1,kind=qualsense"}, K::kAdded},
        {0x00010100, "ISCO 67xx", RUNTIME_CLASS(CISCO6700DataSrc), 0, "isco_sim.py", {"--fixture", iscoFixture},
         K::kAdded},
        {0x00010101, "ISCO 42xx", RUNTIME_CLASS(CISCO6700DataSrc), 0, "isco_sim.py", {"--fixture", iscoFixture},
         K::kAdded},
        {0x00010180, "Orphimedes (old)", nullptr, 0x00120000, nullptr, {}, K::kNotFound},
        {0x00010182, "Nimbus (old)", nullptr, 0x00120002, nullptr, {}, K::kNotFound},
        {0x00010184, "Pluvio", RUNTIME_CLASS(CPluvioDataSrc), 0, "ott_sim.py", {"--fixture", pluvioFixture},
         K::kAdded},
        {0x00010200, "MAWS (old)", RUNTIME_CLASS(CMAWSDataSrc), 0, "maws_sim.py", {}, K::kAdded},
        {0x00010280, "YSI Sonde (old)", RUNTIME_CLASS(CSondeDataSrc), 0, "sonde6000_sim.py", sondeClock, K::kAdded},
        {0x00010480, "Argonaut MD", RUNTIME_CLASS(CSontekDataSrc), 0, "sontek_sim.py",
         {"--model", "argonaut", "--break-after-open", "200"}, K::kAdded, IDYES},
        {0x00010483, "Argonaut ADV", RUNTIME_CLASS(CSontekADVDataSrc), 0, "sontek_sim.py",
         {"--model", "adv", "--break-after-open", "200"}, K::kAdded, IDYES},
        {0x00010484, "Argonaut SW", RUNTIME_CLASS(CSontekSWDataSrc), 0, "sontek_sim.py",
         {"--model", "sw", "--break-after-open", "200"}, K::kAdded, IDYES},
        {0x00010600, "Sentex", nullptr, 0x00010600, nullptr, {}, K::kNotFound},
        // Its sensors are the ones its page ticks: nothing is asked of it.
        {0x00010800, "Troll 9000", RUNTIME_CLASS(CTroll9000DataSrc), 0, nullptr, {}, K::kAdded},
        {0x00010880, "Inficon DOREVOR", nullptr, 0x00010880, nullptr, {}, K::kNotFound},
        // Their sources take the parameters the user lists on the device
        // sheet and ask the logger for none: the creation finds nothing.
        {0x00010400, "Handar 555", nullptr, 0x00010400, nullptr, {}, K::kNotFound},
        {0x00010401, "Handar 3P", nullptr, 0x00010401, nullptr, {}, K::kNotFound},
        {0x00010186, "ASOS Pluvio", RUNTIME_CLASS(CASOSPluvioDataSrc), 0, "ott_sim.py", {"--fixture", asosFixture},
         K::kAdded},
        {0x00010282, "YSI6000", RUNTIME_CLASS(C6000DataSrc), 0, "sonde6000_sim.py", sonde6000Status, K::kAdded},
        // Its parameters are the counter's five: nothing is asked of it.
        {0x00010380, "ATI A10/77", RUNTIME_CLASS(CATIPartCounterDataSrc), 0, nullptr, {}, K::kAdded},
        // The parameters picked are theirs; only the 6500 is told them.
        {0x00010281, "YSI 6500", RUNTIME_CLASS(CModbusDataSrc), 0, "modbus_ascii_sim.py", {"--ysi6500"}, K::kAdded,
         0, KindPick::kTwo},
        {0x00010500, "DataSonde", RUNTIME_CLASS(CDataSondeDataSrc), 0, nullptr, {}, K::kAdded, 0, KindPick::kTwo},
        {0x00010501, "H2O", RUNTIME_CLASS(CH2ODataSrc), 0, nullptr, {}, K::kAdded, 0, KindPick::kTwo},
        {0x00010780, "ZAPS", RUNTIME_CLASS(CZAPSDataSrc), 0, nullptr, {}, K::kAdded, 0, KindPick::kTwo},
        {0x00010500, "DataSonde", nullptr, 0, nullptr, {}, K::kCancelled, 0, KindPick::kCancel},
        // No driver creates this.
        {0x00010481, "Argonaut 0x481", nullptr, 0, nullptr, {}, K::kRefused},
        // These need the channels or file that only the new-device
        // wizard's pages ask for; the Pelk is a logger.
        {0x00010700, "4-20mA PC", nullptr, 0, nullptr, {}, K::kRefused},
        {0x00010701, "Multi 4-20mA", nullptr, 0, nullptr, {}, K::kRefused},
        {0x00010702, "mV PC", nullptr, 0, nullptr, {}, K::kRefused},
        {0x00010703, "Import (old)", nullptr, 0, nullptr, {}, K::kRefused},
        {0x00010084, "Pelk (old)", nullptr, 0, nullptr, {}, K::kRefused},
    };
}

constexpr const char* kKindsDF868Fixture = R"({
  "id": 868002, "model": "DF868", "flow_channels": 1, "channels": [["CH1", "Pipe 1"]],
  "codes": {"0/1": {"short": "VEL", "long": "Velocity", "third": "m/s", "scale": 2},
            "0/2": {"short": "VOLUM", "long": "Volumetric", "third": "m3/h", "scale": 1}},
  "values": {"0/1": 1234, "0/2": 567}
})";

std::string NotFoundText(DWORD dwDevType)
{
    CString text;
    text.Format("Quorix did not find any %s connected your PC COM ports.  Please make sure the instrument is turned "
                "ON and securely connected to your PC and no other program is using the COM port that the "
                "instrument connected to.",
                static_cast<LPCTSTR>(GetDevTypeText(static_cast<int>(dwDevType), DEVTYPE_TEXT_SHORTNAME)));
    return text.GetString();
}

std::string KindName(const KindRow& row)
{
    return std::string("PC ") + row.model;
}

// The table runs in three parts, each in a program of its own so that
// each keeps within a test's time: the kinds that are not added (part 0),
// and the kinds that are, every other one in part 1 and the rest in 2.
class ComputerSensorKindsRoadTest : public DeviceRoadTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        DeviceRoadTest::SetUp();
        const fs::path df868Fixture = home.Path() / "kinds-df868.json";
        std::ofstream(df868Fixture) << kKindsDF868Fixture;
        const CTime today = CTime::GetCurrentTime();
        const fs::path thaliFixture = home.Path() / "kinds-thalimedes.json";
        std::ofstream(thaliFixture) << "{\"thali\": {\"name\": \"RIVER\", \"unit\": 2, \"level\": 1234, "
                                       "\"decimals\": 2, \"k25\": \""
                                    << today.Format("%Y-%m-%d").GetString() << "\"}, \"log\": {}}";
        const fs::path iscoFixture = home.Path() / "kinds-isco.json";
        std::ofstream(iscoFixture) << R"({"partitions": [{"name": "Temperature", "interval": 15, "samples": [600]}]})";
        const fs::path pluvioFixture = home.Path() / "kinds-pluvio.json";
        // A gauge with an empty log.
        std::ofstream(pluvioFixture)
            << R"({"config_parts": ["K011GAUGE   K012NORTH   K10001000 0 K18 00 10 00K20        1"],
                  "channel_text": {"1": "K25 01 06 24K27 00 00 00"}, "cr_after_k23": true, "records": {"1": []}})";
        const fs::path asosFixture = home.Path() / "kinds-asos.json";
        // A gauge in its ASOS configuration with an empty log.
        std::ofstream(asosFixture) << R"({"config_parts": ["K011RAIN    K012ASOS    K10001000 0 K18 01 00 00"],
                  "p1": "P1F00123 0456", "pd": "PDFPFPFPF 0012 3.25-1.50N", "px": "PX 1.0 2.0", "log": {}})";
        const std::string nanoQMission = (home.Path() / "kinds-nanoq.json").string();
        ASSERT_TRUE(nanoqmission::Generate(nanoQMission));
        rows = KindRows(df868Fixture.string(), thaliFixture.string(), iscoFixture.string(), pluvioFixture.string(),
                        nanoQMission, asosFixture.string(),
                        {"--menu-date", today.Format("%m/%d/%y").GetString(), "--menu-time",
                         today.Format("%H:%M:%S").GetString()},
                        // Logging, its clock the computer's.
                        {"--status", "0=31C", "--status", "1=022", "--status", "8=1", "--status",
                         today.Format("5=%m/%d/%y %H:%M:%S").GetString()});
        int nAdded = 0;
        std::erase_if(rows, [&nAdded](const KindRow& row) {
            const int nPart = row.end == KindEnd::kAdded ? 1 + nAdded++ % 2 : 0;
            return nPart != GetParam();
        });
        std::string error;
        ASSERT_TRUE(silentPort.Start(error)) << error;
        UseShortOttTimings();
        projectPath = MakeComputerProject("Kinds.qpr");
        ASSERT_TRUE(Start({projectPath.string()}));
        doc = OpenDoc();
        ASSERT_NE(doc, nullptr);
    }

    fs::path MakeComputerProject(const char* name)
    {
        const fs::path path = UsersFolder() / name;
        CQuorixDoc project;
        auto* pSite = new CKiv2_SiteObj;
        pSite->SetName("Station");
        auto* pComputer = new CKiv_DevNode(kKindsComputer, 1);
        pComputer->SetName("Computer");
        pComputer->SetDataSrcIdx(-1);
        pSite->AddDevNode(pComputer);
        project.m_SiteArray.Add(pSite);
        EXPECT_TRUE(project.OnSaveDocument(path.c_str()));
        return path;
    }

    CKiv_DevNode& Computer() { return *doc->m_SiteArray.GetSiteAt(0)->GetDev(0); }

    // The kind's device on COM3: its simulator, or a port with nobody.
    void PlugIn(const KindRow& row)
    {
        comPort.reset();
        sim.reset();
        if (row.simulator == nullptr) {
            // The sheet lists COM3 while a silent terminal is there.
            comPort = std::make_unique<CScopedComPort>(kKindsCom, silentPort.EndA());
            return;
        }
        sim = std::make_unique<CSimProcess>();
        std::string error;
        ASSERT_TRUE(sim->Start(std::string(QUORIX_SOURCE_DIR "/tests/sim/") + row.simulator, row.args, error))
            << row.model << ": " << error;
        comPort = std::make_unique<CScopedComPort>(kKindsCom, sim->PtyPath());
    }

    // The model picked in the list under its maker, and its list text.
    static std::string PickModel(CKiv2_ProjSetup_BasePg& page, DWORD dwNID)
    {
        projectmaptest::PickDevice(page, dwNID);
        auto* pList = static_cast<CListCtrl*>(page.GetDlgItem(CKiv2_ProjSetup_BasePg::IDC_DEVICES));
        const int nItem = pList->GetNextItem(-1, LVNI_SELECTED);
        return nItem >= 0 ? std::string(pList->GetItemText(nItem, 0).GetString()) : std::string();
    }

    // The computer highlighted, the kind named and picked, Add, and the
    // sheet's COM3 chosen and Finish.
    void AddKind(CKiv2_ProjSetup_SensorPg& page, const KindRow& row)
    {
        projectmaptest::ClickDevice(page, *doc, Computer());
        CUserInput::Type(page, CKiv2_ProjSetup_BasePg::IDC_NAME, KindName(row).c_str());
        EXPECT_EQ(PickModel(page, row.dwNID), row.model);
        responder.ExpectWindow([this, &row](CWnd& window) {
            CWnd& sheetPage = *static_cast<CPropertySheet&>(window).GetActivePage();
            auto* pPorts = static_cast<CComboBox*>(sheetPage.GetDlgItem(CPCComPortBlock::IDC_PORT));
            ASSERT_NE(pPorts, nullptr);
            const int nItem = pPorts->FindStringExact(-1, "COM3");
            ASSERT_GE(nItem, 0);
            CUserInput::Choose(sheetPage, CPCComPortBlock::IDC_PORT, nItem);
            // The device unplugged once the port is chosen.
            if (row.end == KindEnd::kNotFound) {
                comPort.reset();
                comPort = std::make_unique<CScopedComPort>(kKindsCom, kKindsNoDevice);
            }
            CUserInput::Press(window, ID_WIZFINISH);
        });
        if (row.pick != KindPick::kNone)
            responder.ExpectWindow([&row](CWnd& dialog) { AnswerParmSelection(dialog, row.pick); });
        if (row.nAnswer != 0)
            responder.AnswerMessageBox(row.nAnswer);
        CUserInput::Press(page, CKiv2_ProjSetup_BasePg::IDC_ADD);
        EXPECT_EQ(responder.PendingWindowActions(), 0) << row.model;
    }

    // "Select Parameters" answered as a user: each parameter's group
    // chosen, its unit ticked and Add, then OK; or Cancel.
    static void AnswerParmSelection(CWnd& dialog, KindPick pick)
    {
        CString caption;
        dialog.GetWindowText(caption);
        EXPECT_EQ(caption, "Select Parameters");
        if (pick == KindPick::kCancel) {
            CUserInput::Press(dialog, CSelParmDlg::IDC_CANCEL);
            return;
        }
        for (DWORD dwNID : kKindsPickedNIDs) {
            const CString group = GetParmDB().GetGroupName(static_cast<WORD>(dwNID >> 16));
            auto* pAvailable = static_cast<CListBox*>(dialog.GetDlgItem(CSelParmDlg::IDC_AVAILABLE));
            ASSERT_NE(pAvailable, nullptr);
            const int nItem = pAvailable->FindStringExact(-1, group);
            ASSERT_GE(nItem, 0) << group.GetString();
            CUserInput::Choose(dialog, CSelParmDlg::IDC_AVAILABLE, nItem);
            CUserInput::SetCheck(dialog, CSelParmDlg::kUnitButtonIDs[dwNID & 0xFFFF], BST_CHECKED);
            CUserInput::Press(dialog, CSelParmDlg::IDC_ADD);
        }
        CUserInput::Press(dialog, CSelParmDlg::IDC_OK);
    }

    // After the Add: the node and data source the row ends in.
    void CheckKind(CKiv2_ProjSetup_SensorPg& page, const KindRow& row, int nChildrenBefore, int nSourcesBefore)
    {
        const std::vector<std::string> messages = Messages();
        const std::string said = ::testing::PrintToString(messages);
        if (row.end != KindEnd::kAdded) {
            EXPECT_EQ(Computer().GetChildCount(), nChildrenBefore) << row.model;
            EXPECT_EQ(doc->GetDataSrcCount(), nSourcesBefore) << row.model;
            if (row.end == KindEnd::kCancelled) {
                EXPECT_TRUE(messages.empty()) << row.model << " said " << said;
                return;
            }
            // Not found: one message that ends with what to check.
            const std::string expected = row.end == KindEnd::kRefused ? std::string("Unrecognized device.")
                                                                      : NotFoundText(NewDevTextType(row.dwDevType));
            EXPECT_NE(std::find_if(messages.begin(), messages.end(),
                                   [&](const std::string& m) { return m.ends_with(expected); }),
                      messages.end())
                << row.model << " said " << said;
            return;
        }
        // Nothing said but the question answered.
        EXPECT_EQ(messages.size(), row.nAnswer != 0 ? 1U : 0U) << row.model << " said " << said << DiagText();
        ASSERT_EQ(Computer().GetChildCount(), nChildrenBefore + 1) << row.model << DiagText();
        ASSERT_EQ(doc->GetDataSrcCount(), nSourcesBefore + 1) << row.model;
        const CKiv_DevNode& node = *Computer().GetChild(nChildrenBefore);
        EXPECT_EQ(node.GetDisplayName().GetString(), KindName(row));
        EXPECT_EQ(node.GetParent(), &Computer());
        EXPECT_EQ(node.GetDataSrcIdx(), nSourcesBefore);
        EXPECT_TRUE(doc->GetDataSrc(nSourcesBefore)->IsKindOf(row.pClass)) << row.model;
        if (row.pick == KindPick::kTwo) {
            EXPECT_EQ(ParmNIDs(*doc->GetDataSrc(nSourcesBefore)), PickedNIDs()) << row.model;
        }
        CKiv2_SiteTreeCtrl& tree = page.GetSiteTree();
        HTREEITEM hComputer = projectmaptest::FindDeviceItem(tree, tree.GetRootItem(), *doc, Computer());
        ASSERT_NE(hComputer, nullptr);
        EXPECT_TRUE(HasChildLabelled(tree, hComputer, KindName(row))) << row.model;
    }

    static std::vector<DWORD> PickedNIDs()
    {
        return {std::begin(kKindsPickedNIDs), std::end(kKindsPickedNIDs)};
    }

    static std::vector<DWORD> ParmNIDs(CBaseDataSrc& dataSrc)
    {
        std::vector<DWORD> nids;
        for (int i = 0; i < dataSrc.GetParmObjCount(); ++i)
            nids.push_back(dataSrc.GetParmObj(i)->GetDevParmNID());
        return nids;
    }

    // A Project Map item under hParent whose label shows the name.
    static bool HasChildLabelled(CTreeCtrl& tree, HTREEITEM hParent, const std::string& name)
    {
        for (HTREEITEM hItem = tree.GetChildItem(hParent); hItem != nullptr; hItem = tree.GetNextSiblingItem(hItem)) {
            if (std::string(tree.GetItemText(hItem).GetString()).find(name) != std::string::npos)
                return true;
        }
        return false;
    }

    // Project > Setup Device Wizard, on to the Sensor step, every row added
    // to the computer, then Close.
    void AddEveryKind()
    {
        responder.ExpectWindow([this](CWnd& window) {
            for (int i = 0; i < 3; ++i)
                CUserInput::Press(window, ID_WIZNEXT);
            auto& sheet = static_cast<CKiv2_ProjSetupSht&>(window);
            ASSERT_EQ(sheet.GetActivePage(), &sheet.m_sensorPg);
            for (const KindRow& row : rows) {
                ASSERT_NO_FATAL_FAILURE(PlugIn(row));
                responder.ClearMessageBoxes();
                const int nChildren = Computer().GetChildCount();
                const int nSources = doc->GetDataSrcCount();
                AddKind(sheet.m_sensorPg, row);
                CheckKind(sheet.m_sensorPg, row, nChildren, nSources);
            }
            CKiv2_SiteTreeCtrl& tree = sheet.m_sensorPg.GetSiteTree();
            if (HTREEITEM hComputer = projectmaptest::FindDeviceItem(tree, tree.GetRootItem(), *doc, Computer()))
                tree.Expand(hComputer, TVE_EXPAND);
            quorix_test::SaveScreenshot(window.m_hWnd, ShotName("wizard"));
            comPort.reset();
            sim.reset();
            CUserInput::Press(window, IDCANCEL);
        });
        app->m_pMainWnd->SendMessage(WM_COMMAND, CQuorixDoc::kCmdSetupDeviceWizard, 0);
        EXPECT_EQ(responder.PendingWindowActions(), 0);
    }

    static QString ShotName(const char* what)
    {
        return QString("computer-sensor-kinds-%1-part%2.png").arg(what).arg(GetParam());
    }

    std::vector<KindRow> rows;
    std::unique_ptr<CSimProcess> sim;
    CPtyPair silentPort;
};

TEST_P(ComputerSensorKindsRoadTest, EveryKindReachesItsDataSourceUnderTheComputerAndIsKept)
{
    ASSERT_NO_FATAL_FAILURE(AddEveryKind());
    std::vector<const KindRow*> added;
    for (const KindRow& row : rows) {
        if (row.end == KindEnd::kAdded)
            added.push_back(&row);
    }
    ASSERT_EQ(Computer().GetChildCount(), static_cast<int>(added.size()));

    ASSERT_NE(Reopen(), nullptr);
    ASSERT_EQ(Computer().GetChildCount(), static_cast<int>(added.size()));
    ASSERT_EQ(doc->GetDataSrcCount(), static_cast<int>(added.size()));
    for (size_t i = 0; i < added.size(); ++i) {
        const CKiv_DevNode& node = *Computer().GetChild(static_cast<int>(i));
        EXPECT_EQ(node.GetDisplayName().GetString(), KindName(*added[i]));
        ASSERT_GE(node.GetDataSrcIdx(), 0);
        EXPECT_TRUE(doc->GetDataSrc(node.GetDataSrcIdx())->IsKindOf(added[i]->pClass)) << added[i]->model;
        if (added[i]->pick == KindPick::kTwo) {
            EXPECT_EQ(ParmNIDs(*doc->GetDataSrc(node.GetDataSrcIdx())), PickedNIDs()) << added[i]->model;
        }
    }
    quorix_test::SaveScreenshot(app->m_pMainWnd->m_hWnd, ShotName("reopened"));
}

INSTANTIATE_TEST_SUITE_P(Parts, ComputerSensorKindsRoadTest, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 0 ? std::string("NotAdded") : "Added" + std::to_string(info.param);
                         });

} // namespace
