// The wrapper class of each control kind, so that the object GetDlgItem
// returns for a control can be cast to the class the program expects.

#include "platform/ui/CCommonCtrls.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CListCtrl.h"
#include "platform/ui/CTreeCtrl.h"
#include "platform/ui/CStdCtrls.h"
#include "platform/ui/QtBridge.h"

namespace afxui {

CWnd* CreateWrapper(AfxControlKind kind)
{
    switch (kind) {
    case AfxControlKind::Static:
        return new CStatic;
    case AfxControlKind::Edit:
        return new CEdit;
    case AfxControlKind::Button:
    case AfxControlKind::CheckBox:
    case AfxControlKind::RadioButton:
    case AfxControlKind::GroupBox:
        return new CButton;
    case AfxControlKind::ComboBox:
        return new CComboBox;
    case AfxControlKind::ListBox:
        return new CListBox;
    case AfxControlKind::ListCtrl:
        return new CListCtrl;
    case AfxControlKind::TreeCtrl:
        return new CTreeCtrl;
    case AfxControlKind::Spin:
        return new CSpinButtonCtrl;
    case AfxControlKind::Progress:
        return new CProgressCtrl;
    case AfxControlKind::Slider:
        return new CSliderCtrl;
    case AfxControlKind::Tab:
        return new CTabCtrl;
    case AfxControlKind::DateTime:
        return new CDateTimeCtrl;
    case AfxControlKind::Animate:
        return new CAnimateCtrl;
    default:
        return new CWnd;
    }
}

} // namespace afxui
