#pragma once
// "File Transfer": the small modeless window that a serial file transfer
// shows while it runs. It shows the protocol, the file, the byte, block and
// error counts and a status word, and its Cancel button asks the running
// transfer to stop; the transfer sees the request through its abort check,
// which the engine polls while its progress callback pumps the events.
//
// The window never closes itself: Enter, Escape and the close box do
// nothing, and Cancel only sets the flag. The transfer deletes the object,
// which destroys the window.

#include "comm/CFileTransferDisplay.h"
#include "platform/ui/CDialog.h"

#include <memory>

class CFileTransferDlg : public CDialog, public CFileTransferDisplay {
    DECLARE_DYNAMIC(CFileTransferDlg)
public:
    enum { IDD = 23045 };
    static constexpr int IDC_PROTOCOL = 921;
    static constexpr int IDC_BYTE_COUNT = 925;
    static constexpr int IDC_BLOCK_COUNT = 930;
    static constexpr int IDC_FILE = 1340;
    static constexpr int IDC_ERROR_COUNT = 933;
    static constexpr int IDC_STATUS = 937;
    static constexpr int IDC_CANCEL_TRANSFER = 1000;

    explicit CFileTransferDlg(CWnd* pParentWnd = nullptr);

    // The modeless window, owned by no other window of ours.
    BOOL Create();
    using CDialog::Create;

    // The transfer's side: values are shown by UpdateDisplay.
    void SetProtocolText(LPCTSTR text) override;
    void SetFileText(LPCTSTR text) override;
    void SetStatusText(LPCTSTR text) override;
    void SetCounts(long nBytes, long nBlocks, int nErrors) override;
    long GetByteCount() const override;
    void UpdateDisplay() override;
    void Show(BOOL bShow) override;
    BOOL IsCancelled() const override;

    CString m_strProtocol;
    long m_nByteCount = 0;
    long m_nBlockCount = 0;
    CString m_strFile;
    int m_nErrorCount = 0;
    CString m_strStatus;
    int m_bCancelRequested = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // The window stays until the transfer ends it.
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnCancelTransfer();

    DECLARE_MESSAGE_MAP()
};

// A shown transfer window, or null when its window cannot be made (the
// transfer then runs without one). Start-up registers this as the link
// layer's maker of transfer windows.
std::unique_ptr<CFileTransferDisplay> MakeFileTransferDlg();
