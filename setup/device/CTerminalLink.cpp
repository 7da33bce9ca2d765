#include "setup/device/CTerminalLink.h"

#include "comm/CCommBase.h"
#include "comm/CCommKorvane.h"
#include "comm/XferFileNames.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/win/WinFiles.h"
#include "setup/device/CTerminalStatic.h"

#include <vector>

namespace {

constexpr BYTE kTermLinkLineFeed = 10;
constexpr const char* kTermLinkCursorHome = "\33[1;1H";
constexpr const char* kTermLinkClearScreen = "\33[2J";

// The temporary folder without its trailing '/'.
CString TermLinkTempFolder()
{
    std::vector<char> buffer(4096);
    const DWORD nLength = GetTempPath(static_cast<DWORD>(buffer.size()), buffer.data());
    if (nLength == 0 || nLength >= buffer.size())
        return CString("/tmp");
    std::string folder(buffer.data(), nLength);
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return CString(folder);
}

} // namespace

int CTerminalLink::Attach(CCommBase* pComm, CTerminalStatic* pTerm)
{
    if (pComm == nullptr || pTerm == nullptr || !pComm->IsOpen()) {
        Detach();
        return 0;
    }
    m_pComm = pComm;
    m_pTerm = pTerm;
    m_bActive = 1;
    return 1;
}

void CTerminalLink::Detach()
{
    m_pComm = nullptr;
    m_pTerm = nullptr;
    m_bActive = 0;
}

void CTerminalLink::SendKeys()
{
    while (m_bActive && m_pComm != nullptr && m_pTerm != nullptr) {
        const BYTE key = m_pTerm->GetKey();
        if (key == 0)
            break;
        m_pComm->WriteCharNoWait(key);
    }
}

void CTerminalLink::FlushLine(std::string& line, BOOL& bWritten)
{
    if (line.empty())
        return;
    m_pTerm->WriteText(line.data(), static_cast<int>(line.size()));
    line.clear();
    bWritten = TRUE;
}

BOOL CTerminalLink::ReceiveText()
{
    if (m_pComm == nullptr || m_pTerm == nullptr)
        return FALSE;
    std::string line;
    BOOL bWritten = FALSE;
    BYTE byte = 0;
    int nRead = 0;
    while (m_bActive && m_pComm != nullptr && nRead++ < kMaxBytesPerPass
           && m_pComm->ReadChar(byte, kByteTimeoutMs) > 0) {
        const CCommRxRing& history = m_pComm->GetRxRing();
        if (byte == kTermLinkLineFeed) {
            line += static_cast<char>(byte);
            FlushLine(line, bWritten);
            continue;
        }
        if ((byte == 'H' && history.EndsWith(kTermLinkCursorHome))
            || (byte == 'J' && history.EndsWith(kTermLinkClearScreen))) {
            m_pTerm->ClearScreen();
            line.clear();
            bWritten = TRUE;
            continue;
        }
        if (byte == 'S' && history.IsKermitInit()) {
            ReceiveKermitFile();
            continue;
        }
        line += static_cast<char>(byte);
        if (static_cast<int>(line.size()) >= kLineBuffer)
            FlushLine(line, bWritten);
    }
    if (m_pTerm != nullptr)
        FlushLine(line, bWritten);
    if (bWritten && m_pTerm != nullptr)
        m_pTerm->InvalidateScreen();
    return bWritten;
}

void CTerminalLink::ReceiveKermitFile()
{
    int nCharDelay = 0;
    if (const auto* pKorvane = dynamic_cast<const CCommKorvane*>(m_pComm))
        nCharDelay = pKorvane->GetTxCharSpace();
    // The device names the file: it lands in the temporary folder under
    // that name without its path, never where a path of the device's points.
    const CScopedXferReceiveFolder folder(TermLinkTempFolder());
    if (m_pComm->KermitRecvFile(nCharDelay, nullptr) < 0)
        AfxMessageBox(kKermitFailed, MB_OK | MB_ICONEXCLAMATION);
}

void CTerminalLink::Service()
{
    SendKeys();
    ReceiveText();
}

void CTerminalLink::ClearDisplay()
{
    if (m_pTerm != nullptr)
        m_pTerm->PaintBackground();
}
