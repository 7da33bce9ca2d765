#include "drivers/instruments/COTTParmSrc.h"

#include "drivers/korvane/ParmSrcRecord.h"

#include "core/ShellServices.h"
#include "platform/afx/CException.h"
#include "platform/win/WinUser.h"

IMPLEMENT_SERIAL(COTTParmSrc, CBaseParmSrc, 1)
IMPLEMENT_SERIAL(COTTNimbusParmSrc, COTTParmSrc, 1)
IMPLEMENT_SERIAL(COTTOrphiParmSrc, COTTParmSrc, 1)
IMPLEMENT_SERIAL(CPluvioParmSrc, COTTParmSrc, 1)
IMPLEMENT_SERIAL(CASOSPluvioParmSrc, COTTParmSrc, 1)
IMPLEMENT_SERIAL(CLogoSensParmSrc, COTTParmSrc, 1)
IMPLEMENT_SERIAL(COTTThaliParmSrc, COTTParmSrc, 1)

namespace {

constexpr int kInstrumentVersion = 1;
// The archive cause with which an old ASOS Pluvio configuration stops the
// project's load.
constexpr int kOldASOSConfigCause = 100;
constexpr const char* kOldASOSConfigText = "ERROR: Old ASOS Pluvio configuration.";

} // namespace

void COTTParmSrc::Serialize(CArchive& ar)
{
    CBaseParmSrc::Serialize(ar);
    SerializeRecordVersion(ar, kRecordVersion); // one layout so far
    m_Map.Serialize(ar);
}

void COTTParmSrc::SerializeInstrument(CArchive& ar, CBaseDevConfig& config)
{
    COTTParmSrc::Serialize(ar);
    SerializeRecordVersion(ar, kInstrumentVersion);
    config.Serialize(ar);
    if (!ar.IsStoring())
        createLogQueues(GetParmDataCount(), kParmLogQueueCapacity);
}

void CASOSPluvioParmSrc::Serialize(CArchive& ar)
{
    COTTInstrumentParmSrc<CASOSPluvioConfig>::Serialize(ar);
    if (ar.IsStoring() || GetParmDataCount() == kParmCount)
        return;
    GetShellServices().MessageBox(kOldASOSConfigText, MB_OK | MB_ICONEXCLAMATION);
    AfxThrowArchiveException(kOldASOSConfigCause, kOldASOSConfigText);
}
