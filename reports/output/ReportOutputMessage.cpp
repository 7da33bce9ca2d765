#include "reports/output/ReportOutputMessage.h"

#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/ShellServices.h"

void ReportOutputMessage(const CString& text, BOOL bInteractive, UINT nType)
{
    if (bInteractive) {
        GetShellServices().MessageBox(text, nType);
        return;
    }
    GetLogFile().Log(text);
    GetDebugObj().DiagLine(text);
}
