// The file transfers of the communication object: XMODEM, XMODEM-1K and
// ZMODEM in both directions and the Kermit receive over a COM port, and the
// Kermit receive over a TCP link. Each runs one engine synchronously while
// the transfer window (when the shell registered one) shows the progress
// and offers Cancel.

#include "comm/CCommBase.h"

#include "comm/CFileTransferDisplay.h"
#include "comm/CXferFile.h"
#include "comm/KermitReceiver.h"
#include "comm/XferCodes.h"
#include "comm/XferFileNames.h"
#include "comm/XferPort.h"
#include "comm/XmodemEngine.h"
#include "comm/ZmodemEngine.h"
#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/CoreStrings.h"
#include "core/ShellServices.h"
#include "core/SleepWithMessages.h"
#include "platform/afx/StringTable.h"
#include "platform/win/SerialPort.h"
#include "platform/win/WinUser.h"

#include <algorithm>
#include <optional>
#include <sys/stat.h>

namespace {

// String 62668 and the text it has when no string table is installed.
constexpr UINT IDS_XFER_OVERWRITE_FILE = 62668;
constexpr LPCTSTR kOverwriteText = "Overwrite file '%1'.";

// The five bytes of a Kermit NAK for packet 0: they make a sender start,
// or repeat, its Send-Init.
constexpr BYTE kKermitStartNak[5] = {1, '#', ' ', 'N', '3'};
constexpr DWORD kStartNakTimeoutMs = 1000;

// While the flag is on, every file a transfer opens is opened under the
// name instead of the one the protocol gives. Process-wide; GUI thread.
struct SNameOverride {
    BOOL bOn = FALSE;
    CString name = "~y6data.pc6";
};

SNameOverride& NameOverride()
{
    static SNameOverride override;
    return override;
}

enum class EXferKind { XmodemSend, XmodemReceive, ZmodemSend, ZmodemReceive, KermitReceive };

BOOL Exists(const CString& path)
{
    struct stat info {};
    return ::stat(path, &info) == 0 ? TRUE : FALSE;
}

void ReportRefusal(const CString& reason)
{
    GetDebugObj().DiagPrintf("%s\r\n", reason.GetString());
    GetLogFile().Log(reason);
}

// One transfer: the window, the save-as name and the engine's hooks.
class CCommXferRun : public CXferHooks {
public:
    CCommXferRun(CCommBase& comm, EXferKind kind, LPCTSTR protocolText)
        : m_comm(comm)
        , m_kind(kind)
    {
        m_comm.SetXferDlg(CreateFileTransferDisplay());
        if (CFileTransferDisplay* dlg = m_comm.GetXferDlg()) {
            dlg->SetProtocolText(protocolText);
            dlg->SetFileText("?????");
            dlg->SetStatusText("Waiting");
            dlg->SetCounts(0, 0, 0);
            dlg->Show(TRUE);
            dlg->UpdateDisplay();
        }
    }

    ~CCommXferRun() override
    {
        if (m_bOverrideSet) {
            NameOverride().bOn = m_bOverrideWas;
            NameOverride().name = m_overrideWas;
        }
        if (CFileTransferDisplay* dlg = m_comm.GetXferDlg(); dlg != nullptr && m_kind == EXferKind::KermitReceive)
            dlg->Show(FALSE);
        m_comm.SetXferDlg(nullptr);
    }

    CCommXferRun(const CCommXferRun&) = delete;
    CCommXferRun& operator=(const CCommXferRun&) = delete;

    // Receives with a save-as name store every file under it.
    void UseSaveAsName(LPCTSTR saveAs)
    {
        if (saveAs == nullptr || *saveAs == '\0')
            return;
        m_bOverrideWas = NameOverride().bOn;
        m_overrideWas = NameOverride().name;
        m_bOverrideSet = TRUE;
        NameOverride().bOn = TRUE;
        NameOverride().name = saveAs;
    }

