#include "platform/ui/CDocument.h"

#include "platform/afx/AtomicReplace.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/afx/CFile.h"
#include "platform/afx/CMemFile.h"
#include "platform/afx/CReplacingFile.h"
#include "platform/afx/StateChangeCount.h"
#include "platform/afx/StringTable.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CDocTemplate.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/CView.h"
#include "platform/ui/CommonDialogs.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string_view>

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
    ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
    ON_COMMAND(ID_FILE_SAVE, OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
END_MESSAGE_MAP()

namespace {

UnaskedCloseHandler g_unaskedCloseHandler = nullptr;

// A document's bytes are gathered in memory before they are compared with
// the file: grown a megabyte at first, doubling after.
constexpr UINT kSaveGrowBytes = 1u << 20;
// What a load reads from the file at a time.
constexpr int kLoadBufferSize = 256 * 1024;

CString Prompt(UINT nID)
{
    CString text;
    if (text.LoadString(nID))
        return text;
    switch (nID) {
    case AFX_IDP_ASK_TO_SAVE:
        return "Save changes to %1?";
    case AFX_IDP_FAILED_TO_OPEN_DOC:
        return "Failed to open document.";
    case AFX_IDP_FAILED_TO_SAVE_DOC:
        return "Failed to save document.";
    default:
        return CString();
    }
}

CString FileNameOf(const CString& path)
{
    const int slash = path.ReverseFind('/');
    return slash >= 0 ? path.Mid(slash + 1) : path;
}

} // namespace

CDocument::CDocument() = default;

CDocument::~CDocument()
{
    for (CView* view : m_viewList)
        view->m_pDocument = nullptr;
    if (m_pDocTemplate != nullptr)
        m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetModifiedFlag(BOOL bModified)
{
    if (bModified)
        AfxNoteStateChange();
    m_bModified = bModified;
}

void CDocument::SetTitle(LPCTSTR lpszTitle)
{
    m_strTitle = lpszTitle;
    std::set<CFrameWnd*> frames;
    for (CView* view : m_viewList)
        if (CFrameWnd* frame = view->GetParentFrame())
            frames.insert(frame);
    for (CFrameWnd* frame : frames)
        frame->OnUpdateFrameTitle(TRUE);
}

void CDocument::SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU)
{
    m_strPathName = lpszPathName;
    SetTitle(FileNameOf(m_strPathName));
    if (bAddToMRU && AfxGetApp() != nullptr)
        AfxGetApp()->AddToRecentFileList(m_strPathName);
}

void CDocument::AddView(CView* pView)
{
    if (pView == nullptr)
        return;
    m_viewList.push_back(pView);
    pView->m_pDocument = this;
    OnChangedViewList();
}

void CDocument::RemoveView(CView* pView)
{
    for (auto it = m_viewList.begin(); it != m_viewList.end(); ++it) {
        if (*it == pView) {
            m_viewList.erase(it);
            pView->m_pDocument = nullptr;
            OnChangedViewList();
            return;
        }
    }
}

POSITION CDocument::GetFirstViewPosition() const
{
    return m_viewList.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<INT_PTR>(1));
}

CView* CDocument::GetNextView(POSITION& rPosition) const
{
    const size_t index = static_cast<size_t>(reinterpret_cast<INT_PTR>(rPosition)) - 1;
    if (rPosition == nullptr || index >= m_viewList.size()) {
        rPosition = nullptr;
        return nullptr;
    }
    rPosition = index + 1 < m_viewList.size() ? reinterpret_cast<POSITION>(static_cast<INT_PTR>(index) + 2) : nullptr;
    return m_viewList[index];
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint)
{
    // A view's OnUpdate may close views; work on a copy of the list.
    const std::vector<CView*> views = m_viewList;
    for (CView* view : views) {
        if (view == pSender)
            continue;
        if (std::find(m_viewList.begin(), m_viewList.end(), view) != m_viewList.end())
            view->OnUpdate(pSender, lHint, pHint);
    }
}

