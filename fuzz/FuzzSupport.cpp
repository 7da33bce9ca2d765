#include "FuzzSupport.h"

#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "platform/win/ProgramFolder.h"
#include "platform/win/WinUser.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace fuzz {
namespace {

class CQuietShell : public CShellServices {
public:
    // QUORIX_FUZZ_DIAG=1 shows the diagnostic output, to see why an input
    // goes where it goes.
    void DiagOutput(LPCTSTR text) override
    {
        if (m_bShowDiag && text != nullptr)
            std::fprintf(stderr, "%s\n", text);
    }
    void ClearDiagOutput() override {}
    void SetStatusMsg(LPCTSTR) override {}
    int MessageBox(LPCTSTR, UINT) override { return IDOK; }
    BOOL IsLogDiagnosticData() override { return TRUE; }
    BOOL IsQuitPending() override { return FALSE; }
    void RunIdle() override {}
    CDebugObj& GetDebugObj() override { return m_debugObj; }
    CLogFile& GetLogFile() override { return m_logFile; }

private:
    const bool m_bShowDiag = std::getenv("QUORIX_FUZZ_DIAG") != nullptr;
    CDebugObj m_debugObj;
    CLogFile m_logFile;
};

std::string g_folder;

void RemoveFolder()
{
    std::error_code ec;
    if (!g_folder.empty())
        std::filesystem::remove_all(g_folder, ec);
}

} // namespace

void Setup()
{
    static CQuietShell shell;
    SetShellServices(&shell);
    ::setenv("TZ", "EST5EDT", 1);
    ::tzset();

    std::string pattern = (std::filesystem::temp_directory_path() / "quorix-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary program folder");
    g_folder = pattern + "/";
    ::setenv("QUORIX_HOME", g_folder.c_str(), 1);
    RefreshProgramFolder();
    std::atexit(RemoveFolder);
}

const std::string& ProgramFolder()
{
    return g_folder;
}

std::string WriteInput(const std::string& relativePath, const uint8_t* data, size_t size)
{
    return WriteInput(relativePath, std::string_view(reinterpret_cast<const char*>(data), size));
}

std::string WriteInput(const std::string& relativePath, std::string_view text)
{
    const std::string path = g_folder + relativePath;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
    return path;
}

void BackdateFile(const std::string& path)
{
    std::error_code ec;
    const auto now = std::filesystem::file_time_type::clock::now();
    std::filesystem::last_write_time(path, now - std::chrono::hours(1), ec);
}

std::string ReadSourceFile(const std::string& relativePath)
{
    std::ifstream in(std::string(QUORIX_SOURCE_DIR) + "/" + relativePath, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + relativePath);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string AsCString(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    const size_t nul = text.find('\0');
    if (nul != std::string::npos)
        text.resize(nul);
    return text;
}

CLoopbackPeer::CLoopbackPeer()
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(m_listener, 4) != 0
        || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("cannot listen on the loopback interface");
    m_port = ntohs(address.sin_port);
}

CLoopbackPeer::~CLoopbackPeer()
{
    if (m_listener >= 0)
        ::close(m_listener);
}

bool CLoopbackPeer::SendAndClose(const uint8_t* data, size_t size) const
{
    const int peer = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (peer < 0)
        return false;
    size_t sent = 0;
    while (sent < size) {
        const ssize_t n = ::send(peer, data + sent, size - sent, MSG_NOSIGNAL);
        if (n <= 0)
            break;
        sent += static_cast<size_t>(n);
    }
    ::close(peer);
    return sent == size;
}

uint8_t CInput::TakeByte()
{
    if (m_size == 0)
        return 0;
    const uint8_t byte = *m_data;
    ++m_data;
    --m_size;
    return byte;
}

std::span<const uint8_t> CInput::TakeCounted()
{
    const size_t wanted = TakeByte();
    const size_t length = wanted < m_size ? wanted : m_size;
    const std::span<const uint8_t> bytes(m_data, length);
    m_data += length;
    m_size -= length;
    return bytes;
}

} // namespace fuzz

// The initialisation of a harness that defines none of its own; a
// harness's own (which calls fuzz::Setup() first) takes its place.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Setup();
    return 0;
}
