#pragma once
// The window of a custom display page. Its MFC document is the project
// document; the page's content is the page document member. In edit mode
// the user draws shapes, text and data components and places read-outs and
// gauges bound to project parameters; in run mode the page shows the
// parameters' latest values and states as the project reports new data.
//
// Edits of the page's parameter list go to a working copy of the project's
// record while the page is edited, and reach the record only when the user
// saves.

#include "graphics/customview/CQuorixCustomDoc.h"
#include "project/CCustViewInfo.h"

#include "platform/afx/CGeometry.h"
#include "platform/afx/CString.h"
#include "platform/ui/CGdiObject.h"
#include "platform/ui/CView.h"
#include "settings/CFontStruct.h"

#include <memory>

class CCmdUI;
class CColorProp;
class CCompObjProp;
class CCustomVwCompSheet;
class CCustomVwPropSheet;
class CDC;
class CDrawingObj;
class QCursor;
class QEvent;
class QFont;
class CParmObj;
class CQuorixDoc;

class CQuorixCustomView : public CView {
    DECLARE_DYNCREATE(CQuorixCustomView)
public:
    // Drawing tools.
    static constexpr int kToolSelect = 0;
    static constexpr int kToolLine = 1;
    static constexpr int kToolPolyline = 2;
    static constexpr int kToolRect = 3;
    static constexpr int kToolRoundRect = 4;
    static constexpr int kToolEllipse = 5;
    static constexpr int kToolPolygon = 6;
    static constexpr int kToolFreehand = 7;
    static constexpr int kToolComponent = 8;
    static constexpr int kToolText = 9;
    static constexpr int kToolWebLink = 19;

    // Drawing states of a gesture.
    static constexpr WORD DRA_IDLE = 0;
    static constexpr WORD DRA_STROKE = 1;
    static constexpr WORD DRA_MULTISTROKE = 2;
    static constexpr WORD DRA_FREEHAND = 3;
    static constexpr WORD DRA_TEXT = 4;
    static constexpr WORD DRA_MOVE = 5;
    static constexpr WORD DRA_COMPONENT = 6;
    static constexpr WORD DRA_RESIZE = 7;
    static constexpr WORD DRA_WEBLINK = 12;

    // Mouse messages forwarded by component windows carry this flag.
    static constexpr UINT kForwardedMouse = 0x8000;
    // The view's menu at a right click: the selection's and the page's
    // properties and the removal of the background image.
    static constexpr UINT kContextMenuID = 262;

    // Messages.
    static constexpr UINT kMsgQueryNewPalette = 1142;
    static constexpr UINT kMsgTextChanged = 1149;
    static constexpr UINT kMsgCompClicked = 1151;
    static constexpr UINT kMsgCompCommand = 1152;
    static constexpr UINT kMsgCompDblClicked = 1166;
    static constexpr UINT kMsgNewPage = 1167;
    static constexpr UINT kMsgOpenPage = 1168;
    static constexpr UINT kMsgCompValueChanged = 1169;
    static constexpr UINT kMsgCompLookChanged = 1170;
    static constexpr UINT kMsgToolAttribute = 1171;

    // Live-value colours of a component's data source.
    static constexpr COLORREF kEnabledColor = RGB(0, 255, 128);
    static constexpr COLORREF kDisabledColor = RGB(205, 205, 205);

    CQuorixCustomView();
    ~CQuorixCustomView() override;

    CQuorixDoc* GetProjectDocument() const;
    CQuorixCustomDoc& GetCustomDoc() { return m_CustomDoc; }

    // ---- Editing tools and input.
    BOOL BeginDrawText(int x, int y);
    void EndDrawText(BOOL bCommit);
    BOOL CreateComponent(int nTool, int x, int y, const CCompObjProp& prop);
    void EndCreateComponent();
    // Runs the project's link dialog of the given kind (0 data component,
    // 1 and 2 Floxweb hotspots) over the property object of the component
    // group pSelf; TRUE with the choices copied into it when accepted.
    BOOL EditComponentLink(CCompObjProp& prop, int nKind, int nLinkNo, const CDrawingObj* pSelf);
    void EndCreateShape();
    CPoint SnapToGrid(CPoint point) const;
    void SwitchEditMode(BOOL bEdit, BOOL bShowBar);
    CString GetPageTitle() const;
    virtual void DrawGrid(CDC* pDC);
    virtual void MarkModified();

    void OnInitialUpdate() override;
    BOOL OnQtEvent(QEvent* event) override;
    void ShowContextMenu(CPoint ptScreen);

    // ---- Painting.
    void OnDraw(CDC* pDC) override;
    void OnPrepareDC(CDC* pDC) override;
    BOOL OnEraseBkgnd(CDC* pDC);
    // The destination of the background picture of W x H pixels: on a
    // printer of that width and resolutions, on a web-data map with the
    // clickable map size, or in the client area.
    static CRect ImageDestination(CSize image, BOOL bPrinting, int nHorzRes, int nLogPixelsX, int nLogPixelsY);
    static CRect WebMapDestination(CSize image, CSize clickable);
    // Imports a picture file as the page's background (the command's body
    // after the file was chosen); FALSE when it was refused or failed.
    BOOL ImportBackgroundImage(const CString& strChosenPath);

