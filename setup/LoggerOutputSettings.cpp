#include "setup/LoggerOutputSettings.h"

#include "model/CKiv_DevLibNode.h"

void CLoggerOutputSettings::LoadFrom(const CKiv_DevLibNode& entry)
{
    bMaintSwitch = entry.GetMaintSwitchEnabled();
    nMaintChannel = entry.GetMaintSwitchChannel();
    bGOES = entry.GetGOESEnabled();
    bGOESNoFormatID = entry.GetGOESNoFormatID();
    nGOESPort = entry.GetGOESPort();
    nGOESFormat = entry.GetGOESFormat();
    nGOESDecimals = entry.GetGOESDecimals();
    nGOESInterval = entry.GetGOESInterval();
    nGOESOffset = entry.GetGOESOffset();
}

void CLoggerOutputSettings::WriteTo(CKiv_DevLibNode& entry) const
{
    entry.SetMaintSwitchEnabled(bMaintSwitch);
    entry.SetMaintSwitchChannel(nMaintChannel);
    entry.SetGOESEnabled(bGOES);
    entry.SetGOESNoFormatID(bGOESNoFormatID);
    entry.SetGOESPort(nGOESPort);
    entry.SetGOESFormat(nGOESFormat);
    entry.SetGOESDecimals(nGOESDecimals);
    entry.SetGOESInterval(nGOESInterval);
    entry.SetGOESOffset(nGOESOffset);
}

const char* CLoggerOutputSettings::CheckMaintSwitch()
{
    if (!bMaintSwitch) {
        nMaintChannel = 0;
        return nullptr;
    }
    if (nMaintChannel == -1)
        return "Please select an IO chanel that the maintenance switch is connected to.";
    return nullptr;
}
