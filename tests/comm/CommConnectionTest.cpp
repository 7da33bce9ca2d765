#include "comm/CCommConnection.h"
#include "comm/CCommOption.h"
#include "comm/CCommPortInfo.h"
#include "comm/CCommTiming.h"
#include "platform/afx/CException.h"
#include "tests/comm/CommArchiveBytes.h"
#include "tests/comm/CommTempHome.h"
#include "tests/comm/CommTestShell.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

using commbytes::Bytes;
using commbytes::PutInt;
using commbytes::PutShortString;

namespace {

// Relay partner of each type 0..41.
constexpr int kRelayPartner[NumConnTypes] = {9,  17, 13, 15, 4,  5,  6,  7,  17, 9,  11, 11, 13, 13,
                                             15, 15, 17, 17, 19, 19, 21, 21, 23, 23, 25, 25, 27, 27,
                                             29, 29, 31, 31, 33, 33, 35, 35, 37, 37, 39, 39, 41, 41};
const std::set<int> kModemTypes = {2, 3, 12, 13, 14, 15, 22, 23, 24, 25};
const std::set<int> kTcpTypes = {20, 21, 26, 27, 36, 37};
const std::set<int> kIridiumTypes = {32, 33, 40, 41};
const std::set<int> kNeedsAddress = {1, 2, 3, 4, 7, 12, 13, 14, 15, 20, 21, 22, 23, 24, 25, 26, 27, 32, 33, 36, 37, 40, 41};

// A hop record as the program writes it today (version 3).
void PutHopV3(Bytes& out, int type, const std::string& name, const std::string& label, int needs,
              const std::string& number, int tcpPort, int relayPort, int loggerPort)
{
    PutInt(out, 3);
    PutInt(out, type);
    PutShortString(out, name);
    PutShortString(out, label);
    PutInt(out, needs);
    PutShortString(out, number);
    PutInt(out, tcpPort);
    PutInt(out, relayPort);
    PutInt(out, loggerPort);
}

// A hop record of the older layouts: version 1 has no TCP port.
void PutOldHop(Bytes& out, int version, int type, const std::string& name, const std::string& label, int needs,
               const std::string& number, int tcpPort)
{
    PutInt(out, version);
    PutInt(out, type);
    PutShortString(out, name);
    PutShortString(out, label);
    PutInt(out, needs);
    PutShortString(out, number);
    if (version >= 2)
        PutInt(out, tcpPort);
}

void PutModemFields(Bytes& out, const std::string& modem, int dialMode, int timeout)
{
    PutShortString(out, modem);
    PutInt(out, dialMode);
    PutInt(out, timeout);
}

// The one-hop form of option records 1 and 2.
Bytes OneHopRecord(int version, int type, const std::string& s1, const std::string& s2, const std::string& s3)
{
    Bytes bytes;
    PutInt(bytes, version);
    PutInt(bytes, type);
    PutShortString(bytes, s1);
    PutShortString(bytes, s2);
    PutShortString(bytes, s3);
    if (version >= 2)
        PutModemFields(bytes, "US Robotics", 1, 90);
    return bytes;
}

// A version-3 option record of a first hop of firstType and, when
// routeType >= 0, a second hop of that type with the route text.
Bytes ChainV3(int firstType, int routeType, const std::string& route)
{
    Bytes bytes;
    PutInt(bytes, 3);
    PutInt(bytes, routeType >= 0 ? 2 : 1);
    PutOldHop(bytes, 2, firstType, "stored first name", "", 0, "", 500);
    if (routeType >= 0)
        PutOldHop(bytes, 2, routeType, "Pelk", "Sub-Address", 1, route, 500);
    PutModemFields(bytes, "Hayes Compatible", 0, 45);
    return bytes;
}

void LoadOption(CCommOption& option, const Bytes& bytes)
{
    commbytes::Load(bytes, [&](CArchive& ar) { option.Serialize(ar); });
}

void RoundTrip(CCommOption& option, CCommOption& loaded)
{
    Bytes stored = commbytes::Store([&](CArchive& ar) { option.Serialize(ar); });
    LoadOption(loaded, stored);
}

void ExpectSameChain(const CCommOption& a, const CCommOption& b)
{
    ASSERT_EQ(a.GetConnectionCount(), b.GetConnectionCount());
    for (int i = 0; i < a.GetConnectionCount(); ++i) {
        SCOPED_TRACE(i);
        const CCommConnection* x = a.GetConnection(i);
        const CCommConnection* y = b.GetConnection(i);
        EXPECT_TRUE(x->IsSame(*y));
        EXPECT_STREQ(x->GetTypeName(), y->GetTypeName());
        EXPECT_STREQ(x->GetAddressLabel(), y->GetAddressLabel());
        EXPECT_EQ(x->NeedsNumber(), y->NeedsNumber());
        EXPECT_EQ(x->GetRelayFlag1(), y->GetRelayFlag1());
        EXPECT_EQ(x->GetRelayFlag2(), y->GetRelayFlag2());
    }
    EXPECT_STREQ(a.GetModemType(), b.GetModemType());
    EXPECT_EQ(a.GetDialMode(), b.GetDialMode());
    EXPECT_EQ(a.GetTimeout(), b.GetTimeout());
}

} // namespace