    void OnProgress(long nBytes, long nBlocks, int nErrors) override
    {
        CFileTransferDisplay* dlg = m_comm.GetXferDlg();
        if (dlg != nullptr && nBytes != dlg->GetByteCount()) {
            dlg->SetCounts(nBytes, nBlocks, nErrors);
            dlg->UpdateDisplay();
        }
        MessageLoop();
    }

    int CheckAbort() override
    {
        CFileTransferDisplay* dlg = m_comm.GetXferDlg();
        return dlg != nullptr && dlg->IsCancelled() ? XFER_USER_ABORT : 0;
    }

    std::unique_ptr<CXferFile> OpenFile(const CString& name, EXferDirection direction) override
    {
        CFileTransferDisplay* dlg = m_comm.GetXferDlg();
        if (dlg != nullptr)
            dlg->SetStatusText(direction == EXferDirection::Send ? "Sending" : "Receiving");
        CString path = name;
        if (NameOverride().bOn) {
            path = NameOverride().name;
        } else if (m_kind == EXferKind::KermitReceive) {
            if (!ChooseKermitPath(name, path))
                return nullptr;
        } else if (m_kind == EXferKind::ZmodemReceive) {
            CString reason;
            if (!ResolveReceivePath(GetXferReceiveFolder(), name, path, reason)) {
                ReportRefusal(reason);
                return nullptr;
            }
        }
        if (dlg != nullptr) {
            dlg->SetFileText(path);
            dlg->UpdateDisplay();
        }
        return Open(path, direction);
    }

private:
    static std::unique_ptr<CXferFile> Open(const CString& path, EXferDirection direction)
    {
        CString reason;
        std::unique_ptr<CXferFile> file = direction == EXferDirection::Send ? CXferFile::OpenToSend(path, reason)
                                                                            : CXferFile::CreateToReceive(path, reason);
        if (file == nullptr)
            ReportRefusal(reason);
        return file;
    }

    // The sender's name made safe: numbered when empty, shortened, inside
    // the receive folder; an existing file is overwritten only when the
    // user agrees, else the Save As dialog picks another path.
    static BOOL ChooseKermitPath(const CString& proposed, CString& path)
    {
        const CString folder = GetXferReceiveFolder();
        CString name = ShortenKermitFileName(proposed);
        if (name.IsEmpty())
            name = MakeNumberedKermitName(folder);
        CString reason;
        if (!ResolveReceivePath(folder, name, path, reason)) {
            ReportRefusal(reason);
            return FALSE;
        }
        if (!Exists(path))
            return TRUE;
        CString format = kOverwriteText;
        if (std::optional<std::string> text = AfxResolveString(IDS_XFER_OVERWRITE_FILE))
            format = *text;
        CString question;
        const LPCTSTR strings[] = {name};
        AfxFormatStrings(question, format, strings, 1);
        if (GetShellServices().MessageBox(question, MB_YESNO) != IDNO)
            return TRUE;
        const CString title = LoadCoreString(IDS_PROJECT_FILE_TITLE);
        const CString filter = LoadCoreString(IDS_PROJECT_FILE_FILTER);
        CString chosen;
        if (!PromptXferSaveAs(title, filter, "dat", "*.dat", chosen) || chosen.IsEmpty()) {
            ReportRefusal("The received file was not saved: the existing file is kept.");
            return FALSE;
        }
        path = chosen;
        return TRUE;
    }

    CCommBase& m_comm;
    EXferKind m_kind;
    BOOL m_bOverrideSet = FALSE;
    BOOL m_bOverrideWas = FALSE;
    CString m_overrideWas;
};

// XMODEM data may hold XON and XOFF bytes: software flow control is off
// for the transfer and follows the handshake setting again afterwards.
class CXonXoffPause {
public:
    CXonXoffPause(CSerialPort& port, int nHandshake)
        : m_port(port)
        , m_bRestore(nHandshake == HANDSHAKE_XONXOFF || nHandshake == HANDSHAKE_BOTH)
    {
        m_port.SetXonXoffFlowControl(FALSE);
    }
    ~CXonXoffPause() { m_port.SetXonXoffFlowControl(m_bRestore ? TRUE : FALSE); }
    CXonXoffPause(const CXonXoffPause&) = delete;
    CXonXoffPause& operator=(const CXonXoffPause&) = delete;

private:
    CSerialPort& m_port;
    BOOL m_bRestore;
};

// The open COM port of a serial link, or null.
CSerialPort* SerialPortOf(const CCommBase& comm)
{
    return comm.GetLinkMode() == CCommBase::LINK_SERIAL ? comm.GetSerialPort() : nullptr;
}

} // namespace

