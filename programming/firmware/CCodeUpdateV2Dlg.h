#pragma once
// "Korvane Pelk-V2 Code Update": sends a second-generation logger its
// firmware (a .bin file with its .CRC and .VER companions beside it), a
// script (.lua) or a configuration file (.ini) with the logger protocol's
// file transfer, and restarts the logger after a firmware transfer. The
// form and the link are those of the single-dialog update, without the
// relay controls and the starting page.

#include "programming/firmware/CCodeUpdateDlg.h"
#include "programming/firmware/PelkV2Files.h"

class CCodeUpdateV2Dlg : public CCodeUpdateDlg {
    DECLARE_DYNAMIC(CCodeUpdateV2Dlg)
public:
    static constexpr UINT IDD = 23293;
    // What a Pelk-V2 answers as its device id.
    static constexpr WORD kPelkV2DeviceID = 1300;

    explicit CCodeUpdateV2Dlg(CWnd* pParent = nullptr);

    // Sends one file to the logger at the form's address; TRUE when the
    // file reached the logger completely and the user did not cancel.
    BOOL TransferFileToV2(LPCTSTR path, LPCTSTR prefix);

protected:
    void RunUpdate() override;

private:
    void UpdateFirmware(const CString& path);
    void TransferOneFile(const CString& path, PelkV2FileKind kind);
    // The companions exist and the VER file reads; FALSE after its message.
    BOOL CheckFirmwareFiles(const CString& path, const CString& crcPath, const CString& verPath,
                            PelkV2Version& version);
    // Connects and checks that a Pelk-V2 answers at the address; FALSE when
    // the update cannot go on (the cancel flag tells whether it connected).
    BOOL ConnectAndIdentify(WORD& nVersionWord, WORD& nBuild);
    BOOL ConfirmVersion(WORD nInstalledWord, WORD nInstalledBuild, const PelkV2Version& version);
    // The steps before the connection; FALSE when the update cannot start.
    BOOL StartRun(const CString& path);
};
