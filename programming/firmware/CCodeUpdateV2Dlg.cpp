#include "programming/firmware/CCodeUpdateV2Dlg.h"

#include "comm/CCommKorvane.h"
#include "core/CDebugObj.h"
#include "core/ProgramPaths.h"
#include "core/SleepWithMessages.h"
#include "platform/ui/AfxMessageBox.h"
#include "programming/firmware/CPelkV2FileSender.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

namespace {

// A Pelk-V2 is reached directly only (device type 0x0010001E).
constexpr int kV2ConnKinds[] = {0, -1};

constexpr UINT kV2TitleID = 63093;  // "Code Update File"
constexpr UINT kV2FilterID = 63094; // "Pelk-V2 Firmware File (*.bin)|*.bin|..."

constexpr const char* kV2UnknownKind = "Unknown file type.  Only .bin or .lua are allow.";
constexpr const char* kV2NoFile = "The BIN file '%s' does not exist";
constexpr const char* kV2NoCrcFile = "The associate CRC file '%s' does not exist";
constexpr const char* kV2NoVerFile = "The associate VER file '%s' does not exist";
constexpr const char* kV2CannotOpen = "Fail to open file '%s'.";
constexpr const char* kV2CannotRead = "Fail to read file '%s'.";
constexpr const char* kV2CannotParse = "Fail to parse file '%s'.";
constexpr const char* kV2NoDevice = "No code updateable device detected.";
constexpr const char* kV2NoID = "Unable to read Pelk-V2 ID.";
constexpr const char* kV2NotV2 = "Device is NOT Pelk-V2";
constexpr const char* kV2Downgrade = "Newer firmware found in the Pelk-V2\nCurrent Pelk-V2 firmware version is "
                                     "V%d.%02d.%02d.\n\nDo you want to downgrade to version V%d.%02d.%02d?";
constexpr const char* kV2TransferFailed = "Fail to transfer file '%s' to the Pelk-V2";
constexpr const char* kV2CrcFailed = "Fail to computer CRC32 for file '%s'.";
constexpr const char* kV2TooLarge = "File '%s' is too large to send to the Pelk-V2.";
constexpr const char* kV2BeginFailed = "Fail to start transfering file '%s' to the Pelk-V2";
constexpr const char* kV2EndFailed = "Fail to end file transfer";
constexpr const char* kV2RebootFailed = "Unable to reboot the Pelk-V2.";

void V2Message(LPCTSTR format, LPCTSTR argument = nullptr)
{
    CString text;
    if (argument != nullptr)
        text.Format(format, argument);
    else
        text = format;
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

// The VER file's failure as its message; null when it read.
const char* VersionReadMessage(PelkV2VersionRead result)
{
    switch (result) {
    case PelkV2VersionRead::CannotOpen:
        return kV2CannotOpen;
    case PelkV2VersionRead::NoLine:
        return kV2CannotRead;
    case PelkV2VersionRead::BadFormat:
        return kV2CannotParse;
    default:
        return nullptr;
    }
}

} // namespace

IMPLEMENT_DYNAMIC(CCodeUpdateV2Dlg, CCodeUpdateDlg)

CCodeUpdateV2Dlg::CCodeUpdateV2Dlg(CWnd* pParent)
    : CCodeUpdateDlg(Form{IDD, kV2ConnKinds, kV2TitleID, kV2FilterID}, pParent)
{
}

void CCodeUpdateV2Dlg::RunUpdate()
{
    // The path stays as typed: the kind comes from its extension in any
    // case, and the file is opened by the name the user gave.
    const CString path = m_strFilePath;
    GetDebugObj().DiagPrintf("BINFile: '%s'\r\n", path.GetString());
    const PelkV2FileKind kind = ClassifyPelkV2File(path);
    if (kind == PelkV2FileKind::Unknown) {
        V2Message(kV2UnknownKind);
        return;
    }
    if (kind == PelkV2FileKind::Firmware)
        UpdateFirmware(path);
    else
        TransferOneFile(path, kind);
}

BOOL CCodeUpdateV2Dlg::CheckFirmwareFiles(const CString& path, const CString& crcPath, const CString& verPath,
                                          PelkV2Version& version)
{
    if (!FileExists(path)) {
        V2Message(kV2NoFile, path);
        return FALSE;
    }
    if (!FileExists(crcPath)) {
        V2Message(kV2NoCrcFile, crcPath);
        return FALSE;
    }
    if (!FileExists(verPath)) {
        V2Message(kV2NoVerFile, verPath);
        return FALSE;
    }
    if (const char* failure = VersionReadMessage(ReadPelkV2Version(verPath, version))) {
        V2Message(failure, verPath);
        return FALSE;
    }
    return TRUE;
}

BOOL CCodeUpdateV2Dlg::StartRun(const CString& path)
{
    GetAppProfile().m_strFirmwareUpdateDir = path;
    EnableButtons(FALSE);
    SetStatus("Searching code-updateable device...");
    if (!ConnectCodeUpdateDevice(TRUE)) {
        V2Message(kV2NoDevice);
        return FALSE;
    }
    BeginRun();
    return TRUE;
}

BOOL CCodeUpdateV2Dlg::ConnectAndIdentify(WORD& nVersionWord, WORD& nBuild)
{
    SetStatus("Reading Pelk-V2 ID...");
    WORD nDeviceID = 0;
    WORD nHardware = 0;
    CCommKorvane* pComm = GetComm();
    if (pComm == nullptr || !pComm->RdDeviceID(nDeviceID, nVersionWord, nBuild, nHardware, m_nLoggerAddr)) {
        V2Message(kV2NoID);
        Cancel();
        return FALSE;
    }
    if (nDeviceID != kPelkV2DeviceID) {
        V2Message(kV2NotV2);
        Cancel();
        return FALSE;
    }
    return TRUE;
}

BOOL CCodeUpdateV2Dlg::ConfirmVersion(WORD nInstalledWord, WORD nInstalledBuild, const PelkV2Version& version)
{
    if (IsPelkV2Upgrade(nInstalledWord, nInstalledBuild, version))
        return TRUE;
    CString question;
    question.Format(kV2Downgrade, nInstalledWord / 100, nInstalledWord % 100, static_cast<int>(nInstalledBuild),
                    version.Word() / 100, version.Word() % 100, version.nBuild);
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) == IDYES)
        return TRUE;
    Cancel();
    return FALSE;
}

