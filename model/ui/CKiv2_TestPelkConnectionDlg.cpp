#include "model/ui/CKiv2_TestPelkConnectionDlg.h"

#include "comm/CCommPortInfo.h"
#include "platform/ui/DDX.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/ResourceStore.h"

#include <QFont>
#include <QLayout>
#include <QWidget>

IMPLEMENT_DYNAMIC(CKiv2_TestPelkConnectionDlg, CKiv2_SetupBaseDlg)

BEGIN_MESSAGE_MAP(CKiv2_TestPelkConnectionDlg, CKiv2_SetupBaseDlg)
    ON_WM_TIMER()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

constexpr int kLineIds[CPelkConnectionTest::NumLines] = {2515, 2516, 2517, 2518};
constexpr int kImageIds[CPelkConnectionTest::NumLines] = {2512, 2513, 2514, 2519};
constexpr COLORREF kMagenta = RGB(255, 0, 255);

QString ColorName(DWORD rgb)
{
    return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                  static_cast<int>((rgb >> 16) & 0xFF))
        .name();
}

} // namespace

CKiv2_TestPelkConnectionDlg::CKiv2_TestPelkConnectionDlg(int nKind, CCommOption* pOption, CCommPortInfo* pPortInfo,
                                                         CKiv_DevLibNode* pEntry, CWnd* pParentWnd)
    : CKiv2_SetupBaseDlg(IDD, pParentWnd), m_pPortInfo(pPortInfo), m_nKind(nKind)
{
    m_pTest = std::make_unique<CPelkConnectionTest>(nKind, pOption, *m_pPortInfo, pEntry, m_output);
    // Escape leaves the dialog open; the close box is Close, which stays
    // off while the test runs.
    SetCloseBoxButton(IDC_CLOSE);
}

CKiv2_TestPelkConnectionDlg::~CKiv2_TestPelkConnectionDlg() = default;

void CKiv2_TestPelkConnectionDlg::DoDataExchange(CDataExchange* pDX)
{
    CKiv2_SetupBaseDlg::DoDataExchange(pDX);
    for (int i = 0; i < CPelkConnectionTest::NumLines; ++i)
        DDX_Text(pDX, kLineIds[i], m_lines[i]);
}

BOOL CKiv2_TestPelkConnectionDlg::OnInitDialog()
{
    CKiv2_SetupBaseDlg::OnInitDialog();

    m_result.SubclassDlgItem(IDC_RESULT, this);
    SetResult("Testing...", CPelkConnectionTest::PassedColor);
    if (QWidget* caption = m_result.GetSafeHwnd()) {
        QFont font("Verdana");
        font.setPointSize(13);
        font.setWeight(QFont::Black);
        caption->setFont(font);
    }

    m_check.LoadFromFile(AfxFindBitmapFile(IDB_CHECK));
    m_cross.LoadFromFile(AfxFindBitmapFile(IDB_CROSS));
    for (int i = 0; i < CPelkConnectionTest::NumLines; ++i) {
        m_images[i].SubclassDlgItem(kImageIds[i], this);
        m_images[i].m_crTransparent = kMagenta;
    }
    CreateOutputPane();

    // Close stays off until the test has finished, from the first moment
    // rather than from the first timer tick.
    if (CWnd* pClose = GetDlgItem(IDC_CLOSE))
        pClose->EnableWindow(FALSE);
    SetTimer(TimerId, TimerPeriodMs);
    m_bBusy = FALSE;
    m_nTickCountdown = 1;
    m_bRunning = TRUE;

    SetWindowText(CPelkConnectionTest::KindCaption(m_nKind));
    m_pTest->Start();
    ShowProgress();
    return TRUE;
}

// The pane takes the placeholder's place in the layout, so it keeps its
// room whatever the dialog's fonts make of the rows around it.
void CKiv2_TestPelkConnectionDlg::CreateOutputPane()
{
    CWnd* pPlaceholder = GetDlgItem(IDC_PLACEHOLDER);
    CRect area(0, 0, 0, 0);
    if (pPlaceholder != nullptr) {
        pPlaceholder->GetWindowRect(&area);
        ScreenToClient(&area);
    }
    m_output.Create("Output", WS_CHILD | WS_VISIBLE, area, this, IDC_OUTPUT, CTestOutputCtrl::ExStaticEdge);
    if (pPlaceholder == nullptr)
        return;
    QWidget* placeholder = pPlaceholder->GetSafeHwnd();
    QWidget* pane = m_output.GetSafeHwnd();
    if (placeholder != nullptr && pane != nullptr && placeholder->parentWidget() != nullptr
        && placeholder->parentWidget()->layout() != nullptr) {
        pane->setMinimumHeight(std::max(area.Height(), 160));
        delete placeholder->parentWidget()->layout()->replaceWidget(placeholder, pane);
    }
    pPlaceholder->ShowWindow(SW_HIDE);
}

void CKiv2_TestPelkConnectionDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (m_bRunning && nIDEvent == TimerId && !m_bBusy) {
        if (CWnd* pClose = GetDlgItem(IDC_CLOSE))
            pClose->EnableWindow(m_pTest->IsFinished());
        m_bBusy = TRUE;
        if (m_nTickCountdown > 0) {
            --m_nTickCountdown;
        } else if (!m_pTest->IsFinished()) {
            m_pTest->RunState();
            m_nTickCountdown = 1;
            m_nSdi12ParmCount = m_pTest->GetSdi12ParmCount();
            ShowProgress();
            if (m_pTest->IsFinished()) {
                const BOOL bPassed = m_pTest->GetResult() == CPelkConnectionTest::RESULT_PASSED;
                SetResult(bPassed ? "Test passed!" : "Test failed!",
                          bPassed ? CPelkConnectionTest::PassedColor : CPelkConnectionTest::FailedColor);
                if (bPassed && m_pTest->IsVerifyReadings()) {
                    if (CWnd* pNote = GetDlgItem(IDC_VERIFY_NOTE))
                        pNote->ShowWindow(SW_SHOW);
                }
            }
        }
        m_bBusy = FALSE;
    }
    CKiv2_SetupBaseDlg::OnTimer(nIDEvent);
}

void CKiv2_TestPelkConnectionDlg::OnDestroy()
{
    KillTimer(TimerId);
    m_bRunning = FALSE;
    CKiv2_SetupBaseDlg::OnDestroy();
}

void CKiv2_TestPelkConnectionDlg::ShowProgress()
{
    for (int i = 0; i < CPelkConnectionTest::NumLines; ++i) {
        m_lines[i] = m_pTest->GetLine(i);
        switch (m_pTest->GetMark(i)) {
        case CPelkConnectionTest::MARK_CHECK:
            m_images[i].SetBitmap(m_check);
            break;
        case CPelkConnectionTest::MARK_CROSS:
            m_images[i].SetBitmap(m_cross);
            break;
        default:
            m_images[i].SetBitmap(CBitmap());
            break;
        }
    }
    UpdateData(FALSE);
}

void CKiv2_TestPelkConnectionDlg::SetResult(LPCTSTR text, DWORD rgb)
{
    m_resultColor = rgb;
    m_result.SetWindowText(text);
    if (QWidget* caption = m_result.GetSafeHwnd())
        caption->setStyleSheet(QString("color: %1;").arg(ColorName(rgb)));
}

CString CKiv2_TestPelkConnectionDlg::GetResultText() const
{
    CString text;
    if (m_result.GetSafeHwnd() != nullptr)
        m_result.GetWindowText(text);
    return text;
}
