// The alarm block of the project file byte by byte: the alarm and action
// records as stored, the schemas before the second pair of actions, fresh
// ids on loading, and damaged blocks refused with the module as it was.
// Also the module's list and id keeping.

#include "project/AlarmModule.h"
#include "project/AlarmSerialize.h"

#include "RecordBytes.h"

#include "tests/core/CoreTestShell.h"

#include "platform/afx/CException.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace recordbytes;

constexpr int kSchema = 37;
constexpr const char* kUnrecognized = "Unrecognized alarm action type.";

std::unique_ptr<AlarmAction> Email(const std::string& strAddress, const std::string& strMessage)
{
    auto pEmail = std::make_unique<AlarmActionEmail>();
    pEmail->SetAddress(strAddress);
    pEmail->SetMessage(strMessage);
    return pEmail;
}

std::unique_ptr<AlarmAction> PelkDIO(int nType, int nDeviceID)
{
    auto pDIO = std::make_unique<CAlarmActionPelkDIO>(nType);
    pDIO->SetDeviceID(nDeviceID);
    pDIO->SetChannel(0);
    pDIO->SetState(nType == AlarmAction::kSetPelkDIO ? 1 : 0);
    return pDIO;
}

// Action records by the table: empty, e-mail, logger output.
Bytes NoAction()
{
    return Ints({0});
}
Bytes EmailRecord(const std::string& strAddress, const std::string& strMessage)
{
    return Join({Ints({1, 1}), StdStr(strAddress), StdStr(strMessage)});
}
Bytes DIORecord(int nType, int nDeviceID, int nChannel, int nState)
{
    return Ints({1, nType, nDeviceID, nChannel, nState});
}

// One alarm record; the two second actions only from schema 35.
Bytes AlarmRecord(int nID, int bEnabled, const std::string& strName, const std::string& strAlarm, int nAlarmSec,
                  const Bytes& alarm1, int bResetActions, const std::string& strReset, int nResetSec,
                  const Bytes& reset1, const Bytes& secondPair)
{
    return Join({Ints({nID, bEnabled}), StdStr(strName), StdStr(strAlarm), Ints({nAlarmSec}), alarm1,
                 Ints({bResetActions}), StdStr(strReset), Ints({nResetSec}), reset1, secondPair});
}

int StoreBlock(AlarmModule& module, Bytes& out)
{
    return archivebytes::ArchiveFailure(
        [&] { out = archivebytes::Store([&](CArchive& ar) { SerializeAlarmObjs(ar, kSchema, module); }); });
}

int LoadBlock(AlarmModule& module, const Bytes& bytes, int nSchema = kSchema)
{
    return archivebytes::ArchiveFailure(
        [&] { archivebytes::Load(bytes, [&](CArchive& ar) { SerializeAlarmObjs(ar, nSchema, module); }); });
}

class AlarmBlock : public ::testing::Test {
protected:
    CCoreTestShell shell;
    AlarmModule module;
};

TEST_F(AlarmBlock, StoresEveryFieldAndEveryActionSlot)
{
    auto pHigh = std::make_unique<Alarm>();
    pHigh->SetName("High temp");
    pHigh->SetAlarmExpression("Temp[C]_0_1>=25");
    pHigh->SetAlarmSeconds(600);
    pHigh->SetAlarmAction1(Email("ops@lake.org", "Too warm"));
    pHigh->SetResetActionEnabled(true);
    pHigh->SetResetExpression("Temp[C]_0_1<20");
    pHigh->SetResetSeconds(1200);
    pHigh->SetResetAction1(PelkDIO(AlarmAction::kClearPelkDIO, 17));
    pHigh->SetAlarmAction2(PelkDIO(AlarmAction::kSetPelkDIO, 17));
    module.AddAlarm(std::move(pHigh));
    auto pQuiet = std::make_unique<Alarm>();
    pQuiet->SetName("Quiet");
    pQuiet->SetEnabled(false);
    module.AddAlarm(std::move(pQuiet));

    Bytes stored;
    ASSERT_EQ(StoreBlock(module, stored), -1);
    EXPECT_EQ(stored,
              Join({Ints({2}),
                    AlarmRecord(1, 1, "High temp", "Temp[C]_0_1>=25", 600, EmailRecord("ops@lake.org", "Too warm"), 1,
                                "Temp[C]_0_1<20", 1200, DIORecord(3, 17, 0, 0),
                                Join({DIORecord(2, 17, 0, 1), NoAction()})),
                    AlarmRecord(2, 0, "Quiet", "", 0, NoAction(), 0, "", 0, NoAction(),
                                Join({NoAction(), NoAction()}))}));
}

