#include "shell/terminal/TerminalTemplates.h"

#include "platform/ui/CDocTemplate.h"
#include "shell/terminal/CAirmarTerm.h"
#include "shell/terminal/CGenTerm.h"
#include "shell/terminal/CSondeTerm.h"
#include "shell/terminal/CSontekTerm.h"

namespace {

constexpr UINT IDR_SONDE_TERMINAL = 148;
constexpr UINT IDR_TERMINAL = 149;
constexpr UINT IDR_AIRMAR_TERMINAL = 150;
constexpr UINT IDR_SONTEK_TERMINAL = 151;

} // namespace

CTerminalTemplates MakeTerminalTemplates()
{
    CTerminalTemplates templates;
    templates.pSonde = new CMultiDocTemplate(IDR_SONDE_TERMINAL, RUNTIME_CLASS(CSondeTermDoc),
                                             RUNTIME_CLASS(CSondeTermFrame), RUNTIME_CLASS(CSondeTermView));
    templates.pGeneric = new CMultiDocTemplate(IDR_TERMINAL, RUNTIME_CLASS(CGenTermDoc), RUNTIME_CLASS(CGenTermFrame),
                                               RUNTIME_CLASS(CGenTermView));
    templates.pSontek = new CMultiDocTemplate(IDR_SONTEK_TERMINAL, RUNTIME_CLASS(CSontekTermDoc),
                                              RUNTIME_CLASS(CSontekTermFrame), RUNTIME_CLASS(CSontekTermView));
    templates.pAirmar = new CMultiDocTemplate(IDR_AIRMAR_TERMINAL, RUNTIME_CLASS(CAirmarTermDoc),
                                              RUNTIME_CLASS(CAirmarTermFrame), RUNTIME_CLASS(CAirmarTermView));
    return templates;
}
