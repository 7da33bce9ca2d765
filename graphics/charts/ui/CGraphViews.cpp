#include "graphics/charts/ui/CGraphViews.h"

#include "datasrc/CParmObj.h"
#include "graphics/charts/ui/ChartQt.h"
#include "platform/ui/LogFontQt.h"

#include <QChart>
#include <QFontMetrics>
#include <QWidget>

IMPLEMENT_DYNCREATE(CStaticGraphView, SREGraphView)
IMPLEMENT_DYNCREATE(CBaseEmbedGraphView, SREGraphView)
IMPLEMENT_DYNCREATE(CBaseGraphView, SRGraphView)

BEGIN_MESSAGE_MAP(CStaticGraphView, SREGraphView)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CBaseEmbedGraphView, SREGraphView)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CBaseGraphView, SRGraphView)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

// ---------------------------------------------------------------------------

void CStaticGraphView::PostToParent(UINT message)
{
    // The parent hears of the click, not where it was.
    if (CWnd* parent = GetParent())
        parent->PostMessage(message, 0, 0);
}

void CStaticGraphView::OnLButtonDown(UINT, CPoint)
{
    PostToParent(WM_LBUTTONDOWN);
}

void CStaticGraphView::OnLButtonUp(UINT, CPoint)
{
    PostToParent(WM_LBUTTONUP);
}

void CStaticGraphView::OnRButtonDown(UINT, CPoint)
{
    PostToParent(WM_RBUTTONDOWN);
}

void CStaticGraphView::OnRButtonUp(UINT, CPoint)
{
    PostToParent(WM_RBUTTONUP);
}

// ---------------------------------------------------------------------------

void CGraphViewFonts::Create()
{
    LOGFONT logFont;
    logFont.lfHeight = -MulDiv(8, chartqt::kLogPixelsY, 72);
    logFont.lfWeight = FW_NORMAL;
    normal = AfxFontFromLogFont(logFont);
    logFont.lfHeight = -MulDiv(16, chartqt::kLogPixelsY, 72);
    logFont.lfWeight = FW_BOLD;
    bold = AfxFontFromLogFont(logFont);
    created = 1;
}

// ---------------------------------------------------------------------------

void CBaseEmbedGraphView::OnInitialUpdate()
{
    SREGraphView::OnInitialUpdate();
    CreateFonts();
    UpdateTitle();
}

void CBaseEmbedGraphView::CreateFonts()
{
    m_fonts.Create();
}

void CBaseEmbedGraphView::ComposeTitles()
{
    m_strSeriesTitle.Empty();
    m_strParmTitle.Empty();
    if (m_pParm == nullptr)
        return;
    m_strSeriesTitle = m_pParm->GetDataSrcNameWithID();
    m_strParmTitle = m_pParm->GetNameUnit();
}

CString CBaseEmbedGraphView::ChartTitle() const
{
    CString title;
    title.Format("%s - %s", m_strParmTitle.GetString(), m_strSeriesTitle.GetString());
    return title;
}

void CBaseEmbedGraphView::UpdateTitle()
{
    ComposeTitles();
    if (HasTitle())
        GetChart()->setTitle(QString::fromUtf8(ChartTitle().GetString()));
}

void CBaseEmbedGraphView::FitTitleFont(const LOGFONT* pLogFont)
{
    if (pLogFont == nullptr)
        return;
    ComposeTitles();
    const QString title = QString::fromUtf8(ChartTitle().GetString());
    const int textWidth = QFontMetrics(AfxFontFromLogFont(*pLogFont)).horizontalAdvance(title);
    const int clientWidth = m_hWnd != nullptr ? m_hWnd->width() : 0;
    const int room = clientWidth * 6 / 10;
    m_scaledTitleFont = *pLogFont;
    if (textWidth > room) {
        // Truncated toward zero, as the height's sign says which height it is.
        m_scaledTitleFont.lfHeight = static_cast<LONG>(static_cast<long long>(pLogFont->lfHeight) * room / textWidth);
    }
    if (HasTitle()) {
        GetChart()->setTitle(title);
        GetChart()->setTitleFont(AfxFontFromLogFont(m_scaledTitleFont));
    }
}

// ---------------------------------------------------------------------------

void CBaseGraphView::OnInitialUpdate()
{
    SRGraphView::OnInitialUpdate();
    CreateFonts();
}

void CBaseGraphView::CreateFonts()
{
    m_fonts.Create();
}
