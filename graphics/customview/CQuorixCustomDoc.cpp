#include "graphics/customview/CQuorixCustomDoc.h"

#include "graphics/drawing/CCompObjProp.h"
#include "graphics/drawing/CDIBFileObj.h"
#include "graphics/drawing/CDrawingObj.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CFileStatus.h"
#include "platform/afx/CFile.h"
#include "platform/afx/CReplacingFile.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CDC.h"
#include "project/CCustViewOwner.h"
#include "settings/CCustViewProfile.h"
#include "settings/SettingsServices.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CQuorixCustomDoc, CDocument)

namespace {

constexpr int kPageFileBufferSize = 4096;
constexpr char kUnknownFormat[] = "Unknown file format.";
constexpr char kNewerVersion[] = "File was created with a newer version of Quorix.";
constexpr char kBadMagicText[] = "Unknown custom view file format: Bad magic number.";
constexpr char kBadVersionText[] = "Unknown custom view file format: Bad version number.";

bool FileExists(const CString& path)
{
    CFileStatus status;
    return !path.IsEmpty() && CFile::GetStatus(path, status);
}

// The text after the last separator of a path ('\' counts as one).
CString FileNameOf(const CString& path)
{
    const std::string text = path.GetString();
    const std::size_t slash = text.find_last_of("/\\");
    return CString(slash == std::string::npos ? text.c_str() : text.c_str() + slash + 1);
}

// The folder part of a path up to and including its last separator, or
// "./" when it has none.
CString FolderOf(const CString& path)
{
    const std::string text = path.GetString();
    const std::size_t slash = text.find_last_of("/\\");
    return slash == std::string::npos ? CString("./") : CString(text.substr(0, slash + 1).c_str());
}

// A count of groups or links as the file holds it; a negative one is a
// broken file.
LONG ReadCountOf(CArchive& ar)
{
    LONG lCount = 0;
    ar >> lCount;
    if (lCount < 0)
        AfxThrowArchiveException(CArchiveException::genericException, ar.m_strFileName);
    return lCount;
}

void RemoveNullSlots(CDrawingLayer& layer)
{
    layer.erase(std::remove(layer.begin(), layer.end(), nullptr), layer.end());
}

int StretchSetting()
{
    return HasSettingsServices() ? static_cast<int>(GetCustViewProfile().GetDrawProfile().m_dwBackground2) : 1;
}

} // namespace

CCustomPageContent::CCustomPageContent() = default;
CCustomPageContent::~CCustomPageContent() = default;
CCustomPageContent::CCustomPageContent(CCustomPageContent&&) noexcept = default;
CCustomPageContent& CCustomPageContent::operator=(CCustomPageContent&&) noexcept = default;

CQuorixCustomDoc::CQuorixCustomDoc() : m_pBkImage(std::make_unique<CDIBFileObj>())
{
    m_page.nStretchImage = StretchSetting();
}

CQuorixCustomDoc::~CQuorixCustomDoc()
{
    ClearContents();
}

// ---------------------------------------------------------------------------
// The page file

BOOL CQuorixCustomDoc::WritePageFile()
{
    CReplacingFile file;
    if (!file.Open(m_strPagePath, CFile::modeCreate | CFile::modeWrite))
        return FALSE;
    try {
        CArchive ar(&file, CArchive::store, kPageFileBufferSize);
        Serialize(ar);
        ar.Close();
        file.Close();
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

void CQuorixCustomDoc::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kMagic << kFormatTag << kVersion << m_page.nLastCompId << m_page.strTitleName << m_page.nShowImage
           << static_cast<DWORD>(m_page.crBackground) << m_page.strBkImagePath << m_page.nStretchImage
           << m_page.strPageName << m_page.nAutoOpen;
        WriteLayer(ar, m_page.drawingLayer);
        WriteLayer(ar, m_page.compLayer);
        WriteLayer(ar, m_page.textLayer);
        WriteReadoutLayer(ar);
        return;
    }
    DWORD dwMagic = 0;
    DWORD dwTag = 0;
    int nVersion = 0;
    ar >> dwMagic >> dwTag >> nVersion;
    if (dwMagic != kMagic || dwTag != kFormatTag) {
        AfxMessageBox(kUnknownFormat, MB_OK);
        throw new CArchiveException(kCauseBadMagic, kBadMagicText);
    }
    if (nVersion > kVersion) {
        AfxMessageBox(kNewerVersion, MB_OK);
        throw new CArchiveException(kCauseBadVersion, kBadVersionText);
    }
    CCustomPageContent page;
    ReadPage(ar, nVersion, page);
    ClearContents();
    m_page = std::move(page);
}

