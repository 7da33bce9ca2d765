#pragma once
// The facility tree: the devices of one project file, each with its
// parameters; a parameter's box marks it checked in (state image 1) or
// checked out (state image 2, with overlay image 1 over it). Device items
// carry their data source, parameter items their parameter object, both
// of the document the tree was last rebuilt from.

#include "platform/ui/CImageList.h"
#include "platform/ui/CTreeCtrl.h"

class CQuorixDoc;
struct NMTREEVIEW;

class CFacilityTreeCtrl : public CTreeCtrl {
    DECLARE_DYNAMIC(CFacilityTreeCtrl)
public:
    static constexpr int kFolderImage = 0;
    static constexpr int kOpenFolderImage = 1;
    static constexpr UINT kCheckedIn = 1;
    static constexpr UINT kCheckedOut = 2;
    static constexpr int kCheckedOutOverlay = 1;

    explicit CFacilityTreeCtrl(LPCTSTR lpszProjectPath);
    ~CFacilityTreeCtrl() override;

    // Fails, with no window, when the project file does not exist; else
    // shows the devices and parameters the file holds.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    const CString& GetProjectPath() const { return m_strProjectPath; }

    // Empties the tree and fills it from the document.
    void Rebuild(const CQuorixDoc& doc);

    // The state image of an item: kCheckedIn, kCheckedOut or 0.
    UINT GetCheckState(HTREEITEM hItem) const;
    // Switches a parameter between checked in and checked out.
    void ToggleCheckState(HTREEITEM hItem);

protected:
    // Expanding is always allowed, and every label edit is kept.
    BOOL OnReflectedItemExpanding(NMTREEVIEW&, LRESULT*) override { return TRUE; }
    BOOL OnReflectedItemExpanded(NMTREEVIEW& notify, LRESULT* pResult) override;
    BOOL OnReflectedEndLabelEdit(NMTVDISPINFO&, LRESULT* pResult) override
    {
        *pResult = TRUE;
        return TRUE;
    }
    BOOL OnReflectedClick(LRESULT* pResult) override;
    BOOL OnReflectedRClick(LRESULT*) override { return TRUE; }

private:
    BOOL BuildImageLists();
    void AddColumns();
    void Fill(const CQuorixDoc& doc);
    // Items of a document that is gone keep no pointers into it.
    void ForgetItemData();

    CString m_strProjectPath;
    CImageList m_images;
    CImageList m_stateImages;
};
