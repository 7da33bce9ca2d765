#include "graphics/basemap/CQuorixMapDoc.h"

#include "core/FileOperations.h"
#include "graphics/drawing/CCompObjProp.h"
#include "graphics/drawing/CDIBFileObj.h"
#include "graphics/drawing/CDrawingObj.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CFile.h"
#include "platform/afx/CFileStatus.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/AfxWaitCursor.h"
#include "platform/ui/CDC.h"

#include <algorithm>
#include <filesystem>
#include <new>
#include <system_error>

IMPLEMENT_DYNCREATE(CQuorixMapDoc, CDocument)

namespace {

constexpr char kMapBadMagicText[] = "Unknown map view file format: Bad magic number.";
constexpr char kMapBadVersionText[] = "Unknown map view file format: Bad version number.";
constexpr char kMapUnknownFormat[] = "Unknown file format.";
constexpr char kMapNewerVersion[] = "File was created with a newer version of Quorix.";

bool MapFileExists(const CString& path)
{
    CFileStatus status;
    return !path.IsEmpty() && CFile::GetStatus(path, status);
}

// The text after the last separator of a path ('\' counts as one).
CString MapFileNameOf(const CString& path)
{
    const std::string text = path.GetString();
    const std::size_t slash = text.find_last_of("/\\");
    return CString(slash == std::string::npos ? text.c_str() : text.c_str() + slash + 1);
}

// The folder part of a path with its last separator; empty for none.
CString MapFolderOf(const CString& path)
{
    const std::string text = path.GetString();
    const std::size_t slash = text.find_last_of("/\\");
    return slash == std::string::npos ? CString() : CString(text.substr(0, slash + 1).c_str());
}

CString WithSeparator(const CString& folder)
{
    if (folder.IsEmpty())
        return folder;
    const char last = folder.GetString()[folder.GetLength() - 1];
    return last == '/' || last == '\\' ? folder : folder + "/";
}

// Whether two paths name one file; paths that cannot be resolved compare
// as written.
bool SameMapFile(const CString& a, const CString& b)
{
    std::error_code ec1;
    std::error_code ec2;
    const auto pa = std::filesystem::weakly_canonical(a.GetString(), ec1);
    const auto pb = std::filesystem::weakly_canonical(b.GetString(), ec2);
    if (ec1 || ec2)
        return a == b;
    return pa == pb;
}

CString Truncated(const CString& text, int nMax)
{
    return text.GetLength() > nMax ? text.Left(nMax) : text;
}

int ReadMapCount(CArchive& ar)
{
    int nCount = 0;
    ar >> nCount;
    if (nCount < 0)
        AfxThrowArchiveException(CArchiveException::genericException, ar.m_strFileName);
    return nCount;
}

} // namespace

CQuorixMapDoc::CQuorixMapDoc() : m_pImage(std::make_unique<CDIBFileObj>()) {}

CQuorixMapDoc::~CQuorixMapDoc()
{
    DeleteContents();
}

// ---------------------------------------------------------------------------
// The map file

void CQuorixMapDoc::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kMagic << kFileId << kVersion << m_nLastCompId << m_strMapName << static_cast<int>(m_bShowImage)
           << static_cast<DWORD>(m_crBackground) << m_strImagePath << static_cast<int>(m_bFitToWindow)
           << static_cast<int>(m_compLayer.size());
        for (const auto& pObj : m_compLayer)
            pObj->Serialize(ar);
        return;
    }
    DWORD dwMagic = 0;
    DWORD dwFileId = 0;
    int nVersion = 0;
    ar >> dwMagic >> dwFileId >> nVersion;
    if (dwMagic != kMagic || dwFileId != kFileId) {
        AfxMessageBox(kMapUnknownFormat, MB_OK);
        throw new CArchiveException(kCauseBadMagic, kMapBadMagicText);
    }
    if (nVersion > kVersion) {
        AfxMessageBox(kMapNewerVersion, MB_OK);
        throw new CArchiveException(kCauseBadVersion, kMapBadVersionText);
    }
    int nLastCompId = 0;
    CString strMapName;
    int nShowImage = 1;
    DWORD dwBackground = 0;
    CString strImagePath;
    int nFitToWindow = 1;
    ar >> nLastCompId >> strMapName >> nShowImage >> dwBackground >> strImagePath >> nFitToWindow;
    const int nCount = ReadMapCount(ar);
    // Read whole before anything of the map changes; a count beyond the
    // file ends in the archive's end-of-file exception.
    CDrawingLayer objects;
    for (int i = 0; i < nCount; ++i) {
        auto pObj = std::make_unique<CDrawingObj>();
        pObj->Serialize(ar);
        objects.push_back(std::move(pObj));
    }
    m_nLastCompId = nLastCompId;
    m_strMapName = strMapName;
    m_bShowImage = nShowImage != 0 ? TRUE : FALSE;
    m_crBackground = dwBackground;
    m_strImagePath = strImagePath;
    m_bFitToWindow = nFitToWindow != 0 ? TRUE : FALSE;
    for (auto& pObj : objects)
        m_compLayer.push_back(std::move(pObj));
}

