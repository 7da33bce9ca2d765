#pragma once

// The project's map: the basemap bitmap stretched to the window with the
// device pictures over it. In run mode a click on a picture opens the
// device's report and its menu interrogates the device; in edit mode the
// pictures are placed, selected, moved, copied, resized, linked and
// deleted. The map content is a member; its edits mark only that member
// modified, and it reaches its file when the project is saved.

#include "graphics/basemap/CQuorixMapDoc.h"

#include "platform/ui/CView.h"

class CCmdUI;
class CCompObjProp;
class CMetaWnd;
class CQuorixDoc;

class CQuorixMapView : public CView {
    DECLARE_DYNCREATE(CQuorixMapView)
public:
    enum EDragMode : short { kDragNone = 0, DRA_MOVE = 5, DRA_COMPONENT = 6, DRA_RESIZE = 7 };
    enum ETool { kToolSelect = 0, kToolDataComp = 8 };
    enum ECommand : UINT {
        ID_REDRAW = 32830,
        ID_SELECT_TOOL = 32831,
        ID_DATA_COMPONENT_TOOL = 32838,
        ID_IMPORT_IMAGE = 36037,
        ID_TOGGLE_EDIT_MODE = 36038,
        ID_TOGGLE_OUTLINES = 36039,
        ID_FIT_TO_WINDOW = 36040,
    };
    static constexpr char kTitlePart[] = "Map View";
    // The view's own menu: edit mode, import, fit to window, outlines.
    static constexpr UINT kContextMenuID = 181;

    CQuorixMapView();
    ~CQuorixMapView() override;

    CQuorixDoc* GetProjectDoc() const;
    CQuorixMapDoc& GetMap() { return m_map; }
    CString GetTitlePart() const { return kTitlePart; }

    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;
    BOOL OnQtEvent(QEvent* event) override;

    BOOL IsEditMode() const { return m_bEditMode; }
    int GetTool() const { return m_nTool; }
    short GetDragMode() const { return m_nDragMode; }
    BOOL IsCaptured() const { return m_bCaptured; }

    // Places a map object at the point, its pen and brush hollow; TRUE when
    // one was made.
    BOOL PlaceComponent(int nTool, int x, int y, const CCompObjProp& prop);

    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    void OnDeleteKey();
    // The view's menu at a screen point; the chosen command runs at once.
    void ShowContextMenu(CPoint ptScreen);

    afx_msg void OnSelectTool();
    afx_msg void OnUpdateSelectTool(CCmdUI* pCmdUI);
    afx_msg void OnDataComponentTool();
    afx_msg void OnUpdateDataComponentTool(CCmdUI* pCmdUI);
    afx_msg void OnRedraw();
    afx_msg void OnImportImage();
    afx_msg void OnUpdateImportImage(CCmdUI* pCmdUI);
    afx_msg void OnToggleEditMode();
    afx_msg void OnUpdateToggleEditMode(CCmdUI* pCmdUI);
    afx_msg void OnToggleOutlines();
    afx_msg void OnUpdateToggleOutlines(CCmdUI* pCmdUI);
    afx_msg void OnFitToWindow();
    afx_msg void OnUpdateFitToWindow(CCmdUI* pCmdUI);

    afx_msg LRESULT OnCompClick(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCompMenuCommand(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCompDblClk(WPARAM wParam, LPARAM lParam);

protected:
    DECLARE_MESSAGE_MAP()

private:
    void FinishMove(UINT nFlags);
    void FinishResize();
    void FinishPlacement();
    void InvalidateBounds(CRect rect, int nGrow);
    void SetToolCursor(UINT nFlags);
    // The link dialog over a map object's device and report; TRUE with the
    // chosen device id and report when accepted.
    BOOL EditLink(WORD& wDeviceID, CString& reportLink);

    BOOL m_bInitialised = FALSE;
    BOOL m_bEditMode = FALSE;
    CSize m_viewSize{0, 0};
    int m_nTool = kToolSelect;
    CDrawingObj* m_pPlacingObj = nullptr;
    BOOL m_bButtonDown = FALSE;
    BOOL m_bCaptured = FALSE;
    short m_nDragMode = kDragNone;
    BOOL m_bStartPending = FALSE;
    CRect m_rcSaved;
    int m_nHandle = 0;
    LOGPEN m_pen;
    LOGBRUSH m_brush;
    CQuorixMapDoc m_map;
};
