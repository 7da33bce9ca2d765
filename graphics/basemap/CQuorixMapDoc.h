#pragma once
// The content of a project's map view: one basemap bitmap with its two
// display flags, a background colour, a map name, and one layer of map
// objects (each a group holding one data component whose picture window
// stands over the bitmap). The map view holds one as a member and edits it;
// the project document writes it beside the project file as <project>.mvw.
//
// File (an archive; integers 32-bit little-endian, strings in the
// archive's string form):
//   LONG magic 0x4B6F7276 ("vroK"), LONG file id 0x6D565731 ("1WVm"),
//   int version (1), int last component id, map name, int show image,
//   LONG background colour, image path, int fit to window, int object
//   count, then each object's group archive in layer order.
// A file that is not a map file or is of a newer version is refused with a
// message and an archive exception; a broken one raises the archive's own
// exception. The map is changed only by a file read whole.
//
// Without a path of its own the document finds and imports its bitmap in
// the project's folder (SetProjectFolder), not in the working folder.

#include "graphics/customview/CQuorixCustomDoc.h"

#include "platform/afx/CGeometry.h"
#include "platform/afx/CString.h"
#include "platform/ui/CDocument.h"
#include "platform/ui/CGdiObject.h"

#include <memory>
#include <utility>
#include <vector>

class CCompObjProp;
class CDC;
class CDIBFileObj;
class CDrawingObj;
class CWnd;

class CQuorixMapDoc : public CDocument {
    DECLARE_DYNCREATE(CQuorixMapDoc)
public:
    static constexpr DWORD kMagic = 0x4B6F7276;
    static constexpr DWORD kFileId = 0x6D565731;
    static constexpr int kVersion = 1;
    static constexpr int kCauseBadMagic = 10;
    static constexpr int kCauseBadVersion = 20;
    static constexpr UINT IDS_UNKNOWN_FORMAT = 62558;
    static constexpr UINT IDS_NEWER_VERSION = 62559;
    static constexpr char kEditPrefix[] = "EDIT: ";
    // Titles are kept below this length, as the 128-character buffer
    // they were once formatted into.
    static constexpr int kMaxTitle = 127;

    CQuorixMapDoc();
    ~CQuorixMapDoc() override;

    void Serialize(CArchive& ar) override;
    void DeleteContents() override;
    BOOL OnOpenDocument(LPCTSTR lpszPathName) override;
    BOOL DoSave(LPCTSTR lpszPathName, BOOL bReplace = TRUE) override;
    BOOL SaveModified() override;
    virtual void SetEditTitle();

    // The folder the bitmap is found in and imported to while the document
    // has no path of its own.
    void SetProjectFolder(LPCTSTR lpszFolder) { m_strProjectFolder = lpszFolder; }
    const CString& GetProjectFolder() const { return m_strProjectFolder; }

    // The windows of every data component in the view; an object whose
    // window cannot be made leaves the layer. TRUE.
    BOOL RestoreCompLayer(CWnd* pParent);
    // TRUE when loaded or when no bitmap is set; a message otherwise.
    BOOL LoadBasemapImage();
    // Copies the chosen bitmap beside the document and loads it.
    void ImportBasemapImage(LPCTSTR lpszSource);

    CDrawingObj* AddComponentObject(WORD wType, const LOGPEN& pen, const LOGBRUSH& brush, int x, int y, int cx,
                                    int cy, CWnd* pParent, int nCompId, const CCompObjProp& prop);
    BOOL AddDrawingObj(std::unique_ptr<CDrawingObj> pObj);
    int NextCompId() { return ++m_nLastCompId; }
    BOOL DrawObjects(CDC* pDC, const CRect& rcClip);
    CDrawingObj* FindByCompId(int nCompId) const;

    BOOL SelectAt(CDC* pDC, int x, int y, BOOL bAdd);
    void DeselectAll(CDC* pDC);
    void ClearSelection();
    int HitTestSelHandle(CDC* pDC, int x, int y) const;
    CRect GetSelectionBounds() const;
    void BeginMoveSelected(CDC* pDC, int x, int y);
    void TrackMoveSelected(CDC* pDC, int x, int y);
    BOOL EndMoveSelected(CDC* pDC, BOOL bCopy);
    void BeginResizeSelected(CDC* pDC, int x, int y, int nHandle);
    void TrackResizeSelected(CDC* pDC, int x, int y);
    void EndResizeSelected(CDC* pDC);
    void DeleteSelected(CDC* pDC);
    int GetSelectedCount() const { return static_cast<int>(m_selection.size()); }
    const CSelObjInfo* GetSelObjInfo(const CDrawingObj* pObj) const;

    void ToggleOutlines();
    void SetEditModeAll(BOOL bEditMode);
    void SetViewSizeAll(int cx, int cy);
    void SetShowImage(BOOL bShow);
    void ToggleFitToWindow();
    BOOL IsImageShown() const { return m_bShowImage; }
    BOOL IsFitToWindow() const { return m_bFitToWindow; }
    const CDIBFileObj& GetImage() const { return *m_pImage; }

    CDrawingLayer& GetCompLayer() { return m_compLayer; }
    int GetLastCompId() const { return m_nLastCompId; }
    const CString& GetMapName() const { return m_strMapName; }
    void SetMapName(LPCTSTR lpszName) { m_strMapName = lpszName; }
    const CString& GetImagePath() const { return m_strImagePath; }
    void SetImagePath(LPCTSTR lpszPath) { m_strImagePath = lpszPath; }
    COLORREF GetBackgroundColor() const { return m_crBackground; }
    void SetBackgroundColor(COLORREF color) { m_crBackground = color; }

private:
    // The folder files without a folder of their own are looked for in,
    // with a trailing separator.
    CString HomeFolder() const;
    void AddRecord(CDrawingObj* pObj, int nIndex);
    void RemoveRecord(const CDrawingObj* pObj);

    CDrawingLayer m_compLayer;
    COLORREF m_crBackground = RGB(255, 255, 255);
    // The selected objects in the order they were selected.
    std::vector<std::pair<CDrawingObj*, std::unique_ptr<CSelObjInfo>>> m_selection;
    int m_nLastCompId = 0;
    std::unique_ptr<CDIBFileObj> m_pImage;
    CString m_strImagePath;
    BOOL m_bFitToWindow = TRUE;
    BOOL m_bShowImage = TRUE;
    CString m_strMapName;
    CString m_strProjectFolder;
};
