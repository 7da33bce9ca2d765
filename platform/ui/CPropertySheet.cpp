#include "platform/ui/CPropertySheet.h"

#include "platform/ui/CCommonCtrls.h"
#include "platform/ui/ControlWidgets.h"
#include "platform/ui/ModalLoop.h"
#include "platform/ui/ResourceStore.h"
#include "platform/ui/WndWidgets.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)
IMPLEMENT_DYNAMIC(CPropertyPageEx, CPropertyPage)
IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)
IMPLEMENT_DYNAMIC(CPropertySheetEx, CPropertySheet)

BEGIN_MESSAGE_MAP(CPropertyPage, CDialog)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CPropertySheet, CWnd)
    ON_BN_CLICKED(IDOK, OnOK)
    ON_BN_CLICKED(IDCANCEL, OnCancel)
    ON_BN_CLICKED(ID_APPLY_NOW, OnApplyNow)
    ON_BN_CLICKED(ID_WIZBACK, OnWizBack)
    ON_BN_CLICKED(ID_WIZNEXT, OnWizNext)
    ON_BN_CLICKED(ID_WIZFINISH, OnWizFinish)
END_MESSAGE_MAP()

namespace {

CString LoadText(UINT nID)
{
    CString text;
    if (nID != 0)
        text.LoadString(nID);
    return text;
}

bool IsWizardFlags(DWORD flags)
{
    return (flags & (PSH_WIZARD | PSH_WIZARD97)) != 0;
}

} // namespace

// ---------------------------------------------------------------------------

CPropertyPage::CPropertyPage() = default;

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption)
{
    Construct(nIDTemplate, nIDCaption);
}

void CPropertyPage::Construct(UINT nIDTemplate, UINT nIDCaption)
{
    m_nIDTemplate = nIDTemplate;
    m_nIDHelp = nIDTemplate;
    m_nIDCaption = nIDCaption;
}

BOOL CPropertyPage::CreatePageWindow(CPropertySheet* pSheet)
{
    m_pSheet = pSheet;
    m_bFirstSetActive = TRUE;
    return CreateDialogWindow(pSheet, TRUE);
}

BOOL CPropertyPage::OnSetActive()
{
    if (m_bFirstSetActive)
        m_bFirstSetActive = FALSE;
    else
        UpdateData(FALSE);
    return TRUE;
}

BOOL CPropertyPage::OnKillActive()
{
    return UpdateData(TRUE);
}

BOOL CPropertyPage::OnApply()
{
    OnOK();
    return TRUE;
}

void CPropertyPage::OnReset()
{
    OnCancel();
}

BOOL CPropertyPage::OnQueryCancel()
{
    return TRUE;
}

LRESULT CPropertyPage::OnWizardBack()
{
    return 0;
}

LRESULT CPropertyPage::OnWizardNext()
{
    return 0;
}

BOOL CPropertyPage::OnWizardFinish()
{
    return TRUE;
}

void CPropertyPage::OnOK()
{
}

void CPropertyPage::OnCancel()
{
}

void CPropertyPage::SetModified(BOOL bChanged)
{
    m_bModified = bChanged;
    if (m_pSheet != nullptr)
        m_pSheet->OnPageModified();
}

void CPropertyPage::CancelToClose()
{
    if (m_pSheet != nullptr)
        m_pSheet->SendMessage(PSM_CANCELTOCLOSE);
}

CString CPropertyPage::GetTabCaption() const
{
    if ((m_psp.dwFlags & PSP_USETITLE) && m_psp.pszTitle != nullptr)
        return m_psp.pszTitle;
    if (m_nIDCaption != 0)
        return LoadText(m_nIDCaption);
    const CDialogTemplate* dialogTemplate = AfxFindDialogTemplate(m_nIDTemplate);
    return dialogTemplate != nullptr ? dialogTemplate->caption : CString();
}

