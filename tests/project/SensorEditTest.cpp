// The property edit of a sensor attached to a logger, through the
// document, on a Pelk logger's data source with its channel
// configurations: what an accepted sheet writes into the entry, the
// sensor's shared channel and the logger's parameters; that the logger is
// marked for reprogramming; and that a refused or failed edit leaves the
// parameters, the channels, the addresses and the entry as they were. The
// sheet is scripted: it edits the working copy as the test says and ends
// with Finish or Cancel.

#include "EngineTestSupport.h"
#include "SiteTreeAddr.h"

#include "project/CPropertySheets.h"
#include "project/SensorChannelValues.h"

#include "datasrc/CPelkDataSrc.h"
#include "drivers/korvane/loggers/C420maConfig.h"
#include "drivers/korvane/loggers/CKorvaneConfig.h"
#include "drivers/korvane/loggers/CPelkParmSrc.h"
#include "model/CKiv_DevParm.h"
#include "model/CParmNID.h"
#include "tests/model/ParmTestSupport.h"
#include "tests/sim/PtyPair.h"
#include "tests/sim/SimProcess.h"

#include "comm/CCommConnection.h"
#include "core/ValueInput.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using projecttest::Addr;
using enginetest::CallLog;
using enginetest::CEngineFixture;
using enginetest::Entries;
using sensorchannel::Slot;

constexpr const char* kReprogram = "The Pelk must be reprogrammed for the change to take effect.";
const DWORD kC = MakeParmNID(0, 0);
const DWORD kF = MakeParmNID(0, 1);
const DWORD kK = MakeParmNID(0, 2);
const DWORD kKPa = MakeParmNID(1, 0);
const DWORD kPsi = MakeParmNID(1, 1);
const DWORD kV = MakeParmNID(2, 0);
const DWORD kUnknown = MakeParmNID(40, 3);

void SetArgs(CKiv_DevLibNode& entry, const std::vector<double>& values, int nFirstType = 0)
{
    entry.GetArgList().DeleteAll();
    for (std::size_t i = 0; i < values.size(); ++i) {
        auto* pArg = new CKiv_DevArg;
        pArg->m_fValue = static_cast<float>(values[i]);
        if (i == 0 && nFirstType != 0)
            pArg->m_nType = nFirstType;
        entry.GetArgList().Add(pArg);
    }
}

void SetNIDs(CKiv_DevLibNode& entry, const std::vector<DWORD>& nids)
{
    CDWordArray list;
    for (DWORD dwNID : nids)
        list.Add(dwNID);
    entry.SetParmNIDList(list);
}

// The sensor sheet: records each request and runs the test's edit of the
// working copy.
class CScriptedSensorSheet : public CPropertySheets {
public:
    CScriptedSensorSheet() { SetPropertySheets(this); }
    ~CScriptedSensorSheet() override { SetPropertySheets(nullptr); }
    INT_PTR RunSensorSheet(CQuorixDoc&, CSensorSheetRequest& request) override
    {
        sheets.push_back(request.nSheet);
        captions.push_back(request.nCaptionID);
        firstParm = request.nFirstParm;
        if (edit)
            edit(request.working);
        return result;
    }
    INT_PTR result = kFinish;
    std::function<void(CKiv_DevLibNode&)> edit;
    std::vector<int> sheets;
    std::vector<UINT> captions;
    int firstParm = -1;
};

// The Pelk driver, refusing the n-th channel insertion or move when told.
class CRefusingPelkSource : public CPelkParmSrc {
public:
    BOOL insertSensorParmNID(C420maConfig* pEntry, int nPosition, DWORD dwNID) override
    {
        if (inserts++ == refusedInsert)
            return FALSE;
        return CPelkParmSrc::insertSensorParmNID(pEntry, nPosition, dwNID);
    }
    BOOL moveParm(int nTarget, int nSource) override
    {
        if (moves++ == refusedMove)
            return FALSE;
        return CPelkParmSrc::moveParm(nTarget, nSource);
    }
    int inserts = 0;
    int refusedInsert = -1;
    int moves = 0;
    int refusedMove = -1;
};

class CTestPelkDataSrc : public CPelkDataSrc {
public:
    void createParmSrc() override { MakeParmSrc<CRefusingPelkSource>(); }
};

