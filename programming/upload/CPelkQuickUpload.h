#pragma once
// "Pelk Quick Data Upload": copies the logged data of one Pelk logger on a
// PC serial port into a CSV file without a project. The logger's
// identification and program records tell the layout of a logged record;
// the data records are then asked for block by block, with retries, and
// written one line each. The same dialog erases the logging memory
// (optionally waiting for the first new record) and switches off the
// memory roll-over.

#include "comm/CCommOption.h"
#include "comm/CCommPortInfo.h"
#include "comm/PelkProgRecords.h"
#include "platform/afx/CTime.h"
#include "platform/ui/CDialog.h"

#include <memory>
#include <vector>

class CCommOrra;
class CMsgDlgProgressBox;
class CAtomicReplace;

class CPelkQuickUpload : public CDialog {
    DECLARE_DYNAMIC(CPelkQuickUpload)
public:
    static constexpr UINT IDD = 826;
    static constexpr int IDC_STATUS = 937;
    static constexpr int IDC_EXIT = 977;
    static constexpr int IDC_PORT = 1029;
    static constexpr int IDC_BAUD = 1030;
    static constexpr int IDC_ADDRESS = 1620;
    static constexpr int IDC_FILE = 2630;
    static constexpr int IDC_BROWSE = 2633;
    static constexpr int IDC_UPLOAD = 2636;
    static constexpr int IDC_DISABLE_ROLLOVER = 2637;
    static constexpr int IDC_STOP = 2638;
    static constexpr int IDC_ERASE = 2639;

    // What an upload did, shown afterwards.
    struct UploadStats {
        // Records written; -1 when the first block had a bad size.
        int nRecords = 0;
        CTime firstTime;
        CTime lastTime;
        int nDuplicates = 0;
        int nOutOfOrder = 0;
    };

    explicit CPelkQuickUpload(CWnd* pParent = nullptr);
    ~CPelkQuickUpload() override;

    // The statistics of the last upload.
    const UploadStats& GetLastStats() const { return m_lastStats; }

    int m_nAddress = 0;
    CString m_strFile;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Enter and Esc do not close the dialog; Exit and the close box do.
    void OnOK() override {}
    void OnCancel() override {}

    afx_msg void OnBrowse();
    afx_msg void OnUpload();
    afx_msg void OnStop();
    afx_msg void OnEraseLogMemory();
    afx_msg void OnDisableRollOver();
    afx_msg void OnExit();

    DECLARE_MESSAGE_MAP()

private:
    BOOL CheckPortBaud();
    // The chosen port and baud into the port settings, where chosen.
    void TakePortBaud();
    BOOL OpenPort();
    void ClosePort();
    BOOL ReadProgRecs(CPelkChannelList& records);
    int UploadData(UploadStats& stats, LPCTSTR fileName, const CTime& startTime, const CPelkChannelList& records);
    void WaitFirstRecord();
    BOOL IsStopRequested();
    void EnableControls(BOOL bEnable);
    void ShowStatusLine(BOOL bShow);
    void SetStatusText(LPCTSTR text);
    void FillBaudCombo();
    void LoadPortDefaults();
    void ShowUploadStats(const UploadStats& stats);

    // The whole records of one block into the file.
    struct UploadCursor;
    void TakeBlock(const BYTE* pData, int nLength, int nRecordSize, const std::vector<BYTE>& sizes,
                   UploadStats& stats, UploadCursor& cursor, CAtomicReplace& file);
    // A logger operation tried twice, 1313 ms apart, the retry noted in
    // the diagnostic output.
    template <class F>
    BOOL TryTwice(LPCTSTR retryText, F&& operation);
    // Reads with the user's retry; FALSE when stopped or declined.
    template <class F>
    BOOL ReadWithRetry(LPCTSTR retryQuestion, F&& read);

    CCommPortInfo m_portInfo;
    CCommOption m_commOption;
    std::unique_ptr<CCommOrra> m_pComm;
    // The progress box linked to the port settings, so that the protocol
    // layer's cancel and stop flags work; null when it could not be made.
    std::unique_ptr<CMsgDlgProgressBox> m_pMsgDlg;
    int m_bStop = 0;
    int m_bBusy = 0;
    UploadStats m_lastStats;
};
