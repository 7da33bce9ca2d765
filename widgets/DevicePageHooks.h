#pragma once
// How the shell runs the device windows that live above it: the parameter
// property dialog, the project's clock auto-sync dialog, the SDI-12
// terminal, the instrument test dialogs of the Advanced menu and the MAWS
// communication diagnostic and parameters dialogs. The program registers
// them at start-up (setup/device/DevicePages.h); until then each is
// reported as not available.

#include "platform/afx/AfxTypes.h"

class CBaseDataSrc;
class CCommModbus;
class CInterrogateSch;
class CQuorixDoc;
class CWnd;
struct CKiv2_SiteTreeAddr;

struct CDevicePageHooks {
    // OK when the dialog changed the addressed parameter.
    INT_PTR (*runParmDialog)(CQuorixDoc& doc, const CKiv2_SiteTreeAddr& addr) = nullptr;
    // Edits the working copy; IDOK when the user confirmed it.
    INT_PTR (*runAutoSyncRTCDialog)(CWnd* pParent, CInterrogateSch& working) = nullptr;
    // The loggers' sample and log interval dialog over the given seconds,
    // which it changes only on IDOK.
    INT_PTR (*runSampLogIntvDialog)(CWnd* pParent, int& nSampleSec, int& nLogSec) = nullptr;
    INT_PTR (*runSDI12Terminal)(CWnd* pParent) = nullptr;
    INT_PTR (*run6500Diag)(CWnd* pParent) = nullptr;
    INT_PTR (*run6500DataSrcDiag)(CWnd* pParent) = nullptr;
    // The dialog talks through the caller's link, which the caller deletes.
    INT_PTR (*runISCO2150Setup)(CWnd* pParent, CCommModbus* pLink) = nullptr;
    INT_PTR (*runISCODiag)(CWnd* pParent) = nullptr;
    INT_PTR (*runProbeCam)(CWnd* pParent) = nullptr;
    // The MAWS communication diagnostic on a COM port of its own.
    INT_PTR (*runMAWSDiag)(CWnd* pParent) = nullptr;
    // The MAWS parameters of a station of the project, the changes written
    // to it; IDOK when the user confirmed the dialog.
    INT_PTR (*runMAWSSetup)(CWnd* pParent, CBaseDataSrc& station) = nullptr;
};

void SetDevicePageHooks(const CDevicePageHooks& hooks);
const CDevicePageHooks& GetDevicePageHooks();