TEST(CommConnectionTypes, ClassesPartnersAndAddressFlagsFollowTheTypeTable)
{
    for (int type = 0; type < NumConnTypes; ++type) {
        SCOPED_TRACE(type);
        EXPECT_EQ(GetRelayConnType(type), kRelayPartner[type]);
        EXPECT_EQ(IsModemConnType(type) != FALSE, kModemTypes.count(type) == 1);
        EXPECT_EQ(IsTcpConnType(type) != FALSE, kTcpTypes.count(type) == 1);
        EXPECT_EQ(IsIridiumConnType(type) != FALSE, kIridiumTypes.count(type) == 1);
        EXPECT_EQ(ConnTypeNeedsAddress(type) != FALSE, kNeedsAddress.count(type) == 1);
        EXPECT_EQ(IsRelayConnType(type) != FALSE, type >= 9 && type % 2 == 1);
        for (int style = 0; style < 3; ++style)
            EXPECT_FALSE(GetConnTypeName(type, style).IsEmpty());
        // Every long name of a relayed type but 15 and 19 ends in '*'.
        CString longName = GetConnTypeName(type, CONN_NAME_LONG);
        bool starred = longName.Right(1) == "*";
        EXPECT_EQ(starred, IsRelayConnType(type) && type != 15 && type != 19) << longName.GetString();
    }
    for (int outside : {-1, 42, 1000}) {
        EXPECT_EQ(GetRelayConnType(outside), outside);
        EXPECT_TRUE(GetConnTypeName(outside, CONN_NAME_LONG).IsEmpty());
        EXPECT_FALSE(IsModemConnType(outside));
    }
    EXPECT_TRUE(GetConnTypeName(0, 3).IsEmpty());
    EXPECT_TRUE(GetConnTypeName(0, -1).IsEmpty());
}

TEST(CommConnectionTypes, NamesInEachStyle)
{
    struct Name {
        int type;
        int style;
        const char* text;
    };
    const std::vector<Name> names = {
        {0, CONN_NAME_LONG, "Pelk (Direct connect)"},
        {0, CONN_NAME_THROUGH, "Direct to PC"},
        {4, CONN_NAME_SHORT, "Addressable converter (obsolete)"},
        {9, CONN_NAME_SHORT, "Direct connect Pelk"},
        {13, CONN_NAME_THROUGH, "Through 7320-Pelk (Landline Modem)"},
        {15, CONN_NAME_LONG, "7330-Pelk (AMPS cellular)"},
        {19, CONN_NAME_LONG, "Korvane 7341Pelk spread spectrum radio"},
        {19, CONN_NAME_THROUGH, "Through 7340-Pelk (100mW Radio)"},
        {25, CONN_NAME_THROUGH, "Through 7345-Pelk (Landline phone to radio bridge)"},
        {37, CONN_NAME_SHORT, "Kesta80C Cellular Port"},
        {41, CONN_NAME_LONG, "Kesta80I (Iridium)*"},
    };
    for (const Name& name : names)
        EXPECT_STREQ(GetConnTypeName(name.type, name.style), name.text) << name.type << "/" << name.style;
    EXPECT_EQ(NormalizeConnType(2), 12);
    EXPECT_EQ(NormalizeConnType(3), 14);
    EXPECT_EQ(NormalizeConnType(8), 16);
    EXPECT_EQ(NormalizeConnType(9), 9);
    EXPECT_EQ(NormalizeConnType(0), 0);
}

