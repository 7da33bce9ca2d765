// Two copies of the real quorix program, without a screen, share one
// project over loopback TCP, in a network of their own: the server copy
// interrogates the simulated logger pair on COM1, and the client copy, with
// its own program folder and the same project saved in client mode, takes
// each logger's latest samples from the server. A client that logs on its
// log schedule comes to hold the loggers' last records with the simulators'
// values; one that interrogates on the server's schedule is told that the
// server reads the loggers. Every COM port of the client names a device
// that does not exist, and its log shows that it never tried one.

#include "tests/datasrc/DataFileReaders.h"
#include "tests/sim/SimProcess.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/OdbcIniSandbox.h"

#include "SampleLoggerPair.h"
#include "tests/support/ProgramRunner.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string kProgram = QUORIX_BIN_DIR "/quorix";
const std::string kSampleMaker = QUORIX_BIN_DIR "/make_sample_project";

constexpr const char* kProjectFile = "Sample1.qpr";
// The loggers' unique ids as the data files' names spell them.
constexpr const char* kInletFilePrefix = "0001-";
constexpr const char* kOutfallFilePrefix = "0002-";

// The server interrogates and the client asks the server this often.
constexpr const char* kScheduleSeconds = "5";
constexpr auto kListenDeadline = std::chrono::seconds(60);
constexpr auto kDataDeadline = std::chrono::seconds(90);
constexpr int kStopTimeoutMs = 30000;
// What the client's log holds once an interrogation took a logger's latest
// samples from the server, and what shows a device port it tried to open.
constexpr const char* kReadByServer = "is read through the server, which uploads its log";
constexpr const char* kPortTries[] = {"Fail to open communication channel", "is not opened here", "absent-COM"};

// The values the data files of one logger (one parameter a file) hold for
// the record at the given time.
std::vector<double> StoredValuesAt(const fs::path& dataFolder, const std::string& filePrefix, long time)
{
    std::vector<double> values;
    if (!fs::exists(dataFolder))
        return values;
    for (const auto& entry : fs::recursive_directory_iterator(dataFolder)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || name.rfind(filePrefix, 0) != 0 || entry.path().extension() != ".qdt")
            continue;
        for (const StoredRecord& rec : ReadStoredRecords(entry.path().string())) {
            if (rec.time == time)
                values.push_back(rec.value);
        }
    }
    return values;
}

// Every logged value is among the stored ones; the exchange carries them
// as single-precision floats.
bool HoldsEveryValue(const std::vector<double>& stored, const std::vector<double>& logged)
{
    for (double value : logged) {
        bool found = false;
        for (double candidate : stored)
            found = found || std::fabs(candidate - value) < 1e-4 * std::max(1.0, std::fabs(value));
        if (!found)
            return false;
    }
    return !logged.empty();
}

