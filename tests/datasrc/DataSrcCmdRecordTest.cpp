// A queued device command and the queue of them: setting a command, when it
// is active, its arguments, and the records of the command and the queue,
// alone and inside the data source's.

#include "datasrc/CDataSrcCmd.h"
#include "datasrc/CDataSrcCmdPtrArray.h"

#include "DataSrcTestDoubles.h"
#include "DataSrcTestSupport.h"

#include <gtest/gtest.h>

#include <ctime>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using namespace datasrctest;
using archivebytes::PutWord;

std::vector<DWORD> Args(const CDataSrcCmd& cmd)
{
    std::vector<DWORD> args;
    for (int i = 0; i < cmd.GetArgCount(); ++i)
        args.push_back(cmd.GetArg(i));
    return args;
}

TEST(DataSrcCmd, SettingACommandResetsItThenTakesTheList)
{
    const struct {
        const char* name;
        int kind;
        std::vector<DWORD> list;
        BOOL result;
        int state;
        int runWhen;
        int retries;
        std::vector<DWORD> args;
    } cases[] = {
        {"interval command after", 1, {1, 3, 900}, TRUE, CDataSrcCmd::kStatePending, 1, 3, {900}},
        {"no arguments", 1, {0, 2}, TRUE, CDataSrcCmd::kStatePending, 0, 2, {}},
        {"kind 3", 3, {0, 1, 7, 8}, TRUE, CDataSrcCmd::kStatePending, 0, 1, {7, 8}},
        {"kind 0 is accepted and left reset", 0, {1, 3, 900}, TRUE, CDataSrcCmd::kStateNone, 0, 0, {}},
        {"kind 0 with a short list", 0, {1}, FALSE, CDataSrcCmd::kStateNone, 0, 0, {}},
        {"negative kind", -1, {1, 3, 900}, FALSE, CDataSrcCmd::kStateNone, 0, 0, {}},
        {"kind 4", 4, {1, 3, 900}, FALSE, CDataSrcCmd::kStateNone, 0, 0, {}},
        {"one value", 1, {1}, FALSE, CDataSrcCmd::kStateNone, 0, 0, {}},
        {"retries 0", 1, {1, 0, 900}, FALSE, CDataSrcCmd::kStateNone, 0, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDataSrcCmd cmd;
        // A command set before: every field of it goes.
        ASSERT_TRUE(cmd.SetCommand(2, CDWordList({1, 9, 11, 12})));
        const time_t before = CTime::GetCurrentTime().GetTime();
        CDWordArray list;
        for (DWORD value : c.list)
            list.Add(value);
        EXPECT_EQ(cmd.SetCommand(c.kind, list), c.result);
        const bool set = c.state == CDataSrcCmd::kStatePending;
        EXPECT_EQ(cmd.GetKind(), set ? c.kind : 0);
        EXPECT_EQ(cmd.GetState(), c.state);
        EXPECT_EQ(cmd.GetRunWhen(), c.runWhen);
        EXPECT_EQ(cmd.GetRetry(), c.retries);
        EXPECT_EQ(cmd.GetFailures(), 0);
        EXPECT_EQ(Args(cmd), c.args);
        EXPECT_EQ(cmd.IsActive(), set ? TRUE : FALSE);
        if (set) {
            EXPECT_GE(cmd.GetQueuedAt().GetTime(), before);
            EXPECT_LE(cmd.GetQueuedAt().GetTime(), CTime::GetCurrentTime().GetTime());
        } else {
            EXPECT_EQ(cmd.GetQueuedAt().GetTime(), 0);
        }
    }
}

// Bytes of a command record.
struct CmdRecord {
    int version = 1;
    int kind = 1;
    int runWhen = 0;
    int state = CDataSrcCmd::kStatePending;
    int retries = 3;
    int failures = 0;
    std::uint32_t queuedAt = 1700000000;
    std::vector<DWORD> spare;
    std::vector<DWORD> args{900};
    std::vector<std::string> texts;

    std::vector<BYTE> Bytes() const
    {
        std::vector<BYTE> out;
        for (int value : {version, kind, runWhen, state, retries, failures})
            PutInt(out, static_cast<std::uint32_t>(value));
        PutInt(out, queuedAt);
        for (const auto* list : {&spare, &args}) {
            PutWord(out, static_cast<std::uint16_t>(list->size()));
            for (DWORD value : *list)
                PutInt(out, value);
        }
        PutWord(out, static_cast<std::uint16_t>(texts.size()));
        for (const std::string& text : texts)
            PutShortString(out, text);
        return out;
    }
};

CmdRecord WithState(int state, int failures, int retries, int kind = 1)
{
    CmdRecord record;
    record.state = state;
    record.failures = failures;
    record.retries = retries;
    record.kind = kind;
    return record;
}

TEST(DataSrcCmd, ActiveWhilePendingOrFailedWithRetriesLeft)
{
    const struct {
        const char* name;
        CmdRecord record;
        BOOL active;
    } cases[] = {
        {"pending", WithState(CDataSrcCmd::kStatePending, 0, 3), TRUE},
        {"pending after failures", WithState(CDataSrcCmd::kStatePending, 5, 3), TRUE},
        {"failed with retries left", WithState(CDataSrcCmd::kStateFailed, 2, 3), TRUE},
        {"failed, retries used up", WithState(CDataSrcCmd::kStateFailed, 3, 3), FALSE},
        {"done", WithState(CDataSrcCmd::kStateDone, 0, 3), FALSE},
        {"none", WithState(CDataSrcCmd::kStateNone, 0, 3), FALSE},
        {"kind 0 pending", WithState(CDataSrcCmd::kStatePending, 0, 3, 0), FALSE},
        {"kind 2 pending", WithState(CDataSrcCmd::kStatePending, 0, 3, 2), TRUE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDataSrcCmd cmd;
        LoadObject(c.record.Bytes(), cmd);
        EXPECT_EQ(cmd.IsActive(), c.active);
    }
}

TEST(DataSrcCmd, ArgumentsOutsideTheListReadAsNoArgAndAreNotSet)
{
    CDataSrcCmd cmd;
    ASSERT_TRUE(cmd.SetCommand(1, CDWordList({0, 3, 900, 60})));
    EXPECT_EQ(cmd.GetArg(1), 60u);
    EXPECT_EQ(cmd.GetArg(2), 999999u);
    EXPECT_EQ(cmd.GetArg(-1), 999999u);
    EXPECT_FALSE(cmd.SetArg(2, 5));
    EXPECT_FALSE(cmd.SetArg(-1, 5));
    EXPECT_TRUE(cmd.SetArg(0, 1800));
    EXPECT_EQ(Args(cmd), (std::vector<DWORD>{1800, 60}));
}

TEST(DataSrcCmd, RecordLayoutRoundTripsEveryField)
{
    CmdRecord record;
    record.runWhen = 1;
    record.state = CDataSrcCmd::kStateFailed;
    record.failures = 2;
    record.spare = {4, 5};
    record.args = {900, 1};
    record.texts = {"a", "bc"};
    CDataSrcCmd cmd;
    LoadObject(record.Bytes(), cmd);
    EXPECT_EQ(cmd.GetKind(), 1);
    EXPECT_EQ(cmd.GetRunWhen(), 1);
    EXPECT_EQ(cmd.GetState(), CDataSrcCmd::kStateFailed);
    EXPECT_EQ(cmd.GetRetry(), 3);
    EXPECT_EQ(cmd.GetFailures(), 2);
    EXPECT_EQ(cmd.GetQueuedAt().GetTime(), 1700000000);
    EXPECT_EQ(cmd.GetSpareList().GetSize(), 2);
    EXPECT_EQ(Args(cmd), (std::vector<DWORD>{900, 1}));
    ASSERT_EQ(cmd.GetTextArgs().GetSize(), 2);
    EXPECT_STREQ(cmd.GetTextArgs().GetAt(1), "bc");
    EXPECT_EQ(StoreObject(cmd), record.Bytes());

    // A command set by the program stores the same layout.
    CDataSrcCmd set;
    ASSERT_TRUE(set.SetCommand(1, CDWordList({0, 3, 900})));
    CmdRecord expected;
    expected.queuedAt = static_cast<std::uint32_t>(set.GetQueuedAt().GetTime());
    EXPECT_EQ(StoreObject(set), expected.Bytes());
}

// Damaged command records: each refused with the cause, the command kept.
TEST(DataSrcCmd, RefusedRecordsLeaveTheCommandAsItWas)
{
    CmdRecord version0;
    version0.version = 0;
    CmdRecord version2;
    version2.version = 2;
    std::vector<BYTE> hugeArgs = CmdRecord().Bytes();
    // The argument list's count as 0xFFFF then a count far past the stream.
    const std::size_t argsAt = 7 * 4 + 2;
    hugeArgs.resize(argsAt);
    PutWord(hugeArgs, 0xFFFF);
    PutInt(hugeArgs, 0x7FFFFFFF);
    PutInt(hugeArgs, 900);
    std::vector<BYTE> negativeArgs(hugeArgs.begin(), hugeArgs.begin() + static_cast<long>(argsAt + 2));
    PutInt(negativeArgs, 0x80000000u);
    const struct {
        const char* name;
        std::vector<BYTE> bytes;
        int cause;
    } cases[] = {
        {"version 0", version0.Bytes(), CArchiveException::badSchema},
        {"version 2", version2.Bytes(), CArchiveException::badSchema},
        {"argument count past the stream", hugeArgs, CArchiveException::endOfFile},
        {"argument count past any array", negativeArgs, CArchiveException::badIndex},
    };
    CDataSrcCmd cmd;
    ASSERT_TRUE(cmd.SetCommand(1, CDWordList({1, 4, 600})));
    const std::vector<BYTE> before = StoreObject(cmd);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LoadCause(c.bytes, cmd), c.cause);
        EXPECT_EQ(StoreObject(cmd), before);
    }
    CmdRecord full;
    full.texts = {"abc"};
    const std::vector<BYTE> bytes = full.Bytes();
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        SCOPED_TRACE("cut to " + std::to_string(size));
        EXPECT_EQ(LoadCause(std::vector<BYTE>(bytes.begin(), bytes.begin() + static_cast<long>(size)), cmd),
                  CArchiveException::endOfFile);
        EXPECT_EQ(StoreObject(cmd), before);
    }
}