TEST(CommConnection, NewHopTakesTypeTableValuesAndTheDefaultTcpPort)
{
    CCommTestShell shell;
    shell.defaultIPPort = 6001;
    CCommConnection hop(CONN_CELL_TCP + 1);
    EXPECT_EQ(hop.GetType(), 21);
    EXPECT_STREQ(hop.GetTypeName(), "7330-Pelk (Cellular modem)*");
    EXPECT_STREQ(hop.GetAddressLabel(), "IP Address");
    EXPECT_TRUE(hop.NeedsNumber());
    EXPECT_EQ(hop.GetPortNo(), 1);
    EXPECT_EQ(hop.GetLoggerPort(), 0);
    EXPECT_EQ(hop.GetIPPort(), 6001);
    EXPECT_EQ(hop.GetRelayFlag1(), 1);
    EXPECT_EQ(hop.GetRelayFlag2(), 1);
    EXPECT_TRUE(hop.IsTcp());
    EXPECT_TRUE(hop.GetNumber().IsEmpty());

    CCommConnection direct;
    EXPECT_EQ(direct.GetType(), 0);
    EXPECT_TRUE(direct.GetAddressLabel().IsEmpty());
    EXPECT_EQ(direct.GetRelayFlag1(), 0);

    // SetTypeId changes the number only.
    direct.SetTypeId(13);
    EXPECT_EQ(direct.GetType(), 13);
    EXPECT_STREQ(direct.GetTypeName(), "Pelk (Direct connect)");
    EXPECT_EQ(direct.GetRelayFlag1(), 0);
}

TEST(CommConnection, CopyTakesEveryFieldAndIsSameComparesTheRoute)
{
    CCommTestShell shell;
    CCommConnection source(CONN_LANDLINE_PELK + 1);
    source.SetNumber("555-0101");
    source.SetPortNo(4);
    source.SetPortParam(2);
    source.SetIPPort(7000);
    CCommConnection copy;
    copy.Copy(source);
    EXPECT_TRUE(copy.IsSame(source));
    EXPECT_STREQ(copy.GetTypeName(), source.GetTypeName());
    EXPECT_EQ(copy.GetRelayFlag1(), 1);

    CCommConnection other;
    other.Copy(source);
    other.SetPortParam(3);
    EXPECT_FALSE(other.IsSame(source));
    other.Copy(source);
    other.SetNumber("555-0102");
    EXPECT_FALSE(other.IsSame(source));
}

TEST(CommOption, ChainsOfEveryConnectionTypeSurviveASaveAndLoad)
{
    CCommTestShell shell;
    for (int type = 0; type < NumConnTypes; ++type) {
        SCOPED_TRACE(type);
        CCommOption option;
        auto* first = new CCommConnection(type);
        first->SetNumber(("addr-" + std::to_string(type)).c_str());
        first->SetIPPort(1000 + type);
        first->SetPortNo(type % 7 + 2);     // the logger address
        first->SetPortParam(type % 5 + 1);  // the logger port
        option.SetSingleConnection(first);
        auto* route = new CCommConnection(CONN_PELK_ROUTE);
        route->SetNumber("12 3 1 9 2");
        route->SetPortNo(12);
        route->SetPortParam(3);
        option.AddConnection(route);
        option.SetModemType("Modem \"X\" 56k");
        option.SetDialMode(1);
        option.SetTimeout(120);

        CCommOption loaded;
        RoundTrip(option, loaded);
        ExpectSameChain(option, loaded);
        EXPECT_EQ(loaded.GetConnection(0)->GetType(), type);
        EXPECT_EQ(loaded.GetConnection(0)->GetPortNo(), type % 7 + 2);
        EXPECT_EQ(loaded.GetConnection(0)->GetLoggerPort(), type % 5 + 1);
    }
}

