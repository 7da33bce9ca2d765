#include "tests/shell/RemoteCopyProcess.h"

#include "comm/CCommPortInfo.h"
#include "settings/CBaseProfile.h"
#include "tests/sim/PtyPair.h"

#include <chrono>
#include <csignal>

namespace fs = std::filesystem;

namespace {

const std::string kRemoteCopyProgram = QUORIX_BIN_DIR "/quorix";

// "ID" is sent again this often until the copy's port answers: lines sent
// before the copy opened its port may be lost.
constexpr int kIdentityRetryMs = 1000;
constexpr int kIdentityReadMs = 100;
// The copy answers one line per step of its 200 ms timer: once the line
// has been this long without a byte, every answer to an earlier "ID" is in.
constexpr int kQuietLineMs = 1500;
constexpr const char* kIdentityPrefix = "OK: Quorix ";

using Clock = std::chrono::steady_clock;

bool WriteSettings(const fs::path& ini, const SRemoteCopySetup& setup, const fs::path& dorevorFolder)
{
    const std::string path = ini.string();
    CCommPortInfo port;
    port.SetDefaultsDiag(setup.nComNumber - 1);
    port.SetBaudRate(setup.nBaudRate);
    return CBaseProfile::WriteInt(path.c_str(), "General", "EnableRemoteAccess", 1) &&
           CBaseProfile::WritePortInfo(path.c_str(), "General", "RemoteAccessPort", port) &&
           CBaseProfile::WriteString(path.c_str(), "Device", "DefaultDOREVORReportFolder",
                                     dorevorFolder.string().c_str());
}

void WriteFiles(const fs::path& folder, const std::map<std::string, std::string>& files)
{
    for (const auto& [name, bytes] : files)
        WriteWholeFile(folder / name, bytes);
}

// The first complete "OK: Quorix ..." line of the text, without CR LF.
std::string IdentityLineOf(const std::string& text)
{
    const size_t start = text.find(kIdentityPrefix);
    if (start == std::string::npos)
        return {};
    const size_t end = text.find("\r\n", start);
    return end == std::string::npos ? std::string() : text.substr(start, end - start);
}

} // namespace

CRemoteCopyProcess::CRemoteCopyProcess() = default;

CRemoteCopyProcess::~CRemoteCopyProcess()
{
    Stop();
}

bool CRemoteCopyProcess::PrepareHome(const SRemoteCopySetup& setup, std::string& error)
{
    m_home = m_folder.Make("home");
    std::error_code ec;
    fs::copy(QUORIX_SOURCE_DIR "/resources", m_home, fs::copy_options::recursive, ec);
    if (ec) {
        error = "cannot copy the shipped data into the copy's folder: " + ec.message();
        return false;
    }
    fs::create_directories(SentexFolder());
    WriteFiles(SentexFolder(), setup.sentexFiles);
    if (setup.bMakeDorevorFolder) {
        fs::create_directories(DorevorFolder());
        WriteFiles(DorevorFolder(), setup.dorevorFiles);
    }
    if (!WriteSettings(m_home / "quorix.INI", setup, DorevorFolder())) {
        error = "cannot write the copy's settings";
        return false;
    }
    return true;
}

bool CRemoteCopyProcess::Start(const SRemoteCopySetup& setup, std::string& error)
{
    if (m_bStarted) {
        error = "the copy was started already";
        return false;
    }
    if (!PrepareHome(setup, error))
        return false;
    m_cable = std::make_unique<CPtyPair>();
    if (!m_cable->Start(error))
        return false;
    const std::string comVariable = "QUORIX_COM" + std::to_string(setup.nComNumber);
    CScopedEnv home("QUORIX_HOME", m_home.string());
    CScopedEnv port(comVariable.c_str(), m_cable->EndA());
    CScopedEnv screen("QT_QPA_PLATFORM", "offscreen");
    CScopedEnv quietQt("QT_LOGGING_RULES", "default.warning=false");
    // No project: the copy only serves its port.
    if (!m_program.Start({kRemoteCopyProgram, "-nodoc"}, (m_home / "quorix.out").string(), SIGKILL, "", error))
        return false;
    m_bStarted = true;
    if (WaitForIdentity(error))
        return true;
    Stop();
    return false;
}

bool CRemoteCopyProcess::WaitForIdentity(std::string& error)
{
    CPtyPeer line;
    if (!line.Open(m_cable->EndB(), error))
        return false;
    const auto deadline = Clock::now() + std::chrono::milliseconds(kStartDeadlineMs);
    auto nextAsk = Clock::now();
    std::string heard;
    while (IdentityLineOf(heard).empty()) {
        if (!m_program.IsRunning()) {
            error = "the copy ended before its port answered";
            return false;
        }
        if (Clock::now() >= deadline) {
            error = "the copy's port did not answer ID; it sent: '" + heard + "'";
            return false;
        }
        if (Clock::now() >= nextAsk) {
            if (!line.Write("ID\r")) {
                error = "cannot write to the copy's port";
                return false;
            }
            nextAsk = Clock::now() + std::chrono::milliseconds(kIdentityRetryMs);
        }
        heard += line.Read(256, kIdentityReadMs);
    }
    m_identity = IdentityLineOf(heard);
    // The answers to the earlier tries must not reach the test's link.
    while (!line.Read(256, kQuietLineMs).empty()) {
    }
    return true;
}

bool CRemoteCopyProcess::Stop()
{
    if (!m_bStarted)
        return false;
    m_bStarted = false;
    int exitCode = -1;
    const bool ended = m_program.Stop(SIGTERM, kStopDeadlineMs, &exitCode);
    m_cable.reset();
    return ended && exitCode == 0;
}

bool CRemoteCopyProcess::IsRunning()
{
    return m_bStarted && m_program.IsRunning();
}

std::string CRemoteCopyProcess::ClientPort() const
{
    return m_cable != nullptr ? m_cable->EndB() : std::string();
}

std::string CRemoteCopyProcess::Output() const
{
    if (m_home.empty())
        return {};
    return ReadWholeFile(m_home / "quorix.log") + ReadWholeFile(m_home / "quorix.out");
}