// Whether something accepts a TCP connection on the loopback port now.
bool AcceptsConnections(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

// The test's process, and the copies it starts, in a network namespace of
// their own with only a loopback interface, so that nothing else reaches the
// server copy. Where the namespace cannot be made the server listens on the
// loopback address alone.
class CPrivateNetwork {
public:
    CPrivateNetwork()
    {
        if (::unshare(CLONE_NEWNET) != 0)
            return;
        const CommandResult up = RunCommand({"ip", "link", "set", "lo", "up"}, 10000);
        m_failure = up.Succeeded() ? "" : "the private network has no loopback interface: " + up.Describe();
    }
    const std::string& Failure() const { return m_failure; }

private:
    std::string m_failure;
};

int CountOf(const std::string& text, const std::string& part)
{
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class ClientServerPrograms : public ::testing::Test {
protected:
    CPrivateNetwork network;
    TestFolder tmp;
    fs::path serverHome = tmp.Make("server");
    fs::path clientHome = tmp.Make("client");
    fs::path simFolder = tmp.Make("sim");
    // Both copies register the project's database under the same data
    // source name: each gets its own user file of data sources.
    COdbcIniSandbox odbcFiles;
    fs::path clientOdbcIni = tmp.Path() / "client-odbc.ini";
    CSimProcess loggers;
    const int port = FreeLoopbackPort();

    static fs::path ProjectOf(const fs::path& home) { return home / "Users" / kProjectFile; }
    static fs::path DataFolderOf(const fs::path& home) { return home / "Users" / "Sample1.Data"; }

    // A program folder with the shipped data, the TCP port of both copies in
    // its settings, and the sample saved in the given operating mode.
    void MakeProgramFolder(const fs::path& home, const std::string& mode)
    {
        CScopedEnv programFolder("QUORIX_HOME", home.string());
        fs::copy(QUORIX_SOURCE_DIR "/resources", home, fs::copy_options::recursive);
        fs::create_directories(ProjectOf(home).parent_path());
        WriteWholeFile(home / "quorix.INI",
                       "[Client]\nPORTNUM=" + std::to_string(port) + "\nListenAddress=127.0.0.1\n");
        const CommandResult made =
            RunCommand({kSampleMaker, ProjectOf(home).string(), kScheduleSeconds, mode}, 60000);
        ASSERT_TRUE(made.Succeeded()) << made.Describe();
    }

    // The logger pair of the sample: a day of readings every 15 minutes up
    // to now, the second logger behind the first one's port 3.
    void StartLoggers()
    {
        std::string error;
        ASSERT_TRUE(StartSampleLoggerPair(loggers, simFolder, error)) << error;
        ASSERT_FALSE(loggers.IsTcp());
    }

    // Every COM port of the client names a device that does not exist, so
    // that no port of the machine can be opened and an attempt is logged.
    static void GiveNoComPorts(const fs::path& home)
    {
        std::string ports = "[ComPorts]\n";
        for (int n = 1; n <= 80; ++n)
            ports += "COM" + std::to_string(n) + "=" + (home / ("absent-COM" + std::to_string(n))).string() + "\n";
        WriteWholeFile(home / "comports.ini", ports);
    }

    void StartProgram(CChildProcess& program, const fs::path& home, const fs::path& odbcIni)
    {
        CScopedEnv programFolder("QUORIX_HOME", home.string());
        CScopedEnv dataSources("ODBCINI", odbcIni.string());
        std::string error;
        ASSERT_TRUE(program.Start({kProgram, ProjectOf(home).string()}, (home / "quorix.out").string(), SIGKILL,
                                  "", error))
            << error;
    }

    // The program's log and its output, for a failure's message.
    static std::string OutputOf(const fs::path& home)
    {
        return ReadWholeFile(home / "quorix.log") + ReadWholeFile(home / "quorix.out");
    }

    // The lines of the client's log that show it tried a device port.
    std::string ClientPortTries() const
    {
        std::istringstream log(ReadWholeFile(clientHome / "quorix.log"));
        std::string tries;
        for (std::string line; std::getline(log, line);) {
            for (const char* text : kPortTries) {
                if (line.find(text) != std::string::npos) {
                    tries += line + "\n";
                    break;
                }
            }
        }
        return tries;
    }

    // Both program folders, the loggers and the server copy, listening;
    // the client's project saved in the given client mode.
    void StartServerAndLoggers(CChildProcess& server, const std::string& clientMode)
    {
        ASSERT_EQ(network.Failure(), "");
        ASSERT_TRUE(odbcFiles.IsReady()) << odbcFiles.Failure();
        ASSERT_GT(port, 0);
        ASSERT_NO_FATAL_FAILURE(MakeProgramFolder(serverHome, "server"));
        ASSERT_NO_FATAL_FAILURE(MakeProgramFolder(clientHome, clientMode + "=127.0.0.1"));
        GiveNoComPorts(clientHome);
        ASSERT_NO_FATAL_FAILURE(StartLoggers());
        WriteWholeFile(clientOdbcIni, "");
        CScopedEnv comPort("QUORIX_COM1", loggers.PtyPath());
        ASSERT_NO_FATAL_FAILURE(StartProgram(server, serverHome, odbcFiles.UserIniPath()));
        // The client connects when its project opens: the server must
        // listen by then.
        const auto listenDeadline = std::chrono::steady_clock::now() + kListenDeadline;
        while (!AcceptsConnections(port) && std::chrono::steady_clock::now() < listenDeadline && server.IsRunning())
            PauseBriefly();
        ASSERT_TRUE(AcceptsConnections(port)) << "the server copy does not listen\n" << OutputOf(serverHome);
    }

    void StopBoth(CChildProcess& server, CChildProcess& client)
    {
        int exitCode = -1;
        EXPECT_TRUE(client.Stop(SIGTERM, kStopTimeoutMs, &exitCode)) << "the client copy did not end when asked";
        EXPECT_EQ(exitCode, 0) << OutputOf(clientHome);
        EXPECT_TRUE(server.Stop(SIGTERM, kStopTimeoutMs, &exitCode)) << "the server copy did not end when asked";
        EXPECT_EQ(exitCode, 0) << OutputOf(serverHome);
    }
};

TEST_F(ClientServerPrograms, TheClientStoresTheLoggersLatestSamplesFromTheServerWithoutTouchingItsPort)
{
    CScopedEnv headless("QT_QPA_PLATFORM", "offscreen");
    CScopedEnv quietQt("QT_LOGGING_RULES", "default.warning=false");
    CChildProcess server;
    ASSERT_NO_FATAL_FAILURE(StartServerAndLoggers(server, "client"));
    CChildProcess client;
    ASSERT_NO_FATAL_FAILURE(StartProgram(client, clientHome, clientOdbcIni));

    const LoggedValues inletValues = ReadLoggedValues(simFolder / "inlet.txt");
    const LoggedValues outfallValues = ReadLoggedValues(simFolder / "outfall.txt");
    ASSERT_FALSE(inletValues.empty());
    ASSERT_FALSE(outfallValues.empty());
    const auto& [inletLast, inletLastValues] = *inletValues.rbegin();
    const auto& [outfallLast, outfallLastValues] = *outfallValues.rbegin();

    const fs::path clientData = DataFolderOf(clientHome);
    const auto deadline = std::chrono::steady_clock::now() + kDataDeadline;
    bool clientHolds = false;
    while (!clientHolds && ClientPortTries().empty() && std::chrono::steady_clock::now() < deadline &&
           server.IsRunning() && client.IsRunning()) {
        PauseBriefly();
        clientHolds = HoldsEveryValue(StoredValuesAt(clientData, kInletFilePrefix, inletLast), inletLastValues) &&
                      HoldsEveryValue(StoredValuesAt(clientData, kOutfallFilePrefix, outfallLast), outfallLastValues);
    }
    EXPECT_TRUE(clientHolds) << "the client's data files lack the loggers' last records\n--- client\n"
                             << OutputOf(clientHome) << "\n--- server\n"
                             << OutputOf(serverHome);
    EXPECT_EQ(ClientPortTries(), "") << "the client tried a device port of its own";
    // Only the server read the loggers.
    EXPECT_TRUE(loggers.HasEvent("UPLOAD"));
    StopBoth(server, client);
}

// The client opens the very project the server runs, and its loggers fall
// due for interrogation on the server's schedule.
TEST_F(ClientServerPrograms, AnInterrogatingClientTakesTheLoggersFromTheServerAndOpensNoPort)
{
    CScopedEnv headless("QT_QPA_PLATFORM", "offscreen");
    CScopedEnv quietQt("QT_LOGGING_RULES", "default.warning=false");
    CChildProcess server;
    ASSERT_NO_FATAL_FAILURE(StartServerAndLoggers(server, "interrogating-client"));
    CChildProcess client;
    ASSERT_NO_FATAL_FAILURE(StartProgram(client, clientHome, clientOdbcIni));

    // Each logger says so once, after its first read through the server.
    const auto deadline = std::chrono::steady_clock::now() + kDataDeadline;
    while (CountOf(ReadWholeFile(clientHome / "quorix.log"), kReadByServer) < 2 && ClientPortTries().empty() &&
           std::chrono::steady_clock::now() < deadline && server.IsRunning() && client.IsRunning())
        PauseBriefly();
    EXPECT_EQ(ClientPortTries(), "") << "the client tried a device port of its own\n" << OutputOf(clientHome);
    EXPECT_EQ(CountOf(ReadWholeFile(clientHome / "quorix.log"), kReadByServer), 2)
        << "--- client\n" << OutputOf(clientHome) << "\n--- server\n" << OutputOf(serverHome);
    EXPECT_TRUE(loggers.HasEvent("UPLOAD"));
    StopBoth(server, client);
}

} // namespace
