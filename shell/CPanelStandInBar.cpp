#include "shell/CPanelStandInBar.h"

#include "platform/ui/ControlWidgets.h"
#include "platform/ui/QtBridge.h"

#include <QLabel>
#include <QVBoxLayout>

IMPLEMENT_DYNAMIC(CPanelStandInBar, COXSizeControlBar)

BEGIN_MESSAGE_MAP(CPanelStandInBar, COXSizeControlBar)
    ON_WM_CREATE()
END_MESSAGE_MAP()

CString CPanelStandInBar::MessageFor(LPCTSTR lpszTitle)
{
    CString text;
    text.Format("The %s is not available in this version.", lpszTitle != nullptr ? lpszTitle : "panel");
    return text;
}

int CPanelStandInBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    QWidget* client = afxui::ClientArea(m_hWnd);
    if (client == nullptr)
        return -1;
    auto* label = new QLabel(AfxToQt(MessageFor(lpCreateStruct != nullptr ? lpCreateStruct->lpszName : nullptr)));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(client);
    layout->addWidget(label);
    return 0;
}