TEST(CommOption, RecordIsVersionFourWithVersionThreeHopsByteForByte)
{
    CCommTestShell shell;
    CCommOption option;
    auto* hop = new CCommConnection(21);
    hop->SetNumber("10.0.0.5");
    hop->SetIPPort(0x0102);
    hop->SetPortNo(5);
    hop->SetPortParam(3);
    option.SetSingleConnection(hop);

    Bytes expected;
    PutInt(expected, 4);
    PutInt(expected, 1);
    PutHopV3(expected, 21, "7330-Pelk (Cellular modem)*", "IP Address", 1, "10.0.0.5", 0x0102, 5, 3);
    PutModemFields(expected, "Hayes Compatible", 0, 60);
    EXPECT_EQ(commbytes::Store([&](CArchive& ar) { option.Serialize(ar); }), expected);
}

TEST(CommOption, HopsFromOlderHopRecordsKeepTheDefaultRoutePorts)
{
    CCommTestShell shell;
    shell.defaultIPPort = 500;
    Bytes bytes;
    PutInt(bytes, 4);
    PutInt(bytes, 2);
    PutOldHop(bytes, 2, 21, "7330-Pelk (Cellular modem)*", "IP Address", 1, "10.0.0.5", 2101);
    PutOldHop(bytes, 1, 7, "Pelk", "Sub-Address", 1, "5 2 0 0 0", 0);
    PutModemFields(bytes, "Hayes Compatible", 0, 60);
    CCommOption option;
    LoadOption(option, bytes);
    ASSERT_EQ(option.GetConnectionCount(), 2);
    const CCommConnection* first = option.GetConnection(0);
    EXPECT_EQ(first->GetIPPort(), 2101);
    EXPECT_EQ(first->GetPortNo(), 1);
    EXPECT_EQ(first->GetLoggerPort(), 0);
    // The relay flags follow the stored type.
    EXPECT_EQ(first->GetRelayFlag1(), 1);
    // A version-1 hop has no TCP port: it keeps that of a new hop.
    EXPECT_EQ(option.GetConnection(1)->GetIPPort(), 500);
    EXPECT_STREQ(option.GetConnection(1)->GetNumber(), "5 2 0 0 0");
}

TEST(CommOption, OneHopRecordsOfVersionsOneAndTwoTakeTheAddressOfTheirType)
{
    struct Case {
        int version;
        int type;
        int expectedType;
        const char* expectedNumber;
    };
    const std::vector<Case> cases = {
        {1, 1, 1, "radio-77"},      // radio: first string, type kept
        {1, 2, 12, "555-0101"},     // landline: second string, converted
        {2, 3, 14, "555-0199"},     // cellular: third string, converted
        {2, 0, 0, ""},              // direct: no address
        {2, 8, 16, ""},             // the old radio type
        {2, 20, 20, ""},            // a type the conversion leaves alone
    };
    CCommTestShell shell;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        CCommOption option;
        option.AddConnection(new CCommConnection(5)); // replaced by the load
        LoadOption(option, OneHopRecord(c.version, c.type, "radio-77", "555-0101", "555-0199"));
        ASSERT_EQ(option.GetConnectionCount(), 1);
        const CCommConnection* hop = option.GetConnection(0);
        EXPECT_EQ(hop->GetType(), c.expectedType);
        EXPECT_STREQ(hop->GetNumber(), c.expectedNumber);
        // The stored name stays that of the type read.
        EXPECT_STREQ(hop->GetTypeName(), GetConnTypeName(c.type, CONN_NAME_LONG));
        if (c.version == 1) {
            EXPECT_STREQ(option.GetModemType(), "Hayes Compatible");
            EXPECT_EQ(option.GetTimeout(), 60);
        } else {
            EXPECT_STREQ(option.GetModemType(), "US Robotics");
            EXPECT_EQ(option.GetDialMode(), 1);
            EXPECT_EQ(option.GetTimeout(), 90);
        }
    }
}