void CDocument::DeleteContents()
{
}

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCTSTR lpszPathName)
{
    CFile file;
    CFileException failure;
    if (!file.Open(lpszPathName, CFile::modeRead | CFile::shareDenyWrite, &failure)) {
        ReportSaveLoadException(lpszPathName, &failure, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        return FALSE;
    }
    DeleteContents();
    // Reading is not a change of the stored state: the flag alone.
    m_bModified = TRUE;
    try {
        // Large reads: a project of thousands of parameters is tens of
        // megabytes, read a page at a time otherwise.
        CArchive archive(&file, CArchive::load | CArchive::bNoFlushOnDelete, kLoadBufferSize);
        Serialize(archive);
        archive.Close();
    } catch (CException* e) {
        DeleteContents();
        ReportSaveLoadException(lpszPathName, e, FALSE, AFX_IDP_FAILED_TO_OPEN_DOC);
        e->Delete();
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCTSTR lpszPathName)
{
    // The new content replaces the file only once it is whole: a failed or
    // interrupted save leaves the old document as it was. Content that is
    // byte for byte what the file holds already is not written again: the
    // file keeps its inode and time, and no flush to the disk is waited for.
    CReplacingFile file;
    CFileException failure;
    if (!file.Open(lpszPathName, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive, &failure)) {
        ReportSaveLoadException(lpszPathName, &failure, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        return FALSE;
    }
    // The splices point into memory the document owns only while this save
    // runs: none outlives it.
    struct CSpliceReset {
        CDocument& doc;
        ~CSpliceReset()
        {
            doc.m_saveSplices.clear();
            doc.m_bSerializingSave = FALSE;
        }
    } spliceReset{*this};
    try {
        if (!m_pSaveContent)
            m_pSaveContent = std::make_unique<CMemFile>(kSaveGrowBytes);
        CMemFile& content = *m_pSaveContent;
        content.SetLength(0);
        m_saveSplices.clear();
        CArchive archive(&content, CArchive::store | CArchive::bNoFlushOnDelete);
        m_bSerializingSave = TRUE;
        Serialize(archive);
        archive.Close();
        m_bSerializingSave = FALSE;
        std::vector<bool> ownPieces;
        const std::vector<std::string_view> pieces = SavePieces(ownPieces);
        if (FileHoldsPieces(lpszPathName, pieces, &ownPieces)) {
            file.Abort();
        } else {
            // The old file's pages are freed at the rename anyway: freed
            // first, they are the memory the new content is written into.
            file.ReleaseReplacedCache();
            file.WritePieces(pieces);
            file.Close();
        }
    } catch (CException* e) {
        file.Abort();
        ReportSaveLoadException(lpszPathName, e, TRUE, AFX_IDP_FAILED_TO_SAVE_DOC);
        e->Delete();
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::SpliceIntoSave(CArchive& ar, const BYTE* bytes, std::size_t size, BOOL bLikelyChanged)
{
    if (!m_bSerializingSave || !m_pSaveContent || ar.GetFile() != m_pSaveContent.get() || !ar.IsStoring())
        return FALSE;
    ar.Flush();
    m_saveSplices.push_back({static_cast<std::size_t>(m_pSaveContent->GetPosition()), bytes, size, bLikelyChanged != FALSE});
    return TRUE;
}

std::vector<std::string_view> CDocument::SavePieces(std::vector<bool>& ownPieces) const
{
    const auto* content = reinterpret_cast<const char*>(m_pSaveContent->GetContent());
    const auto length = static_cast<std::size_t>(m_pSaveContent->GetLength());
    std::vector<std::string_view> pieces;
    pieces.reserve(2 * m_saveSplices.size() + 1);
    ownPieces.clear();
    std::size_t from = 0;
    for (const CSaveSplice& splice : m_saveSplices) {
        if (splice.at > from) {
            pieces.emplace_back(content + from, splice.at - from);
            ownPieces.push_back(true);
        }
        if (splice.size > 0) {
            pieces.emplace_back(reinterpret_cast<const char*>(splice.bytes), splice.size);
            ownPieces.push_back(splice.bLikelyChanged);
        }
        from = splice.at;
    }
    if (length > from) {
        pieces.emplace_back(content + from, length - from);
        ownPieces.push_back(true);
    }
    return pieces;
}

void CDocument::ReportSaveLoadException(LPCTSTR, CException* e, BOOL, UINT nIDPDefault)
{
    // A user exception means the user has been told already.
    if (e != nullptr && e->IsKindOf(RUNTIME_CLASS(CUserException)))
        return;
    CString prompt = Prompt(nIDPDefault);
    char detail[512] = {};
    if (e != nullptr && e->GetErrorMessage(detail, sizeof detail) && detail[0] != '\0') {
        prompt += "\n";
        prompt += detail;
    }
    AfxMessageBox(prompt, MB_ICONEXCLAMATION);
}

void CDocument::OnCloseDocument()
{
    // Closing the frames removes the views; the document must outlive that.
    const BOOL autoDelete = m_bAutoDelete;
    m_bAutoDelete = FALSE;
    while (!m_viewList.empty()) {
        CView* view = m_viewList.front();
        CFrameWnd* frame = view->GetParentFrame();
        if (frame == nullptr) {
            RemoveView(view);
            continue;
        }
        PreCloseFrame(frame);
        frame->DestroyWindow();
    }
    m_bAutoDelete = autoDelete;
    DeleteContents();
    if (m_bAutoDelete)
        delete this;
}

BOOL CDocument::SaveModified()
{
    if (!IsModified())
        return TRUE;
    if (g_unaskedCloseHandler != nullptr)
        return g_unaskedCloseHandler(*this);
    CString name = m_strPathName.IsEmpty() ? m_strTitle : FileNameOf(m_strPathName);
    CString prompt;
    AfxFormatStrings(prompt, Prompt(AFX_IDP_ASK_TO_SAVE), std::array<LPCTSTR, 1>{name.GetString()}.data(), 1);
    switch (AfxMessageBox(prompt, MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDCANCEL:
        return FALSE;
    case IDYES:
        return DoFileSave();
    default:
        return TRUE;
    }
}

BOOL CDocument::CanCloseFrame(CFrameWnd* pFrame)
{
    for (CView* view : m_viewList)
        if (view->GetParentFrame() != pFrame)
            return TRUE; // another frame still shows the document
    return SaveModified();
}

void CDocument::PreCloseFrame(CFrameWnd*)
{
}

BOOL CDocument::DoSave(LPCTSTR lpszPathName, BOOL bReplace)
{
    CString newName = lpszPathName;
    if (newName.IsEmpty()) {
        CString ext;
        CString filterName;
        if (m_pDocTemplate != nullptr) {
            m_pDocTemplate->GetDocString(ext, CDocTemplate::filterExt);
            m_pDocTemplate->GetDocString(filterName, CDocTemplate::filterName);
        }
        CString filter;
        if (!filterName.IsEmpty())
            filter = filterName + "|*" + ext + "|";
        filter += "All Files (*.*)|*.*||";
        CString suggested = m_strPathName.IsEmpty() ? m_strTitle : m_strPathName;
        if (m_strPathName.IsEmpty() && !ext.IsEmpty() && suggested.Find('.') < 0)
            suggested += ext;
        CFileDialog dialog(FALSE, ext.IsEmpty() ? nullptr : ext.Mid(ext.GetAt(0) == '.' ? 1 : 0).GetString(),
                           suggested, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter);
        if (dialog.DoModal() != IDOK)
            return FALSE;
        newName = dialog.GetPathName();
    }
    if (!OnSaveDocument(newName))
        return FALSE;
    if (bReplace)
        SetPathName(newName);
    return TRUE;
}

BOOL CDocument::DoFileSave()
{
    return DoSave(m_strPathName.IsEmpty() ? nullptr : m_strPathName.GetString());
}

void CDocument::OnChangedViewList()
{
    if (m_viewList.empty() && m_bAutoDelete)
        OnCloseDocument();
}

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocTemplate != nullptr && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo) ? TRUE : FALSE;
}

void CDocument::OnFileClose()
{
    if (!SaveModified())
        return;
    OnCloseDocument();
}

void CDocument::OnFileSave()
{
    DoFileSave();
}

void CDocument::OnFileSaveAs()
{
    DoSave(nullptr);
}

void AfxSetUnaskedCloseHandler(UnaskedCloseHandler handler)
{
    g_unaskedCloseHandler = handler;
}

UnaskedCloseHandler AfxGetUnaskedCloseHandler()
{
    return g_unaskedCloseHandler;
}
