// Device creation: the data source of a new device, made for its type,
// detected on the port the wizard chose, and handed back to the wizard; and
// the project setup wizard with the storages it leaves behind.

#include "project/CQuorixDoc.h"
#include "project/DeviceCreationText.h"

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/NewDevTypes.h"

#include "drivers/base/CBaseParmSrc.h"

#include "comm/CCommConnection.h"
#include "comm/CCommOption.h"
#include "comm/CCommPortInfo.h"
#include "comm/CProgressDisplay.h"
#include "comm/ComPortProbe.h"
#include "core/CDebugObj.h"
#include "core/CWaitCursor.h"
#include "model/BuiltinSensorTables.h"
#include "platform/win/WinUser.h"
#include "protocols/CCommWXT510.h"

namespace {

constexpr CreationText kCheckingPorts = {62699, "Checking COM port..."};
constexpr CreationText kCheckingPort = {62698, "Checking COM%d..."};
constexpr CreationText kNotFound = {
    62700, "Quorix did not find any %s connected your PC COM ports.  Please make sure the instrument is turned ON "
           "and securely connected to your PC and no other program is using the COM port that the instrument "
           "connected to."};
constexpr CreationText kNoDetection = {62685, "Unable to detect device parameter."};
constexpr CreationText kNoParameters = {62686, "No device parameters detected."};
constexpr const char* kUserCancelled = "User Cancelled";
// The creation type of the WXT510 weather transmitter.
constexpr DWORD kWXT510CreationType = 0x10201;

// A type made under the device-library id of its model (a sonde, a
// Pelk) speaks with the texts of its catalogue entry.
CString DevTypeText(DWORD dwType, int nKind)
{
    return GetDevTypeText(static_cast<int>(NewDevTextType(dwType)), nKind);
}

// The type's caption and waiting text, and the port search, in a box whose
// Cancel is not pressed yet.
void ShowSearchStarting(CProgressDisplay& progress, DWORD dwType)
{
    progress.SetMsg(0, DevTypeText(dwType, DEVTYPE_TEXT_CAPTION));
    progress.SetMsg(2, DevTypeText(dwType, DEVTYPE_TEXT_MESSAGE));
    progress.SetMsg(1, LoadCreationText(kCheckingPorts));
    progress.ShowProgressWindow(TRUE);
    progress.ResetCancel();
}

// The connection's first hop is the computer's own serial port: the
// device answers there in its own protocol, with no logger, modem or
// network between.
bool IsOnComputerPort(const CCommOption* pOption)
{
    const CCommConnection* pFirst = pOption != nullptr ? pOption->GetConnection(0) : nullptr;
    return pFirst == nullptr || pFirst->GetType() == CONN_DIRECT;
}

// Where the device was looked for: the COM port, or the address of a
// network link, with the way through when it is not the computer's port
// ("COM2 (Through Pelk)").
CString CreationPlace(const CCommPortInfo& portInfo, const CCommOption* pOption)
{
    const CCommConnection* pFirst = pOption != nullptr ? pOption->GetConnection(0) : nullptr;
    CString place = ComPortDisplayText(portInfo.GetPortIndex());
    if (pFirst != nullptr && pFirst->IsTcp())
        place.Format("%s:%d", pFirst->GetNumber().GetString(), pFirst->GetIPPort());
    if (!IsOnComputerPort(pOption))
        place += " (" + GetConnTypeName(pFirst->GetType(), CONN_NAME_THROUGH) + ")";
    return place;
}

// A WXT510 on the computer's port is looked for on every COM port, and
// switched to its polled RS-232 mode when it is found in SDI-12 mode; the
// port settings then name its port at the RS-232 preset. One reached
// through a logger, a modem or the network is not on those ports: it is
// detected on the port and the way the user chose. FALSE when none was
// found or it stayed in SDI-12 mode, in which it cannot be polled; place
// and failure then say where it was looked for and what went wrong.
BOOL FindWXT510ForCreation(CCommPortInfo& portInfo, const CCommOption* pOption, CProgressDisplay* pProgress,
                           CString& place, CString& failure)
{
    if (!IsOnComputerPort(pOption))
        return TRUE;
    int bSwitch = 1;
    if (!FindWXT510Port(portInfo, bSwitch, pProgress)) {
        place.Empty();
        for (WORD nPort : GetDetectedComPorts())
            place += (place.IsEmpty() ? "" : ", ") + ComPortDisplayText(nPort);
        failure = place.IsEmpty() ? "No COM port detected." : "No WXT510/WXT520 answered.";
        return FindWXT510Fallback(portInfo);
    }
    if (bSwitch) {
        place = ComPortDisplayText(portInfo.GetPortIndex());
        failure = "The WXT510/WXT520 stayed in SDI-12 mode.";
        return FALSE;
    }
    portInfo.SetDefaultsWXT510(portInfo.GetPortIndex());
    return TRUE;
}

} // namespace

