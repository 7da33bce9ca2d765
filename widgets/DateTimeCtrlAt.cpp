#include "widgets/DateTimeCtrlAt.h"

#include "platform/afx/CTime.h"
#include "platform/ui/CCommonCtrls.h"

#include <QLayout>
#include <QWidget>

BOOL CreateDateTimeCtrlAt(CWnd* pDialog, UINT nID, CDateTimeCtrl& picker, const CTime& time, DWORD dwExtraStyle)
{
    CWnd* pPlaceholder = pDialog != nullptr ? pDialog->GetDlgItem(static_cast<int>(nID)) : nullptr;
    if (pPlaceholder == nullptr)
        return FALSE;
    CRect rect;
    pPlaceholder->GetWindowRect(&rect);
    pDialog->ScreenToClient(&rect);
    QWidget* placeholder = pPlaceholder->m_hWnd;
    QWidget* owner = placeholder->parentWidget();
    // The id goes with the place: lookups by id must find the picker.
    pPlaceholder->SetDlgCtrlID(0);
    if (!picker.Create(WS_CHILD | WS_VISIBLE | dwExtraStyle, rect, pDialog, nID)) {
        pPlaceholder->SetDlgCtrlID(static_cast<int>(nID));
        return FALSE;
    }
    if (owner != nullptr && picker.m_hWnd->parentWidget() != owner)
        picker.m_hWnd->setParent(owner);
    if (owner != nullptr && owner->layout() != nullptr)
        delete owner->layout()->replaceWidget(placeholder, picker.m_hWnd, Qt::FindChildrenRecursively);
    picker.m_hWnd->show();
    pPlaceholder->DestroyWindow();
    picker.SetTime(&time);
    return TRUE;
}