void CCodeUpdateV2Dlg::UpdateFirmware(const CString& path)
{
    const CString crcPath = ReplaceFileExt(path, ".CRC");
    const CString verPath = ReplaceFileExt(path, ".VER");
    PelkV2Version version;
    if (!CheckFirmwareFiles(path, crcPath, verPath, version))
        return;
    if (StartRun(path)) {
        WORD nVersionWord = 0;
        WORD nBuild = 0;
        if (ConnectAndIdentify(nVersionWord, nBuild) && ConfirmVersion(nVersionWord, nBuild, version)) {
            if (!TransferFileToV2(path, nullptr)) {
                if (!IsCancelled())
                    V2Message(kV2TransferFailed, path);
            } else if (!TransferFileToV2(crcPath, nullptr)) {
                if (!IsCancelled())
                    V2Message(kV2TransferFailed, crcPath);
            } else {
                SetStatus("Success!");
                GetDebugObj().DiagLine("Successfully transfered firmware files.");
                if (GetComm()->EndFileXferV2(m_nLoggerAddr))
                    AfxMessageBox("Done!", MB_OK | MB_ICONINFORMATION);
                else
                    V2Message(kV2RebootFailed);
            }
        }
        RestorePortSettings();
    }
    EndRun();
}

void CCodeUpdateV2Dlg::TransferOneFile(const CString& path, PelkV2FileKind kind)
{
    if (!FileExists(path)) {
        V2Message(kV2NoFile, path);
        return;
    }
    if (StartRun(path)) {
        WORD nVersionWord = 0;
        WORD nBuild = 0;
        if (ConnectAndIdentify(nVersionWord, nBuild)) {
            if (TransferFileToV2(path, PelkV2FolderPrefix(kind))) {
                SetStatus("Success!");
                GetDebugObj().DiagLine(kind == PelkV2FileKind::Script ? "Successfully transfered script file."
                                                                      : "Successfully transfered ini file.");
            } else if (!IsCancelled()) {
                V2Message(kV2TransferFailed, path);
            }
        }
        RestorePortSettings();
    }
    EndRun();
}

BOOL CCodeUpdateV2Dlg::TransferFileToV2(LPCTSTR path, LPCTSTR prefix)
{
    CCommKorvane* pComm = GetComm();
    if (pComm == nullptr)
        return FALSE;
    CPelkV2FileSender::Hooks hooks;
    hooks.status = [this](const CString& text) { SetStatus(text); };
    hooks.wait = [](DWORD nMs) { SleepWithMessages(nMs); };
    hooks.cancelled = [this] { return IsCancelled(); };
    CPelkV2FileSender sender(*pComm, m_nLoggerAddr, std::move(hooks));
    const CPelkV2FileSender::Result result = sender.Send(path, prefix);
    switch (result) {
    case CPelkV2FileSender::Result::CrcFailed:
        V2Message(kV2CrcFailed, path);
        return FALSE;
    case CPelkV2FileSender::Result::OpenFailed:
        V2Message(kV2CannotOpen, path);
        return FALSE;
    case CPelkV2FileSender::Result::TooLarge:
        V2Message(kV2TooLarge, path);
        return FALSE;
    case CPelkV2FileSender::Result::BeginFailed:
        V2Message(kV2BeginFailed, sender.GetLoggerName());
        return FALSE;
    default:
        break;
    }
    if (sender.EndFailed())
        V2Message(kV2EndFailed);
    return result == CPelkV2FileSender::Result::Sent && !IsCancelled();
}