// A logger (data source 0) with four sensors and one parameter of its own:
//   sensor 0, SDI-12: one channel of C and V          parameters 0, 1
//   sensor 1, 4-20 mA: three channels of F, K and V    parameters 2, 3, 4
//   sensor 2, Modbus: one channel of C and F           parameters 5, 6
//   sensor 3, SDI-12: one channel of K                 parameter 7
//   the logger's battery channel                       parameter 8
class SensorEdit : public ::testing::Test, public CEngineFixture {
public:
    SensorEdit()
    {
        WriteLibrary(home, SampleGroups(), 6);
        parmDB.Load();
        auto* pLogger = new CTestPelkDataSrc;
        pLogger->createParmSrc();
        pLogger->SetName("Logger");
        source = dynamic_cast<CRefusingPelkSource*>(pLogger->GetParmSrc());
        AddChannel({kC, kV}, C420maConfig::TypeSDI12);
        AddChannel({kF});
        AddChannel({kK});
        AddChannel({kV});
        AddChannel({kC, kF}, C420maConfig::TypeSerialSensor);
        AddChannel({kK}, C420maConfig::TypeSDI12);
        AddChannel({kV}, C420maConfig::TypeBattery);
        const std::vector<DWORD> nids = {kC, kV, kF, kK, kV, kC, kF, kK, kV};
        CDWordArray list;
        for (DWORD dwNID : nids)
            list.Add(dwNID);
        source->GetDevNIDList().Copy(list);
        EXPECT_TRUE(pLogger->SetDeviceParmNIDList(list, 8)) << shell.diag;
        doc->m_DataSrcArray.Add(pLogger);
        doc->m_StorageArray.Add(new CDataStorage);

        CKiv2_SiteObj& site = AddSite();
        logger = &AddNode(site, 0, {0, 0, 0, 0});
        logger->AddParmAddr(0, 8);
        const std::vector<std::vector<DWORD>> sensorNIDs = {{kC, kV}, {kF, kK, kV}, {kC, kF}, {kK}};
        int nParm = 0;
        for (int s = 0; s < 4; ++s) {
            CKiv_DevLibNode& entry = Sensor(s).GetLibNode();
            SetNIDs(entry, sensorNIDs[s]);
            for (std::size_t i = 0; i < sensorNIDs[s].size(); ++i)
                Sensor(s).AddParmAddr(0, nParm++);
        }
        Sensor(0).GetLibNode().GetCurConn().m_nConnType = 2;
        Sensor(1).GetLibNode().m_nType = 1;
        Sensor(2).GetLibNode().m_nType = 6;
        Sensor(2).GetLibNode().m_dwNID = 0x00270001;
        SetArgs(Sensor(2).GetLibNode(), {0, 0, 1, 40001, 0, 0, 0});
        Sensor(3).GetLibNode().GetCurConn().m_nConnType = 2;
        doc->m_dwFlags = 0x3;
        log.clear();
    }
    ~SensorEdit() override { DeleteDoc(); }

    void AddChannel(std::initializer_list<DWORD> nids, int nType = C420maConfig::Type420ma)
    {
        auto* pChannel = new C420maConfig;
        pChannel->m_nType = nType;
        pChannel->m_ParmNIDs.RemoveAll();
        for (DWORD dwNID : nids)
            pChannel->m_ParmNIDs.Add(dwNID);
        source->GetKorvaneConfig()->m_Channels.Add(pChannel);
    }

    CBaseDataSrc& Logger() { return *doc->GetDataSrc(0); }
    CKiv_DevNode& Sensor(int i) { return *logger->GetChild(i); }
    C420maConfig& Channel(int i) { return *source->GetKorvaneConfig()->m_Channels.GetAt(i); }
    std::vector<DWORD> ChannelNIDs(int i)
    {
        const CDWordArray& nids = Channel(i).GetParmIDs();
        return std::vector<DWORD>(nids.GetData(), nids.GetData() + nids.GetSize());
    }
    int ChannelCount() { return source->GetKorvaneConfig()->m_Channels.GetSize(); }