TEST(CommOption, VersionThreeChainsWithALoggerRouteBecomeRelayedFirstHops)
{
    struct Case {
        const char* name;
        int firstType;
        int routeType;
        const char* route;
        int expectedFirst;
        int relayPort;
        int loggerPort;
        const char* expectedRoute;
        const char* diag;
    };
    const std::vector<Case> cases = {
        {"two numbers", 0, 7, "3 2", 9, 3, 2, "3 2 0 0 0", nullptr},
        {"five numbers", 8, 7, "5 1 1 9 2", 17, 5, 1, "5 1 1 9 2", nullptr},
        {"landline", 2, 7, "12 4", 13, 12, 4, "12 4 0 0 0", nullptr},
        {"cellular", 3, 7, "7 0 0 0 0", 15, 7, 0, "7 0 0 0 0", nullptr},
        {"unparsable route", 0, 7, "logger five", 9, 1, 0, "1 0 0 0 0",
         "Fail to parse Pelk address/port string 'logger five'"},
        {"route given as a format", 0, 7, "%s%n%x", 9, 1, 0, "1 0 0 0 0", "string '%s%n%x'"},
        {"second hop not a route", 0, 12, "3 2", 0, 1, 0, "3 2", "Unknown secondary comm connection '12'"},
        {"first type not converted", 20, 7, "3 2", 20, 1, 0, "3 2", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCommTestShell shell;
        CCommOption option;
        LoadOption(option, ChainV3(c.firstType, c.routeType, c.route));
        ASSERT_EQ(option.GetConnectionCount(), 2);
        const CCommConnection* first = option.GetConnection(0);
        EXPECT_EQ(first->GetType(), c.expectedFirst);
        EXPECT_EQ(first->GetPortNo(), c.relayPort);
        EXPECT_EQ(first->GetLoggerPort(), c.loggerPort);
        EXPECT_EQ(first->GetRelayFlag1(), IsRelayConnType(c.expectedFirst) ? 1 : 0);
        EXPECT_STREQ(first->GetTypeName(), "stored first name");
        EXPECT_STREQ(option.GetConnection(1)->GetNumber(), c.expectedRoute);
        EXPECT_EQ(option.GetTimeout(), 45);
        if (c.diag != nullptr)
            EXPECT_TRUE(shell.DiagHas(c.diag)) << shell.diag;
        else
            EXPECT_TRUE(shell.diag.empty()) << shell.diag;
    }
}

TEST(CommOption, VersionThreeSingleHopTakesTheDirectTypeAndAnEmptyChainStaysEmpty)
{
    CCommTestShell shell;
    CCommOption option;
    LoadOption(option, ChainV3(2, -1, ""));
    ASSERT_EQ(option.GetConnectionCount(), 1);
    EXPECT_EQ(option.GetConnection(0)->GetType(), 12);
    EXPECT_EQ(option.GetConnection(0)->GetRelayFlag1(), 0);

    Bytes empty;
    PutInt(empty, 3);
    PutInt(empty, 0);
    PutModemFields(empty, "Hayes Compatible", 0, 60);
    LoadOption(option, empty);
    EXPECT_EQ(option.GetConnectionCount(), 0);
    EXPECT_EQ(option.GetConnection(0), nullptr);
}

TEST(CommOption, DamagedRecordsAreArchiveErrors)
{
    CCommTestShell shell;
    Bytes badHop;
    PutInt(badHop, 4);
    PutInt(badHop, 1);
    PutInt(badHop, 9); // a hop version never written
    std::vector<Bytes> damaged = {OneHopRecord(5, 0, "", "", ""), OneHopRecord(0, 0, "", "", ""), badHop};
    Bytes cut = ChainV3(0, 7, "3 2");
    cut.resize(cut.size() - 3);
    damaged.push_back(cut);
    for (const Bytes& bytes : damaged) {
        CCommOption option;
        bool thrown = false;
        try {
            LoadOption(option, bytes);
        } catch (CArchiveException* e) {
            thrown = true;
            e->Delete();
        }
        EXPECT_TRUE(thrown);
    }
}

TEST(CommOption, ChainOperationsCopyAndClassQueries)
{
    CCommTestShell shell;
    CCommOption option;
    ASSERT_EQ(option.GetConnectionCount(), 1);
    EXPECT_EQ(option.GetConnection(0)->GetType(), 0);
    EXPECT_STREQ(option.GetModemType(), "Hayes Compatible");
    EXPECT_FALSE(option.HasModemHop());

    option.AddConnection(new CCommConnection(22));
    option.AddConnection(new CCommConnection(36));
    option.AddConnection(new CCommConnection(40));
    EXPECT_TRUE(option.HasModemHop());
    EXPECT_TRUE(option.HasTcpHop());
    EXPECT_TRUE(option.HasIridiumHop());
    option.RemoveConnection(3);
    option.RemoveConnection(7); // outside: nothing
    EXPECT_FALSE(option.HasIridiumHop());
    EXPECT_EQ(option.GetConnectionCount(), 3);

    CCommOption copy;
    copy.SetTimeout(5);
    copy.Copy(option);
    ExpectSameChain(option, copy);
    EXPECT_NE(copy.GetConnection(1), option.GetConnection(1));

    option.SetSingleConnection(new CCommConnection(32));
    EXPECT_EQ(option.GetConnectionCount(), 1);
    EXPECT_TRUE(option.HasIridiumHop());
    EXPECT_EQ(copy.GetConnectionCount(), 3);
}

TEST(CommOption, ConnectionArrayRecordRoundTripsAndReloadReplacesTheHops)
{
    CCommTestShell shell;
    CCommConnectionPtrArray array;
    array.Add(new CCommConnection(12));
    array.Add(new CCommConnection(7));
    array.GetAt(1)->SetNumber("4 1 0 0 0");
    Bytes stored = commbytes::Store([&](CArchive& ar) { array.Serialize(ar); });
    ASSERT_GE(stored.size(), 8u);
    EXPECT_EQ(stored[0], 1); // version
    EXPECT_EQ(stored[4], 2); // count

    CCommConnectionPtrArray loaded;
    loaded.Add(new CCommConnection(30));
    commbytes::Load(stored, [&](CArchive& ar) { loaded.Serialize(ar); });
    ASSERT_EQ(loaded.GetSize(), 2);
    EXPECT_EQ(loaded.GetAt(0)->GetType(), 12);
    EXPECT_STREQ(loaded.GetAt(1)->GetNumber(), "4 1 0 0 0");
}

TEST(CommOption, LastChainFileKeepsPortSettingsAndChain)
{
    CCommTestShell shell;
    CCommTempHome home;
    CCommPortInfo info;
    CCommOption option;
    // Nothing saved yet: false, and the caller's values stay.
    info.SetDefaultsOTT(4);
    EXPECT_FALSE(LoadDefCommOpt(info, option));
    EXPECT_EQ(info.GetPortIndex(), 4);
    EXPECT_FALSE(SaveDefCommOpt(info, nullptr));

    info.SetIPAddr("10.9.8.7");
    auto* hop = new CCommConnection(27);
    hop->SetNumber("10.9.8.7");
    hop->SetPortNo(8);
    option.SetSingleConnection(hop);
    option.AddConnection(new CCommConnection(7));
    ASSERT_TRUE(SaveDefCommOpt(info, &option));
    EXPECT_TRUE(std::filesystem::exists(home.UsersFile("DefCommOpt.tmp")));

    CCommPortInfo readInfo;
    CCommOption readOption;
    ASSERT_TRUE(LoadDefCommOpt(readInfo, readOption));
    EXPECT_TRUE(readInfo.IsSame(info));
    ExpectSameChain(readOption, option);

    // A damaged file reads as false and changes nothing.
    {
        std::ofstream damaged(home.UsersFile("DefCommOpt.tmp"), std::ios::binary | std::ios::trunc);
        damaged << "garbage";
    }
    CCommPortInfo untouched;
    untouched.SetPortIndex(11);
    CCommOption untouchedOption;
    EXPECT_FALSE(LoadDefCommOpt(untouched, untouchedOption));
    EXPECT_EQ(untouched.GetPortIndex(), 11);
    EXPECT_EQ(untouchedOption.GetConnectionCount(), 1);
}

TEST(CommTiming, DefaultsCopyAndMax)
{
    CCommTiming timing;
    const int defaults[] = {2, 250, 100, 0, 50, 1510, 0, 0};
    for (int i = 0; i < CCommTiming::NumValues; ++i)
        EXPECT_EQ(timing.GetValue(i), defaults[i]);
    EXPECT_EQ(timing.GetValue(8), 0);
    EXPECT_EQ(timing.GetValue(-1), 0);

    CCommTiming other;
    other.SetValue(CCommTiming::RETRY_COUNT, 1);
    other.SetValue(CCommTiming::TX_CHAR_SPACING, 5);
    other.SetValue(CCommTiming::LONG_TIMEOUT_3, 9000);
    timing.Max(other);
    EXPECT_EQ(timing.GetValue(CCommTiming::RETRY_COUNT), 2);
    EXPECT_EQ(timing.GetValue(CCommTiming::TX_CHAR_SPACING), 5);
    EXPECT_EQ(timing.GetValue(CCommTiming::LONG_TIMEOUT_3), 9000);

    CCommTiming copy;
    copy.Copy(timing);
    EXPECT_TRUE(copy == timing);
    copy.SetDefaults();
    EXPECT_FALSE(copy == timing);
}

namespace {

// Enough of a combo box for the fill functions.
class CFakeConnectionCombo {
public:
    void ResetContent() { items.clear(); }
    int AddString(LPCTSTR text)
    {
        if (static_cast<int>(items.size()) == failAt)
            return -1;
        items.emplace_back(text, 0);
        return static_cast<int>(items.size()) - 1;
    }
    int SetItemData(int nIndex, DWORD_PTR data)
    {
        items[static_cast<size_t>(nIndex)].second = static_cast<int>(data);
        return 0;
    }
    std::vector<std::pair<std::string, int>> items;
    int failAt = -1;
};

std::vector<int> ItemTypes(const CFakeConnectionCombo& combo)
{
    std::vector<int> types;
    for (const auto& item : combo.items)
        types.push_back(item.second);
    return types;
}

} // namespace

TEST(CommConnectionTypes, ComboListsFollowTheAdvancedInterfaceSetting)
{
    CCommTestShell shell;
    CFakeConnectionCombo combo;
    combo.items.emplace_back("stale", 99);
    EXPECT_TRUE(FillLoggerConnTypeCombo(&combo));
    EXPECT_EQ(ItemTypes(combo), (std::vector<int>{0, 12, 20, 26, 16, 24, 28, 30, 32, 34, 36, 38, 40}));
    EXPECT_EQ(combo.items[0].first, "Pelk (Direct connect)");
    EXPECT_TRUE(FillDeviceConnTypeCombo(&combo));
    EXPECT_EQ(ItemTypes(combo), (std::vector<int>{0, 12, 20}));
    EXPECT_EQ(combo.items[0].first, "Direct connect");
    EXPECT_TRUE(FillIrdaConnTypeCombo(&combo));
    EXPECT_EQ(ItemTypes(combo), (std::vector<int>{5, 0, 12, 20}));

    shell.advanceInterface = TRUE;
    EXPECT_TRUE(FillLoggerConnTypeCombo(&combo));
    EXPECT_EQ(ItemTypes(combo), (std::vector<int>{0, 10, 12, 20, 22, 26, 14, 16, 24, 28, 30, 32, 34, 36, 38, 40}));
    EXPECT_TRUE(FillDeviceConnTypeCombo(&combo));
    EXPECT_EQ(ItemTypes(combo), (std::vector<int>{0, 12, 20, 22, 14}));
    EXPECT_TRUE(FillIrdaConnTypeCombo(&combo));
    EXPECT_EQ(ItemTypes(combo), (std::vector<int>{5, 0, 12, 20, 22, 14}));

    // Names that do not exist are skipped; a failing add stops the fill.
    const int types[] = {0, 42, 9, 12, -1};
    EXPECT_TRUE(FillConnTypeCombo(&combo, types, CONN_NAME_THROUGH));
    EXPECT_EQ(ItemTypes(combo), (std::vector<int>{0, 9, 12}));
    combo.failAt = 1;
    EXPECT_FALSE(FillConnTypeCombo(&combo, types, CONN_NAME_THROUGH));
    EXPECT_EQ(combo.items.size(), 1u);
}