void CQuorixMapDoc::DeleteContents()
{
    m_pImage->Free();
    ClearSelection();
    m_compLayer.clear();
}

BOOL CQuorixMapDoc::OnOpenDocument(LPCTSTR lpszPathName)
{
    AfxBeginWaitCursor();
    const BOOL bOpened = CDocument::OnOpenDocument(lpszPathName);
    if (bOpened) {
        SetModifiedFlag(FALSE);
        SetPathName(lpszPathName);
        LoadBasemapImage();
    }
    AfxEndWaitCursor();
    return bOpened;
}

BOOL CQuorixMapDoc::DoSave(LPCTSTR lpszPathName, BOOL bReplace)
{
    if (GetTitle().Left(static_cast<int>(sizeof kEditPrefix) - 1) == kEditPrefix)
        SetTitle(GetTitle().Mid(static_cast<int>(sizeof kEditPrefix) - 1));
    const BOOL bSaved = CDocument::DoSave(lpszPathName, bReplace);
    SetEditTitle();
    return bSaved;
}

BOOL CQuorixMapDoc::SaveModified()
{
    if (GetTitle().Left(static_cast<int>(sizeof kEditPrefix) - 1) == kEditPrefix)
        SetTitle(GetTitle().Mid(static_cast<int>(sizeof kEditPrefix) - 1));
    const BOOL bResult = CDocument::SaveModified();
    SetEditTitle();
    return bResult;
}

void CQuorixMapDoc::SetEditTitle()
{
    CString title;
    if (m_strMapName.IsEmpty()) {
        title = GetTitle();
        if (title.Find(kEditPrefix) < 0)
            title = CString(kEditPrefix) + title;
    } else {
        title = CString(kEditPrefix) + m_strMapName;
    }
    SetTitle(Truncated(title, kMaxTitle));
}

// ---------------------------------------------------------------------------
// Windows and the bitmap

CString CQuorixMapDoc::HomeFolder() const
{
    if (!GetPathName().IsEmpty()) {
        const CString folder = MapFolderOf(GetPathName());
        return folder.IsEmpty() ? CString("./") : folder;
    }
    if (!m_strProjectFolder.IsEmpty())
        return WithSeparator(m_strProjectFolder);
    std::error_code ec;
    const std::filesystem::path current = std::filesystem::current_path(ec);
    return ec ? CString() : WithSeparator(CString(current.string().c_str()));
}

BOOL CQuorixMapDoc::RestoreCompLayer(CWnd* pParent)
{
    for (auto& pObj : m_compLayer)
        if (pObj != nullptr && !pObj->CreateCompWindows(pParent))
            pObj.reset();
    std::erase(m_compLayer, nullptr);
    return TRUE;
}

BOOL CQuorixMapDoc::LoadBasemapImage()
{
    if (m_strImagePath.IsEmpty())
        return TRUE;
    if (!MapFileExists(m_strImagePath)) {
        const CString fallback = HomeFolder() + MapFileNameOf(m_strImagePath);
        if (MapFileExists(fallback))
            m_strImagePath = fallback;
    }
    if (!MapFileExists(m_strImagePath)) {
        AfxMessageBox(CString("Basemap image not found: ") + m_strImagePath, MB_OK);
        return FALSE;
    }
    if (!m_pImage->Load(m_strImagePath)) {
        AfxMessageBox(CString("Fail to load basemap image: ") + m_strImagePath, MB_OK);
        return FALSE;
    }
    return TRUE;
}