    // The NIDs of the data source's parameters, in order.
    std::vector<DWORD> ParmNIDs() { return enginetest::ParmNIDsOf(Logger()); }
    std::vector<CParmObj*> Parms() { return enginetest::ParmsOf(Logger()); }
    // Every node's parameter indexes: the logger's own first, then each
    // sensor's.
    std::vector<std::vector<int>> Addresses()
    {
        std::vector<std::vector<int>> all;
        auto of = [](const CKiv_DevNode& node) {
            std::vector<int> list;
            for (int i = 0; i < node.GetParmAddrCount(); ++i)
                list.push_back(node.GetParmAddr(i)->m_nParmIdx);
            return list;
        };
        all.push_back(of(*logger));
        for (int s = 0; s < logger->GetChildCount(); ++s)
            all.push_back(of(Sensor(s)));
        return all;
    }
    std::vector<DWORD> EntryNIDs(int s)
    {
        CDWordArray nids;
        Sensor(s).GetLibNode().GetParmNIDList(nids);
        return std::vector<DWORD>(nids.GetData(), nids.GetData() + nids.GetSize());
    }
    // Each address of each sensor names a parameter of its entry's NID at
    // its own position.
    void ExpectAddressesNameTheirParameters()
    {
        for (int s = 0; s < logger->GetChildCount(); ++s) {
            const std::vector<DWORD> nids = EntryNIDs(s);
            ASSERT_EQ(static_cast<int>(nids.size()), Sensor(s).GetParmAddrCount()) << s;
            for (int i = 0; i < Sensor(s).GetParmAddrCount(); ++i) {
                const CParmObj* pParm = Logger().GetParmObj(Sensor(s).GetParmAddr(i)->m_nParmIdx);
                ASSERT_NE(pParm, nullptr) << s << " " << i;
                EXPECT_EQ(pParm->GetDevParmNID(), nids[i]) << s << " " << i;
            }
        }
        EXPECT_EQ(Logger().GetParmObj(logger->GetParmAddr(0)->m_nParmIdx)->GetDevParmNID(), kV);
    }

    int Edit(int nSensor) { return doc->EditSensorProperty(Addr(0, 0, nSensor)); }
    void RunProperty(int nSensor)
    {
        doc->m_SelItemAddr = Addr(0, 0, nSensor);
        doc->OnCmdMsg(CQuorixDoc::kCmdProperty, CN_COMMAND, nullptr, nullptr);
    }
    bool Marked() { return Logger().IsReprogramRequired() != FALSE; }

    CParmTempHome home;
    CParmDB parmDB;
    CParmTestServices parmServices{parmDB};
    CScriptedSensorSheet sheet;
    CRefusingPelkSource* source = nullptr;
    CKiv_DevNode* logger = nullptr;
};

// The project as a refused edit must leave it.
struct Snapshot {
    std::vector<CParmObj*> parms;
    std::vector<std::vector<int>> addresses;
    std::vector<std::vector<DWORD>> channels;
    std::vector<DWORD> entry;
    bool operator==(const Snapshot&) const = default;
};

Snapshot Take(SensorEdit& t, int nSensor)
{
    Snapshot s{t.Parms(), t.Addresses(), {}, t.EntryNIDs(nSensor)};
    for (int i = 0; i < t.ChannelCount(); ++i)
        s.channels.push_back(t.ChannelNIDs(i));
    return s;
}

TEST_F(SensorEdit, AnAcceptedModbusSettingMapsIntoTheSensorsOwnChannelAndMarksTheLogger)
{
    const Snapshot before = Take(*this, 2);
    sheet.edit = [](CKiv_DevLibNode& w) {
        SetArgs(w, {1, 2, 17, 40001, 0, 3.5, 1});
        w.GetCurConn().m_nDevAddr = 12;
        w.m_nPwrChannel = 2;
        w.m_nPwrDuration = 30;
    };
    RunProperty(2);

    EXPECT_EQ(sheet.sheets, (std::vector<int>{CSensorSheetRequest::kModbus}));
    EXPECT_EQ(sheet.captions, (std::vector<UINT>{63032}));
    // Sensors before it hold 2 + 3 parameters: its channel is the one of
    // parameter 5, and no other channel changed.
    C420maConfig& channel = Channel(4);
    EXPECT_EQ(Slot(channel, 4), 2.0);
    EXPECT_EQ(Slot(channel, 2), 40001.0);
    EXPECT_EQ(Slot(channel, 3), 3.5);
    EXPECT_EQ(channel.GetChannel(), 12);
    EXPECT_EQ(channel.m_dwOutputSelector, 2u);
    EXPECT_EQ(channel.m_dwOutputTime, 30u);
    for (int i : {0, 1, 2, 3, 5, 6})
        EXPECT_EQ(Slot(Channel(i), 4), C420maScaling{}.dInLow) << i;
    EXPECT_EQ(Sensor(2).GetLibNode().GetArgList().GetSize(), 7);
    EXPECT_EQ(Sensor(2).GetLibNode().GetDevAddr(), 12);
    EXPECT_EQ(Take(*this, 2), before);
    EXPECT_TRUE(Marked());
    EXPECT_EQ(doc->m_dwFlags, 0x1u);
    EXPECT_EQ(shell.boxes, (std::vector<std::string>{kReprogram}));
    EXPECT_EQ(Entries(log, "hint "), (CallLog{"hint 4"}));
    EXPECT_EQ(Entries(log, "save ").size(), 1u);
}

