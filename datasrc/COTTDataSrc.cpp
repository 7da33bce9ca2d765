#include "datasrc/COTTDataSrc.h"

#include "core/ShellServices.h"
#include "platform/afx/CException.h"
#include "platform/win/WinUser.h"

IMPLEMENT_SERIAL(COTTDataSrc, CBaseDataSrc, 1)
IMPLEMENT_SERIAL(CASOSPluvioDataSrc, COTTDataSrc, 1)
IMPLEMENT_SERIAL(CLogoSensDataSrc, COTTDataSrc, 1)
IMPLEMENT_SERIAL(COTTNimbusDataSrc, COTTDataSrc, 1)
IMPLEMENT_SERIAL(COTTOrphiDataSrc, COTTDataSrc, 1)
IMPLEMENT_SERIAL(CPluvioDataSrc, COTTDataSrc, 1)
IMPLEMENT_SERIAL(COTTThaliDataSrc, COTTDataSrc, 1)

void CASOSPluvioDataSrc::Serialize(CArchive& ar)
{
    CDataSrcKind<COTTDataSrc, CASOSPluvioParmSrc>::Serialize(ar);
    if (ar.IsStoring() || GetParmSrc()->GetParmDataCount() == CASOSPluvioParmSrc::kParmCount)
        return;
    static constexpr const char* kOldConfigText = "ERROR: Old ASOS Pluvio configuration.";
    GetShellServices().MessageBox(kOldConfigText, MB_OK | MB_ICONEXCLAMATION);
    AfxThrowArchiveException(kOldConfigCause, kOldConfigText);
}
