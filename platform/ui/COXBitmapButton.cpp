#include "platform/ui/COXBitmapButton.h"

#include "platform/ui/QtBridge.h"
#include "platform/ui/ResourceStore.h"

#include <QAbstractButton>
#include <QBitmap>
#include <QImage>
#include <QPixmap>

IMPLEMENT_DYNAMIC(COXBitmapButton, CButton)

BOOL COXBitmapButton::LoadBitmap(UINT nBitmapID, BOOL bResize, COLORREF crMask)
{
    m_bHasBitmap = FALSE;
    auto* button = qobject_cast<QAbstractButton*>(m_hWnd);
    const CString path = AfxFindBitmapFile(nBitmapID);
    const QImage image(AfxToQt(path));
    if (button == nullptr || path.IsEmpty() || image.isNull())
        return FALSE;
    const QColor mask = crMask == CLR_DEFAULT ? image.pixelColor(0, 0)
                                              : QColor(GetRValue(crMask), GetGValue(crMask), GetBValue(crMask));
    QPixmap picture = QPixmap::fromImage(image);
    picture.setMask(picture.createMaskFromColor(mask));
    button->setIcon(QIcon(picture));
    button->setIconSize(picture.size());
    if (bResize)
        button->setFixedSize(picture.size() + QSize(6, 6));
    m_bHasBitmap = TRUE;
    return TRUE;
}