TEST_F(SensorEdit, ACancelledOrUnchangedSheetChangesAndMarksNothing)
{
    const Snapshot before = Take(*this, 2);
    sheet.result = CPropertySheets::kCancel;
    sheet.edit = [](CKiv_DevLibNode& w) { SetArgs(w, {1, 1, 1}); };
    EXPECT_EQ(Edit(2), 0);
    sheet.result = CPropertySheets::kFinish;
    sheet.edit = nullptr;
    EXPECT_EQ(Edit(2), 0);
    EXPECT_EQ(Take(*this, 2), before);
    EXPECT_EQ(Sensor(2).GetLibNode().GetArgList().GetSize(), 7);
    EXPECT_FALSE(Marked());
    EXPECT_EQ(doc->m_dwFlags, 0x3u);
    EXPECT_TRUE(shell.boxes.empty());
}

TEST_F(SensorEdit, AddingAParameterShiftsTheLaterSensorsAndTheLoggersOwnAddresses)
{
    CParmObj* pFollowing = Logger().GetParmObj(7);
    sheet.edit = [](CKiv_DevLibNode& w) { SetNIDs(w, {kC, kF, kKPa}); };
    EXPECT_EQ(Edit(2), 1);

    EXPECT_EQ(ParmNIDs(), (std::vector<DWORD>{kC, kV, kF, kK, kV, kC, kF, kKPa, kK, kV}));
    EXPECT_EQ(ChannelNIDs(4), (std::vector<DWORD>{kC, kF, kKPa}));
    EXPECT_EQ(Addresses(), (std::vector<std::vector<int>>{{9}, {0, 1}, {2, 3, 4}, {5, 6, 7}, {8}}));
    EXPECT_EQ(Logger().GetParmObj(8), pFollowing);
    ExpectAddressesNameTheirParameters();
    EXPECT_EQ(EntryNIDs(2), (std::vector<DWORD>{kC, kF, kKPa}));
    EXPECT_TRUE(Marked());
    EXPECT_EQ(Entries(log, "rebuild tree").size(), 1u);
}

TEST_F(SensorEdit, ReorderingMovesTheParametersWithTheirDataAndRemovingDropsOnlyTheRemovedOne)
{
    const std::vector<CParmObj*> before = Parms();
    Sensor(2).GetParmAddr(1)->SetEnabled(FALSE);
    sheet.edit = [](CKiv_DevLibNode& w) { SetNIDs(w, {kF, kC}); };
    EXPECT_EQ(Edit(2), 1);
    EXPECT_EQ(Logger().GetParmObj(5), before[6]);
    EXPECT_EQ(Logger().GetParmObj(6), before[5]);
    EXPECT_EQ(ChannelNIDs(4), (std::vector<DWORD>{kF, kC}));
    EXPECT_FALSE(Sensor(2).GetParmAddr(0)->IsEnabled());
    EXPECT_TRUE(Sensor(2).GetParmAddr(1)->IsEnabled());
    ExpectAddressesNameTheirParameters();

    sheet.edit = [](CKiv_DevLibNode& w) { SetNIDs(w, {kC}); };
    EXPECT_EQ(Edit(2), 1);
    EXPECT_EQ(Logger().GetParmObjCount(), 8);
    EXPECT_EQ(Logger().GetParmObj(5), before[5]);
    EXPECT_EQ(Logger().GetParmObj(6), before[7]);
    EXPECT_EQ(ChannelNIDs(4), (std::vector<DWORD>{kC}));
    EXPECT_EQ(Addresses(), (std::vector<std::vector<int>>{{7}, {0, 1}, {2, 3, 4}, {5}, {6}}));
    ExpectAddressesNameTheirParameters();
}

