// A second copy of the program started with a file hands it to the first,
// which opens it; peers of another user and malformed messages are refused.

#include "tests/shell/MainFrameTestSupport.h"

#include "platform/win/ProgramFolder.h"
#include "shell/CInstanceChannel.h"

#include <QByteArray>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace mainframetest;

namespace {

class CRecordingApp : public CWinApp {
public:
    CRecordingApp() : CWinApp("Quorix") {}
    CDocument* OpenDocumentFile(LPCTSTR lpszFileName) override
    {
        opened.emplace_back(lpszFileName);
        return nullptr;
    }
    std::vector<std::string> opened;
};

class CListeningHooks : public CTestHooks {
public:
    BOOL ListenToOtherCopies() override { return TRUE; }
};

QByteArray Message(quint32 dwData, const QByteArray& data, quint32 cbData)
{
    QByteArray bytes("QRXC");
    for (quint32 value : {dwData, cbData})
        for (int i = 0; i < 4; ++i)
            bytes.append(static_cast<char>((value >> (8 * i)) & 0xFF));
    return bytes + data;
}

QByteArray Message(quint32 dwData, const QByteArray& data)
{
    return Message(dwData, data, static_cast<quint32>(data.size()));
}

// Writes the bytes to the channel (and leaves without waiting when told)
// and returns the answer: 'A', 'R', or 0 when none came.
char Exchange(const CString& name, const QByteArray& bytes, bool leaveEarly = false)
{
    QLocalSocket socket;
    socket.connectToServer(QString::fromUtf8(name.GetString()));
    if (!PumpUntil([&] { return socket.state() == QLocalSocket::ConnectedState; }))
        return 0;
    socket.write(bytes);
    socket.flush();
    if (leaveEarly) {
        PumpUntil([&] { return socket.bytesToWrite() == 0; });
        socket.disconnectFromServer();
        return 0;
    }
    PumpUntil([&] { return socket.bytesAvailable() > 0 || socket.state() == QLocalSocket::UnconnectedState; });
    char answer = 0;
    return socket.read(&answer, 1) == 1 ? answer : 0;
}

class InstanceChannelTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        name = CString(folder.filePath("channel").toUtf8().constData());
    }

    CInstanceChannel::Receiver Recorder()
    {
        return [this](const COPYDATASTRUCT& message) {
            received.push_back({message.dwData,
                                std::string(static_cast<const char*>(message.lpData), message.cbData)});
            return TRUE;
        };
    }

    QTemporaryDir folder;
    CString name;
    std::vector<std::pair<ULONG_PTR, std::string>> received;
};

} // namespace

TEST_F(InstanceChannelTest, AWellFormedMessageReachesTheWindowAndIsAnswered)
{
    CInstanceChannel channel(Recorder());
    ASSERT_TRUE(channel.Listen(name));
    EXPECT_EQ(Exchange(name, Message(7, "/srv/lake.qpr")), 'A');
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].first, 7u);
    EXPECT_EQ(received[0].second, "/srv/lake.qpr");

    // Only the user can reach the socket.
    struct stat info {};
    ASSERT_EQ(::stat(name.GetString(), &info), 0);
    EXPECT_EQ(info.st_mode & (S_IRWXG | S_IRWXO), 0u);
    // A second listener at the same place finds the first one there.
    CInstanceChannel second(Recorder());
    EXPECT_FALSE(second.Listen(name));
}

TEST_F(InstanceChannelTest, MalformedMessagesAreRefusedUnheard)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        bool leaveEarly;
        char answer;
    };
    const Case cases[] = {
        {"not a message of the program", "GET / HTTP/1.0\r\n\r\n", false, 'R'},
        {"data larger than allowed", Message(1, "x", CInstanceChannel::kMaxDataBytes + 1), false, 'R'},
        {"more after the data", Message(1, "abc") + "more", false, 'R'},
        {"the peer leaves before the data is whole", Message(1, "abc", 10), true, 0},
    };
    CInstanceChannel channel(Recorder());
    ASSERT_TRUE(channel.Listen(name));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Exchange(name, c.bytes, c.leaveEarly), c.answer);
    }
    // The channel still works after all of them.
    EXPECT_EQ(Exchange(name, Message(1, "/srv/after.qpr")), 'A');
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].second, "/srv/after.qpr");
}

