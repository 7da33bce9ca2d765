#pragma once
// Views: the windows that show a document inside a frame. A view draws in
// OnDraw, hears of document changes through OnUpdate with the sender and
// hint of UpdateAllViews, and passes the commands it does not handle to its
// document. Views are created by their frame and delete themselves when
// their window goes.

#include "platform/ui/CWnd.h"

class CDC;
class CDocument;
class CFrameWnd;
struct CCreateContext;

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    CView();
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }

    virtual void OnInitialUpdate();
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
    virtual void OnDraw(CDC* pDC) = 0;
    virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);

    // Creates the view's window in a frame's client area.
    virtual BOOL CreateView(CWnd* pParentWnd, UINT nID, CCreateContext* pContext);

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL OnQtEvent(QEvent* event) override;
    void PostNcDestroy() override;
    // Runs OnDraw on the drawing surface; only from that surface's paint event.
    void PaintSurface();

protected:
    friend class CDocument;
    // The widget that holds the view; a plain drawing surface by default.
    virtual QWidget* CreateViewWidget(QWidget* parent);
    // Where OnDraw paints, when not the view's own widget.
    virtual QWidget* DrawingSurface() const;
    // Sets the painter's origin for a scrolled view.
    virtual void OnPrepareDC(CDC* pDC);

    CDocument* m_pDocument = nullptr;
};

// A view larger than its window, with scroll bars.
class CScrollView : public CView {
    DECLARE_DYNAMIC(CScrollView)
public:
    // The size of the whole drawing in pixels (MM_TEXT only).
    void SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage = SIZE{0, 0},
                        const SIZE& sizeLine = SIZE{0, 0});
    CSize GetTotalSize() const { return m_totalSize; }
    CPoint GetScrollPosition() const;
    void ScrollToPosition(POINT pt);

protected:
    QWidget* CreateViewWidget(QWidget* parent) override;
    QWidget* DrawingSurface() const override;
    void OnPrepareDC(CDC* pDC) override;
    CSize m_totalSize;
    QWidget* m_pSurface = nullptr;
};

// A view that shows a dialog template's controls, with data exchange.
class CFormView : public CScrollView {
    DECLARE_DYNAMIC(CFormView)
public:
    explicit CFormView(UINT nIDTemplate);
    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;
    UINT GetTemplateID() const { return m_nIDTemplate; }

protected:
    QWidget* CreateViewWidget(QWidget* parent) override;
    UINT m_nIDTemplate;
};
