// The custom display page's live values: placing read-outs and gauges bound
// to project parameters, dropping the parameters of deleted ones, and
// refreshing values, failure states and status colours on the project's
// update hints.

#include "graphics/customview/CQuorixCustomView.h"

#include "core/CTimeStampData.h"
#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CParmObj.h"
#include "graphics/customview/CBasemapDispCompSht.h"
#include "graphics/drawing/CDrawingObj.h"
#include "project/CQuorixDoc.h"
#include "settings/CColorProp.h"

#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CDC.h"
#include "platform/ui/LogFontQt.h"

#include <QFont>
#include <QFontMetrics>

namespace {

struct CDisplayCompLayout {
    UINT nCommand;
    int nCode;
    int nStartX;
    int nStartY;
    int nExtraHeight;
    int nWidth;
};

const CDisplayCompLayout kDisplayCompLayouts[] = {
    {36115, 12, 200, 200, 312, 104}, {36119, 13, 250, 250, 82, 212}, {36116, 14, 300, 300, 264, 90},
    {36118, 15, 400, 400, 240, 240}, {36117, 16, 400, 400, 178, 240}, {36120, 17, 400, 400, 240, 240},
    {36312, 18, 200, 200, 50, 150},
};

const CDisplayCompLayout* LayoutOfCode(int nCode)
{
    for (const CDisplayCompLayout& layout : kDisplayCompLayouts)
        if (layout.nCode == nCode)
            return &layout;
    return nullptr;
}

constexpr int kWindGaugeCode = 17;
constexpr int kReadoutCode = 18;
constexpr int kNoWndId = 0xFFFF;
constexpr LPCTSTR kInitialValueText = "-1.000";
constexpr DWORD kNoDataStatus = 2;

} // namespace

void CQuorixCustomView::OnAddDisplayComponent(UINT nID)
{
    for (const CDisplayCompLayout& layout : kDisplayCompLayouts) {
        if (layout.nCommand != nID)
            continue;
        m_nComponentCode = layout.nCode;
        BeginPlacement(layout.nStartX, layout.nStartY);
        PlaceDisplayComponent();
        return;
    }
}

BOOL CQuorixCustomView::BeginPlacement(int x, int y)
{
    m_pTextFont = std::make_unique<QFont>(AfxFontFromLogFont(m_CurFont.GetLogFont()));
    m_ptTextOrigin = CPoint(x, y);
    m_ptCreate = CPoint(x, y);
    return TRUE;
}

CString CQuorixCustomView::LabelTextOf(const CParmObj* pParm) const
{
    CString label = pParm->GetShortName();
    const CString unit = pParm->GetShortUnit();
    if (!unit.IsEmpty())
        label += " (" + unit + ")";
    return label;
}

void CQuorixCustomView::FindUnlinkedParms(int& bPairFree, int& bAnyFree) const
{
    bPairFree = 0;
    bAnyFree = 0;
    CQuorixDoc* pDoc = GetProjectDocument();
    if (pDoc == nullptr || m_pCurViewInfo == nullptr)
        return;
    const CQPRViewProp& list = m_pCurViewInfo->m_ViewProp;
    for (int d = 0; d < pDoc->GetDataSrcCount(); ++d) {
        const CBaseDataSrc* pDataSrc = pDoc->GetDataSrc(d);
        if (pDataSrc == nullptr)
            continue;
        BOOL bSpeedFree = FALSE;
        BOOL bDirectionFree = FALSE;
        for (int p = 0; p < pDataSrc->GetParmObjCount(); ++p) {
            const CParmObj* pParm = pDataSrc->GetParmObj(p);
            if (pParm == nullptr || list.FindParm(pParm) >= 0)
                continue;
            bAnyFree = 1;
            if (CBasemapDispCompPg1::IsSpeedUnit(pParm->GetParmNID()))
                bSpeedFree = TRUE;
            if (CBasemapDispCompPg1::IsDirectionUnit(pParm->GetParmNID()))
                bDirectionFree = TRUE;
        }
        if (bSpeedFree && bDirectionFree)
            bPairFree = 1;
    }
}

