#pragma once
// A tool bar whose normal, hot and disabled pictures come from 24-bit
// bitmap strips, one image per button width, in which light grey
// (0xD7D7D7) is transparent. The bar keeps the image lists it was given.

#include "platform/ui/CControlBar.h"
#include "platform/ui/CImageList.h"

#include <array>

class CTrueColorCoolToolBar : public CToolBar {
    DECLARE_DYNAMIC(CTrueColorCoolToolBar)
public:
    // The messages that hand a tool bar one of its three image lists.
    static constexpr UINT TB_SETIMAGELIST = 1072;
    static constexpr UINT TB_SETHOTIMAGELIST = 1076;
    static constexpr UINT TB_SETDISABLEDIMAGELIST = 1078;
    static constexpr COLORREF kMaskColor = RGB(215, 215, 215);

    // The normal list from nNormalID, then the hot list unless nHotID is 0,
    // then the disabled list unless nDisabledID is 0. 1 when every list
    // asked for was set; 0 at the first that fails, leaving later ones
    // unset.
    int SetTrueColorImages(int nButtonWidth, UINT nNormalID, UINT nHotID, UINT nDisabledID);

    // Builds one image list from bitmap nBitmapID cut into images
    // nButtonWidth wide and hands it to the bar as the list the message
    // names; 0 when the bitmap cannot be loaded or the message is none of
    // the three.
    int LoadToolbarImageList(UINT nMessage, UINT nBitmapID, int nButtonWidth);

    // The list last handed over with the message; null for none.
    const CImageList* GetImageListOf(UINT nMessage) const;

private:
    enum Look { kNormal, kHot, kDisabled, kLookCount };
    static int LookOf(UINT nMessage);
    BOOL ApplyImageLists();

    std::array<CImageList, kLookCount> m_lists;
    std::array<BOOL, kLookCount> m_bSet{};
};
