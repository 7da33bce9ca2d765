#include "setup/SetupArgSlots.h"

#include "core/TextHelpers.h"
#include "model/CKiv_DevParm.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CWinApp.h"
#include "setup/CKiv2_SetupParmSelPg.h"

#include <algorithm>

namespace {

void ShowSlotControl(CWnd& page, int nID, bool bShow)
{
    if (CWnd* pItem = page.GetDlgItem(nID))
        pItem->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void ShowSlot(CWnd& page, const SetupArgSlot& slot, bool bShow)
{
    ShowSlotControl(page, slot.nLabelID, bShow);
    ShowSlotControl(page, slot.nValueID, bShow);
}

CComboBox* SlotList(const CWnd& page, const SetupArgSlot& slot)
{
    return static_cast<CComboBox*>(page.GetDlgItem(slot.nValueID));
}

} // namespace

int FilledArgSlots(std::span<const SetupArgSlot> slotTable, const CKiv_DevArgArray& args)
{
    return std::min(static_cast<int>(args.GetSize()), static_cast<int>(slotTable.size()));
}

void LoadArgSlots(CWnd& page, std::span<const SetupArgSlot> slotTable, const CKiv_DevArgArray& args)
{
    const int nFilled = FilledArgSlots(slotTable, args);
    for (int i = 0; i < static_cast<int>(slotTable.size()); ++i) {
        const SetupArgSlot& slot = slotTable[static_cast<size_t>(i)];
        if (i >= nFilled) {
            ShowSlot(page, slot, false);
            continue;
        }
        const CKiv_DevArg& arg = *args.GetAt(i);
        page.SetDlgItemText(slot.nLabelID, UnescapeCString(arg.m_strLabel));
        if (slot.bList) {
            SlotList(page, slot)->SetCurSel(static_cast<int>(arg.m_fValue));
        } else {
            CString text;
            text.Format("%1.*f", arg.m_nPrec, static_cast<double>(arg.m_fValue));
            page.SetDlgItemText(slot.nValueID, text);
        }
        if (CWnd* pValue = page.GetDlgItem(slot.nValueID))
            pValue->EnableWindow(arg.m_bEditable != 0 ? TRUE : FALSE);
    }
}

void LayoutArgSlots(CWnd& page, std::span<const SetupArgSlot> slotTable, int nFilled, bool bDetail)
{
    for (int i = 0; i < nFilled && i < static_cast<int>(slotTable.size()); ++i) {
        const SetupArgSlot& slot = slotTable[static_cast<size_t>(i)];
        ShowSlot(page, slot, bDetail || slot.bShownWithoutDetail);
    }
}

bool ReadArgSlot(const CWnd& page, const SetupArgSlot& slot, float& fValue, CString& text)
{
    if (slot.bList) {
        fValue = static_cast<float>(SlotList(page, slot)->GetCurSel());
        return true;
    }
    page.GetDlgItemText(slot.nValueID, text);
    return CKiv2_SetupParmSelPg::ReadFloat(text, fValue);
}

void RefuseArgSlot(CDialog& page, const SetupArgSlot& slot, const CKiv_DevArg& arg, const CString& text)
{
    CString message;
    message.Format("Invalid argument '%s'.", text.GetString());
    // The box is captioned with the argument's name, so that a page of
    // several number fields says which one it refused.
    const CString name = ArgLabelFirstLine(UnescapeCString(arg.m_strLabel));
    AfxShowMessageBox(&page, message, name.IsEmpty() ? CString(AfxGetAppName()) : name, MB_OK | MB_ICONEXCLAMATION);
    page.GotoDlgCtrl(page.GetDlgItem(slot.nValueID));
}

CString ArgLabelFirstLine(const CString& label)
{
    const int nBreak = label.Find('\n');
    return nBreak >= 0 ? label.Left(nBreak) : label;
}