CBaseDataSrc* CQuorixDoc::CreateDataSrc(CCreateDevContext* pContext)
{
    if (pContext == nullptr) {
        GetDebugObj().DiagLine("CQuorixDoc::CreateDataSrc(): No creation context.");
        return nullptr;
    }
    const NewDevType* pType = FindNewDevType(GetNewDevFactoryType(pContext->m_dwDevNID));
    if (pType == nullptr) {
        GetDebugObj().DiagLine("CQuorixDoc::CreateDataSrc(): Unsupported device.");
        return nullptr;
    }
    CRuntimeClass* pClass = pType->pClass;
    if (GetProjectServices().IsSimulationMode()) {
        pClass = pType->pSimClass;
        if (pClass == nullptr) {
            DocMessageBox(LoadCreationText(pType->nSimRefusalID, pType->simRefusal), MB_OK);
            pContext->m_bFailureShown = TRUE;
            return nullptr;
        }
    }
    CObject* pObject = pClass->CreateObject();
    auto* pDataSrc = DYNAMIC_DOWNCAST(CBaseDataSrc, pObject);
    if (pDataSrc == nullptr) {
        delete pObject;
        GetDebugObj().DiagLine("CQuorixDoc::CreateDataSrc(): Unsupported device.");
        return nullptr;
    }
    if (pType->bSelectsParms)
        return CreateWithParmSelection(pContext, pDataSrc);
    return SetupNewDataSrc(pContext, pDataSrc);
}

CBaseDataSrc* CQuorixDoc::CreateWithParmSelection(CCreateDevContext* pContext, CBaseDataSrc* pDataSrc)
{
    CDWordArray selected;
    if (!GetProjectServices().SelectNewDeviceParms(selected) || selected.GetSize() == 0)
        return DiscardNewDataSrc(pContext, pDataSrc);
    if (SetupNewDataSrc(pContext, pDataSrc) == nullptr)
        return nullptr;
    if (!ApplySelectedParmIDs(*pContext, selected))
        return DiscardNewDataSrc(pContext, pDataSrc);
    return pDataSrc;
}

BOOL CQuorixDoc::ApplySelectedParmIDs(CCreateDevContext& context, const CDWordArray& selected)
{
    CParmPropPtrArray& detected = context.m_ParmProps;
    if (detected.GetSize() != selected.GetSize()) {
        CString text;
        text.Format("The number of parameters entered (%d) is not the same as the number of parameters programmed "
                    "in the LogoSens (%d).",
                    static_cast<int>(selected.GetSize()), static_cast<int>(detected.GetSize()));
        DocMessageBox(text, MB_OK);
        context.m_bFailureShown = TRUE;
        return FALSE;
    }
    for (int i = 0; i < detected.GetSize(); ++i)
        detected.GetAt(i)->m_dwNID = selected.GetAt(i);
    return TRUE;
}

CBaseDataSrc* CQuorixDoc::DiscardNewDataSrc(CCreateDevContext* pContext, CBaseDataSrc* pDataSrc)
{
    if (pContext->m_pDataSrc == pDataSrc)
        pContext->m_pDataSrc = nullptr;
    delete pDataSrc;
    return nullptr;
}