TEST_F(SensorEdit, ARefusedOrFailedRebuildLeavesTheProjectAsItWasButTheLoggerMarked)
{
    struct Case {
        const char* what;
        std::vector<DWORD> nids;
        std::vector<std::string> boxes;
        int nRefusedInsert = -1;
        int nRefusedMove = -1;
    };
    const Case cases[] = {
        {"no parameter left", {}, {"No parameter is defined for the sensor."}},
        {"a parameter the library does not know",
         {kC, kPsi, kUnknown, kF},
         {"The parameter 0x00280003 is not in the parameter library."}},
        // The first new parameter goes in, the second is refused: the first
        // goes again.
        {"an insertion refused", {kC, kPsi, kKPa, kF}, {}, 1},
        // Both new parameters are in and the first move is done when the
        // second is refused.
        {"a move refused", {kKPa, kPsi, kF, kC}, {}, -1, 1},
    };
    for (const Case& c : cases) {
        source->inserts = 0;
        source->refusedInsert = c.nRefusedInsert;
        source->moves = 0;
        source->refusedMove = c.nRefusedMove;
        Logger().SetReprogramRequired(FALSE);
        shell.boxes.clear();
        const Snapshot before = Take(*this, 2);
        const int nNextUID = Logger().GetNextParmUID();
        sheet.edit = [&](CKiv_DevLibNode& w) { SetNIDs(w, c.nids); };
        EXPECT_EQ(Edit(2), 0) << c.what;
        const Snapshot after = Take(*this, 2);
        EXPECT_EQ(after.parms, before.parms) << c.what;
        EXPECT_EQ(after.addresses, before.addresses) << c.what;
        EXPECT_EQ(after.channels, before.channels) << c.what;
        EXPECT_EQ(after.entry, before.entry) << c.what;
        EXPECT_EQ(ParmNIDs(), (std::vector<DWORD>{kC, kV, kF, kK, kV, kC, kF, kK, kV})) << c.what;
        EXPECT_EQ(Logger().GetNextParmUID(), nNextUID) << c.what;
        EXPECT_TRUE(Marked()) << c.what;
        EXPECT_EQ(shell.boxes, c.boxes) << c.what;
        ExpectAddressesNameTheirParameters();
    }
    EXPECT_TRUE(Entries(log, "save ").empty());
}

// The logger is not marked for a change that cannot be made, and the user
// hears why.
TEST_F(SensorEdit, ASensorNotLaidOutAsABlockIsNotRebuilt)
{
    Sensor(2).GetParmAddr(1)->m_nParmIdx = 8;
    const Snapshot before = Take(*this, 2);
    sheet.edit = [](CKiv_DevLibNode& w) { SetNIDs(w, {kC, kF, kKPa}); };
    EXPECT_EQ(Edit(2), 0);
    EXPECT_EQ(Take(*this, 2), before);
    EXPECT_FALSE(Marked());
    ASSERT_EQ(shell.boxes.size(), 1u);
    EXPECT_NE(shell.boxes.front().find("not one block"), std::string::npos) << shell.boxes.front();
}

