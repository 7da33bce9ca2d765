#include "settings/ui/CSysSetupSht.h"

#include "core/ui/CoreUiStrings.h"

CSysSetupSht::CSysSetupSht(CWnd* pParentWnd) : CPropertySheet(static_cast<UINT>(IDS_SYSTEM_SETUP), pParentWnd)
{
    for (CPropertyPage* page : std::initializer_list<CPropertyPage*>{&m_genPage, &m_smtpPage, &m_advPage, &m_guiPage,
                                                                     &m_odbcPage, &m_otherPage, &m_dataFlagPage,
                                                                     &m_wavePage, &m_iridiumPage})
        AddPage(page);
}