CProgressDisplay* CQuorixDoc::GetCreationProgress(const CCreateDevContext& context) const
{
    CProgressDisplay* pOwn = context.m_pPortInfo != nullptr ? context.m_pPortInfo->GetMsgDlg() : nullptr;
    return pOwn != nullptr ? pOwn : m_pProgressDlg.get();
}

CBaseDataSrc* CQuorixDoc::SetupNewDataSrc(CCreateDevContext* pContext, CBaseDataSrc* pDataSrc)
{
    if (pContext == nullptr || pDataSrc == nullptr) {
        delete pDataSrc;
        return nullptr;
    }
    const DWORD dwType = pContext->m_dwDevNID;
    pDataSrc->SetDevType(dwType);
    pDataSrc->createParmSrc();
    CWaitCursor wait;

    // Without port settings there is no port to find the device on.
    if (pContext->m_pPortInfo == nullptr) {
        GetDebugObj().DiagLine("CQuorixDoc::SetupNewDataSrc(): No port settings.");
        DocMessageBox(LoadCreationText(kNoIODeviceText), MB_OK);
        pContext->m_bFailureShown = TRUE;
        return DiscardNewDataSrc(pContext, pDataSrc);
    }

    CCommPortInfo& portInfo = *pContext->m_pPortInfo;
    if (portInfo.GetMsgDlg() == nullptr)
        portInfo.SetMsgDlg(m_pProgressDlg.get()); // it stays there for the wizard's later steps
    CProgressDisplay* pProgress = portInfo.GetMsgDlg();
    // The document's own box is hidden again at the end, also when an
    // earlier creation left it in the port settings.
    const BOOL bDocumentBox = pProgress != nullptr && pProgress == m_pProgressDlg.get();
    if (pProgress != nullptr)
        ShowSearchStarting(*pProgress, dwType);

    // The detection waits for the device with the window events running:
    // the tick and the interrogation commands keep off the ports meanwhile,
    // as they do while the user edits the project.
    pContext->m_pDataSrc = pDataSrc;
    const BOOL bWasSetup = m_bSetup;
    m_bSetup = TRUE;
    CString place;
    CString failure;
    int nOk = dwType != kWXT510CreationType ||
                      FindWXT510ForCreation(portInfo, pContext->m_pCommOption, pProgress, place, failure)
                  ? DetectOnPort(pContext, failure)
                  : 0;
    m_bSetup = bWasSetup;
    const BOOL bCancelled = pProgress != nullptr && pProgress->CheckCancel();
    if (!nOk || bCancelled) {
        if (place.IsEmpty())
            place = CreationPlace(portInfo, pContext->m_pCommOption);
        ReportCreationFailure(*pContext, bCancelled, place, failure);
        pContext->m_ParmProps.RemoveAll();
        nOk = 0;
    } else if (CBaseParmSrc* pParmSrc = pDataSrc->GetParmSrc()) {
        pParmSrc->SetStatusWnd(m_pProgressDlg.get());
    }

    CBaseDataSrc* pResult = pDataSrc;
    if (!nOk) {
        pResult = DiscardNewDataSrc(pContext, pDataSrc);
    } else if (pContext->m_ParmProps.GetSize() == 0) {
        DocMessageBox(DevTypeText(dwType, DEVTYPE_TEXT_NOTDETECTED), MB_OK);
    }
    if (bDocumentBox)
        HideMsgDlg();
    return pResult;
}