TEST_F(SensorEdit, AChannelShapeCalculationIsCheckedBeforeAnythingChanges)
{
    CKiv_DevLibNode& entry = Sensor(3).GetLibNode();
    entry.GetCurConn().m_nConnType = 0;
    entry.m_dwNID = 0x002F0008;
    struct Case {
        std::vector<double> args;
        int nFirstType;
        const char* message;
    };
    const Case cases[] = {
        {{}, 0, "Number of argument is less than 1."},
        {{0.5}, 2, "Bad pipe diameter argument type."},
    };
    for (const Case& c : cases) {
        shell.boxes.clear();
        sheet.edit = [&](CKiv_DevLibNode& w) {
            SetArgs(w, c.args, c.nFirstType);
            w.m_nCalcSrc1 = 4;
        };
        const double dOldV1 = Slot(Channel(5), 1);
        EXPECT_EQ(Edit(3), 0);
        EXPECT_EQ(shell.boxes, (std::vector<std::string>{c.message}));
        EXPECT_EQ(entry.m_nCalcSrc1, 0);
        EXPECT_EQ(Slot(Channel(5), 1), dOldV1);
    }
    EXPECT_EQ(sheet.firstParm, 7);

    sheet.edit = [](CKiv_DevLibNode& w) {
        SetArgs(w, {0.25}, 1);
        w.m_nCalcSrc1 = 4;
        w.m_nCalcSrc2 = 6;
    };
    shell.boxes.clear();
    EXPECT_EQ(Edit(3), 1);
    EXPECT_EQ(Slot(Channel(5), 2), 0.25);
    unsigned char bytes[4];
    std::memcpy(bytes, &Slot(Channel(5), 1), 4);
    EXPECT_EQ(std::vector<int>(bytes, bytes + 4), (std::vector<int>{4, 6, 0, 0}));
    EXPECT_EQ(shell.boxes, (std::vector<std::string>{kReprogram}));
}

TEST_F(SensorEdit, KindsWithoutASheetOrRefusedByTheirBuilderAnswerAsTheySay)
{
    // A program-side calculated parameter says it cannot be edited; the
    // command still saves.
    Sensor(3).GetLibNode().GetCurConn().m_nConnType = 0;
    Sensor(3).GetLibNode().m_dwNID = 0x002F0105;
    RunProperty(3);
    EXPECT_EQ(shell.boxes, (std::vector<std::string>{"Calculated parameter properties is not available.  Please "
                                                     "remove and readd the parameter with new properties."}));
    EXPECT_EQ(Entries(log, "save ").size(), 1u);

    // An NMEA sensor whose parameter names no message the logger reads
    // gets no field list from the builder.
    Sensor(3).GetLibNode().m_dwNID = 0x00330001;
    Sensor(3).GetLibNode().m_nType = 13;
    sheet.edit = [](CKiv_DevLibNode& w) { SetArgs(w, {1, 2, 3}); };
    shell.boxes.clear();
    EXPECT_EQ(Edit(3), 0);
    EXPECT_FALSE(Marked());
    EXPECT_EQ(shell.boxes, (std::vector<std::string>{"Unrecognize NMEA183 message ''."}));
    EXPECT_EQ(sheet.sheets, (std::vector<int>{CSensorSheetRequest::kNMEA183}));
}

// Wires each default parameter of an analog entry as the analog channel
// builder reads it: parameter i on single-ended input i + 1, scaled from
// 4-20 mA to 0-100.
void WireAnalogInputs(CKiv_DevLibNode& entry)
{
    CKiv_DevParmArray& parms = entry.GetDefParmList();
    for (int i = 0; i < parms.GetSize(); ++i) {
        CKiv_DevParm& parm = *parms.GetAt(i);
        parm.m_nConnType = DEVCONN_SE;
        parm.m_nDevAddr = i + 1;
        parm.m_ArgList.DeleteAll();
        for (float fValue : {4.0f, 0.0f, 20.0f, 100.0f}) {
            auto* pArg = new CKiv_DevArg;
            pArg->m_fValue = fValue;
            parm.m_ArgList.Add(pArg);
        }
    }
}

TEST_F(SensorEdit, AnAnalogSettingRebuildsEachChannelInPlace)
{
    WireAnalogInputs(Sensor(1).GetLibNode());
    const Snapshot before = Take(*this, 1);
    sheet.edit = [](CKiv_DevLibNode& w) { w.m_fResistor = 120.0f; };
    RunProperty(1);
    EXPECT_EQ(sheet.sheets, (std::vector<int>{CSensorSheetRequest::kAnalog}));
    // Channel i holds parameter i - 1 of the sensor, wired to input i.
    for (int i : {1, 2, 3}) {
        EXPECT_EQ(Slot(Channel(i), 1), 120.0) << i;
        EXPECT_EQ(Channel(i).GetChannel(), i) << i;
    }
    EXPECT_EQ(Sensor(1).GetLibNode().m_fResistor, 120.0f);
    EXPECT_EQ(Take(*this, 1), before);
    EXPECT_TRUE(Marked());
    EXPECT_EQ(shell.boxes, (std::vector<std::string>{kReprogram}));
    EXPECT_EQ(Entries(log, "save ").size(), 1u);
}

