#include "widgets/CGridPrintPreviewDlg.h"

#include "platform/ui/AfxMessageBox.h"
#include "widgets/CMyGXGridView.h"

#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QWidget>

namespace {

constexpr int kPreviewWidth = 760;
constexpr int kPreviewHeight = 560;
constexpr int kPreviewButtonGap = 8;

} // namespace

CGridPrintPreviewDlg::CGridPrintPreviewDlg(QPrinter& printer, std::function<void(QPrinter&)> paint, CWnd* pParent)
    : CDialog(IDD, pParent), m_printer(printer), m_paint(std::move(paint))
{
}

BOOL CGridPrintPreviewDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    QWidget* window = m_hWnd;
    m_pPreview = new QPrintPreviewWidget(&m_printer, window);
    QObject::connect(m_pPreview, &QPrintPreviewWidget::paintRequested, m_pPreview,
                     [this](QPrinter* printer) { m_paint(*printer); });
    m_pPreview->setGeometry(0, 0, kPreviewWidth, kPreviewHeight);
    m_pPreview->fitInView();
    m_pPreview->updatePreview();
    m_pPreview->show();
    // The buttons go below the pages.
    int x = kPreviewButtonGap;
    int nButtonHeight = 0;
    for (const int nId : {IDOK, IDCANCEL}) {
        CWnd* pButton = GetDlgItem(nId);
        if (pButton == nullptr || pButton->m_hWnd == nullptr)
            continue;
        pButton->m_hWnd->move(x, kPreviewHeight + kPreviewButtonGap);
        x += pButton->m_hWnd->width() + kPreviewButtonGap;
        nButtonHeight = std::max(nButtonHeight, pButton->m_hWnd->height());
    }
    window->setFixedSize(kPreviewWidth, kPreviewHeight + nButtonHeight + 2 * kPreviewButtonGap);
    if (CWnd* pArea = GetDlgItem(IDC_PREVIEW_AREA); pArea != nullptr && pArea->m_hWnd != nullptr)
        pArea->m_hWnd->hide();
    return TRUE;
}

int CGridPrintPreviewDlg::GetPageCount() const
{
    return m_pPreview != nullptr ? m_pPreview->pageCount() : 0;
}

BOOL CGridPrintPreviewDlg::PrintPages()
{
    const QPrinterInfo printerInfo = QPrinterInfo::defaultPrinter();
    if (printerInfo.isNull()) {
        AfxMessageBox(CMyGXGridView::kNoPrinterText, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    QPrinter printer(printerInfo, QPrinter::HighResolution);
    m_paint(printer);
    return TRUE;
}

// Print: the pages go to the printer and the preview ends.
void CGridPrintPreviewDlg::OnOK()
{
    if (PrintPages())
        EndDialog(IDOK);
}