CPropertyPageEx::CPropertyPageEx(UINT nIDTemplate, UINT nIDCaption, UINT nIDHeaderTitle, UINT nIDHeaderSubTitle)
    : CPropertyPage(nIDTemplate, nIDCaption)
{
    m_strHeaderTitle = LoadText(nIDHeaderTitle);
    m_strHeaderSubTitle = LoadText(nIDHeaderSubTitle);
}

// ---------------------------------------------------------------------------

CPropertySheet::CPropertySheet() = default;

CPropertySheet::CPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
{
    Construct(nIDCaption, pParentWnd, iSelectPage);
}

CPropertySheet::CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
{
    Construct(pszCaption, pParentWnd, iSelectPage);
}

CPropertySheet::~CPropertySheet()
{
    if (m_hWnd != nullptr && afxui::PermanentWnd(m_hWnd) == this)
        DestroyWindow();
}

void CPropertySheet::Construct(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
{
    Construct(LoadText(nIDCaption).GetString(), pParentWnd, iSelectPage);
}

void CPropertySheet::Construct(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
{
    m_strCaption = pszCaption;
    m_pParentWnd = pParentWnd;
    m_psh.nStartPage = iSelectPage;
}

void CPropertySheet::AddPage(CPropertyPage* pPage)
{
    if (pPage == nullptr)
        return;
    m_pages.push_back(pPage);
    pPage->m_pSheet = this;
    if (m_hWnd == nullptr)
        return;
    if (CTabCtrl* tabs = GetTabControl())
        tabs->InsertItem(GetPageCount() - 1, pPage->GetTabCaption());
}

void CPropertySheet::RemovePage(CPropertyPage* pPage)
{
    RemovePage(GetPageIndex(pPage));
}

void CPropertySheet::RemovePage(int nPage)
{
    if (nPage < 0 || nPage >= GetPageCount())
        return;
    CPropertyPage* page = m_pages[static_cast<size_t>(nPage)];
    if (m_hWnd != nullptr && nPage == m_nActive && GetPageCount() > 1)
        ActivatePage(nPage == 0 ? 1 : nPage - 1, FALSE);
    if (page->m_hWnd != nullptr)
        page->DestroyWindow();
    m_pages.erase(m_pages.begin() + nPage);
    if (m_nActive > nPage)
        --m_nActive;
    if (m_hWnd != nullptr)
        if (CTabCtrl* tabs = GetTabControl())
            tabs->DeleteItem(nPage);
}

CPropertyPage* CPropertySheet::GetPage(int nPage) const
{
    return nPage >= 0 && nPage < GetPageCount() ? m_pages[static_cast<size_t>(nPage)] : nullptr;
}

int CPropertySheet::GetPageIndex(CPropertyPage* pPage) const
{
    for (int i = 0; i < GetPageCount(); ++i)
        if (m_pages[static_cast<size_t>(i)] == pPage)
            return i;
    return -1;
}

CPropertyPage* CPropertySheet::GetActivePage() const
{
    return GetPage(GetActiveIndex());
}

int CPropertySheet::GetActiveIndex() const
{
    return m_hWnd != nullptr ? m_nActive : static_cast<int>(m_psh.nStartPage);
}

BOOL CPropertySheet::SetActivePage(int nPage)
{
    if (nPage < 0 || nPage >= GetPageCount())
        return FALSE;
    if (m_hWnd == nullptr) {
        m_psh.nStartPage = static_cast<UINT>(nPage);
        return TRUE;
    }
    return ActivatePage(nPage, TRUE);
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* pPage)
{
    return SetActivePage(GetPageIndex(pPage));
}

void CPropertySheet::SetTitle(LPCTSTR lpszText, UINT)
{
    m_strCaption = lpszText;
    if (m_hWnd != nullptr)
        m_hWnd->setWindowTitle(AfxToQt(m_strCaption));
}

CTabCtrl* CPropertySheet::GetTabControl() const
{
    if (m_hWnd == nullptr)
        return nullptr;
    return static_cast<CTabCtrl*>(FromHandle(afxui::FindChildById(m_hWnd, AFX_IDC_TAB_CONTROL)));
}

void CPropertySheet::SetWizardMode()
{
    m_psh.dwFlags |= PSH_WIZARD;
}

BOOL CPropertySheet::IsWizard() const
{
    return IsWizardFlags(m_psh.dwFlags) ? TRUE : FALSE;
}

QPushButton* CPropertySheet::Button(int nID) const
{
    return m_hWnd != nullptr ? qobject_cast<QPushButton*>(afxui::FindChildById(m_hWnd, nID)) : nullptr;
}

BOOL CPropertySheet::CreateSheetWindow(CWnd* pOwner)
{
    for (CPropertyPage* page : m_pages) {
        if (AfxFindDialogTemplate(page->GetTemplateID()) == nullptr) {
            TRACE("CPropertySheet: page template %u is not in the resources\n", page->GetTemplateID());
            return FALSE;
        }
    }
    auto* widget = new CAfxDialogWidget(afxui::OwnerWidget(pOwner));
    afxui::MarkWindow(widget, AfxControlKind::Dialog, 0, WS_POPUP | WS_CAPTION | WS_SYSMENU);
    widget->setWindowTitle(AfxToQt(m_strCaption));
    auto* layout = new QVBoxLayout(widget);
    const bool wizard = IsWizard() != FALSE;

    m_pHeader = new QWidget(widget);
    auto* headerLayout = new QVBoxLayout(m_pHeader);
    m_pHeaderTitle = new QLabel(m_pHeader);
    QFont bold = m_pHeaderTitle->font();
    bold.setBold(true);
    m_pHeaderTitle->setFont(bold);
    m_pHeaderSubTitle = new QLabel(m_pHeader);
    m_pHeaderSubTitle->setWordWrap(true);
    headerLayout->addWidget(m_pHeaderTitle);
    headerLayout->addWidget(m_pHeaderSubTitle);
    layout->addWidget(m_pHeader);
    m_pHeader->hide();

    QWidget* tabs = afxui::CreateControl(AfxControlKind::Tab, AFX_IDC_TAB_CONTROL, WS_CHILD | WS_VISIBLE, QString(), widget);
    auto* tabWidget = dynamic_cast<CAfxTabWidget*>(tabs);
    layout->addWidget(tabs, 1);
    m_pPageArea = tabWidget->area;
    afxui::SetClientArea(widget, m_pPageArea);
    tabWidget->bar->setVisible(!wizard);
    for (CPropertyPage* page : m_pages)
        tabWidget->bar->addTab(AfxToQt(page->GetTabCaption()));
    // The sheet object may be gone before Qt deletes the widget.
    QObject::connect(tabWidget->bar, &QTabBar::currentChanged, widget, [this, widget](int index) {
        if (afxui::PermanentWnd(widget) == this && index != m_nActive)
            ActivatePage(index, TRUE);
    });

    if (wizard) {
        auto* line = new QFrame(widget);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        layout->addWidget(line);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto addButton = [&](int nID, const char* text) {
        QWidget* button = afxui::CreateControl(AfxControlKind::Button, nID, WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                                               QString::fromUtf8(text), widget);
        buttons->addWidget(button);
        return qobject_cast<QPushButton*>(button);
    };
    if (wizard) {
        addButton(ID_WIZBACK, "< &Back");
        addButton(ID_WIZNEXT, "&Next >");
        addButton(ID_WIZFINISH, "Finish")->hide();
        addButton(IDCANCEL, "Cancel");
    } else {
        addButton(IDOK, "OK")->setDefault(true);
        addButton(IDCANCEL, "Cancel");
        QPushButton* apply = addButton(ID_APPLY_NOW, "&Apply");
        apply->setEnabled(false);
        apply->setVisible(!(m_psh.dwFlags & PSH_NOAPPLYNOW));
    }
    layout->addLayout(buttons);

    AttachCreatedWidget(widget);
    m_nActive = -1;
    m_bFinishTextMode = false;
    for (CPropertyPage* page : m_pages)
        page->m_bModified = FALSE;
    if (!OnInitDialog() || m_hWnd != widget)
        return FALSE;
    widget->adjustSize();
    CenterWindow();
    return TRUE;
}

BOOL CPropertySheet::OnInitDialog()
{
    if (GetPageCount() == 0)
        return TRUE;
    int start = static_cast<int>(m_psh.nStartPage);
    if (start < 0 || start >= GetPageCount())
        start = 0;
    if (IsWizard())
        SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    return ActivatePage(start, FALSE);
}

BOOL CPropertySheet::ActivatePage(int nPage, BOOL bAskCurrent)
{
    CPropertyPage* next = GetPage(nPage);
    if (next == nullptr || m_hWnd == nullptr)
        return FALSE;
    CPropertyPage* current = GetPage(m_nActive);
    CTabCtrl* tabs = GetTabControl();
    auto showTab = [tabs](int index) {
        if (tabs != nullptr && index >= 0)
            tabs->SetCurSel(index);
    };
    if (current == next)
        return TRUE;
    if (current != nullptr && bAskCurrent && !current->OnKillActive()) {
        showTab(m_nActive);
        return FALSE;
    }
    if (next->m_hWnd == nullptr && !next->CreatePageWindow(this)) {
        showTab(m_nActive);
        return FALSE;
    }
    const int previous = m_nActive;
    m_nActive = nPage;
    if (!next->OnSetActive()) {
        m_nActive = previous;
        showTab(previous);
        return FALSE;
    }
    if (current != nullptr && current->m_hWnd != nullptr)
        current->m_hWnd->hide();
    next->m_hWnd->show();
    showTab(nPage);
    UpdateHeader();
    return TRUE;
}

void CPropertySheet::UpdateHeader()
{
    CPropertyPage* page = GetActivePage();
    const bool show = IsWizard() && (m_psh.dwFlags & PSH_WIZARD97) && page != nullptr &&
                      !(page->m_psp.dwFlags & PSP_HIDEHEADER) && !page->m_strHeaderTitle.IsEmpty();
    m_pHeader->setVisible(show);
    if (!show)
        return;
    m_pHeaderTitle->setText(AfxToQt(page->m_strHeaderTitle));
    m_pHeaderSubTitle->setText(AfxToQt(page->m_strHeaderSubTitle));
}

INT_PTR CPropertySheet::DoModal()
{
    if (m_hWnd != nullptr)
        return -1;
    m_bEnded = false;
    m_nModalResult = -1;
    m_bInModal = true;
    struct ModalScope {
        CPropertySheet* sheet;
        ~ModalScope()
        {
            sheet->m_bInModal = false;
            sheet->m_pModalLoop = nullptr;
            if (sheet->m_hWnd != nullptr)
                sheet->DestroyWindow();
        }
    } scope{this};

    if (!CreateSheetWindow(GetSafeOwner(m_pParentWnd)))
        return -1;
    if (!m_bEnded)
        afxui::RunModalLoop(*this, m_bEnded, m_pModalLoop);
    return m_nModalResult;
}

BOOL CPropertySheet::Create(CWnd* pParentWnd, DWORD, DWORD)
{
    if (m_hWnd != nullptr)
        return FALSE;
    m_pParentWnd = pParentWnd;
    if (!CreateSheetWindow(GetSafeOwner(pParentWnd)))
        return FALSE;
    ShowWindow(SW_SHOW);
    return TRUE;
}

void CPropertySheet::EndDialog(int nEndID)
{
    m_nModalResult = nEndID;
    m_bEnded = true;
    if (m_pModalLoop != nullptr) {
        afxui::ExitModalLoop(m_pModalLoop);
        return;
    }
    if (!m_bInModal && m_hWnd != nullptr)
        m_hWnd->hide();
}

BOOL CPropertySheet::ApplyPages()
{
    for (int i = 0; i < GetPageCount(); ++i) {
        CPropertyPage* page = GetPage(i);
        if (page->m_hWnd == nullptr)
            continue;
        if (!page->OnApply()) {
            ActivatePage(i, FALSE);
            return FALSE;
        }
    }
    for (CPropertyPage* page : m_pages)
        page->m_bModified = FALSE;
    UpdateApplyButton();
    return TRUE;
}

void CPropertySheet::ResetPages()
{
    for (CPropertyPage* page : m_pages)
        if (page->m_hWnd != nullptr)
            page->OnReset();
}

void CPropertySheet::OnOK()
{
    CPropertyPage* current = GetActivePage();
    if (current != nullptr && !current->OnKillActive())
        return;
    if (!ApplyPages())
        return;
    EndDialog(IDOK);
}

void CPropertySheet::OnCancel()
{
    CPropertyPage* current = GetActivePage();
    if (current != nullptr && !current->OnQueryCancel())
        return;
    ResetPages();
    EndDialog(IDCANCEL);
}

void CPropertySheet::OnApplyNow()
{
    CPropertyPage* current = GetActivePage();
    if (current != nullptr && !current->OnKillActive())
        return;
    ApplyPages();
}

void CPropertySheet::MoveWizard(LRESULT target, int step)
{
    if (target == -1)
        return;
    int index = m_nActive + step;
    if (target != 0) {
        index = -1;
        for (int i = 0; i < GetPageCount(); ++i)
            if (static_cast<LRESULT>(GetPage(i)->GetTemplateID()) == target)
                index = i;
        if (index < 0) {
            TRACE("CPropertySheet: no wizard page has template %ld\n", static_cast<long>(target));
            return;
        }
    }
    if (index < 0 || index >= GetPageCount())
        return;
    ActivatePage(index, TRUE);
}

void CPropertySheet::OnWizBack()
{
    CPropertyPage* current = GetActivePage();
    if (current != nullptr)
        MoveWizard(current->OnWizardBack(), -1);
}

void CPropertySheet::OnWizNext()
{
    CPropertyPage* current = GetActivePage();
    if (current != nullptr)
        MoveWizard(current->OnWizardNext(), +1);
}

void CPropertySheet::OnWizFinish()
{
    CPropertyPage* current = GetActivePage();
    if (current != nullptr && !current->OnWizardFinish())
        return;
    EndDialog(ID_WIZFINISH);
}

void CPropertySheet::SetWizardButtons(DWORD dwFlags)
{
    QPushButton* back = Button(ID_WIZBACK);
    QPushButton* next = Button(ID_WIZNEXT);
    QPushButton* finish = Button(ID_WIZFINISH);
    if (back == nullptr || next == nullptr || finish == nullptr)
        return;
    const bool finishShown = (dwFlags & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH)) != 0 || m_bFinishTextMode;
    back->setEnabled((dwFlags & PSWIZB_BACK) != 0);
    next->setEnabled((dwFlags & PSWIZB_NEXT) != 0);
    finish->setEnabled((dwFlags & PSWIZB_FINISH) != 0 || (m_bFinishTextMode && !(dwFlags & PSWIZB_DISABLEDFINISH)));
    if (!m_bFinishTextMode) {
        next->setVisible(!finishShown);
        back->setVisible(true);
    }
    finish->setVisible(finishShown);
    next->setDefault(next->isVisible() && next->isEnabled());
    finish->setDefault(finish->isVisible() && finish->isEnabled());
}

void CPropertySheet::SetFinishText(LPCTSTR lpszText)
{
    QPushButton* finish = Button(ID_WIZFINISH);
    if (finish == nullptr)
        return;
    m_bFinishTextMode = true;
    finish->setText(AfxToQt(lpszText));
    finish->setVisible(true);
    finish->setEnabled(true);
    finish->setDefault(true);
    if (QPushButton* back = Button(ID_WIZBACK))
        back->hide();
    if (QPushButton* next = Button(ID_WIZNEXT))
        next->hide();
}

BOOL CPropertySheet::PressButton(int nButton)
{
    if (m_hWnd == nullptr)
        return FALSE;
    switch (nButton) {
    case PSBTN_BACK:
        OnWizBack();
        return TRUE;
    case PSBTN_NEXT:
        OnWizNext();
        return TRUE;
    case PSBTN_FINISH:
        OnWizFinish();
        return TRUE;
    case PSBTN_OK:
        OnOK();
        return TRUE;
    case PSBTN_APPLYNOW:
        OnApplyNow();
        return TRUE;
    case PSBTN_CANCEL:
        OnCancel();
        return TRUE;
    default:
        return FALSE;
    }
}

void CPropertySheet::OnPageModified()
{
    UpdateApplyButton();
}

void CPropertySheet::UpdateApplyButton()
{
    QPushButton* apply = Button(ID_APPLY_NOW);
    if (apply == nullptr)
        return;
    bool any = false;
    for (CPropertyPage* page : m_pages)
        any = any || page->m_bModified;
    apply->setEnabled(any);
}

LRESULT CPropertySheet::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case PSM_SETCURSEL:
        return SetActivePage(static_cast<int>(wParam));
    case PSM_CHANGED:
    case PSM_UNCHANGED:
        UpdateApplyButton();
        return 0;
    case PSM_CANCELTOCLOSE:
        if (QPushButton* ok = Button(IDOK))
            ok->setText(QStringLiteral("Close"));
        if (QPushButton* cancel = Button(IDCANCEL))
            cancel->setEnabled(false);
        return 0;
    case PSM_SETTITLE:
        SetTitle(reinterpret_cast<LPCTSTR>(lParam));
        return 0;
    case PSM_SETWIZBUTTONS:
        SetWizardButtons(static_cast<DWORD>(lParam));
        return 0;
    case PSM_SETFINISHTEXT:
        SetFinishText(reinterpret_cast<LPCTSTR>(lParam));
        return 0;
    case PSM_PRESSBUTTON:
        return PressButton(static_cast<int>(wParam));
    case WM_CLOSE:
        OnCancel();
        return 0;
    default:
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
}

BOOL CPropertySheet::OnQtEvent(QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return CWnd::OnQtEvent(event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return CWnd::OnQtEvent(event);
    if (key->key() == Qt::Key_Escape) {
        if (QPushButton* cancel = Button(IDCANCEL); cancel != nullptr && cancel->isEnabled())
            OnCancel();
        return TRUE;
    }
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return CWnd::OnQtEvent(event);
    // Enter presses the sheet's default button: OK, or Finish or Next.
    for (int nID : {IDOK, static_cast<int>(ID_WIZFINISH), static_cast<int>(ID_WIZNEXT)}) {
        QPushButton* button = Button(nID);
        if (button != nullptr && button->isVisible() && button->isEnabled()) {
            button->click();
            return TRUE;
        }
    }
    return TRUE;
}

// ---------------------------------------------------------------------------

CPropertySheetEx::CPropertySheetEx(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage, HBITMAP hbmWatermark,
                                   HPALETTE hpalWatermark, HBITMAP hbmHeader)
    : CPropertySheet(nIDCaption, pParentWnd, iSelectPage)
{
    m_psh.hbmWatermark = hbmWatermark;
    m_psh.hplWatermark = hpalWatermark;
    m_psh.hbmHeader = hbmHeader;
}

CPropertySheetEx::CPropertySheetEx(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage, HBITMAP hbmWatermark,
                                   HPALETTE hpalWatermark, HBITMAP hbmHeader)
    : CPropertySheet(pszCaption, pParentWnd, iSelectPage)
{
    m_psh.hbmWatermark = hbmWatermark;
    m_psh.hplWatermark = hpalWatermark;
    m_psh.hbmHeader = hbmHeader;
}