void CQuorixCustomView::AddLinkOf(CParmObj* pParm)
{
    CQPRViewProp& list = m_pCurViewInfo->m_ViewProp;
    list.AddParm(pParm);
    m_CustomDoc.GetLinkMap().AddLink(list.GetParmCount() - 1,
                                     static_cast<int>(m_CustomDoc.GetReadoutLayer().size()) - 1);
}

void CQuorixCustomView::PlaceDisplayComponent()
{
    m_wDrawState = DRA_IDLE;
    m_bButtonDown = 0;
    m_bCaretShown = 0;
    const CDisplayCompLayout* pLayout = LayoutOfCode(m_nComponentCode);
    int bPairFree = 0;
    int bAnyFree = 0;
    FindUnlinkedParms(bPairFree, bAnyFree);
    CQuorixDoc* pDoc = GetProjectDocument();
    if (!bAnyFree) {
        AfxMessageBox("All parameters have been associated with basemap components.", MB_OK);
    } else if (m_nComponentCode == kWindGaugeCode && !bPairFree) {
        AfxMessageBox("Either wind speed or wind direction is not available or already be allocated.", MB_OK);
    } else if (pLayout != nullptr && pDoc != nullptr && m_pCurViewInfo != nullptr) {
        CBasemapDispCompSht sheet(pDoc, m_pCurViewInfo, m_nComponentCode, this);
        if (sheet.DoModal() == IDOK && sheet.m_Page1.m_pParm != nullptr) {
            CParmObj* pParm = sheet.m_Page1.m_pParm;
            CParmObj* pDirection = sheet.m_Page1.m_pWindDirParm;
            const CString label = LabelTextOf(pParm);
            const CString device = pParm->GetOwner() != nullptr ? pParm->GetOwner()->GetName() : CString();
            LOGPEN pen;
            pen.lopnStyle = PS_SOLID;
            pen.lopnWidth = CPoint(1, 0);
            pen.lopnColor = RGB(0, 0, 0);
            LOGBRUSH brush;
            brush.lbStyle = BS_SOLID;
            brush.lbColor = RGB(128, 255, 0);
            brush.lbHatch = 3;
            const int x = m_ptTextOrigin.x;
            const int y = m_ptTextOrigin.y;
            CDrawingObj* pGroup = nullptr;
            if (m_nComponentCode == kReadoutCode) {
                pGroup = m_CustomDoc.AddReadoutObject(static_cast<WORD>(m_nComponentCode), pParm, m_CurFont, pen,
                                                      brush, x, y, m_ClientSize.cx, m_ClientSize.cy,
                                                      kInitialValueText, label, device, this, kNoWndId);
            } else if (m_nComponentCode == kWindGaugeCode) {
                const CString directionLabel = pDirection != nullptr ? LabelTextOf(pDirection) : CString();
                pGroup = m_CustomDoc.AddWindGaugeObject(static_cast<WORD>(m_nComponentCode), pParm, pDirection,
                                                        m_CurFont, pen, brush, x, y, m_ClientSize.cx,
                                                        m_ClientSize.cy, kInitialValueText, label, device,
                                                        kInitialValueText, directionLabel, this, kNoWndId);
            } else {
                pGroup = m_CustomDoc.AddGaugeObject(static_cast<WORD>(m_nComponentCode), pParm, m_CurFont, pen,
                                                    brush, x, y, m_ClientSize.cx, m_ClientSize.cy,
                                                    kInitialValueText, label, device, this,
                                                    sheet.m_Page1.m_dMax, sheet.m_Page1.m_dMin, kNoWndId);
            }
            if (pGroup != nullptr) {
                const QFontMetrics metrics(m_pTextFont != nullptr ? *m_pTextFont : QFont());
                CRect rect(x, y, x + metrics.horizontalAdvance(kInitialValueText), y + metrics.height());
                rect.InflateRect(0, pLayout->nExtraHeight);
                rect.right = rect.left + pLayout->nWidth;
                CDC dc(nullptr);
                pGroup->AddPointToLast(rect.right, rect.bottom);
                pGroup->EndCreateLast(&dc);
                AddLinkOf(pParm);
                if (m_nComponentCode == kWindGaugeCode && pDirection != nullptr)
                    AddLinkOf(pDirection);
                MarkModified();
                Invalidate();
            }
        }
    }
    m_pTextFont.reset();
    m_nDrawTool = kToolSelect;
}

