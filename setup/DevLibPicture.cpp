#include "setup/DevLibPicture.h"

#include "core/CDebugObj.h"
#include "core/ProgramPaths.h"
#include "platform/ui/CBitmap.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/ResourceStore.h"
#include "setup/DevLibDocumentPath.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>

void LoadDevLibPicture(const CString& name, CBitmap& picture)
{
    picture.DeleteObject();
    const CString path = DevLibFilePath(name);
    if (!path.IsEmpty() && FileExists(path)) {
        picture.LoadFromFile(path);
        return;
    }
    CString text;
    text.Format("Dev image file '%s' does not exist.", path.IsEmpty() ? name.GetString() : path.GetString());
    GetDebugObj().DiagLine(text);
    const CString fallback = AfxFindBitmapFile(IDB_NO_DEVICE_PICTURE);
    if (!fallback.IsEmpty())
        picture.LoadFromFile(fallback);
}

void ShowStaticPicture(CWnd& dialog, int nID, const CBitmap& picture)
{
    CWnd* pItem = dialog.GetDlgItem(nID);
    auto* pLabel = pItem != nullptr ? qobject_cast<QLabel*>(pItem->m_hWnd) : nullptr;
    if (pLabel == nullptr)
        return;
    if (picture.Image().isNull())
        pLabel->clear();
    else
        pLabel->setPixmap(QPixmap::fromImage(picture.Image()));
}