TEST_F(SensorEdit, ANewAnalogParameterGetsAChannelOfItsOwnOrNothingChanges)
{
    sheet.edit = [](CKiv_DevLibNode& w) { SetNIDs(w, {kF, kK, kV, kPsi}); };
    // A new parameter wired to no input gets no channel from the builder.
    const Snapshot before = Take(*this, 1);
    EXPECT_EQ(Edit(1), 0);
    EXPECT_EQ(Take(*this, 1), before);
    EXPECT_EQ(shell.boxes, (std::vector<std::string>{"Bad connection type for mV/mA sensor."}));

    sheet.edit = [](CKiv_DevLibNode& w) {
        SetNIDs(w, {kF, kK, kV, kPsi});
        WireAnalogInputs(w);
    };
    EXPECT_EQ(Edit(1), 1);
    EXPECT_EQ(ChannelCount(), 8);
    EXPECT_EQ(ChannelNIDs(4), (std::vector<DWORD>{kPsi}));
    EXPECT_EQ(Channel(4).GetChannel(), 4);
    EXPECT_EQ(ParmNIDs(), (std::vector<DWORD>{kC, kV, kF, kK, kV, kPsi, kC, kF, kK, kV}));
    EXPECT_EQ(Addresses(), (std::vector<std::vector<int>>{{9}, {0, 1}, {2, 3, 4, 5}, {6, 7}, {8}}));
    ExpectAddressesNameTheirParameters();
}

TEST_F(SensorEdit, ANodeStringSheetCountsEveryFinishAsAChange)
{
    CKiv_DevLibNode& entry = Sensor(3).GetLibNode();
    entry.GetCurConn().m_nConnType = 0;
    entry.m_dwNID = 0x00100108;
    entry.GetCurConn().m_nDevAddr = 9;
    entry.m_dwValueList.Add(21);
    EXPECT_EQ(Edit(3), 1);
    EXPECT_EQ(sheet.sheets, (std::vector<int>{CSensorSheetRequest::kZNode}));
    EXPECT_TRUE(Marked());
    EXPECT_EQ(shell.boxes, (std::vector<std::string>{kReprogram}));
    EXPECT_EQ(Channel(5).GetChannel(), 9);
    EXPECT_EQ(Channel(5).m_NodeList.GetSize(), 1);
}

TEST_F(SensorEdit, AnNMEASensorTakesItsFieldCodesFromTheBuilder)
{
    CKiv_DevLibNode& entry = Sensor(3).GetLibNode();
    entry.GetCurConn().m_nConnType = 0;
    entry.m_dwNID = 0x00330001;
    entry.m_nType = 13;
    sheet.edit = [](CKiv_DevLibNode& w) {
        SetArgs(w, {2, 1, 9});
        w.GetCurConn().m_nDevAddr = 4;
        // The one parameter reads field 2 of MWV (message code 8): the first
        // word; the other two stay empty.
        w.GetDefParmList().GetAt(0)->m_strNMEA183Msg = "MWV";
        w.GetDefParmList().GetAt(0)->m_nNMEA183Field = 2;
    };
    EXPECT_EQ(Edit(3), 1);
    EXPECT_EQ(sheet.sheets, (std::vector<int>{CSensorSheetRequest::kNMEA183}));
    auto firstWord = [](double slot) {
        DWORD word = 0;
        std::memcpy(&word, &slot, sizeof word);
        return word;
    };
    EXPECT_EQ(firstWord(Slot(Channel(5), 1)), 0x00090102u);
    EXPECT_EQ(firstWord(Slot(Channel(5), 2)), (8u << 24) | (1u << 22));
    EXPECT_EQ(firstWord(Slot(Channel(5), 4)), 0u);
    EXPECT_EQ(firstWord(Slot(Channel(5), 5)), 0u);
    EXPECT_EQ(Slot(Channel(5), 3), 0.0);
    EXPECT_EQ(Channel(5).GetChannel(), 4);
    EXPECT_TRUE(Marked());
}