TEST_F(InstanceChannelTest, APeerOfAnotherUserIsRefused)
{
    // This channel belongs to another user than the one the test runs as.
    CInstanceChannel channel(Recorder(), ::geteuid() + 1);
    ASSERT_TRUE(channel.Listen(name));
    EXPECT_EQ(Exchange(name, Message(CInstanceChannel::kCopyDataOpenFile, "/srv/lake.qpr")), 0);
    EXPECT_TRUE(received.empty());
}

// ---------------------------------------------------------------------------
// The main frame's side, and a real second program.

namespace {

class HandOverTest : public MainFrameTest {
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        ASSERT_TRUE(home.isValid());
        setenv("QUORIX_HOME", home.path().toUtf8().constData(), 1);
        RefreshProgramFolder();
        SetMainFrameHooks(&listeningHooks);
        app = std::make_unique<CRecordingApp>();
        file = home.filePath("Lake Survey.qpr");
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("project");
    }

    void TearDown() override
    {
        MainFrameTest::TearDown();
        app.reset();
        unsetenv("QUORIX_HOME");
        RefreshProgramFolder();
    }

    BOOL Deliver(ULONG_PTR dwData, const std::string& data)
    {
        COPYDATASTRUCT message;
        message.dwData = dwData;
        message.cbData = static_cast<DWORD>(data.size());
        message.lpData = const_cast<char*>(data.data());
        return static_cast<BOOL>(pFrame->SendMessage(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&message)));
    }

    QTemporaryDir home;
    CListeningHooks listeningHooks;
    std::unique_ptr<CRecordingApp> app;
    QString file;
};

} // namespace

TEST_F(HandOverTest, ASecondProgramStartedWithAFileHandsItToTheFirst)
{
    CMainFrame& frame = CreateFrame();
    ASSERT_NE(frame.GetInstanceChannel(), nullptr);
    EXPECT_EQ(frame.GetInstanceChannel()->GetName(), CInstanceChannel::DefaultName());

    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QUORIX_HOME", home.path());
    second.setProcessEnvironment(env);
    second.start(QUORIX_BIN_DIR "/quorix", {file});
    ASSERT_TRUE(PumpUntil([&] { return second.state() == QProcess::NotRunning; }, 30000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();

    ASSERT_TRUE(PumpUntil([&] { return !app->opened.empty(); }));
    EXPECT_EQ(app->opened, std::vector<std::string>{file.toStdString()});
}

TEST_F(HandOverTest, TheFrameOpensOnlyAnExistingFileByItsFullPath)
{
    struct Case {
        const char* what;
        ULONG_PTR dwData;
        std::string data;
        BOOL bTaken;
    };
    const std::string path = file.toStdString();
    const Case cases[] = {
        {"a relative path", CInstanceChannel::kCopyDataOpenFile, "Lake Survey.qpr", FALSE},
        {"a file that does not exist", CInstanceChannel::kCopyDataOpenFile, path + ".gone", FALSE},
        {"a folder", CInstanceChannel::kCopyDataOpenFile, home.path().toStdString(), FALSE},
        {"a path cut by a zero byte", CInstanceChannel::kCopyDataOpenFile, path + std::string(1, '\0') + "x", FALSE},
        {"data of another kind", 99, path, FALSE},
        {"an existing file", CInstanceChannel::kCopyDataOpenFile, path, TRUE},
    };
    CreateFrame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Deliver(c.dwData, c.data), c.bTaken);
    }
    ASSERT_TRUE(PumpUntil([&] { return !app->opened.empty(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(app->opened, std::vector<std::string>{path});
}
