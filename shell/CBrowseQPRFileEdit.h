#pragma once
// The browse edits of the device screens: KVBrowseFileEdit, whose button
// does nothing, and CBrowseQPRFileEdit, a project-file browser that tells
// its parent before and after the file dialog runs.

#include "core/ui/CBrowseEdits.h"
#include "platform/ui/SECBrowseFileEdit.h"

// A browse edit whose browse action does nothing.
class KVBrowseFileEdit : public CBrowseEditBase {
public:
    KVBrowseFileEdit();
    ~KVBrowseFileEdit() override;

    void OnBrowse() override;
};

class CBrowseQPRFileEdit : public SECBrowseFileEdit {
    DECLARE_DYNAMIC(CBrowseQPRFileEdit)
public:
    // Sent (wParam: the notify id) before the file dialog opens, and posted
    // after it closed.
    static constexpr UINT WM_BROWSE_STARTING = WM_USER + 137;
    static constexpr UINT WM_BROWSE_FINISHED = WM_USER + 138;

    static constexpr UINT IDS_DEFAULT_TITLE = 62485;
    static constexpr UINT IDS_FILTER = 62486;

    CBrowseQPRFileEdit();
    ~CBrowseQPRFileEdit() override;

    // Takes over the edit control nID of the parent, with the title string
    // nTitleID ("Quorix Project File" when 0), the project-file filter, and
    // the dialog opening in the Users folder (made when missing). FALSE when
    // the parent has no such edit.
    BOOL Initialize(UINT nID, CWnd* pParent, UINT nTitleID, LPCTSTR lpszDefaultFile = nullptr);

    void SetNotifyId(int nNotifyId) { m_nNotifyId = nNotifyId; }
    int GetNotifyId() const { return m_nNotifyId; }

    // Tells the parent, browses, tells the parent again; the answer is the
    // posting's when there is a parent, else whether a file was chosen.
    BOOL Browse() override;

private:
    int m_nNotifyId = 0;
};
