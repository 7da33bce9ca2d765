#pragma once
// The content of a custom display page: its objects in four layers of
// drawing groups, its background settings and picture, the selection the
// user edits, and the read-out link map; and the page file (.cvw) it reads
// and writes. The page's view owns it and opens and writes the file itself.
//
// Page file, an archive of 32-bit little-endian integers and archive
// strings: magic 0x4B6F7276; format tag 0x63565731 ("1WVc"); version 2;
// last component id; title name; show-image flag; background colour;
// background image path; stretch flag; page name; auto-open value; then
// the drawing, component and text layers, each a group count and the
// groups; then the read-out layer: a group count and, for each group, the
// group, its link count m and m parameter links (version 1 files have no
// link count and one link a group). A parameter link is
// (data-source index << 16) | parameter index in the project, or -1.
//
// Reading builds the whole page apart and takes it in only when the file
// was read to its end, so a file that is cut short or broken leaves the
// open page as it was. A link that names no parameter of the project (-1
// included) gives the group no reference and the link map no entry, so the
// link indexes stay those of the page's parameter list, which skips such
// parameters too.

#include "graphics/customview/CReadoutLinkMap.h"

#include "platform/afx/CGeometry.h"
#include "platform/afx/CString.h"
#include "platform/ui/CDocument.h"
#include "platform/ui/CGdiObject.h"

#include <memory>
#include <utility>
#include <vector>

class CColorProp;
class CCompObjProp;
class CCustViewOwner;
class CDC;
class CDIBFileObj;
class CDrawingObj;
class CFontStruct;
class CParmObj;
class CWnd;

using CDrawingLayer = std::vector<std::unique_ptr<CDrawingObj>>;

// One selected group: the layer that holds it and its index there.
class CSelObjInfo : public CObject {
public:
    CSelObjInfo(CDrawingLayer* pLayer, int nIndex) : m_pLayer(pLayer), m_nIndex(nIndex) {}
    CDrawingLayer* m_pLayer;
    int m_nIndex;
};

// What the page file holds.
struct CCustomPageContent {
    CCustomPageContent();
    ~CCustomPageContent();
    CCustomPageContent(CCustomPageContent&&) noexcept;
    CCustomPageContent& operator=(CCustomPageContent&&) noexcept;

    int nLastCompId = 0;
    CString strTitleName;
    int nShowImage = 1;
    COLORREF crBackground = RGB(192, 192, 192);
    CString strBkImagePath;
    int nStretchImage = 1;
    CString strPageName;
    int nAutoOpen = 0;
    CDrawingLayer drawingLayer;
    CDrawingLayer compLayer;
    CDrawingLayer textLayer;
    CDrawingLayer readoutLayer;
    CReadoutLinkMap linkMap;
};

class CQuorixCustomDoc : public CDocument {
    DECLARE_DYNCREATE(CQuorixCustomDoc)
public:
    static constexpr DWORD kMagic = 0x4B6F7276;
    static constexpr DWORD kFormatTag = 0x63565731;
    static constexpr int kVersion = 2;
    static constexpr int kCauseBadMagic = 10;
    static constexpr int kCauseBadVersion = 20;
    static constexpr int kReorderToEnd = 5;

    CQuorixCustomDoc();
    ~CQuorixCustomDoc() override;

    // Raises CArchiveException for a file that is not a page file, is of a
    // newer version, or is broken; the page keeps its content then.
    void Serialize(CArchive& ar) override;
    // Writes the page to m_strPagePath. The file is written beside the old
    // one and renamed over it, so a save that fails or is killed leaves the
    // old page whole. FALSE when the page could not be written.
    BOOL WritePageFile();

    // The windows of the groups of a layer, in the view; a group whose
    // windows cannot be made is dropped.
    BOOL RestoreCompLayer(CWnd* pParent);
    BOOL RestoreTextLayer(CWnd* pParent);
    BOOL RestoreReadoutLayer(CWnd* pParent);

    BOOL LoadBasemapImage();
    BOOL SetBasemapImage(LPCTSTR lpszPath);
    void RemoveBasemapImage();
    CString GetBasemapImagePath() const { return m_page.strBkImagePath; }
    void SetShowImage(int nShow);
    void SetStretchImage(int nStretch);
    void ClearContents();
    int NextCompId() { return ++m_page.nLastCompId; }

    // Creation: a new group of one component on its layer, or null.
    CDrawingObj* AddOpenShape(WORD wType, const LOGPEN& pen, int x, int y, int cx, int cy);
    CDrawingObj* AddClosedShape(WORD wType, const LOGPEN& pen, const LOGBRUSH& brush, int x, int y, int cx, int cy);
    CDrawingObj* AddComponent(WORD wType, const LOGPEN& pen, const LOGBRUSH& brush, int x, int y, int cx, int cy,
                              CWnd* pParent, int nWndId, const CCompObjProp& prop);
    CDrawingObj* AddTextObject(WORD wType, const CFontStruct& font, const LOGPEN& pen, const LOGBRUSH& brush, int x,
                               int y, int cx, int cy, LPCTSTR lpszText, CWnd* pParent, int nWndId);
    CDrawingObj* AddReadoutObject(WORD wType, CParmObj* pParm, const CFontStruct& font, const LOGPEN& pen,
                                  const LOGBRUSH& brush, int x, int y, int cx, int cy, LPCTSTR lpszText1,
                                  LPCTSTR lpszText2, LPCTSTR lpszText3, CWnd* pParent, int nWndId);
    CDrawingObj* AddGaugeObject(WORD wType, CParmObj* pParm, const CFontStruct& font, const LOGPEN& pen,
                                const LOGBRUSH& brush, int x, int y, int cx, int cy, LPCTSTR lpszText1,
                                LPCTSTR lpszText2, LPCTSTR lpszText3, CWnd* pParent, double dScaleMax,
                                double dScaleMin, int nWndId);
    CDrawingObj* AddWindGaugeObject(WORD wType, CParmObj* pParm1, CParmObj* pParm2, const CFontStruct& font,
                                    const LOGPEN& pen, const LOGBRUSH& brush, int x, int y, int cx, int cy,
                                    LPCTSTR lpszText1, LPCTSTR lpszText2, LPCTSTR lpszText3, LPCTSTR lpszText4,
                                    LPCTSTR lpszFurther, CWnd* pParent, int nWndId);

