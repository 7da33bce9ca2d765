#pragma once
// CDocument: the data behind one or more views. It keeps its title, path
// and modified flag, reads and writes itself through Serialize with a
// CArchive, asks to save changes before it closes, and tells its views of
// changes with UpdateAllViews.

#include "platform/afx/CString.h"
#include "platform/ui/CCmdTarget.h"

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

class CArchive;
class CMemFile;
class CDocTemplate;
class CException;
class CFrameWnd;
class CView;

// The standard prompts of documents.
constexpr UINT AFX_IDP_ASK_TO_SAVE = 0xF10D;
constexpr UINT AFX_IDP_FAILED_TO_OPEN_DOC = 0xF104;
constexpr UINT AFX_IDP_FAILED_TO_SAVE_DOC = 0xF105;

class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)
public:
    CDocument();
    ~CDocument() override;

    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(LPCTSTR lpszTitle);
    const CString& GetPathName() const { return m_strPathName; }
    // Also makes the file name the title.
    virtual void SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU = TRUE);
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    virtual BOOL IsModified() { return m_bModified; }
    // Setting the flag also notes a change of the stored state.
    virtual void SetModifiedFlag(BOOL bModified = TRUE);

    void AddView(CView* pView);
    void RemoveView(CView* pView);
    POSITION GetFirstViewPosition() const;
    CView* GetNextView(POSITION& rPosition) const;
    // Calls OnUpdate of every view but the sender.
    void UpdateAllViews(CView* pSender, LPARAM lHint = 0L, CObject* pHint = nullptr);

    virtual void DeleteContents();
    virtual BOOL OnNewDocument();
    // Reads the file through Serialize; a failure is reported to the user
    // and leaves the document empty.
    virtual BOOL OnOpenDocument(LPCTSTR lpszPathName);
    // Writes the file through Serialize into a new file beside it and puts
    // that in place only when all went well, so a failed save leaves the
    // old file as it was.
    virtual BOOL OnSaveDocument(LPCTSTR lpszPathName);
    // Closes every frame of the document and, with m_bAutoDelete, deletes it.
    virtual void OnCloseDocument();
    // Asks "Save changes to <title>?" when the document is modified; FALSE
    // when the user cancels or the save fails. With an unasked-close handler
    // installed, the handler decides in place of the question.
    virtual BOOL SaveModified();
    virtual BOOL CanCloseFrame(CFrameWnd* pFrame);
    virtual void PreCloseFrame(CFrameWnd* pFrame);
    // Saves under the name given, or asks for one with a file dialog.
    virtual BOOL DoSave(LPCTSTR lpszPathName, BOOL bReplace = TRUE);
    virtual BOOL DoFileSave();
    virtual void ReportSaveLoadException(LPCTSTR lpszPathName, CException* e, BOOL bSaving, UINT nIDPDefault);
    virtual void OnChangedViewList();

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    BOOL m_bAutoDelete = TRUE;

protected:
    friend class CDocTemplate;
    afx_msg void OnFileClose();
    afx_msg void OnFileSave();
    afx_msg void OnFileSaveAs();

    CString m_strTitle;
    CString m_strPathName;
    CDocTemplate* m_pDocTemplate = nullptr;
    std::vector<CView*> m_viewList;
    BOOL m_bModified = FALSE;

    // Within OnSaveDocument's Serialize: size bytes that stand at the
    // archive's next position in the saved file, written (and compared with
    // the file) straight from the caller's memory instead of being copied
    // into the save's content; the memory must stay as it is until the save
    // returns. bLikelyChanged: bytes this save made afresh, compared with
    // the file first as its own pieces are. FALSE, with nothing done, when
    // ar is not the save's archive.
    BOOL SpliceIntoSave(CArchive& ar, const BYTE* bytes, std::size_t size, BOOL bLikelyChanged = FALSE);
    // The bytes the last save serialised itself, the splices left out, as
    // they stand until the next save; nullptr before the first.
    const CMemFile* GetLastSaveContent() const { return m_pSaveContent.get(); }

private:
    // Bytes spliced into the content at a position of it.
    struct CSaveSplice {
        std::size_t at = 0;
        const BYTE* bytes = nullptr;
        std::size_t size = 0;
        bool bLikelyChanged = false;
    };
    // The content with its splices, in file order; the content's own
    // pieces (serialised by this save, so more likely to differ from the
    // file than bytes kept from the last one) are flagged in ownPieces.
    std::vector<std::string_view> SavePieces(std::vector<bool>& ownPieces) const;

    // The memory a save gathers the document's bytes in, kept from one save
    // to the next: a large document is gathered in pages already mapped.
    std::unique_ptr<CMemFile> m_pSaveContent;
    std::vector<CSaveSplice> m_saveSplices;
    BOOL m_bSerializingSave = FALSE;

    DECLARE_MESSAGE_MAP()
};

// Decides the close of a modified document in place of the save question,
// for a program that closes with nobody there to answer it: it keeps or
// drops the changes and returns TRUE when the close goes on.
using UnaskedCloseHandler = BOOL (*)(CDocument& doc);
// Installs the handler; nullptr, the default, asks the question.
void AfxSetUnaskedCloseHandler(UnaskedCloseHandler handler);
UnaskedCloseHandler AfxGetUnaskedCloseHandler();