void CQuorixCustomDoc::WriteLayer(CArchive& ar, const CDrawingLayer& layer) const
{
    ar << static_cast<LONG>(layer.size());
    for (const auto& pGroup : layer)
        pGroup->Serialize(ar);
}

void CQuorixCustomDoc::WriteReadoutLayer(CArchive& ar) const
{
    ar << static_cast<LONG>(m_page.readoutLayer.size());
    for (const auto& pGroup : m_page.readoutLayer) {
        pGroup->Serialize(ar);
        const std::vector<CParmObj*>& refs = pGroup->GetParmRefs();
        ar << static_cast<LONG>(refs.size());
        for (const CParmObj* pParm : refs)
            ar << (m_pProjectDoc != nullptr ? m_pProjectDoc->GetParmRef(pParm) : CCustViewOwner::kNoParmRef);
    }
}

void CQuorixCustomDoc::ReadPage(CArchive& ar, int nVersion, CCustomPageContent& page) const
{
    DWORD dwBackground = 0;
    ar >> page.nLastCompId >> page.strTitleName >> page.nShowImage >> dwBackground >> page.strBkImagePath >>
        page.nStretchImage >> page.strPageName >> page.nAutoOpen;
    page.crBackground = dwBackground;
    for (CDrawingLayer* pLayer : {&page.drawingLayer, &page.compLayer, &page.textLayer}) {
        const LONG lCount = ReadCountOf(ar);
        for (LONG i = 0; i < lCount; ++i) {
            auto pGroup = std::make_unique<CDrawingObj>();
            pGroup->Serialize(ar);
            pLayer->push_back(std::move(pGroup));
        }
    }
    int nLinkIndex = 0;
    const LONG lCount = ReadCountOf(ar);
    for (LONG k = 0; k < lCount; ++k) {
        auto pGroup = std::make_unique<CDrawingObj>();
        pGroup->Serialize(ar);
        const LONG lLinks = nVersion <= 1 ? 1 : ReadCountOf(ar);
        for (LONG j = 0; j < lLinks; ++j) {
            LONG lLink = 0;
            ar >> lLink;
            CParmObj* pParm = ResolveLink(lLink);
            if (pParm == nullptr)
                continue;
            pGroup->AddParmRef(pParm);
            page.linkMap.AddLink(nLinkIndex++, static_cast<int>(k));
        }
        page.readoutLayer.push_back(std::move(pGroup));
    }
}

CParmObj* CQuorixCustomDoc::ResolveLink(LONG lLink) const
{
    if (m_pProjectDoc == nullptr || lLink == CCustViewOwner::kNoParmRef)
        return nullptr;
    const int nDataSrc = CCustViewOwner::ParmRefDataSrc(lLink);
    if (nDataSrc < 0)
        return nullptr;
    return m_pProjectDoc->GetParmAt(nDataSrc, CCustViewOwner::ParmRefParm(lLink));
}

// ---------------------------------------------------------------------------
// Windows and the background picture

BOOL CQuorixCustomDoc::RestoreLayer(CDrawingLayer& layer, BOOL (CDrawingObj::*create)(CWnd*), CWnd* pParent)
{
    for (auto& pGroup : layer)
        if (pGroup != nullptr && !((*pGroup).*create)(pParent))
            pGroup.reset();
    RemoveNullSlots(layer);
    return TRUE;
}

