#include "shell/CTrayIcon.h"

#include "platform/ui/CWnd.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/ResourceStore.h"

#include <QIcon>
#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>

namespace {

struct MenuItem {
    const char* text; // null for a separator
    UINT nID;
};
constexpr MenuItem kTrayMenu[] = {
    {"&Open Quorix", CTrayIcon::kCmdOpen},
    {"&About Quorix...", ID_APP_ABOUT},
    {nullptr, 0},
    {"&Exit Quorix", ID_APP_EXIT},
};

} // namespace

CTrayIcon::CTrayIcon() = default;

CTrayIcon::~CTrayIcon() = default;

BOOL CTrayIcon::Create(CWnd* pOwner, UINT nIconID)
{
    if (pOwner == nullptr || pOwner->m_hWnd == nullptr || Exists() || !QSystemTrayIcon::isSystemTrayAvailable())
        return FALSE;
    // Commands go to the owner while its window lives.
    QPointer<QWidget> owner(pOwner->m_hWnd);
    const auto post = [pOwner, owner](UINT nID) {
        if (owner != nullptr)
            pOwner->PostMessage(WM_COMMAND, nID, 0);
    };
    m_pMenu = std::make_unique<QMenu>();
    for (const MenuItem& item : kTrayMenu) {
        if (item.text == nullptr) {
            m_pMenu->addSeparator();
            continue;
        }
        const UINT nID = item.nID;
        QObject::connect(m_pMenu->addAction(AfxToQt(item.text)), &QAction::triggered, m_pMenu.get(),
                         [post, nID] { post(nID); });
    }
    m_pIcon = std::make_unique<QSystemTrayIcon>(QIcon(AfxToQt(AfxFindBitmapFile(nIconID))));
    m_pIcon->setToolTip(kTooltip);
    m_pIcon->setContextMenu(m_pMenu.get());
    QObject::connect(m_pIcon.get(), &QSystemTrayIcon::activated, m_pIcon.get(),
                     [post](QSystemTrayIcon::ActivationReason reason) {
                         if (reason == QSystemTrayIcon::DoubleClick)
                             post(kCmdOpen);
                     });
    return TRUE;
}

void CTrayIcon::Show(BOOL bShow)
{
    if (m_pIcon != nullptr)
        m_pIcon->setVisible(bShow != FALSE);
}

BOOL CTrayIcon::IsVisible() const
{
    return m_pIcon != nullptr && m_pIcon->isVisible() ? TRUE : FALSE;
}