// One message for a device that could not be set up: a cancel is only
// that; otherwise the device and where it was looked for, what went wrong,
// and what the user can check.
void CQuorixDoc::ReportCreationFailure(CCreateDevContext& context, BOOL bCancelled, const CString& place,
                                       const CString& failure)
{
    context.m_bFailureShown = TRUE;
    if (bCancelled) {
        DocMessageBox(kUserCancelled, MB_OK);
        return;
    }
    const CString device = DevTypeText(context.m_dwDevNID, DEVTYPE_TEXT_SHORTNAME);
    CString text;
    text.Format("%s on %s: %s\n\n", device.GetString(), place.GetString(),
                failure.IsEmpty() ? "No answer." : failure.GetString());
    CString notFound;
    notFound.Format(LoadCreationText(kNotFound), device.GetString());
    DocMessageBox(text + notFound, MB_OK);
}

int CQuorixDoc::DetectOnPort(CCreateDevContext* pContext, CString& failure)
{
    if (pContext == nullptr || pContext->m_pDataSrc == nullptr || pContext->m_pPortInfo == nullptr) {
        GetDebugObj().DiagLine("CQuorixDoc::DetectOnPort(): No data source or port settings.");
        return 0;
    }
    CCommPortInfo& portInfo = *pContext->m_pPortInfo;
    const BOOL bOwnBox = portInfo.GetMsgDlg() == nullptr;
    CProgressDisplay* pProgress = GetCreationProgress(*pContext);
    if (pProgress != nullptr) {
        CString checking;
        checking.Format(LoadCreationText(kCheckingPort), portInfo.GetPortIndex() + 1);
        pProgress->SetMsg(1, checking);
    }

    CBaseDataSrc& dataSrc = *pContext->m_pDataSrc;
    dataSrc.SetDeviceID(static_cast<WORD>(pContext->m_nUniqueID));
    // The device unique id names the device's data files: a second device
    // left at the default id would write into the first one's files when
    // their parameters coincide.
    if (pContext->m_nUniqueID > 0)
        dataSrc.SetDevUniqueID(pContext->m_nUniqueID);
    dataSrc.SetDeviceAddress(static_cast<DWORD>(pContext->m_nDevAddr));
    dataSrc.SetPortInfo(portInfo);
    if (pContext->m_pCommOption != nullptr)
        dataSrc.SetCommOption(*pContext->m_pCommOption);

    int nResult = 0;
    if (!dataSrc.InitializeIODevice()) {
        failure = LoadCreationText(kNoIODeviceText.nID, kNoIODeviceText.text);
    } else if (!dataSrc.detectDeviceParmList(pContext->m_ParmNIDs, pContext)) {
        failure = LoadCreationText(kNoDetection.nID, kNoDetection.text);
    } else if (pContext->m_ParmProps.GetSize() == 0) {
        failure = LoadCreationText(kNoParameters.nID, kNoParameters.text);
    } else {
        nResult = 1;
    }
    if (bOwnBox)
        HideMsgDlg();
    return nResult;
}

// ---- The project setup wizard

int CQuorixDoc::RunProjectSetupWizard()
{
    const INT_PTR nEnd = GetProjectServices().RunProjectSetupSheet(*this);
    const BOOL bFinished = nEnd == kWizardFinished;
    // A wizard cancelled after it added a device leaves that device
    // without a storage: every storage is made again then too.
    if (bFinished || m_StorageArray.GetSize() != m_DataSrcArray.GetSize())
        RebuildStorages();
    return bFinished ? 1 : 0;
}

void CQuorixDoc::OnSetupDeviceWizard()
{
    if (!BeginSetupOrSayBusy())
        return;
    RunProjectSetupWizard();
    OnSaveDocument(GetPathName());
    RefreshSiteTree();
    EndSetup();
}

void CQuorixDoc::RebuildStorages()
{
    DeleteStorages();
    // As when the project opens: one listing of the month folders serves
    // every storage's search for its last records.
    const CMonthFolderListing listing(*this);
    for (int i = 0; i < GetDataSrcCount(); ++i) {
        CDataStorage* pStorage = CreateDataStorage(GetDataSrc(i));
        if (!pStorage->IsOpen())
            DocMessageBox(LoadCreationText(kNoStorageText), MB_OK | MB_ICONEXCLAMATION);
        m_StorageArray.Add(pStorage);
    }
}