BOOL CQuorixCustomDoc::RestoreCompLayer(CWnd* pParent)
{
    return RestoreLayer(m_page.compLayer, &CDrawingObj::CreateCompWindows, pParent);
}

BOOL CQuorixCustomDoc::RestoreTextLayer(CWnd* pParent)
{
    return RestoreLayer(m_page.textLayer, &CDrawingObj::CreateTextWindows, pParent);
}

BOOL CQuorixCustomDoc::RestoreReadoutLayer(CWnd* pParent)
{
    return RestoreLayer(m_page.readoutLayer, &CDrawingObj::CreateWindows, pParent);
}

BOOL CQuorixCustomDoc::LoadBasemapImage()
{
    CString& path = m_page.strBkImagePath;
    if (path.IsEmpty())
        return TRUE;
    if (!FileExists(path)) {
        const CString name = FileNameOf(path);
        const CString besideDoc = FolderOf(GetPathName()) + name;
        if (FileExists(besideDoc)) {
            path = besideDoc;
        } else if (m_pProjectDoc != nullptr) {
            const CString inViewFolder = m_pProjectDoc->GetCustViewFolder() + "/" + name;
            if (FileExists(inViewFolder))
                path = inViewFolder;
        }
    }
    if (!FileExists(path)) {
        AfxMessageBox(CString("Basemap image not found: ") + path, MB_OK);
        return FALSE;
    }
    if (!m_pBkImage->Load(path)) {
        AfxMessageBox(CString("Fail to load basemap image: ") + path, MB_OK);
        return FALSE;
    }
    return TRUE;
}

BOOL CQuorixCustomDoc::SetBasemapImage(LPCTSTR lpszPath)
{
    // Loaded apart, so a file that does not load leaves the picture there.
    auto pImage = std::make_unique<CDIBFileObj>();
    if (!pImage->Load(lpszPath) || pImage->GetDIB() == nullptr)
        return FALSE;
    m_pBkImage = std::move(pImage);
    m_page.strBkImagePath = lpszPath;
    SetModifiedFlag();
    return TRUE;
}

void CQuorixCustomDoc::RemoveBasemapImage()
{
    m_pBkImage->Free();
    m_page.strBkImagePath.Empty();
    SetModifiedFlag();
}

void CQuorixCustomDoc::SetShowImage(int nShow)
{
    m_page.nShowImage = nShow;
    SetModifiedFlag();
}

void CQuorixCustomDoc::SetStretchImage(int nStretch)
{
    m_page.nStretchImage = nStretch;
    SetModifiedFlag();
}

void CQuorixCustomDoc::ClearContents()
{
    m_pBkImage->Free();
    ClearSelection();
    for (CDrawingLayer* pLayer : PaintOrder())
        pLayer->clear();
}

// ---------------------------------------------------------------------------
// Creation

