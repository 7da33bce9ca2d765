#include "datasrc/CPortScanner.h"

#include "datasrc/CBaseDataSrc.h"

#include "comm/CCommPortInfo.h"
#include "core/CWaitCursor.h"
#include "core/ShellServices.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include "platform/afx/CPtrArray.h"
#include "platform/afx/CString.h"
#include "platform/win/WinUser.h"

#include <optional>

namespace {

constexpr int kLoggerBaud = 9600;
constexpr int kDataSrcBaud = 9600;
// The OTT list scan tries the faster rate first.
constexpr int kOTTBauds[] = {19200, 9600};
constexpr DWORD kDefaultPorts[] = {0, 1};
constexpr DWORD kDefaultBauds[] = {9600, 19200};

template <size_t N>
void ListOrDefault(const CDWordArray& list, const DWORD (&defaults)[N], CDWordArray& result)
{
    result.RemoveAll();
    if (list.GetSize() > 0) {
        result.Copy(list);
        return;
    }
    for (DWORD value : defaults)
        result.Add(value);
}

} // namespace

CPortScanner::CPortScanner(CBaseDataSrc& dataSrc, CCommPortInfo& portInfo) : m_dataSrc(dataSrc), m_portInfo(portInfo)
{
}

void CPortScanner::PortsToTry(CDWordArray& ports)
{
    ListOrDefault(GetAppProfile().m_AutoDetPorts, kDefaultPorts, ports);
}

void CPortScanner::BaudsToTry(CDWordArray& bauds)
{
    ListOrDefault(GetAppProfile().m_AutoDetBauds, kDefaultBauds, bauds);
}

void CPortScanner::ApplyPreset(Preset preset, int nPortIndex, int nBaud)
{
    switch (preset) {
    case Preset::Logger:
        m_portInfo.SetDefaultsLogger(nPortIndex);
        break;
    case Preset::DataSrc:
        m_portInfo.SetDefaultsDataSrc(nPortIndex);
        break;
    case Preset::OTT:
        m_portInfo.SetDefaultsOTT(nPortIndex);
        break;
    }
    m_portInfo.SetBaudRate(nBaud);
}

BOOL CPortScanner::PreparePort()
{
    m_dataSrc.SetPortInfo(m_portInfo);
    if (m_dataSrc.InitializeIODevice())
        return TRUE;
    GetShellServices().MessageBox("Unable to initialize I/O device.", MB_OK);
    return FALSE;
}

BOOL CPortScanner::TryParmList(CDWordArray& nids)
{
    if (!PreparePort())
        return FALSE;
    // A detection that reports success without a single parameter found no
    // device worth keeping.
    return m_dataSrc.detectDeviceParmList(nids, nullptr) && nids.GetSize() > 0 ? TRUE : FALSE;
}

BOOL CPortScanner::IsCancelled()
{
    return m_portInfo.IsCancelled();
}

BOOL CPortScanner::ScanForParmList(Preset preset, CDWordArray& nids, BOOL bCancellable)
{
    CWaitCursor wait;
    CDWordArray ports;
    PortsToTry(ports);
    for (int i = 0; i < ports.GetSize(); ++i) {
        const int nPort = static_cast<int>(ports.GetAt(i));
        ApplyPreset(preset, nPort, preset == Preset::Logger ? kLoggerBaud : kDataSrcBaud);
        nids.RemoveAll();
        CString text;
        text.Format("Checking COM%d...", nPort + 1);
        m_portInfo.ShowProgressMsg(text);
        if (TryParmList(nids))
            return TRUE;
        if (bCancellable && IsCancelled())
            return FALSE;
        // The port's failure message may have changed the cursor.
        wait.Restore();
    }
    return FALSE;
}

BOOL CPortScanner::ScanOTTForParmList(CDWordArray& nids)
{
    CWaitCursor wait;
    CDWordArray ports;
    PortsToTry(ports);
    for (int i = 0; i < ports.GetSize(); ++i) {
        const int nPort = static_cast<int>(ports.GetAt(i));
        for (int nBaud : kOTTBauds) {
            ApplyPreset(Preset::OTT, nPort, nBaud);
            nids.RemoveAll();
            CString text;
            text.Format("Checking COM%d, %ld baud...", nPort + 1, static_cast<long>(nBaud));
            m_portInfo.ShowProgressMsg(text);
            if (TryParmList(nids))
                return TRUE;
            wait.Restore();
        }
    }
    return FALSE;
}

BOOL CPortScanner::ScanForDevice(Preset preset, Cursor cursor)
{
    std::optional<CWaitCursor> wait;
    if (cursor == Cursor::Wait)
        wait.emplace();
    CDWordArray ports;
    PortsToTry(ports);
    for (int i = 0; i < ports.GetSize(); ++i) {
        const int nPort = static_cast<int>(ports.GetAt(i));
        ApplyPreset(preset, nPort, preset == Preset::Logger ? kLoggerBaud : kDataSrcBaud);
        CString text;
        text.Format("Checking COM%d...", nPort + 1);
        m_portInfo.ShowProgressMsg(text);
        if (PreparePort() && m_dataSrc.DetectDevicePresent())
            return TRUE;
        if (IsCancelled())
            return FALSE;
        if (wait)
            wait->Restore();
    }
    return FALSE;
}

BOOL CPortScanner::ScanOTTForDevice()
{
    CDWordArray ports;
    PortsToTry(ports);
    CDWordArray bauds;
    BaudsToTry(bauds);
    for (int i = 0; i < ports.GetSize(); ++i) {
        const int nPort = static_cast<int>(ports.GetAt(i));
        for (int b = 0; b < bauds.GetSize(); ++b) {
            const int nBaud = static_cast<int>(bauds.GetAt(b));
            ApplyPreset(Preset::OTT, nPort, nBaud);
            CString text;
            text.Format("Checking COM%d %ld baud...", nPort + 1, static_cast<long>(nBaud));
            m_portInfo.ShowProgressMsg(text);
            if (PreparePort() && m_dataSrc.DetectDevicePresent())
                return TRUE;
            if (IsCancelled())
                return FALSE;
        }
    }
    return FALSE;
}

BOOL CPortScanner::SetupDeviceOnPort()
{
    if (!PreparePort())
        return FALSE;
    return m_dataSrc.WrDevSetupScript();
}