    // Painting order: drawing, component, text, read-out layer.
    BOOL DrawLayers(CDC* pDC, const CRect& rcClip);
    void SetLayersViewSize(int cx, int cy);
    void SetLayersEditMode(BOOL bEditMode);

    // Selection. Hit-testing order: text, read-out, component, drawing
    // layer, each from its last group to its first.
    BOOL SelectAt(CDC* pDC, int x, int y, BOOL bAdd);
    void DeselectAll(CDC* pDC);
    void ClearSelection();
    CRect GetSelectionBounds() const;
    int HitTestSelectionHandle(CDC* pDC, int x, int y) const;
    void BeginMoveSelection(CDC* pDC, int x, int y);
    void TrackMoveSelection(CDC* pDC, int x, int y);
    void EndMoveSelection(CDC* pDC, BOOL bCopy);
    void BeginResizeSelection(CDC* pDC, int x, int y, int nHandle);
    void TrackResizeSelection(CDC* pDC, int x, int y);
    void EndResizeSelection(CDC* pDC);
    void DeleteSelection(CDC* pDC);
    void ReorderSelection(int nPosition);
    void RotateSelection(int nDirection);
    void MirrorSelection(int nDirection);
    void SetSelectionPen(const LOGPEN& pen);
    void SetSelectionBrush(const LOGBRUSH& brush);
    void SetSelectionFont(const CFontStruct& font);
    CDrawingObj* FirstSelectedReadout();
    CDrawingObj* NextSelectedReadout();
    int GetSelectedCount() const { return static_cast<int>(m_selection.size()); }
    const CSelObjInfo* GetSelObjInfo(const CDrawingObj* pGroup) const;

    BOOL RemoveComponent(CDC* pDC, CDrawingObj* pGroup);
    CDrawingObj* FindComponentByWndId(int nWndId) const;
    BOOL IsWebLinkUsed(int nNumber, int nKind) const;

    // Live values, for a group of the read-out layer.
    void ShowLinkValueAndState(int nLinkIndex, int nGroup, LPCTSTR lpszText, int nState);
    void ShowLinkState(int nLinkIndex, int nGroup, int nState);
    void SetReadoutBrushColorAt(int nGroup, const CColorProp& colors);
    void SetLastTextTransparent(BOOL bTransparent);

    // The project the parameter links are resolved against; not owned.
    void SetProjectDoc(CCustViewOwner* pProject) { m_pProjectDoc = pProject; }
    CCustViewOwner* GetProjectDoc() const { return m_pProjectDoc; }

    const CCustomPageContent& GetPage() const { return m_page; }
    CDrawingLayer& GetDrawingLayer() { return m_page.drawingLayer; }
    CDrawingLayer& GetCompLayer() { return m_page.compLayer; }
    CDrawingLayer& GetTextLayer() { return m_page.textLayer; }
    CDrawingLayer& GetReadoutLayer() { return m_page.readoutLayer; }
    CReadoutLinkMap& GetLinkMap() { return m_page.linkMap; }
    const CDIBFileObj& GetBasemapImage() const { return *m_pBkImage; }
    void SetPageName(LPCTSTR lpszName) { m_page.strPageName = lpszName; }
    void SetAutoOpen(int nAutoOpen) { m_page.nAutoOpen = nAutoOpen; }
    void SetBackgroundColor(COLORREF color) { m_page.crBackground = color; }

    // The .cvw file's full path; not stored in the file.
    CString m_strPagePath;

private:
    void WriteLayer(CArchive& ar, const CDrawingLayer& layer) const;
    void WriteReadoutLayer(CArchive& ar) const;
    void ReadPage(CArchive& ar, int nVersion, CCustomPageContent& page) const;
    CParmObj* ResolveLink(LONG lLink) const;
    CDrawingObj* Append(CDrawingLayer& layer, std::unique_ptr<CDrawingObj> pGroup);
    BOOL RestoreLayer(CDrawingLayer& layer, BOOL (CDrawingObj::*create)(CWnd*), CWnd* pParent);
    // Layers in hit-testing order.
    std::vector<CDrawingLayer*> HitTestOrder();
    std::vector<CDrawingLayer*> PaintOrder();
    void AddRecord(CDrawingObj* pGroup, CDrawingLayer* pLayer, int nIndex);
    void RemoveRecord(const CDrawingObj* pGroup);

    CCustViewOwner* m_pProjectDoc = nullptr;
    std::unique_ptr<CDIBFileObj> m_pBkImage;
    CCustomPageContent m_page;
    // The selection in the order the groups were selected.
    std::vector<std::pair<CDrawingObj*, std::unique_ptr<CSelObjInfo>>> m_selection;
    std::size_t m_nReadoutCursor = 0;
};
