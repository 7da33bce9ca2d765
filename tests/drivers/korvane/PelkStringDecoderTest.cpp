// The temperature-string decoders of uploaded Pelk records: KS230 and
// Z-Node strings with their node lists, corrections and water depth, and
// the packed node string.

#include "PelkDecoderTestSupport.h"

#include "drivers/korvane/loggers/ProfileBlockFile.h"

namespace pelkdecodertest {
namespace {

const DWORD kPelkStringDecoderTemperature = MakeParmNID(kTemperatureGroup, 0); // 2 bytes, (raw - 1000) / 100
const DWORD kDepthFeet = MakeParmNID(kDepthGroup, 1);
const DWORD kDepthMetres = MakeParmNID(kDepthGroup, 0);
const DWORD kPelkStringDecoderPlain = MakeParmNID(5, 0);

// Logged temperature word of a value.
WORD Word(double dCelsius)
{
    return static_cast<WORD>(dCelsius * 100 + 1000 + 0.5);
}

class PelkStringDecoderTest : public PelkDecoderTest {
protected:
    PelkStringDecoderTest() { Config().m_wFirmware = 600; }

    C420maConfig& AddString(int nType, int nNodes)
    {
        return AddChannel(nType, std::vector<DWORD>(static_cast<std::size_t>(nNodes), kPelkStringDecoderTemperature));
    }
    static void AddNode(C420maConfig& channel, int nPosition, double a, double b, double c)
    {
        auto* pNode = new CKS230SensorCfg;
        pNode->m_nPosition = nPosition;
        pNode->m_fCoefA = a;
        pNode->m_fCoefB = b;
        pNode->m_fCoefC = c;
        channel.GetStringSetup().Add(pNode);
    }
    std::vector<double> ValuesOf(int nFirst, int nCount) const
    {
        std::vector<double> values;
        for (int i = nFirst; i < nFirst + nCount; ++i)
            values.push_back(OnlyOf(i).value);
        return values;
    }
};

TEST_F(PelkStringDecoderTest, NodeListPlacesAndCorrectsEachValue)
{
    C420maConfig& string = AddString(3, 3);
    AddNode(string, 2, 0.0, 0.0, 0.5); // the first value is node 2's, 0.5 too warm
    AddNode(string, 0, 0.0, 0.0, 0.0);
    AddNode(string, 1, 0.01, 0.0, 0.0); // value - 0.01 value^2
    FinishChannels();

    CRawRecords records;
    records.Record(kRecordTime).U16(Word(10.0)).U16(Word(20.0)).U16(Word(30.0));
    ASSERT_EQ(records.BodyLength(), LayoutBodyLength());
    ASSERT_TRUE(Process(records));
    const std::vector<double> values = ValuesOf(0, 3);
    EXPECT_DOUBLE_EQ(values[0], 20.0);
    EXPECT_DOUBLE_EQ(values[1], 30.0 - 9.0);
    EXPECT_DOUBLE_EQ(values[2], 9.5);
}

TEST_F(PelkStringDecoderTest, TableWrittenToTheLoggerReplacesTheNodeList)
{
    C420maConfig& string = AddString(20, 2);
    AddNode(string, 1, 0.0, 0.0, 1.0);
    AddNode(string, 0, 0.0, 0.0, 1.0);
    FinishChannels();
    Config().m_dwKS230TableWritten = 1;

    struct Case {
        WORD firmware;
        std::vector<double> values;
    };
    const Case cases[] = {{612, {1.0, 0.0}}, {613, {1.0, 2.0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firmware);
        storage.stored.clear();
        storage.lastTimes.clear();
        Config().m_wFirmware = c.firmware;
        CRawRecords records;
        records.Record(kRecordTime).U16(Word(1.0)).U16(Word(2.0));
        ASSERT_TRUE(Process(records));
        EXPECT_EQ(ValuesOf(0, 2), c.values);
    }
}

TEST_F(PelkStringDecoderTest, NodeOutsideTheStringIsReportedAndStoredInPlace)
{
    C420maConfig& string = AddString(3, 2);
    AddNode(string, 7, 0.0, 0.0, 5.0);
    FinishChannels();
    CRawRecords records;
    records.Record(kRecordTime).U16(Word(11.0)).U16(Word(12.0));
    ASSERT_TRUE(Process(records));
    EXPECT_EQ(ValuesOf(0, 2), (std::vector<double>{11.0, 12.0}));
    EXPECT_TRUE(shell.DiagHas("String node 0 names position 7 of a string of 2.  Stored as position 0."));
}

TEST_F(PelkStringDecoderTest, NodeNotInUseIsPassedOverWithItsBytes)
{
    AddString(3, 3);
    FinishChannels();
    NotInUse(0);
    CRawRecords records;
    records.Record(kRecordTime).U16(Word(1.0)).U16(Word(2.0)).U16(Word(3.0));
    ASSERT_TRUE(Process(records));
    EXPECT_TRUE(StoredOf(0).empty());
    EXPECT_EQ(ValuesOf(1, 2), (std::vector<double>{2.0, 3.0}));
}

// The sonar's depth is read at its channel's start, after a profiler
// channel whose block the layout counts: nodes below the water surface are
// stored, those whose depth below the top exceeds the water's are deleted.
TEST_F(PelkStringDecoderTest, NodesOutOfTheWaterAreDeleted)
{
    GetAppProfile().m_fZNodeSpaceFt = 10.0F;
    Config().m_dwSonarAttached = 1;
    C420maConfig& profiler = AddChannel(11, {kPelkStringDecoderPlain}, PROFILE_KIND_CURRENT_PROFILER); // parm 0
    profiler.m_Scaling.dOutLow = 0.0;                                                   // 36 bytes
    AddChannel(9, {kDepthMetres});                                                      // parm 1
    AddString(3, 6);                                                                     // parms 2-7
    FinishChannels();

    CRawRecords records;
    std::vector<BYTE> block(32, 0x7F);
    // 12.2 m is 40.03 ft: node 5 (50 ft down) is out of the water, node 4
    // (40 ft) just in it.
    records.Record(kRecordTime).Float(32.0F).Bytes(block).Float(12.2F);
    for (int i = 0; i < 6; ++i)
        records.U16(Word(4.0 + i));
    ASSERT_EQ(records.BodyLength(), LayoutBodyLength());
    ASSERT_TRUE(Process(records));

    for (int node = 0; node < 6; ++node) {
        SCOPED_TRACE(node);
        const Stored stored = OnlyOf(2 + node);
        EXPECT_DOUBLE_EQ(stored.value, 4.0 + node);
        EXPECT_EQ(stored.status, node == 5 ? static_cast<DWORD>(CTimeStampData::kDeleted) : 0u);
    }
}

TEST_F(PelkStringDecoderTest, ShallowWaterAndNoCutOffKeepEveryNode)
{
    GetAppProfile().m_fZNodeSpaceFt = 10.0F;
    AddChannel(9, {kDepthFeet});
    AddString(3, 4);
    FinishChannels();
    Config().m_dwSonarAttached = 1;

    struct Case {
        const char* name;
        DWORD cutOff;
        float minDepth;
        float depth;
        std::vector<DWORD> statuses;
    };
    const DWORD deleted = CTimeStampData::kDeleted;
    const Case cases[] = {
        {"deep water", 1, 20.0F, 25.0F, {0, 0, 0, deleted}},
        {"shallower water, more nodes out", 1, 10.0F, 15.0F, {0, 0, deleted, deleted}},
        {"shallower than the least depth", 1, 30.0F, 25.0F, {0, 0, 0, 0}},
        {"cut-off off", 0, 20.0F, 25.0F, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storage.stored.clear();
        storage.lastTimes.clear();
        GetAppProfile().m_fZNodeMinDepthFt = c.minDepth;
        Config().m_dwSonarCutOff = c.cutOff;
        CRawRecords records;
        records.Record(kRecordTime).Float(c.depth).U16(Word(1)).U16(Word(2)).U16(Word(3)).U16(Word(4));
        ASSERT_TRUE(Process(records));
        std::vector<DWORD> statuses;
        for (int i = 1; i <= 4; ++i)
            statuses.push_back(OnlyOf(i).status);
        EXPECT_EQ(statuses, c.statuses);
    }
}

// ---- Packed node strings

// Five bytes of a group of three codes.
std::vector<BYTE> Group(WORD c0, WORD c1, WORD c2)
{
    const DWORD w = (static_cast<DWORD>(c0) << 18) | (static_cast<DWORD>(c1) << 5) | (c2 >> 8);
    return {static_cast<BYTE>(w), static_cast<BYTE>(w >> 8), static_cast<BYTE>(w >> 16), static_cast<BYTE>(w >> 24),
            static_cast<BYTE>(c2)};
}

using PelkPackedNodeTest = PelkDecoderTest;

TEST_F(PelkPackedNodeTest, GroupsGiveThreeValuesEach)
{
    Config().m_wFirmware = 750;
    C420maConfig& string = AddChannel(27, std::vector<DWORD>(6, kPelkStringDecoderPlain)); // parms 0-5
    string.m_Scaling.dWorking = 2.0;                                       // two groups: 10 bytes
    AddChannel(7, {0x230000});                                              // parm 6
    FinishChannels();
    StoreInUnit(2, 1); // stored through the unit conversion (same quantity here)
    view.translations[3] = {0.0, 10.0};

    CRawRecords records;
    records.Record(kRecordTime).Bytes(Group(1234, 0, 1234)).Bytes(Group(8190, 8189, 8188)).U8(99);
    records.Record(kRecordTime + 600).Bytes(Group(8191, 1000, 8187)).Bytes(Group(0, 8188, 5)).U8(98);
    ASSERT_EQ(records.BodyLength(), LayoutBodyLength());
    ASSERT_TRUE(Process(records));

    const double first[] = {2.34, -10.0, 23.4, -99999990.0, -9999989.0, -9999979.0, 9.9};
    const double second[] = {-9999969.0, 0.0, 718.7, -100.0, -9999979.0, -99.5, 9.8};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        const std::vector<Stored> stored = StoredOf(i);
        ASSERT_EQ(stored.size(), 2u);
        EXPECT_NEAR(stored[0].value, first[i], 1e-9);
        EXPECT_NEAR(stored[1].value, second[i], 1e-9);
    }
}

TEST_F(PelkPackedNodeTest, UnderflowCanReadAsZero)
{
    GetAppProfile().m_bSetRDOStringUnderflowToZero = TRUE;
    C420maConfig& string = AddChannel(27, std::vector<DWORD>(3, kPelkStringDecoderPlain));
    string.m_Scaling.dWorking = 1.0;
    FinishChannels();
    CRawRecords records;
    records.Record(kRecordTime).Bytes(Group(8188, 8188, 8188)).Bytes(std::vector<BYTE>(7, 0));
    ASSERT_TRUE(Process(records));
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(OnlyOf(i).value, 0.0) << i;
}

TEST_F(PelkPackedNodeTest, MoreValuesThanParametersIsAFatalParameterCount)
{
    Config().m_wFirmware = 750;
    C420maConfig& string = AddChannel(27, std::vector<DWORD>(4, kPelkStringDecoderPlain));
    string.m_Scaling.dWorking = 2.0;
    AddChannel(7, {0x230000});
    FinishChannels();
    CRawRecords records;
    records.Record(kRecordTime).Bytes(Group(1000, 2000, 300)).Bytes(Group(1100, 2100, 400)).U8(50);
    ASSERT_EQ(records.BodyLength(), LayoutBodyLength());
    Process(records);
    EXPECT_TRUE(shell.DiagHas("FATAL ERROR: BAD NUM PARAMETER."));
    EXPECT_DOUBLE_EQ(OnlyOf(3).value, 1.0);
    EXPECT_DOUBLE_EQ(OnlyOf(4).value, 5.0);
}

} // namespace
} // namespace pelkdecodertest
