#include "platform/ui/COX3DTabViewContainer.h"

#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CImageList.h"
#include "platform/ui/CView.h"
#include "platform/ui/ControlWidgets.h"
#include "platform/ui/WndWidgets.h"

#include <QGridLayout>
#include <QIcon>
#include <QTabWidget>

#include <algorithm>

IMPLEMENT_DYNAMIC(COX3DTabViewContainer, CWnd)

COX3DTabViewContainer::COX3DTabViewContainer() = default;

COX3DTabViewContainer::~COX3DTabViewContainer() = default;

BOOL COX3DTabViewContainer::Create(CWnd* pParentWnd, const RECT& rect, DWORD dwStyle, UINT nID)
{
    if (m_hWnd != nullptr || pParentWnd == nullptr || pParentWnd->m_hWnd == nullptr)
        return FALSE;
    auto* widget = new CAfxWidget;
    auto* grid = new QGridLayout(widget);
    auto* tabs = new QTabWidget(widget);
    tabs->setObjectName("pages");
    tabs->setDocumentMode(true);
    grid->addWidget(tabs, 0, 0);
    afxui::MarkWindow(widget, AfxControlKind::Window, static_cast<int>(nID), dwStyle);
    afxui::PlaceChildWindow(pParentWnd->m_hWnd, widget);
    AttachCreatedWidget(widget);
    const CRect area(rect);
    if (!area.IsRectEmpty())
        widget->setGeometry(area.left, area.top, area.Width(), area.Height());
    ApplyOffsets();

    QObject::connect(tabs, &QTabWidget::currentChanged, widget, [widget](int nIndex) {
        if (auto* self = dynamic_cast<COX3DTabViewContainer*>(afxui::PermanentWnd(widget)))
            self->OnPageChanged(nIndex);
    });
    if ((dwStyle & WS_VISIBLE) != 0)
        widget->show();
    return TRUE;
}

QTabWidget* COX3DTabViewContainer::Tabs() const
{
    return m_hWnd != nullptr ? m_hWnd->findChild<QTabWidget*>("pages", Qt::FindDirectChildrenOnly) : nullptr;
}

CWnd* COX3DTabViewContainer::AddPage(CRuntimeClass* pClass, CCreateContext* pContext, LPCTSTR lpszTitle, int nImage)
{
    QTabWidget* tabs = Tabs();
    if (tabs == nullptr || pClass == nullptr)
        return nullptr;
    CObject* object = pClass->CreateObject();
    auto* view = dynamic_cast<CView*>(object);
    if (view == nullptr) {
        TRACE("COX3DTabViewContainer::AddPage: %s cannot be created as a page\n", pClass->m_lpszClassName);
        delete object;
        return nullptr;
    }
    const UINT nID = AFX_IDW_PANE_FIRST + static_cast<UINT>(GetPageCount());
    if (!view->CreateView(this, nID, pContext)) {
        delete view;
        return nullptr;
    }
    m_pageImages.push_back(nImage);
    const QIcon icon = m_pImageList != nullptr && nImage >= 0 ? m_pImageList->Icon(nImage) : QIcon();
    // The first page becomes the current one at once; its view is made
    // active by the frame, which knows whether it wants that.
    const QSignalBlocker quiet(tabs);
    tabs->addTab(view->m_hWnd, icon, AfxToQt(lpszTitle != nullptr ? lpszTitle : ""));
    return view;
}

BOOL COX3DTabViewContainer::AddPage(CWnd* pWnd, LPCTSTR lpszTitle, int nImage)
{
    QTabWidget* tabs = Tabs();
    if (tabs == nullptr || pWnd == nullptr || pWnd->m_hWnd == nullptr)
        return FALSE;
    m_pageImages.push_back(nImage);
    const QIcon icon = m_pImageList != nullptr && nImage >= 0 ? m_pImageList->Icon(nImage) : QIcon();
    const QSignalBlocker quiet(tabs);
    tabs->addTab(pWnd->m_hWnd, icon, AfxToQt(lpszTitle != nullptr ? lpszTitle : ""));
    return TRUE;
}

int COX3DTabViewContainer::GetPageCount() const
{
    QTabWidget* tabs = Tabs();
    return tabs != nullptr ? tabs->count() : 0;
}

CWnd* COX3DTabViewContainer::GetPage(int nIndex) const
{
    QTabWidget* tabs = Tabs();
    if (tabs == nullptr || nIndex < 0 || nIndex >= tabs->count())
        return nullptr;
    return afxui::PermanentWnd(tabs->widget(nIndex));
}

CString COX3DTabViewContainer::GetPageTitle(int nIndex) const
{
    QTabWidget* tabs = Tabs();
    if (tabs == nullptr || nIndex < 0 || nIndex >= tabs->count())
        return CString();
    return AfxFromQt(tabs->tabText(nIndex));
}

int COX3DTabViewContainer::GetPageImage(int nIndex) const
{
    if (nIndex < 0 || nIndex >= static_cast<int>(m_pageImages.size()))
        return -1;
    return m_pageImages[static_cast<size_t>(nIndex)];
}

int COX3DTabViewContainer::GetActivePageIndex() const
{
    QTabWidget* tabs = Tabs();
    return tabs != nullptr ? tabs->currentIndex() : -1;
}

BOOL COX3DTabViewContainer::SetActivePageIndex(int nIndex)
{
    QTabWidget* tabs = Tabs();
    if (tabs == nullptr || nIndex < 0 || nIndex >= tabs->count())
        return FALSE;
    if (tabs->currentIndex() == nIndex)
        OnPageChanged(nIndex);
    else
        tabs->setCurrentIndex(nIndex);
    return TRUE;
}

void COX3DTabViewContainer::OnPageChanged(int nIndex)
{
    auto* view = dynamic_cast<CView*>(GetPage(nIndex));
    CFrameWnd* frame = GetParentFrame();
    if (view != nullptr && frame != nullptr)
        frame->SetActiveView(view);
}

void COX3DTabViewContainer::SetImageList(CImageList* pImageList)
{
    m_pImageList = pImageList;
    QTabWidget* tabs = Tabs();
    if (tabs == nullptr)
        return;
    for (int i = 0; i < tabs->count(); ++i) {
        const int nImage = GetPageImage(i);
        tabs->setTabIcon(i, m_pImageList != nullptr && nImage >= 0 ? m_pImageList->Icon(nImage) : QIcon());
    }
}

void COX3DTabViewContainer::SetOffsetInside(int nOffset)
{
    m_nOffsetInside = nOffset;
    ApplyOffsets();
}

void COX3DTabViewContainer::SetOffsetOutside(int nOffset)
{
    m_nOffsetOutside = nOffset;
    ApplyOffsets();
}

// Qt lays the pages out with margins that cannot go below zero, so an
// overlap of the border shows as no margin at all.
void COX3DTabViewContainer::ApplyOffsets()
{
    if (m_hWnd == nullptr || m_hWnd->layout() == nullptr)
        return;
    const int outside = std::max(0, m_nOffsetOutside);
    m_hWnd->layout()->setContentsMargins(outside, outside, outside, outside);
    if (QTabWidget* tabs = Tabs())
        tabs->setStyleSheet(m_nOffsetInside > 0 ? QString("QTabWidget::pane { margin: %1px; }").arg(m_nOffsetInside)
                                                : QString());
}
