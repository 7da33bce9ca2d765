#pragma once
// The page base of the report side bar: a resizable dialog bar that fills
// its controls once its window exists (InitControls, after a posted
// message), edits the report document attached to it and commits its
// fields as the user types.
//
// A page is attached to a report by AttachReport (the report's settings
// are loaded there) and forgets it by DetachReport. Until a report is
// attached, and after it closed, changes only update the page's fields.
//
// Typed edits: a page watches the keys of the edit fields it names
// (WatchEditKeys). Return moves the focus on, so the field's kill-focus
// commit runs; clipboard keys pass untouched; any other key restarts the
// page's pending edit. When the main frame's timer finds the pending edit
// expired (CheckPendingEdit), the page posts itself kMsgCommitEdit with the
// focused control's id, and CommitEdit runs that field's commit.

#include "platform/ui/CDialogBar.h"
#include "reports/sidebar/CPendingEdit.h"

#include <memory>
#include <vector>

class CMirelReportDoc;
class QObject;

class CReportToolEx : public CDialogBar {
    DECLARE_DYNAMIC(CReportToolEx)
public:
    // Commit the field whose control id is in WPARAM.
    static constexpr UINT kMsgCommitEdit = WM_USER + 155;
    // Posted to itself once created: fill the controls.
    static constexpr UINT kMsgPostCreate = WM_USER + 171;

    CReportToolEx();
    ~CReportToolEx() override;

    using CDialogBar::Create;
    // Creates the page from its template; both sizes start as the
    // template's size. bChangeDockedSize: resizing the floating bar also
    // changes the docked size.
    BOOL Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID, BOOL bChangeDockedSize);
    CSize CalcDynamicLayout(int nLength, DWORD dwMode) override;
    // Fills and sets the controls; runs once after the window exists.
    virtual void InitControls() {}
    // Fills the controls now instead of on the posted message (which then
    // does nothing): for a page made when a report already needs it.
    void CompleteCreate();

    // ---- The report the page edits (not owned).
    CMirelReportDoc* GetReportDoc() const { return m_pDoc; }
    // Attaches doc and loads the page from it. Pages that load settings
    // override it and call the base first.
    virtual void AttachReport(CMirelReportDoc& doc);
    // Forgets doc when the page edits it; a pending typed edit is dropped.
    virtual void DetachReport(CMirelReportDoc& doc);
    // Hands the page's values to the report (when the document saves);
    // FALSE when the page refuses them. The base commits a pending edit.
    virtual BOOL AcceptPage();

    // ---- Typed edits.
    void CheckPendingEdit();
    // The commit of control nID as when it loses the focus; FALSE for a
    // control the page does not commit.
    virtual BOOL CommitEdit(UINT /*nID*/) { return FALSE; }
    CPendingEdit& GetPendingEdit() { return m_pendingEdit; }
    // What a key in a watched field does (the key watcher calls it; tests
    // too). nKey is a VK_ code; TRUE when the key was consumed.
    BOOL OnWatchedKey(UINT nKey, BOOL bCtrl);

    CSize GetDockedSize() const { return m_sizeDocked; }
    CSize GetFloatingSize() const { return m_sizeFloating; }
    BOOL GetChangeDockedSize() const { return m_bChangeDockedSize; }

    BOOL OnQtEvent(QEvent* event) override;

protected:
    // Starts watching the keys of an edit control of the page.
    void WatchEditKeys(UINT nID);
    afx_msg LRESULT OnPostCreate(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCommitEdit(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    CMirelReportDoc* m_pDoc = nullptr;
    CPendingEdit m_pendingEdit;

private:
    CSize m_sizeDocked;
    CSize m_sizeFloating;
    BOOL m_bChangeDockedSize = FALSE;
    BOOL m_bCreateCompleted = FALSE;
    std::vector<std::unique_ptr<QObject>> m_keyWatchers;
};
