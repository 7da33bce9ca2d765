#include "settings/ui/ItemToolTips.h"

#include "platform/ui/CWnd.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <QString>
#include <QWidget>

void SetItemToolTips(CWnd& page, std::span<const CItemToolTip> tips)
{
    const bool bWanted = GetAppProfile().m_bEnableTooltip != FALSE;
    for (const CItemToolTip& tip : tips) {
        CWnd* pItem = page.GetDlgItem(tip.nID);
        if (pItem != nullptr && pItem->m_hWnd != nullptr)
            pItem->m_hWnd->setToolTip(bWanted ? QString::fromUtf8(tip.text) : QString());
    }
}
