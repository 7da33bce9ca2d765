#include "core/ImportFileChooser.h"

#include "core/CLogFile.h"
#include "core/ShellServices.h"

namespace {

CImportFileChooser* g_pChooser = nullptr;

} // namespace

void SetImportFileChooser(CImportFileChooser* pChooser)
{
    g_pChooser = pChooser;
}

CImportFileChooser* GetImportFileChooser()
{
    return g_pChooser;
}

BOOL ChooseImportFile(CString& path)
{
    if (g_pChooser == nullptr) {
        GetLogFile().Log("No import file chooser is registered: the request ends as a Cancel.");
        return FALSE;
    }
    return g_pChooser->ChooseImportFile(path);
}
