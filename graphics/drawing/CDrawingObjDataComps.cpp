// The group's operations on data components (type codes 8 and 19).
#include "graphics/drawing/CDrawingObj.h"

#include "graphics/drawing/CComponentObj.h"
#include "platform/afx/CException.h"

namespace {

CComponentObj* AsDataComp(CDrawingComp* pComp)
{
    if (pComp->GetTypeCode() != DC_DATACOMP && pComp->GetTypeCode() != DC_WEBLINK)
        return nullptr;
    return DYNAMIC_DOWNCAST(CComponentObj, pComp);
}

} // namespace

std::unique_ptr<CDrawingComp> CDrawingObj::CreateDataCompForReading()
{
    return std::make_unique<CComponentObj>();
}

BOOL CDrawingObj::AddComponentObj(WORD wType, const LOGPEN& pen, const LOGBRUSH& brush, int x, int y, int cx, int cy,
                                  CWnd* pParent, int nWndId, const CCompObjProp& prop)
{
    if (wType != DC_DATACOMP && wType != DC_WEBLINK)
        return FALSE;
    return Append(std::make_unique<CComponentObj>(wType, pen, brush, x, y, cx, cy, pParent, nWndId, prop, TRUE));
}

CComponentObj* CDrawingObj::FirstComponentObj() const
{
    for (const auto& pComp : m_Comps)
        if (CComponentObj* pData = AsDataComp(pComp.get()))
            return pData;
    return nullptr;
}

BOOL CDrawingObj::ShowDataComps(BOOL bShow)
{
    for (const auto& pComp : m_Comps)
        if (CComponentObj* pData = AsDataComp(pComp.get()))
            pData->SetVisible(bShow);
    return TRUE;
}

BOOL CDrawingObj::ToggleVisibleDataComps()
{
    for (const auto& pComp : m_Comps)
        if (CComponentObj* pData = AsDataComp(pComp.get()))
            pData->ToggleVisible();
    return TRUE;
}

BOOL CDrawingObj::IsDataCompVisible() const
{
    const CComponentObj* pFirst = FirstComponentObj();
    return pFirst != nullptr ? pFirst->IsVisible() : FALSE;
}

BOOL CDrawingObj::ToggleTransparentDataComps()
{
    for (const auto& pComp : m_Comps)
        if (CComponentObj* pData = AsDataComp(pComp.get()))
            pData->ToggleTransparent();
    return TRUE;
}

int CDrawingObj::SetDataCompState(int nState)
{
    for (const auto& pComp : m_Comps)
        if (CComponentObj* pData = AsDataComp(pComp.get()))
            pData->SetWndState(nState);
    return GetCompCount();
}

int CDrawingObj::SetCompWndIdAll(int nWndId)
{
    for (const auto& pComp : m_Comps)
        if (CComponentObj* pData = AsDataComp(pComp.get()))
            pData->SetCompWndId(nWndId);
    return GetCompCount();
}

CCompObjProp* CDrawingObj::GetCompObjProp() const
{
    CComponentObj* pFirst = FirstComponentObj();
    return pFirst != nullptr ? pFirst->GetCompObjProp() : nullptr;
}

void CDrawingObj::SetCompObjProp(const CCompObjProp& prop)
{
    if (CComponentObj* pFirst = FirstComponentObj())
        pFirst->SetCompObjProp(prop);
}

int CDrawingObj::GetCompWndId() const
{
    CComponentObj* pFirst = FirstComponentObj();
    return pFirst != nullptr ? pFirst->GetCompWndId() : -1;
}

BOOL CDrawingObj::CreateCompWindows(CWnd* pParent)
{
    for (const auto& pComp : m_Comps) {
        auto* pData = DYNAMIC_DOWNCAST(CComponentObj, pComp.get());
        if (pData == nullptr)
            continue;
        if (!pData->CreateWnd(pParent))
            return FALSE;
        pData->SetEditMode(TRUE);
    }
    return TRUE;
}

void CDrawingObj::CopyFrom(const CDrawingObj& other)
{
    m_rcGroup = other.m_rcGroup;
    m_bSelected = other.m_bSelected;
    for (const auto& pComp : other.m_Comps) {
        const auto* pSource = DYNAMIC_DOWNCAST(CComponentObj, pComp.get());
        if (pSource == nullptr)
            AfxThrowMemoryException();
        auto pCopy = std::make_unique<CComponentObj>();
        pCopy->CopyCompFrom(pSource);
        if (pCopy->CreateWnd(pSource->GetParentWnd()))
            pCopy->CopyPictureFrom(pSource);
        m_Comps.push_back(std::move(pCopy));
    }
}