    // ---- Live values and parameter association.
    BOOL BeginPlacement(int x, int y);
    void PlaceDisplayComponent();
    void FindUnlinkedParms(int& bPairFree, int& bAnyFree) const;
    void DropParmsOfSelection();
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    int RefreshValues();
    int RefreshFailCounts();
    void RefreshColors();

    // ---- Modes, page files and removal.
    int SaveModifiedView();
    BOOL LoadViewFile();
    BOOL SaveViewFile();
    BOOL IsFloxwebMap() const;
    void ToggleEditMode();
    void RemoveBasemap();
    // The page sheet's values taken in (the command after OK).
    void ApplyPageProperties(const CCustomVwPropSheet& sheet);
    void SavePageCommand();
    void ApplyObjectProperties(const CCustomVwCompSheet& sheet);

    // ---- State, for the page's frame, sheets and tests.
    BOOL IsEditMode() const { return m_bEditMode; }
    BOOL IsOpened() const { return m_bOpened; }
    int GetDrawTool() const { return m_nDrawTool; }
    void SetDrawTool(int nTool) { m_nDrawTool = nTool; }
    WORD GetDrawState() const { return m_wDrawState; }
    CCustViewInfo* GetCurrentRecord() const { return m_pCurViewInfo; }
    CCustViewInfo* GetProjectRecord() const { return m_pProjViewInfo; }
    CSize GetClientSize() const { return m_ClientSize; }
    const CRect& GetDrawingRect() const { return m_DrawingRect; }
    int GetComponentCode() const { return m_nComponentCode; }
    void SetComponentCode(int nCode) { m_nComponentCode = nCode; }

    short m_nGridWidth = 0;
    short m_nGridHeight = 0;
    int m_bGridOn = 0;
    int m_bSnapToGrid = 0;
    LOGPEN m_CurPen;
    LOGBRUSH m_CurBrush;
    CFontStruct m_CurFont;

    // Message handlers.
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg LRESULT OnKeyDownMsg(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCharMsg(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetFocusMsg(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnKillFocusMsg(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnQueryNewPalette(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnTextChanged(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCompClicked(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCompCommand(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCompDblClicked(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnNewPage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnOpenPage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCompChanged(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnToolAttribute(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnNoEffect(WPARAM wParam, LPARAM lParam);

protected:
    afx_msg void OnSelectTool(UINT nID);
    afx_msg void OnUpdateSelectTool(CCmdUI* pCmdUI);
    afx_msg void OnUpdateComponentTool(CCmdUI* pCmdUI);
    afx_msg void OnUpdateWebLinkTool(CCmdUI* pCmdUI);
    afx_msg void OnUpdateEditModeOnly(CCmdUI* pCmdUI);
    afx_msg void OnRedraw();
    afx_msg void OnSendToBack();
    afx_msg void OnSendToFront();
    afx_msg void OnRotateCW();
    afx_msg void OnRotateCCW();
    afx_msg void OnMirrorHorz();
    afx_msg void OnMirrorVert();
    afx_msg void OnToggleGrid();
    afx_msg void OnGridProperty();
    afx_msg void OnChangeFont();
    afx_msg void OnObjectProperty();
    afx_msg void OnPageProperties();
    afx_msg void OnAddBackgroundImage();
    afx_msg void OnRemoveBackgroundImage();
    afx_msg void OnAddDisplayComponent(UINT nID);
    afx_msg void OnEditMode();
    afx_msg void OnUpdateEditMode(CCmdUI* pCmdUI);
    afx_msg void OnFileSave();
    afx_msg void OnRemoveBasemap();

    DECLARE_MESSAGE_MAP()

private:
    void InvalidateLogical(const CRect& rect, BOOL bErase = TRUE);
    // The text being typed and its caret.
    void PaintTypedText(CDC* pDC);
    void AddLinkOf(CParmObj* pParm);
    CString LabelTextOf(const CParmObj* pParm) const;
    template <typename Fn>
    int WalkLinkedParms(Fn&& fn);
    // The current tool's cursor on the view's window.
    void SetToolCursor();

    // Editing.
    int m_nCompPictIndex = 0;
    int m_nWebLinkPictIndex = 0;
    // The last picture cursor made, and the tool and picture it shows.
    std::unique_ptr<QCursor> m_pPictureCursor;
    int m_nPictureCursorKey = -1;
    CPoint m_ptCreate;
    int m_bInitialised = 0;
    int m_bEditMode = 0;
    CQuorixCustomDoc m_CustomDoc;
    CCustViewInfo* m_pCurViewInfo = nullptr;
    CRect m_DrawingRect;
    CSize m_ClientSize;
    int m_nDrawTool = kToolSelect;
    CDrawingObj* m_pCreateObj = nullptr;
    int m_bButtonDown = 0;
    int m_bCapture = 0;
    WORD m_wDrawState = DRA_IDLE;
    std::unique_ptr<QFont> m_pTextFont;
    CPoint m_ptCaret;
    CPoint m_ptTextOrigin;
    CString m_strText;
    int m_bFirstMove = 0;
    CRect m_OldSelBounds;
    int m_nGrabbedHandle = 0;
    int m_bCaretShown = 0;

    // Live values.
    int m_nComponentCode = 0;

    // Modes.
    CCustViewInfo* m_pProjViewInfo = nullptr;
    CCustViewInfo m_WorkingInfo;
    int m_bOpened = 0;
};
