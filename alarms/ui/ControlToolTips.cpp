#include "alarms/ui/ControlToolTips.h"

#include "platform/ui/CWnd.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <QString>
#include <QWidget>

void SetControlToolTips(CWnd& dialog, std::span<const CControlToolTip> tips)
{
    const bool bWanted = GetAppProfile().m_bEnableTooltip != FALSE;
    for (const CControlToolTip& tip : tips) {
        CWnd* pItem = dialog.GetDlgItem(tip.nID);
        if (pItem != nullptr && pItem->m_hWnd != nullptr)
            pItem->m_hWnd->setToolTip(bWanted ? QString::fromUtf8(tip.text) : QString());
    }
}