TEST_F(SensorEdit, AnRS232SensorOfItsOwnDataSourceTakesItsChainAndMarksNothing)
{
    CKiv_DevNode& sensor = Sensor(3);
    sensor.GetLibNode().GetCurConn().m_nConnType = 1;
    sensor.GetLibNode().m_dwNID = 0x00140005;
    sensor.GetCommOption().AddConnection(new CCommConnection(CONN_DIRECT));
    struct Case {
        int nDataSrc;
        int nConnType;
        int nResult;
        std::vector<std::string> boxes;
    };
    const Case cases[] = {
        {0, 2, 0, {"The selected port is not RS-232."}},
        {-1, 1, 0, {"Invalid data source."}},
        {0, 1, 1, {}},
    };
    for (const Case& c : cases) {
        shell.boxes.clear();
        sensor.SetDataSrcIdx(c.nDataSrc);
        sheet.edit = [&](CKiv_DevLibNode& w) { w.GetCurConn().m_nConnType = c.nConnType; };
        EXPECT_EQ(Edit(3), c.nResult);
        EXPECT_EQ(shell.boxes, c.boxes);
    }
    EXPECT_EQ(Logger().GetCommOption()->GetConnectionCount(), sensor.GetCommOption().GetConnectionCount());
    EXPECT_EQ(sensor.GetLibNode().GetConnType(), 1);
    EXPECT_FALSE(Marked());
}

} // namespace

namespace {

// The logger of the sensor tests on a simulated Pelk logger reached over a
// pseudo-terminal; its real-time reading (commands 106 and 107) gives every
// parameter of the logger one value.
class LiveCalibration : public SensorEdit, public CValueInput {
public:
    static constexpr int kComNumber = 58;

    LiveCalibration() { SetValueInput(this); }
    ~LiveCalibration() override { SetValueInput(nullptr); }

    void StartLogger(const std::string& values)
    {
        std::string error;
        ASSERT_TRUE(sim.Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/pelk_sim.py",
                              {"--device", "addr=1,model=612,rtwait=0,rt=" + values}, error))
            << error;
        comPort = std::make_unique<CScopedComPort>(kComNumber, sim.PtyPath());
        CCommPortInfo info;
        info.SetPortIndex(kComNumber - 1);
        info.SetBaudRate(9600);
        Logger().SetPortInfo(info);
        CCommOption chain;
        chain.AddConnection(new CCommConnection(CONN_DIRECT));
        Logger().SetCommOption(chain);
        Logger().SetDeviceAddress(1);
    }
    BOOL AskValue(const CValueRequest& request, double& value) override
    {
        prompts.push_back(std::string(request.prompt));
        value = entered;
        return TRUE;
    }
    size_t Events(const std::string& prefix) const
    {
        size_t n = 0;
        for (const std::string& event : sim.Events())
            n += event.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }

    CSimProcess sim;
    std::unique_ptr<CScopedComPort> comPort;
    double entered = 4.0;
    std::vector<std::string> prompts;
};

TEST_F(LiveCalibration, TheSmartSensorsReadingThroughItsLoggerGivesTheNewScale)
{
    ASSERT_NO_FATAL_FAILURE(StartLogger("5/12.5/1/2/3/4/5/6/7"));
    CParmObj& parm = *Logger().GetParmObj(0);
    parm.SetCoefficients(1.0, 2.0);
    parm.SetCanCalibrate(TRUE);
    parm.SetEnabled(TRUE);
    parm.SetPrecision(1);
    doc->m_SelItemAddr = Addr(0, 0, 0, 0);
    doc->OnCmdMsg(CQuorixDoc::kCmdCalibrate, CN_COMMAND, nullptr, nullptr);

    ASSERT_EQ(prompts.size(), 1u) << shell.diag;
    EXPECT_EQ(prompts.front(), "Current " + std::string(parm.GetNameUnit()) +
                                   " reading is 5.0.  Please enter the new value.");
    double a = 0.0;
    double b = 0.0;
    parm.GetCoefficients(a, b);
    EXPECT_EQ(a, 0.0);
    EXPECT_EQ(b, 2.0);
    EXPECT_EQ(parm.GetParmData()->GetSample(-1).GetValue(), 4.0);
    EXPECT_EQ(Events("LOGGER 106"), 1u);
    EXPECT_EQ(Events("LOGGER 107"), 1u);
    EXPECT_FALSE(Logger().IsCommChannelOpen());
    EXPECT_EQ(Entries(log, "save ").size(), 1u);
}

} // namespace