std::vector<BYTE> QueueRecord(int version, int count, const std::vector<CmdRecord>& cmds)
{
    std::vector<BYTE> out;
    PutInt(out, static_cast<std::uint32_t>(version));
    PutInt(out, static_cast<std::uint32_t>(count));
    for (const CmdRecord& cmd : cmds) {
        const std::vector<BYTE> bytes = cmd.Bytes();
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return out;
}

TEST(DataSrcCmdQueue, RecordHoldsTheCommandsInOrder)
{
    CmdRecord second = WithState(CDataSrcCmd::kStateDone, 1, 2);
    second.args = {1800};
    const std::vector<BYTE> bytes = QueueRecord(1, 2, {CmdRecord(), second});
    CDataSrcCmdPtrArray queue;
    ASSERT_TRUE(queue.AddCommand(1, CDWordList({0, 5, 60})));
    LoadObject(bytes, queue);
    ASSERT_EQ(queue.GetCommandCount(), 2);
    EXPECT_EQ(queue.GetCommand(0)->GetArg(0), 900u);
    EXPECT_EQ(queue.GetCommand(1)->GetArg(0), 1800u);
    EXPECT_EQ(queue.GetCommand(1)->GetState(), CDataSrcCmd::kStateDone);
    EXPECT_EQ(queue.GetCommand(2), nullptr);
    EXPECT_EQ(queue.GetCommand(-1), nullptr);
    EXPECT_EQ(StoreObject(queue), bytes);

    CDataSrcCmdPtrArray empty;
    EXPECT_EQ(StoreObject(empty), QueueRecord(1, 0, {}));
}

TEST(DataSrcCmdQueue, RefusedRecordsLeaveTheQueueAsItWas)
{
    CmdRecord badCommand;
    badCommand.version = 7;
    std::vector<BYTE> cut = QueueRecord(1, 2, {CmdRecord(), CmdRecord()});
    cut.resize(cut.size() - 3);
    const struct {
        const char* name;
        std::vector<BYTE> bytes;
        int cause;
    } cases[] = {
        {"version 0", QueueRecord(0, 1, {CmdRecord()}), CArchiveException::badSchema},
        {"version 2", QueueRecord(2, 1, {CmdRecord()}), CArchiveException::badSchema},
        {"negative count", QueueRecord(1, -1, {CmdRecord()}), CArchiveException::badIndex},
        {"count past the commands", QueueRecord(1, 0x7FFFFFFF, {CmdRecord(), CmdRecord()}),
         CArchiveException::endOfFile},
        {"a bad command after a good one", QueueRecord(1, 2, {CmdRecord(), badCommand}),
         CArchiveException::badSchema},
        {"cut in the second command", cut, CArchiveException::endOfFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDataSrcCmdPtrArray queue;
        ASSERT_TRUE(queue.AddCommand(1, CDWordList({1, 4, 600})));
        CDataSrcCmd* pKept = queue.GetCommand(0);
        const std::vector<BYTE> before = StoreObject(queue);
        EXPECT_EQ(LoadCause(c.bytes, queue), c.cause);
        EXPECT_EQ(StoreObject(queue), before);
        EXPECT_EQ(queue.GetCommand(0), pKept) << "the same command object, not a copy";
    }
}

} // namespace
