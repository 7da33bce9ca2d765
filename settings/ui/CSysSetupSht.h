#pragma once
// "System Setup": the modal sheet in which the user edits the program-wide
// preferences. Its pages change only the settings objects in memory (the
// application settings and the satellite-mailbox configuration); writing
// them to disk, and acting on changed ports, display rotation and skin, is
// the business of whoever opened the sheet. A page the user never opened is
// neither loaded nor applied; Cancel discards every page's working copy.

#include "settings/ui/CSMTPSetupPage.h"
#include "settings/ui/CSysSetupAdvPg.h"
#include "settings/ui/CSysSetupGenPg.h"
#include "settings/ui/SysSetupPages.h"

class CSysSetupSht : public CPropertySheet {
public:
    explicit CSysSetupSht(CWnd* pParentWnd = nullptr);

    CSysSetupGenPg m_genPage;
    CSMTPSetupPage m_smtpPage;
    CSysSetupAdvPg m_advPage;
    CSysSetupGUIPg m_guiPage;
    CSysSetupODBCPg m_odbcPage;
    CSysSetupOtherPg m_otherPage;
    CSysSetupDataFlagTextPg m_dataFlagPage;
    CSysSetupWavePg m_wavePage;
    CSysSetupIridiumPg m_iridiumPage;
};
