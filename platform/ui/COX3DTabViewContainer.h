#pragma once
// A container of tabbed pages inside a frame's client area: each page is a
// window (usually a view created from the frame's creation context) with a
// title and an image of the container's image list. Choosing a tab shows
// its page and, when the page is a view, makes it the frame's active view,
// so commands reach the document through the page the user looks at.

#include "platform/ui/CWnd.h"

#include <vector>

class CImageList;
class QTabWidget;
struct CCreateContext;

class COX3DTabViewContainer : public CWnd {
    DECLARE_DYNAMIC(COX3DTabViewContainer)
public:
    COX3DTabViewContainer();
    ~COX3DTabViewContainer() override;

    BOOL Create(CWnd* pParentWnd, const RECT& rect, DWORD dwStyle, UINT nID);

    // Creates a page of class pClass (a CWnd subclass that can be created
    // dynamically; views are created with pContext) and appends it. The new
    // page, or nullptr when it could not be created.
    CWnd* AddPage(CRuntimeClass* pClass, CCreateContext* pContext, LPCTSTR lpszTitle = nullptr, int nImage = -1);
    // Appends a window that already exists (a child of the container's
    // parent or of the container); the container shows it as a page.
    BOOL AddPage(CWnd* pWnd, LPCTSTR lpszTitle = nullptr, int nImage = -1);

    int GetPageCount() const;
    CWnd* GetPage(int nIndex) const;
    CString GetPageTitle(int nIndex) const;
    int GetPageImage(int nIndex) const;
    int GetActivePageIndex() const;
    virtual BOOL SetActivePageIndex(int nIndex);

    // The tabs take their icons from the list; the caller keeps it.
    void SetImageList(CImageList* pImageList);
    CImageList* GetImageList() const { return m_pImageList; }

    // Margins in pixels: between the pages and the container's border
    // (negative values let the pages overlap it), and around the container.
    void SetOffsetInside(int nOffset);
    void SetOffsetOutside(int nOffset);
    int GetOffsetInside() const { return m_nOffsetInside; }
    int GetOffsetOutside() const { return m_nOffsetOutside; }

protected:
    QTabWidget* Tabs() const;
    void ApplyOffsets();
    // A page became the current one (by a tab click or SetActivePageIndex).
    virtual void OnPageChanged(int nIndex);

    CImageList* m_pImageList = nullptr;
    std::vector<int> m_pageImages;
    int m_nOffsetInside = 0;
    int m_nOffsetOutside = 0;
};
