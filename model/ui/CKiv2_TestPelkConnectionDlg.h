#pragma once
// The logger connection test dialog: a window timer drives the test's state
// machine (open the port, open the chain, run the kind's test step, hang up
// and close) and the dialog shows its four progress lines with a check or a
// cross beside each, the detail lines in an output pane, and the result in
// a large coloured caption. It can only be left through Close, which is
// enabled once the test has finished.

#include "core/ui/CTransparentImage.h"
#include "model/PelkConnectionTest.h"
#include "model/ui/CKiv2_SetupBaseDlg.h"
#include "model/ui/CTestOutputCtrl.h"
#include "platform/ui/CBitmap.h"

#include <memory>

class CCommOption;
class CCommPortInfo;
class CKiv_DevLibNode;

class CKiv2_TestPelkConnectionDlg : public CKiv2_SetupBaseDlg {
    DECLARE_DYNAMIC(CKiv2_TestPelkConnectionDlg)
public:
    enum { IDD = 789 };
    static constexpr UINT_PTR TimerId = 13;
    static constexpr UINT TimerPeriodMs = 513;
    static constexpr int IDC_RESULT = 2520;
    static constexpr int IDC_PLACEHOLDER = 2521;
    static constexpr int IDC_VERIFY_NOTE = 2536;
    static constexpr int IDC_OUTPUT = 12345;
    static constexpr UINT IDB_CHECK = 796;
    static constexpr UINT IDB_CROSS = 797;

    // The option, the port settings and the entry stay the caller's. A TCP
    // first hop writes its address and TCP port into the port settings; the
    // SDI-12 test may replace the entry's device address.
    CKiv2_TestPelkConnectionDlg(int nKind, CCommOption* pOption, CCommPortInfo* pPortInfo, CKiv_DevLibNode* pEntry,
                                CWnd* pParentWnd = nullptr);
    ~CKiv2_TestPelkConnectionDlg() override;

    // Parameters the SDI-12 measurement reported; -1 when none was parsed.
    int m_nSdi12ParmCount = -1;

    // For tests and for a look at the window: the test and its output.
    const CPelkConnectionTest& GetTest() const { return *m_pTest; }
    const CTestOutputCtrl& GetOutput() const { return m_output; }
    CString GetResultText() const;
    DWORD GetResultColor() const { return m_resultColor; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    void CreateOutputPane();
    void SetResult(LPCTSTR text, DWORD rgb);
    void ShowProgress();

    CCommPortInfo* m_pPortInfo;
    CTestOutputCtrl m_output;
    std::unique_ptr<CPelkConnectionTest> m_pTest;
    int m_nKind;
    CString m_lines[CPelkConnectionTest::NumLines];
    CTransparentImage m_images[CPelkConnectionTest::NumLines];
    CBitmap m_check;
    CBitmap m_cross;
    CStatic m_result;
    DWORD m_resultColor = CPelkConnectionTest::PassedColor;
    int m_nTickCountdown = 1;
    BOOL m_bBusy = FALSE;
    BOOL m_bRunning = FALSE;
};