void CQuorixMapDoc::ImportBasemapImage(LPCTSTR lpszSource)
{
    const CString source = lpszSource != nullptr ? lpszSource : "";
    if (source.IsEmpty())
        return;
    const CString folder = HomeFolder();
    if (folder.IsEmpty())
        return;
    const CString target = folder + MapFileNameOf(source);
    if (!SameMapFile(target, source) && CopyFileBlocks(target, source, TRUE, TRUE) == 0)
        return;
    if (!m_pImage->Load(target))
        return;
    m_strImagePath = target;
    SetModifiedFlag();
}

// ---------------------------------------------------------------------------
// Objects

CDrawingObj* CQuorixMapDoc::AddComponentObject(WORD wType, const LOGPEN& pen, const LOGBRUSH& brush, int x, int y,
                                               int cx, int cy, CWnd* pParent, int nCompId, const CCompObjProp& prop)
{
    auto pObj = std::make_unique<CDrawingObj>();
    if (!pObj->AddComponentObj(wType, pen, brush, x, y, cx, cy, pParent, nCompId, prop))
        return nullptr;
    CDrawingObj* pAdded = pObj.get();
    return AddDrawingObj(std::move(pObj)) ? pAdded : nullptr;
}

BOOL CQuorixMapDoc::AddDrawingObj(std::unique_ptr<CDrawingObj> pObj)
{
    try {
        m_compLayer.push_back(std::move(pObj));
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    SetModifiedFlag();
    return TRUE;
}

BOOL CQuorixMapDoc::DrawObjects(CDC* pDC, const CRect& rcClip)
{
    for (auto& pObj : m_compLayer) {
        CRect common;
        if (!common.IntersectRect(&pObj->GetRect(), &rcClip))
            continue;
        if (!pObj->DrawAll(pDC))
            return FALSE;
    }
    return TRUE;
}

CDrawingObj* CQuorixMapDoc::FindByCompId(int nCompId) const
{
    for (const auto& pObj : m_compLayer)
        if (pObj->GetCompWndId() == nCompId)
            return pObj.get();
    return nullptr;
}

// ---------------------------------------------------------------------------
// Selection

void CQuorixMapDoc::AddRecord(CDrawingObj* pObj, int nIndex)
{
    RemoveRecord(pObj);
    m_selection.emplace_back(pObj, std::make_unique<CSelObjInfo>(&m_compLayer, nIndex));
}

void CQuorixMapDoc::RemoveRecord(const CDrawingObj* pObj)
{
    std::erase_if(m_selection, [pObj](const auto& entry) { return entry.first == pObj; });
}

const CSelObjInfo* CQuorixMapDoc::GetSelObjInfo(const CDrawingObj* pObj) const
{
    for (const auto& [pSelected, pInfo] : m_selection)
        if (pSelected == pObj)
            return pInfo.get();
    return nullptr;
}

BOOL CQuorixMapDoc::SelectAt(CDC* pDC, int x, int y, BOOL bAdd)
{
    if (!bAdd)
        DeselectAll(pDC);
    for (int i = static_cast<int>(m_compLayer.size()) - 1; i >= 0; --i) {
        CDrawingObj* pObj = m_compLayer[static_cast<std::size_t>(i)].get();
        if (!pObj->ToggleSelectAt(pDC, x, y))
            continue;
        if (pObj->IsSelected())
            AddRecord(pObj, i);
        else
            RemoveRecord(pObj);
        return TRUE;
    }
    return FALSE;
}

void CQuorixMapDoc::DeselectAll(CDC* pDC)
{
    for (auto& entry : m_selection)
        entry.first->DeselectAll(pDC);
    ClearSelection();
}

void CQuorixMapDoc::ClearSelection()
{
    m_selection.clear();
}

int CQuorixMapDoc::HitTestSelHandle(CDC* pDC, int x, int y) const
{
    return m_selection.size() == 1 ? m_selection.front().first->HitTestHandle(pDC, x, y) : 0;
}

CRect CQuorixMapDoc::GetSelectionBounds() const
{
    CRect bounds;
    for (const auto& entry : m_selection)
        bounds.UnionRect(&bounds, &entry.first->GetRect());
    return bounds;
}

void CQuorixMapDoc::BeginMoveSelected(CDC* pDC, int x, int y)
{
    for (auto& entry : m_selection)
        entry.first->BeginMoveAll(pDC, x, y);
}

void CQuorixMapDoc::TrackMoveSelected(CDC* pDC, int x, int y)
{
    for (auto& entry : m_selection)
        entry.first->TrackMoveAll(pDC, x, y);
}

BOOL CQuorixMapDoc::EndMoveSelected(CDC* pDC, BOOL bCopy)
{
    std::vector<std::pair<CDrawingObj*, CDrawingObj*>> copies;
    for (auto& [pSource, pInfo] : m_selection) {
        if (bCopy) {
            auto pCopy = std::make_unique<CDrawingObj>();
            try {
                pCopy->CopyFrom(*pSource);
            } catch (CMemoryException* e) {
                // The copy never enters the layer; the entry stays as it was.
                e->Delete();
                SetModifiedFlag();
                continue;
            }
            pCopy->EndMoveAll(pDC);
            pCopy->SetCompWndIdAll(NextCompId());
            CDrawingObj* pMade = pCopy.get();
            if (!AddDrawingObj(std::move(pCopy)))
                continue;
            pInfo->m_nIndex = static_cast<int>(m_compLayer.size()) - 1;
            copies.emplace_back(pSource, pMade);
        } else {
            pSource->EndMoveAll(pDC);
        }
        SetModifiedFlag();
    }
    for (auto& [pSource, pCopy] : copies) {
        for (auto& entry : m_selection) {
            if (entry.first == pSource) {
                entry.first = pCopy;
                break;
            }
        }
        pSource->DeselectAll(pDC);
    }
    return TRUE;
}

void CQuorixMapDoc::BeginResizeSelected(CDC* pDC, int x, int y, int nHandle)
{
    if (!m_selection.empty())
        m_selection.front().first->BeginResizeAll(pDC, x, y, nHandle);
}

void CQuorixMapDoc::TrackResizeSelected(CDC* pDC, int x, int y)
{
    if (!m_selection.empty())
        m_selection.front().first->TrackResizeAll(pDC, x, y);
}

void CQuorixMapDoc::EndResizeSelected(CDC* pDC)
{
    if (m_selection.empty())
        return;
    m_selection.front().first->EndResizeAll(pDC);
    SetModifiedFlag();
}

void CQuorixMapDoc::DeleteSelected(CDC* pDC)
{
    for (auto& entry : m_selection) {
        CDrawingObj* pSelected = entry.first;
        pSelected->RefreshAll(pDC);
        // Found by address: an index recorded at selection time may have
        // moved since.
        const auto it = std::find_if(m_compLayer.begin(), m_compLayer.end(),
                                     [pSelected](const auto& p) { return p.get() == pSelected; });
        if (it != m_compLayer.end())
            it->reset();
        SetModifiedFlag();
    }
    ClearSelection();
    std::erase(m_compLayer, nullptr);
}

// ---------------------------------------------------------------------------
// Whole-map operations

void CQuorixMapDoc::ToggleOutlines()
{
    if (m_compLayer.empty())
        return;
    const BOOL bShow = m_compLayer.front()->IsDataCompVisible() ? FALSE : TRUE;
    for (auto& pObj : m_compLayer) {
        pObj->ShowDataComps(bShow);
        SetModifiedFlag();
    }
}

void CQuorixMapDoc::SetEditModeAll(BOOL bEditMode)
{
    for (auto& pObj : m_compLayer)
        pObj->SetEditModeAll(bEditMode);
}

void CQuorixMapDoc::SetViewSizeAll(int cx, int cy)
{
    for (auto& pObj : m_compLayer)
        pObj->SetViewSizeAll(cx, cy);
}

void CQuorixMapDoc::SetShowImage(BOOL bShow)
{
    m_bShowImage = bShow;
    SetModifiedFlag();
}

void CQuorixMapDoc::ToggleFitToWindow()
{
    m_bFitToWindow = m_bFitToWindow ? FALSE : TRUE;
    SetModifiedFlag();
}
