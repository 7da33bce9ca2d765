#include "shell/CTrueColorCoolToolBar.h"

#include "platform/ui/CBitmap.h"
#include "platform/ui/ResourceStore.h"

IMPLEMENT_DYNAMIC(CTrueColorCoolToolBar, CToolBar)

int CTrueColorCoolToolBar::SetTrueColorImages(int nButtonWidth, UINT nNormalID, UINT nHotID, UINT nDisabledID)
{
    if (!LoadToolbarImageList(TB_SETIMAGELIST, nNormalID, nButtonWidth))
        return 0;
    if (nHotID != 0 && !LoadToolbarImageList(TB_SETHOTIMAGELIST, nHotID, nButtonWidth))
        return 0;
    if (nDisabledID != 0 && !LoadToolbarImageList(TB_SETDISABLEDIMAGELIST, nDisabledID, nButtonWidth))
        return 0;
    return 1;
}

int CTrueColorCoolToolBar::LookOf(UINT nMessage)
{
    switch (nMessage) {
    case TB_SETIMAGELIST:
        return kNormal;
    case TB_SETHOTIMAGELIST:
        return kHot;
    case TB_SETDISABLEDIMAGELIST:
        return kDisabled;
    default:
        return -1;
    }
}

int CTrueColorCoolToolBar::LoadToolbarImageList(UINT nMessage, UINT nBitmapID, int nButtonWidth)
{
    const int nLook = LookOf(nMessage);
    if (nLook < 0 || nButtonWidth <= 0)
        return 0;
    CBitmap bitmap;
    BITMAP info;
    if (!bitmap.LoadFromFile(AfxFindBitmapFile(nBitmapID)) || bitmap.GetBitmap(&info) == 0)
        return 0;
    CImageList& list = m_lists[static_cast<size_t>(nLook)];
    m_bSet[static_cast<size_t>(nLook)] =
        list.Create(nButtonWidth, info.bmHeight, ILC_COLOR24 | ILC_MASK, info.bmWidth / nButtonWidth, 0) &&
        list.AddImage(bitmap.Image(), kMaskColor) >= 0;
    if (!m_bSet[static_cast<size_t>(nLook)])
        return 0;
    return ApplyImageLists() ? 1 : 0;
}

const CImageList* CTrueColorCoolToolBar::GetImageListOf(UINT nMessage) const
{
    const int nLook = LookOf(nMessage);
    if (nLook < 0 || !m_bSet[static_cast<size_t>(nLook)])
        return nullptr;
    return &m_lists[static_cast<size_t>(nLook)];
}

// The bar shows its pictures once it has a normal list; a hot or disabled
// list alone waits for one.
BOOL CTrueColorCoolToolBar::ApplyImageLists()
{
    if (!m_bSet[kNormal])
        return TRUE;
    const auto list = [this](Look look) { return m_bSet[look] ? &m_lists[look] : nullptr; };
    return SetImageLists(list(kNormal), list(kHot), list(kDisabled));
}