// Schema 35 and later hold the second alarm and reset actions; earlier
// alarm blocks end each alarm after its first reset action. Every loaded
// alarm takes the module's next id, and any non-zero flag reads as set.
TEST_F(AlarmBlock, LoadsBeforeAndAfterTheSecondActions)
{
    const struct {
        int schema;
        Bytes secondPair;
        bool hasSecondPair;
    } cases[] = {
        {37, Join({EmailRecord("b@c", "second"), DIORecord(2, 5, 1, 1)}), true},
        {35, Join({EmailRecord("b@c", "second"), DIORecord(2, 5, 1, 1)}), true},
        {34, {}, false},
        {31, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("schema " + std::to_string(c.schema));
        AlarmModule loaded;
        const Bytes block = Join({Ints({2}),
                                  AlarmRecord(900, 7, "A", "x>1", 60, DIORecord(3, 12, 0, 0), 5, "x<1", 120,
                                              EmailRecord("a@b", "reset"), c.secondPair),
                                  AlarmRecord(900, 0, "B", "", 0, NoAction(), 0, "", 0, NoAction(), c.secondPair)});
        ASSERT_EQ(LoadBlock(loaded, block, c.schema), -1);
        ASSERT_EQ(loaded.GetAlarmCount(), 2);
        const Alarm& a = *loaded.GetAlarm(0);
        EXPECT_EQ(a.GetID(), AlarmModule::FirstID);
        EXPECT_EQ(loaded.GetAlarm(1)->GetID(), AlarmModule::FirstID + 1);
        EXPECT_TRUE(a.IsEnabled());
        EXPECT_FALSE(loaded.GetAlarm(1)->IsEnabled());
        EXPECT_EQ(a.GetName(), "A");
        EXPECT_EQ(a.GetAlarmExpression(), "x>1");
        EXPECT_EQ(a.GetAlarmSeconds(), 60);
        EXPECT_TRUE(a.IsResetActionEnabled());
        EXPECT_EQ(a.GetResetExpression(), "x<1");
        EXPECT_EQ(a.GetResetSeconds(), 120);

        const auto* pDIO = dynamic_cast<const CAlarmActionPelkDIO*>(a.GetAlarmAction1());
        ASSERT_NE(pDIO, nullptr);
        EXPECT_EQ(pDIO->GetType(), AlarmAction::kClearPelkDIO);
        EXPECT_EQ(pDIO->GetDeviceID(), 12);
        EXPECT_EQ(pDIO->GetChannel(), 0);
        EXPECT_EQ(pDIO->GetState(), 0);
        const auto* pEmail = dynamic_cast<const AlarmActionEmail*>(a.GetResetAction1());
        ASSERT_NE(pEmail, nullptr);
        EXPECT_EQ(pEmail->GetAddress(), "a@b");
        EXPECT_EQ(pEmail->GetMessage(), "reset");
        EXPECT_EQ(a.GetAlarmAction2() != nullptr, c.hasSecondPair);
        EXPECT_EQ(a.GetResetAction2() != nullptr, c.hasSecondPair);
        EXPECT_EQ(loaded.GetAlarm(1)->GetAlarmAction1(), nullptr);
    }
}

TEST_F(AlarmBlock, StoredBlockLoadsBackUnchanged)
{
    auto pAlarm = std::make_unique<Alarm>();
    pAlarm->SetName(std::string(300, 'n'));
    pAlarm->SetAlarmExpression("a>1&b<2");
    pAlarm->SetResetAction2(Email("x@y", std::string(5000, 'm')));
    module.AddAlarm(std::move(pAlarm));
    Bytes stored;
    ASSERT_EQ(StoreBlock(module, stored), -1);

    AlarmModule loaded;
    ASSERT_EQ(LoadBlock(loaded, stored), -1);
    Bytes again;
    ASSERT_EQ(StoreBlock(loaded, again), -1);
    EXPECT_EQ(again, stored);
}

// Types other than 1, 2 and 3 stop the read after the message box; the
// module keeps its alarms.
TEST_F(AlarmBlock, UnknownActionTypesStopTheRead)
{
    module.AddAlarm(std::make_unique<Alarm>());
    for (int nType : {0, 4, 5, -1, 18}) {
        SCOPED_TRACE("type " + std::to_string(nType));
        shell.boxes.clear();
        const Bytes block = Join({Ints({1}), AlarmRecord(1, 1, "A", "", 0, Ints({1, nType, 0, 0, 0}), 0, "", 0,
                                                         NoAction(), Join({NoAction(), NoAction()}))});
        EXPECT_EQ(LoadBlock(module, block), CArchiveException::genericException);
        EXPECT_TRUE(shell.Showed(kUnrecognized));
        EXPECT_EQ(module.GetAlarmCount(), 1);
    }
}

TEST_F(AlarmBlock, ActionsOfAnUnknownTypeAreNotStored)
{
    auto pAlarm = std::make_unique<Alarm>();
    auto pAction = PelkDIO(AlarmAction::kSetPelkDIO, 3);
    pAction->SetType(4);
    pAlarm->SetResetAction1(std::move(pAction));
    module.AddAlarm(std::move(pAlarm));
    Bytes stored;
    EXPECT_EQ(StoreBlock(module, stored), CArchiveException::genericException);
    EXPECT_TRUE(shell.Showed(kUnrecognized));
}

// Each shorter cut, a negative count or string length, and lengths far
// beyond the stream: refused, and the module keeps its alarms.
TEST_F(AlarmBlock, DamagedBlocksAreRefusedAndChangeNothing)
{
    auto pKept = std::make_unique<Alarm>();
    pKept->SetName("Kept");
    module.AddAlarm(std::move(pKept));
    const Bytes good = Join({Ints({1}), AlarmRecord(4, 1, "N", "e>1", 60, EmailRecord("a@b", "m"), 1, "e<1", 60,
                                                    DIORecord(2, 1, 0, 1), Join({NoAction(), DIORecord(3, 1, 0, 0)}))});
    auto expectUnchanged = [&] {
        ASSERT_EQ(module.GetAlarmCount(), 1);
        EXPECT_EQ(module.GetAlarm(0)->GetName(), "Kept");
    };
    for (std::size_t length = 0; length < good.size(); ++length) {
        SCOPED_TRACE("cut to " + std::to_string(length));
        EXPECT_EQ(LoadBlock(module, Cut(good, length)), CArchiveException::endOfFile);
        expectUnchanged();
    }
    EXPECT_EQ(LoadBlock(module, Ints({-1})), CArchiveException::badIndex);
    expectUnchanged();
    EXPECT_EQ(LoadBlock(module, Join({Ints({1, 4, 1, -5}), Bytes(8, 'x')})), CArchiveException::badIndex);
    expectUnchanged();
    EXPECT_EQ(LoadBlock(module, Join({Ints({1, 4, 1, 0x7FFFFFFF}), Bytes(100, 'x')})), CArchiveException::endOfFile);
    expectUnchanged();
    EXPECT_EQ(LoadBlock(module, Ints({0x7FFFFFFF, 1, 1})), CArchiveException::endOfFile);
    expectUnchanged();
}

TEST_F(AlarmBlock, StringRecordIsALengthAndTheBytes)
{
    std::string text("A\0B", 3);
    const Bytes stored = archivebytes::Store([&](CArchive& ar) { SerializeStdString(ar, text); });
    EXPECT_EQ(stored, Join({Ints({3}), Bytes{'A', 0, 'B'}}));

    std::string loaded = "old";
    archivebytes::Load(Ints({0}), [&](CArchive& ar) { SerializeStdString(ar, loaded); });
    EXPECT_EQ(loaded, "");
}

TEST(AlarmModuleList, IdsCountOnAndIndexesOutsideTheListAreIgnored)
{
    AlarmModule module;
    module.AddAlarm(nullptr);
    for (const char* name : {"a", "b", "c"}) {
        auto pAlarm = std::make_unique<Alarm>();
        pAlarm->SetName(name);
        pAlarm->SetID(99);
        module.AddAlarm(std::move(pAlarm));
    }
    ASSERT_EQ(module.GetAlarmCount(), 3);
    EXPECT_EQ(module.GetAlarm(2)->GetID(), AlarmModule::FirstID + 2);
    EXPECT_EQ(module.GetAlarm(-1), nullptr);
    EXPECT_EQ(module.GetAlarm(3), nullptr);

    module.RemoveAlarm(3);
    module.RemoveAlarm(-1);
    module.RemoveAlarm(1);
    const std::vector<Alarm*> alarms = module.GetAlarms();
    ASSERT_EQ(alarms.size(), 2u);
    EXPECT_EQ(alarms[0]->GetName(), "a");
    EXPECT_EQ(alarms[1]->GetName(), "c");

    module.RemoveAll();
    EXPECT_EQ(module.GetAlarmCount(), 0);
    auto pNext = std::make_unique<Alarm>();
    module.AddAlarm(std::move(pNext));
    EXPECT_EQ(module.GetAlarm(0)->GetID(), AlarmModule::FirstID + 3);
}

} // namespace