int CCommBase::ZmodemSendFile(int nCharDelayMs, LPCTSTR fileName)
{
    CSerialPort* serial = SerialPortOf(*this);
    if (serial == nullptr)
        return XFER_NOT_AVAILABLE;
    CCommXferRun run(*this, EXferKind::ZmodemSend, "ZMODEM");
    CSerialXferPort port(*serial, static_cast<DWORD>(std::max(nCharDelayMs, 0)));
    CZmodemEngine engine(port, run);
    return engine.Send(fileName != nullptr ? fileName : "");
}

int CCommBase::XmodemSendFile(LPCTSTR fileName, BOOL b1K)
{
    CSerialPort* serial = SerialPortOf(*this);
    if (serial == nullptr)
        return XFER_NOT_AVAILABLE;
    CCommXferRun run(*this, EXferKind::XmodemSend, b1K ? "XMODEM-1K" : "XMODEM");
    CXonXoffPause pause(*serial, GetPortInfo().GetHandshake());
    CSerialXferPort port(*serial, 0);
    CXmodemEngine engine(port, run, b1K);
    return engine.Send(fileName != nullptr ? fileName : "");
}

int CCommBase::KermitRecvFile(int nCharDelayMs, LPCTSTR saveAsName)
{
    const DWORD nDelay = static_cast<DWORD>(std::max(nCharDelayMs, 0));
    std::unique_ptr<CXferPort> port;
    const BOOL bTcp = GetLinkMode() == LINK_TCP ? TRUE : FALSE;
    if (bTcp) {
        if (!IsSocketConnected())
            return XFER_NOT_AVAILABLE;
        port = std::make_unique<CCommXferPort>(*this, nDelay);
    } else {
        CSerialPort* serial = SerialPortOf(*this);
        if (serial == nullptr)
            return XFER_NOT_AVAILABLE;
        port = std::make_unique<CSerialXferPort>(*serial, nDelay);
    }
    CCommXferRun run(*this, EXferKind::KermitReceive, "Kermit");
    port->Write(kKermitStartNak, static_cast<int>(sizeof(kKermitStartNak)), kStartNakTimeoutMs);
    run.UseSaveAsName(saveAsName);
    CKermitReceiver receiver(*port, run, nDelay);
    const int result = receiver.Receive();
    // Over TCP success is 0, over a COM port the number of files.
    return bTcp && result > 0 ? 0 : result;
}

int CCommBase::ZmodemRecvFile(int nCharDelayMs, LPCTSTR saveAsName)
{
    CSerialPort* serial = SerialPortOf(*this);
    if (serial == nullptr)
        return XFER_NOT_AVAILABLE;
    CCommXferRun run(*this, EXferKind::ZmodemReceive, "ZModem");
    run.UseSaveAsName(saveAsName);
    CSerialXferPort port(*serial, static_cast<DWORD>(std::max(nCharDelayMs, 0)));
    CZmodemEngine engine(port, run);
    return engine.Receive();
}

int CCommBase::XmodemRecvFile(LPCTSTR fileName, BOOL b1K)
{
    CSerialPort* serial = SerialPortOf(*this);
    if (serial == nullptr)
        return XFER_NOT_AVAILABLE;
    CCommXferRun run(*this, EXferKind::XmodemReceive, b1K ? "XMODEM-1K" : "XMODEM");
    CXonXoffPause pause(*serial, GetPortInfo().GetHandshake());
    CSerialXferPort port(*serial, 0);
    CXmodemEngine engine(port, run, b1K);
    return engine.Receive(fileName != nullptr ? fileName : "");
}