void CQuorixCustomView::DropParmsOfSelection()
{
    if (m_pCurViewInfo == nullptr)
        return;
    CQPRViewProp& list = m_pCurViewInfo->m_ViewProp;
    CReadoutLinkMap& links = m_CustomDoc.GetLinkMap();
    for (CDrawingObj* pGroup = m_CustomDoc.FirstSelectedReadout(); pGroup != nullptr;
         pGroup = m_CustomDoc.NextSelectedReadout()) {
        const std::vector<CParmObj*> refs = pGroup->GetParmRefs();
        for (std::size_t i = 0; i < refs.size(); ++i) {
            links.m_bRenumber = 1;
            const int nSlot = list.FindParm(refs[i]);
            if (nSlot < 0) {
                AfxMessageBox("Parameter not found for deletion", MB_OK);
            } else {
                // Later entries lose one link per parameter and one container
                // per group, whatever the number of the group's parameters.
                const bool bLastOfGroup = i + 1 == refs.size();
                links.RemoveLink(nSlot, bLastOfGroup ? 1 : 0);
            }
            list.RemoveParm(refs[i]);
            links.m_bRenumber = 0;
        }
    }
}

void CQuorixCustomView::OnUpdate(CView* /*pSender*/, LPARAM lHint, CObject* /*pHint*/)
{
    if (!m_bOpened || m_bEditMode)
        return;
    switch (lHint) {
    case 1:
    case 4:
    case 12:
        RefreshFailCounts();
        RefreshColors();
        break;
    case 2:
    case 11:
    case 13:
        RefreshValues();
        break;
    default:
        break;
    }
}

template <typename Fn>
int CQuorixCustomView::WalkLinkedParms(Fn&& fn)
{
    if (m_pCurViewInfo == nullptr)
        return 0;
    CQPRViewProp& list = m_pCurViewInfo->m_ViewProp;
    for (int i = 0; i < list.GetParmCount(); ++i) {
        const int nContainer = m_CustomDoc.GetLinkMap().ContainerAt(i);
        if (nContainer < 0)
            list.RemoveParmAt(i);
        else
            fn(list, i, nContainer);
    }
    return list.GetParmCount();
}

int CQuorixCustomView::RefreshValues()
{
    return WalkLinkedParms([this](CQPRViewProp& list, int nSlot, int nContainer) {
        CTimeStampData sample;
        int nPrecision = 0;
        CString text;
        if (list.GetLastRecAt(nSlot, sample, nPrecision)) {
            if (sample.GetStatus() & kNoDataStatus)
                text = "*Invalid*";
            else
                text.Format("%1.*f", nPrecision, sample.GetValue());
        } else {
            text = "*Invalid*";
        }
        m_CustomDoc.ShowLinkValueAndState(nSlot, nContainer, text, list.GetFailCountAt(nSlot));
    });
}

int CQuorixCustomView::RefreshFailCounts()
{
    return WalkLinkedParms([this](CQPRViewProp& list, int nSlot, int nContainer) {
        m_CustomDoc.ShowLinkState(nSlot, nContainer, list.GetFailCountAt(nSlot));
    });
}

void CQuorixCustomView::RefreshColors()
{
    WalkLinkedParms([this](CQPRViewProp& list, int nSlot, int nContainer) {
        const CParmObj* pParm = list.GetParm(nSlot);
        const BOOL bEnabled = pParm != nullptr && pParm->GetOwner() != nullptr && pParm->GetOwner()->IsEnabled();
        CColorProp colors;
        colors.m_crBack = bEnabled ? kEnabledColor : kDisabledColor;
        m_CustomDoc.SetReadoutBrushColorAt(nContainer, colors);
    });
}

LRESULT CQuorixCustomView::OnCompChanged(WPARAM, LPARAM lParam)
{
    Invalidate();
    if (auto* pWnd = reinterpret_cast<CWnd*>(lParam))
        pWnd->Invalidate();
    return 0;
}
