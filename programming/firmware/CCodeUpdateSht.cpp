#include "programming/firmware/CCodeUpdateSht.h"

#include "drivers/korvane/loggers/CPelkParmSrc.h"
#include "core/ProgramPaths.h"

IMPLEMENT_DYNAMIC(CCodeUpdateSht, CPropertySheet)

CCodeUpdateSht::CCodeUpdateSht(CWnd* pParentWnd)
    : CPropertySheet("Wizard", pParentWnd), m_pParmSrc(std::make_unique<CPelkParmSrc>())
{
    m_psh.dwFlags &= ~PSH_HASHELP;
    AddPage(&m_page1);
    AddPage(&m_page2);
    SetWizardMode();
}

CCodeUpdateSht::~CCodeUpdateSht()
{
    if (m_pParmSrc->isCommChannelOpen())
        m_pParmSrc->closeCommChannel();
}

CString CCodeUpdateSht::NoImageText()
{
    CString text;
    text.Format("No code image file found in the folder '%s'.", GetFirmwareUpdateFolder().GetString());
    return text;
}