CDrawingObj* CQuorixCustomDoc::Append(CDrawingLayer& layer, std::unique_ptr<CDrawingObj> pGroup)
{
    try {
        layer.push_back(std::move(pGroup));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    SetModifiedFlag();
    return layer.back().get();
}

CDrawingObj* CQuorixCustomDoc::AddOpenShape(WORD wType, const LOGPEN& pen, int x, int y, int cx, int cy)
{
    auto pGroup = std::make_unique<CDrawingObj>();
    if (!pGroup->AddOpenComp(wType, pen, x, y, cx, cy))
        return nullptr;
    return Append(m_page.drawingLayer, std::move(pGroup));
}

CDrawingObj* CQuorixCustomDoc::AddClosedShape(WORD wType, const LOGPEN& pen, const LOGBRUSH& brush, int x, int y,
                                              int cx, int cy)
{
    auto pGroup = std::make_unique<CDrawingObj>();
    if (!pGroup->AddCloseComp(wType, pen, brush, x, y, cx, cy))
        return nullptr;
    return Append(m_page.drawingLayer, std::move(pGroup));
}

CDrawingObj* CQuorixCustomDoc::AddComponent(WORD wType, const LOGPEN& pen, const LOGBRUSH& brush, int x, int y,
                                            int cx, int cy, CWnd* pParent, int nWndId, const CCompObjProp& prop)
{
    auto pGroup = std::make_unique<CDrawingObj>();
    if (!pGroup->AddComponentObj(wType, pen, brush, x, y, cx, cy, pParent, nWndId, prop))
        return nullptr;
    return Append(m_page.compLayer, std::move(pGroup));
}

CDrawingObj* CQuorixCustomDoc::AddTextObject(WORD wType, const CFontStruct& font, const LOGPEN& pen,
                                             const LOGBRUSH& brush, int x, int y, int cx, int cy, LPCTSTR lpszText,
                                             CWnd* pParent, int nWndId)
{
    auto pGroup = std::make_unique<CDrawingObj>();
    if (!pGroup->AddTextObj(wType, font, pen, brush, x, y, cx, cy, lpszText, pParent, nWndId))
        return nullptr;
    return Append(m_page.textLayer, std::move(pGroup));
}

CDrawingObj* CQuorixCustomDoc::AddReadoutObject(WORD wType, CParmObj* pParm, const CFontStruct& font,
                                                const LOGPEN& pen, const LOGBRUSH& brush, int x, int y, int cx, int cy,
                                                LPCTSTR lpszText1, LPCTSTR lpszText2, LPCTSTR lpszText3,
                                                CWnd* pParent, int nWndId)
{
    auto pGroup = std::make_unique<CDrawingObj>();
    if (!pGroup->AddReadout(wType, pParm, font, pen, brush, x, y, cx, cy, lpszText1, lpszText2, lpszText3, pParent,
                            nWndId))
        return nullptr;
    return Append(m_page.readoutLayer, std::move(pGroup));
}

CDrawingObj* CQuorixCustomDoc::AddGaugeObject(WORD wType, CParmObj* pParm, const CFontStruct& font,
                                              const LOGPEN& pen, const LOGBRUSH& brush, int x, int y, int cx, int cy,
                                              LPCTSTR lpszText1, LPCTSTR lpszText2, LPCTSTR lpszText3, CWnd* pParent,
                                              double dScaleMax, double dScaleMin, int nWndId)
{
    auto pGroup = std::make_unique<CDrawingObj>();
    if (!pGroup->AddGauge(wType, pParm, font, pen, brush, x, y, cx, cy, lpszText1, lpszText2, lpszText3, pParent,
                          dScaleMax, dScaleMin, nWndId))
        return nullptr;
    return Append(m_page.readoutLayer, std::move(pGroup));
}

CDrawingObj* CQuorixCustomDoc::AddWindGaugeObject(WORD wType, CParmObj* pParm1, CParmObj* pParm2,
                                                  const CFontStruct& font, const LOGPEN& pen, const LOGBRUSH& brush,
                                                  int x, int y, int cx, int cy, LPCTSTR lpszText1, LPCTSTR lpszText2,
                                                  LPCTSTR lpszText3, LPCTSTR lpszText4, LPCTSTR lpszFurther,
                                                  CWnd* pParent, int nWndId)
{
    auto pGroup = std::make_unique<CDrawingObj>();
    if (!pGroup->AddWindGauge(wType, pParm1, pParm2, font, pen, brush, x, y, cx, cy, lpszText1, lpszText2,
                              lpszText3, lpszText4, lpszFurther, pParent, nWndId))
        return nullptr;
    return Append(m_page.readoutLayer, std::move(pGroup));
}

// ---------------------------------------------------------------------------
// Painting and layout

std::vector<CDrawingLayer*> CQuorixCustomDoc::PaintOrder()
{
    return {&m_page.drawingLayer, &m_page.compLayer, &m_page.textLayer, &m_page.readoutLayer};
}

std::vector<CDrawingLayer*> CQuorixCustomDoc::HitTestOrder()
{
    return {&m_page.textLayer, &m_page.readoutLayer, &m_page.compLayer, &m_page.drawingLayer};
}

BOOL CQuorixCustomDoc::DrawLayers(CDC* pDC, const CRect& rcClip)
{
    for (CDrawingLayer* pLayer : PaintOrder()) {
        for (auto& pGroup : *pLayer) {
            CRect common;
            if (!common.IntersectRect(&pGroup->GetRect(), &rcClip))
                continue;
            if (!pGroup->DrawAll(pDC))
                return FALSE;
        }
    }
    return TRUE;
}

void CQuorixCustomDoc::SetLayersViewSize(int cx, int cy)
{
    for (CDrawingLayer* pLayer : PaintOrder())
        for (auto& pGroup : *pLayer)
            pGroup->SetViewSizeAll(cx, cy);
}

void CQuorixCustomDoc::SetLayersEditMode(BOOL bEditMode)
{
    for (CDrawingLayer* pLayer : PaintOrder())
        for (auto& pGroup : *pLayer)
            pGroup->SetEditModeAll(bEditMode);
}

// ---------------------------------------------------------------------------
// Selection

void CQuorixCustomDoc::AddRecord(CDrawingObj* pGroup, CDrawingLayer* pLayer, int nIndex)
{
    RemoveRecord(pGroup);
    m_selection.emplace_back(pGroup, std::make_unique<CSelObjInfo>(pLayer, nIndex));
}

void CQuorixCustomDoc::RemoveRecord(const CDrawingObj* pGroup)
{
    std::erase_if(m_selection, [pGroup](const auto& entry) { return entry.first == pGroup; });
}

const CSelObjInfo* CQuorixCustomDoc::GetSelObjInfo(const CDrawingObj* pGroup) const
{
    for (const auto& [pSelected, pInfo] : m_selection)
        if (pSelected == pGroup)
            return pInfo.get();
    return nullptr;
}

BOOL CQuorixCustomDoc::SelectAt(CDC* pDC, int x, int y, BOOL bAdd)
{
    if (!bAdd)
        DeselectAll(pDC);
    for (CDrawingLayer* pLayer : HitTestOrder()) {
        for (int i = static_cast<int>(pLayer->size()) - 1; i >= 0; --i) {
            CDrawingObj* pGroup = (*pLayer)[static_cast<std::size_t>(i)].get();
            if (pGroup == nullptr || !pGroup->ToggleSelectAt(pDC, x, y))
                continue;
            if (pGroup->IsSelected())
                AddRecord(pGroup, pLayer, i);
            else
                RemoveRecord(pGroup);
            return TRUE;
        }
    }
    return FALSE;
}

void CQuorixCustomDoc::DeselectAll(CDC* pDC)
{
    for (auto& entry : m_selection)
        entry.first->DeselectAll(pDC);
    ClearSelection();
}

void CQuorixCustomDoc::ClearSelection()
{
    m_selection.clear();
    m_nReadoutCursor = 0;
}

CRect CQuorixCustomDoc::GetSelectionBounds() const
{
    CRect bounds;
    for (const auto& entry : m_selection)
        bounds.UnionRect(&bounds, &entry.first->GetRect());
    return bounds;
}

int CQuorixCustomDoc::HitTestSelectionHandle(CDC* pDC, int x, int y) const
{
    if (m_selection.size() != 1)
        return 0;
    return m_selection.front().first->HitTestHandle(pDC, x, y);
}

void CQuorixCustomDoc::BeginMoveSelection(CDC* pDC, int x, int y)
{
    for (auto& entry : m_selection)
        entry.first->BeginMoveAll(pDC, x, y);
}

void CQuorixCustomDoc::TrackMoveSelection(CDC* pDC, int x, int y)
{
    for (auto& entry : m_selection)
        entry.first->TrackMoveAll(pDC, x, y);
}

void CQuorixCustomDoc::EndMoveSelection(CDC* pDC, BOOL bCopy)
{
    const std::size_t nSelected = m_selection.size();
    if (!bCopy) {
        for (auto& entry : m_selection)
            entry.first->EndMoveAll(pDC);
    } else {
        struct Made {
            CDrawingObj* pSource;
            CDrawingObj* pCopy;
            CDrawingLayer* pLayer;
            int nIndex;
        };
        std::vector<Made> made;
        for (auto& [pSource, pInfo] : m_selection) {
            auto pCopy = std::make_unique<CDrawingObj>();
            try {
                pCopy->CopyFrom(*pSource);
            } catch (CMemoryException* e) {
                // Only data components can be copied; this group stays.
                e->Delete();
                continue;
            }
            pCopy->EndMoveAll(pDC);
            pCopy->SetCompWndIdAll(NextCompId());
            pInfo->m_pLayer->push_back(std::move(pCopy));
            made.push_back({pSource, pInfo->m_pLayer->back().get(), pInfo->m_pLayer,
                            static_cast<int>(pInfo->m_pLayer->size()) - 1});
        }
        for (const Made& m : made) {
            RemoveRecord(m.pSource);
            m.pSource->DeselectAll(pDC);
            AddRecord(m.pCopy, m.pLayer, m.nIndex);
        }
    }
    for (std::size_t i = 0; i < nSelected; ++i)
        SetModifiedFlag();
}

void CQuorixCustomDoc::BeginResizeSelection(CDC* pDC, int x, int y, int nHandle)
{
    if (!m_selection.empty())
        m_selection.front().first->BeginResizeAll(pDC, x, y, nHandle);
}

void CQuorixCustomDoc::TrackResizeSelection(CDC* pDC, int x, int y)
{
    if (!m_selection.empty())
        m_selection.front().first->TrackResizeAll(pDC, x, y);
}

void CQuorixCustomDoc::EndResizeSelection(CDC* pDC)
{
    if (m_selection.empty())
        return;
    m_selection.front().first->EndResizeAll(pDC);
    SetModifiedFlag();
}

void CQuorixCustomDoc::DeleteSelection(CDC* pDC)
{
    for (auto& [pGroup, pInfo] : m_selection) {
        pGroup->RefreshAll(pDC);
        (*pInfo->m_pLayer)[static_cast<std::size_t>(pInfo->m_nIndex)].reset();
        SetModifiedFlag();
    }
    ClearSelection();
    for (CDrawingLayer* pLayer : PaintOrder())
        RemoveNullSlots(*pLayer);
}

void CQuorixCustomDoc::ReorderSelection(int nPosition)
{
    for (auto& [pGroup, pInfo] : m_selection) {
        CDrawingLayer& layer = *pInfo->m_pLayer;
        const int i = pInfo->m_nIndex;
        const int n = static_cast<int>(layer.size());
        const bool bToEnd = nPosition == kReorderToEnd;
        if (bToEnd)
            std::rotate(layer.begin() + i, layer.begin() + i + 1, layer.end());
        else
            std::rotate(layer.begin(), layer.begin() + i, layer.begin() + i + 1);
        for (auto& [pOther, pOtherInfo] : m_selection) {
            if (pOther == pGroup || pOtherInfo->m_pLayer != &layer)
                continue;
            if (bToEnd && pOtherInfo->m_nIndex > i)
                --pOtherInfo->m_nIndex;
            else if (!bToEnd && pOtherInfo->m_nIndex < i)
                ++pOtherInfo->m_nIndex;
        }
        pInfo->m_nIndex = bToEnd ? n - 1 : 0;
    }
}

void CQuorixCustomDoc::RotateSelection(int nDirection)
{
    for (auto& entry : m_selection)
        entry.first->RotateAll(nDirection);
}

void CQuorixCustomDoc::MirrorSelection(int nDirection)
{
    for (auto& entry : m_selection)
        entry.first->MirrorAll(nDirection);
}

void CQuorixCustomDoc::SetSelectionPen(const LOGPEN& pen)
{
    for (auto& entry : m_selection)
        entry.first->SetPenAll(pen);
}

void CQuorixCustomDoc::SetSelectionBrush(const LOGBRUSH& brush)
{
    for (auto& entry : m_selection)
        entry.first->SetBrushAll(brush);
}

void CQuorixCustomDoc::SetSelectionFont(const CFontStruct& font)
{
    for (auto& entry : m_selection)
        entry.first->SetFontAll(font);
}

CDrawingObj* CQuorixCustomDoc::FirstSelectedReadout()
{
    m_nReadoutCursor = 0;
    return NextSelectedReadout();
}

CDrawingObj* CQuorixCustomDoc::NextSelectedReadout()
{
    while (m_nReadoutCursor < m_selection.size()) {
        auto& [pGroup, pInfo] = m_selection[m_nReadoutCursor++];
        if (pInfo->m_pLayer == &m_page.readoutLayer)
            return pGroup;
    }
    return nullptr;
}

BOOL CQuorixCustomDoc::RemoveComponent(CDC* pDC, CDrawingObj* pGroup)
{
    CDrawingLayer& layer = m_page.compLayer;
    const auto it = std::find_if(layer.begin(), layer.end(), [pGroup](const auto& p) { return p.get() == pGroup; });
    if (it == layer.end())
        return FALSE;
    pGroup->RefreshAll(pDC);
    // A selected group leaves the selection with it, so no record names it.
    RemoveRecord(pGroup);
    layer.erase(it);
    return TRUE;
}

CDrawingObj* CQuorixCustomDoc::FindComponentByWndId(int nWndId) const
{
    for (const auto& pGroup : m_page.compLayer)
        if (pGroup->GetCompWndId() == nWndId)
            return pGroup.get();
    return nullptr;
}

BOOL CQuorixCustomDoc::IsWebLinkUsed(int nNumber, int nKind) const
{
    for (const auto& pGroup : m_page.compLayer) {
        const CCompObjProp* pProp = pGroup->GetCompObjProp();
        if (pProp != nullptr && pProp->m_lWebLinkMarker == nKind && pProp->m_lWebLinkSite == nNumber)
            return TRUE;
    }
    return FALSE;
}

// ---------------------------------------------------------------------------
// Live values

void CQuorixCustomDoc::ShowLinkValueAndState(int nLinkIndex, int nGroup, LPCTSTR lpszText, int nState)
{
    if (nGroup < 0 || nGroup >= static_cast<int>(m_page.readoutLayer.size()))
        return;
    m_page.readoutLayer[static_cast<std::size_t>(nGroup)]->SetReadoutValueAndState(
        m_page.linkMap.FindOrdinal(nLinkIndex), lpszText, nState);
}

void CQuorixCustomDoc::ShowLinkState(int /*nLinkIndex*/, int nGroup, int nState)
{
    if (nGroup < 0 || nGroup >= static_cast<int>(m_page.readoutLayer.size()))
        return;
    m_page.readoutLayer[static_cast<std::size_t>(nGroup)]->SetReadoutState(nState);
}

void CQuorixCustomDoc::SetReadoutBrushColorAt(int nGroup, const CColorProp& colors)
{
    if (nGroup < 0 || nGroup >= static_cast<int>(m_page.readoutLayer.size()))
        return;
    m_page.readoutLayer[static_cast<std::size_t>(nGroup)]->SetReadoutBrushColor(colors);
}

void CQuorixCustomDoc::SetLastTextTransparent(BOOL bTransparent)
{
    if (!m_page.textLayer.empty())
        m_page.textLayer.back()->SetTransparentAll(bTransparent);
}
