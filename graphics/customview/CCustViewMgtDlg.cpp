#include "graphics/customview/CCustViewMgtDlg.h"

#include "core/ui/CoreUiStrings.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CListCtrl.h"
#include "project/CCustViewInfo.h"
#include "project/CQuorixDoc.h"

#include <QColor>
#include <QImage>
#include <QPainter>

namespace {

CString MgtDlgString(UINT nID)
{
    CString text;
    text.LoadString(nID);
    return text;
}

} // namespace

IMPLEMENT_DYNAMIC(CCustViewMgtDlg, CDialog)

BEGIN_MESSAGE_MAP(CCustViewMgtDlg, CDialog)
    ON_BN_CLICKED(CCustViewMgtDlg::IDC_OPEN, OnOpen)
    ON_BN_CLICKED(CCustViewMgtDlg::IDC_EDIT, OnEdit)
    ON_BN_CLICKED(CCustViewMgtDlg::IDC_REMOVE, OnRemove)
    ON_BN_CLICKED(CCustViewMgtDlg::IDC_NEW, OnNew)
    ON_BN_CLICKED(CCustViewMgtDlg::IDC_EXIT, OnExit)
    ON_NOTIFY(NM_DBLCLK, CCustViewMgtDlg::IDC_VIEWS, OnDblClkViews)
END_MESSAGE_MAP()

CCustViewMgtDlg::CCustViewMgtDlg(CQuorixDoc* pDoc, CWnd* pParent) : CDialog(IDD, pParent), m_pDoc(pDoc)
{
    // Enter and Escape leave the dialog open; the close box is Exit.
    SetCloseBoxButton(IDC_EXIT);
}

CListCtrl& CCustViewMgtDlg::ViewList() const
{
    return *static_cast<CListCtrl*>(GetDlgItem(IDC_VIEWS));
}

BOOL CCustViewMgtDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CreateIcons();
    CListCtrl& list = ViewList();
    list.SetImageList(&m_ImageList, LVSIL_NORMAL);
    CRect window;
    list.GetWindowRect(&window);
    list.InsertColumn(0, MgtDlgString(IDS_CUSTOM_VIEW), LVCFMT_LEFT, window.Width() * 4 / 5);
    list.InsertColumn(1, MgtDlgString(IDS_STATUS), LVCFMT_LEFT, window.Width() / 5);
    FillList();
    return TRUE;
}

// Eight small maps, each in its own colour, so that neighbouring pages
// are told apart at a glance.
void CCustViewMgtDlg::CreateIcons()
{
    constexpr int kSize = 32;
    static const QColor kColours[kIconCount] = {
        QColor(0, 128, 0),   QColor(0, 0, 192),   QColor(192, 0, 0),   QColor(160, 96, 0),
        QColor(128, 0, 128), QColor(0, 128, 128), QColor(96, 96, 96), QColor(192, 160, 0),
    };
    m_ImageList.Create(kSize, kSize, ILC_COLOR24 | ILC_MASK, kIconCount, 2);
    QImage strip(kSize * kIconCount, kSize, QImage::Format_RGB32);
    strip.fill(QColor(255, 0, 255));
    QPainter painter(&strip);
    for (int i = 0; i < kIconCount; ++i) {
        const QRect frame(i * kSize + 2, 4, kSize - 5, kSize - 9);
        painter.fillRect(frame, QColor(240, 240, 224));
        painter.setPen(QPen(kColours[i], 2));
        painter.drawRect(frame);
        painter.drawLine(frame.left() + 3, frame.bottom() - 4, frame.center().x(), frame.top() + 5);
        painter.drawLine(frame.center().x(), frame.top() + 5, frame.right() - 3, frame.bottom() - 6);
        painter.setBrush(kColours[i]);
        painter.drawEllipse(QPoint(frame.center().x(), frame.top() + 5), 2, 2);
    }
    painter.end();
    m_ImageList.AddImage(strip, RGB(255, 0, 255));
}

void CCustViewMgtDlg::FillList()
{
    CListCtrl& list = ViewList();
    list.DeleteAllItems();
    const int nCount = m_pDoc != nullptr ? static_cast<int>(m_pDoc->m_CustViewArray.GetSize()) : 0;
    for (int i = 0; i < nCount; ++i) {
        const CCustViewInfo* pInfo = m_pDoc->m_CustViewArray.GetAt(i);
        const int nItem = list.InsertItem(i, pInfo != nullptr ? pInfo->GetName() : CString(), i % kIconCount);
        if (nItem < 0)
            break;
        list.SetItemData(nItem, static_cast<DWORD_PTR>(i));
        list.SetItemText(nItem, 1, pInfo != nullptr && pInfo->IsOpen() ? "Open" : "Close");
    }
    for (int nID : {IDC_OPEN, IDC_EDIT, IDC_REMOVE})
        GetDlgItem(nID)->EnableWindow(nCount > 0 ? TRUE : FALSE);
}

BOOL CCustViewMgtDlg::TakeSelection()
{
    const CListCtrl& list = ViewList();
    const int nMark = list.GetSelectionMark();
    if (nMark < 0 || nMark >= list.GetItemCount()) {
        AfxMessageBox(IDS_INVALID_LIST_SELECTION, MB_OK);
        return FALSE;
    }
    m_nSelIndex = static_cast<int>(list.GetItemData(nMark));
    return TRUE;
}

void CCustViewMgtDlg::OnOpen()
{
    if (TakeSelection())
        EndDialog(IDC_OPEN);
}

void CCustViewMgtDlg::OnEdit()
{
    if (TakeSelection())
        EndDialog(IDC_EDIT);
}

void CCustViewMgtDlg::OnRemove()
{
    if (!TakeSelection() || m_pDoc == nullptr)
        return;
    const CCustViewInfo* pInfo = m_pDoc->m_CustViewArray.GetAt(m_nSelIndex);
    CString question;
    question.Format("Do you want to remove '%s'?", pInfo != nullptr ? pInfo->GetName().GetString() : "");
    if (AfxMessageBox(question, MB_ICONQUESTION | MB_YESNO) != IDYES)
        return;
    m_pDoc->RemoveCustView(m_nSelIndex);
    m_nSelIndex = -1;
    FillList();
}

void CCustViewMgtDlg::OnNew() { EndDialog(IDC_NEW); }

void CCustViewMgtDlg::OnExit() { EndDialog(IDC_EXIT); }

void CCustViewMgtDlg::OnDblClkViews(NMHDR* /*pNMHDR*/, LRESULT* pResult)
{
    OnOpen();
    *pResult = 0;
}
