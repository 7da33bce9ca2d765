#include "shell/CFacilityTreeCtrl.h"

#include "core/ProgramPaths.h"
#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CParmObj.h"
#include "project/CQuorixDoc.h"

#include <QHeaderView>
#include <QTreeWidget>

IMPLEMENT_DYNAMIC(CFacilityTreeCtrl, CTreeCtrl)

namespace {

constexpr COLORREF kFolderMask = RGB(255, 0, 0);
constexpr COLORREF kIconMask = RGB(215, 215, 215);
constexpr int kFacilityImageSize = 16;

struct FacilityColumn {
    const char* title;
    int nWidth;
};
constexpr FacilityColumn kFacilityColumns[] = {{"Parameter", 160}, {"Note", 60}};

} // namespace

CFacilityTreeCtrl::CFacilityTreeCtrl(LPCTSTR lpszProjectPath) : m_strProjectPath(lpszProjectPath) {}

CFacilityTreeCtrl::~CFacilityTreeCtrl() = default;

BOOL CFacilityTreeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!FileExists(m_strProjectPath))
        return FALSE;
    if (!CTreeCtrl::Create(dwStyle, rect, pParentWnd, nID))
        return FALSE;
    AddColumns();
    ShowWindow(SW_SHOW);
    BuildImageLists();

    CQuorixDoc doc;
    // Only the file's contents: the document is not opened as a project.
    if (doc.CDocument::OnOpenDocument(m_strProjectPath)) {
        Fill(doc);
        ForgetItemData();
    }
    return TRUE;
}

void CFacilityTreeCtrl::AddColumns()
{
    auto* tree = qobject_cast<QTreeWidget*>(m_hWnd);
    if (tree == nullptr)
        return;
    tree->setColumnCount(static_cast<int>(std::size(kFacilityColumns)));
    QStringList titles;
    for (const FacilityColumn& column : kFacilityColumns)
        titles << QString::fromLatin1(column.title);
    tree->setHeaderLabels(titles);
    tree->setHeaderHidden(false);
    tree->header()->setStretchLastSection(false);
    for (int i = 0; i < static_cast<int>(std::size(kFacilityColumns)); ++i)
        tree->setColumnWidth(i, kFacilityColumns[i].nWidth);
}

BOOL CFacilityTreeCtrl::BuildImageLists()
{
    m_images.DeleteImageList();
    m_stateImages.DeleteImageList();
    m_images.Create(kFacilityImageSize, kFacilityImageSize, ILC_MASK, 5, 1);
    m_stateImages.Create(kFacilityImageSize, kFacilityImageSize, ILC_MASK, 3, 1);
    const BOOL bFolders = m_images.AddNamedBitmap("FOLDERS", kFolderMask) == kFolderImage;
    const int nOverlay = m_images.AddNamedBitmap("ICON138", kIconMask);
    if (nOverlay >= 0)
        m_images.SetOverlayImage(nOverlay, kCheckedOutOverlay);
    const BOOL bBoxes = m_stateImages.AddNamedBitmap("CHKBOXS", kFolderMask) >= 0;
    SetImageList(&m_images, TVSIL_NORMAL);
    SetImageList(&m_stateImages, TVSIL_STATE);
    return bFolders && nOverlay >= 0 && bBoxes;
}

void CFacilityTreeCtrl::Rebuild(const CQuorixDoc& doc)
{
    DeleteAllItems();
    Fill(doc);
}

void CFacilityTreeCtrl::Fill(const CQuorixDoc& doc)
{
    for (int i = 0; i < doc.GetDataSrcCount(); ++i) {
        CBaseDataSrc* pDataSrc = doc.GetDataSrc(i);
        if (pDataSrc == nullptr)
            continue;
        HTREEITEM hDevice = InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_PARAM, pDataSrc->GetNameWithID(), kFolderImage,
                                       kFolderImage, 0, 0, reinterpret_cast<LPARAM>(pDataSrc), TVI_ROOT, TVI_LAST);
        for (int j = 0; j < pDataSrc->GetParmObjCount(); ++j) {
            CParmObj* pParm = pDataSrc->GetParmObj(j);
            InsertItem(TVIF_TEXT | TVIF_STATE | TVIF_PARAM, pParm->GetNameUnit(), 0, 0,
                       INDEXTOSTATEIMAGEMASK(kCheckedIn), TVIS_STATEIMAGEMASK, reinterpret_cast<LPARAM>(pParm),
                       hDevice, TVI_LAST);
        }
    }
}

void CFacilityTreeCtrl::ForgetItemData()
{
    for (HTREEITEM hItem = GetRootItem(); hItem != nullptr; hItem = GetNextDepthFirstItem(hItem))
        SetItemData(hItem, 0);
}

UINT CFacilityTreeCtrl::GetCheckState(HTREEITEM hItem) const
{
    return (GetItemState(hItem, TVIS_STATEIMAGEMASK) & TVIS_STATEIMAGEMASK) >> 12;
}

void CFacilityTreeCtrl::ToggleCheckState(HTREEITEM hItem)
{
    if (GetCheckState(hItem) == kCheckedIn)
        SetItemState(hItem, INDEXTOSTATEIMAGEMASK(kCheckedOut) | INDEXTOOVERLAYMASK(kCheckedOutOverlay),
                     TVIS_STATEIMAGEMASK | TVIS_OVERLAYMASK);
    else
        SetItemState(hItem, INDEXTOSTATEIMAGEMASK(kCheckedIn), TVIS_STATEIMAGEMASK | TVIS_OVERLAYMASK);
}

BOOL CFacilityTreeCtrl::OnReflectedItemExpanded(NMTREEVIEW& notify, LRESULT*)
{
    ShowFolderImage(notify.itemNew.hItem, notify.action, kFolderImage, kOpenFolderImage);
    return TRUE;
}

BOOL CFacilityTreeCtrl::OnReflectedClick(LRESULT* pResult)
{
    UINT nFlags = 0;
    HTREEITEM hItem = HitTest(GetLastButtonPoint(), &nFlags);
    *pResult = 0;
    if (hItem == nullptr || !(nFlags & TVHT_ONITEMSTATEICON))
        return TRUE;
    ToggleCheckState(hItem);
    *pResult = 1;
    return TRUE;
}
