// The new-device wizard's side of the project: the command that runs the
// wizard and adds the device it created, and the adding itself.

#include "project/CQuorixDoc.h"

#include "core/CDebugObj.h"
#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CDataSrcSchedule.h"
#include "datasrc/CDataStorage.h"
#include "model/CBaseDevConfig.h"
#include "model/CCreateDevContext.h"
#include "project/CProjectServices.h"

#include <memory>

namespace {

constexpr UINT kNotSupportedID = 62683;
constexpr const char* kNotSupported =
    "This device is not supported in this version of Quorix.  Please contact Korvane for driver update.";
constexpr UINT kNoIODeviceID = 62493;
constexpr const char* kNoIODevice = "Unable to initialize I/O device.";
constexpr UINT kNoParmSetID = 62472;
constexpr const char* kNoParmSet = "Unable to set parameter.";
constexpr UINT kNoParmVerifyID = 62471;
constexpr const char* kNoParmVerify = "Unable to verify device parameter list.";
constexpr UINT kNoStorageID = 62490;
constexpr const char* kNoStorage = "Unable to create data storage.  Data logging will be DISABLE.";

// The SonTek ADV keeps no log of its own.
constexpr DWORD kTypeSontekADV = 0x10483;
constexpr DWORD kTypeImport = 0x10703;

CString LoadText(UINT nID, const char* fallback)
{
    CString text;
    if (!text.LoadString(nID))
        text = fallback;
    return text;
}

// The wizard's type ranges this program has drivers for.
struct TypeRange {
    DWORD dwFirst;
    DWORD dwLast;
};

constexpr TypeRange kSupportedTypes[] = {
    {0x10080, 0x10086}, {0x10100, 0x10101}, {0x10180, 0x10185}, {0x10200, 0x10201}, {0x10280, 0x10281},
    {0x10480, 0x10484}, {0x10500, 0x10501}, {0x10580, 0x10580}, {0x10600, 0x10600}, {0x10680, 0x10680},
    {0x10700, 0x10703}, {0x10780, 0x10780}, {0x10800, 0x10800}, {0x10880, 0x10880},
};

// A configuration that has no log interval asks for no logging.
int NewLogInterval(const CBaseDataSrc& dataSrc, int nIntervalSec)
{
    if (dataSrc.GetDevType() == kTypeSontekADV)
        return 0;
    const CBaseDevConfig* pConfig = dataSrc.GetDevConfig();
    if (pConfig != nullptr && pConfig->GetLogInterval() == CBaseDevConfig::NoLogInterval)
        return 0;
    return nIntervalSec;
}

} // namespace

BOOL CQuorixDoc::IsSupportedWizardType(DWORD dwType)
{
    for (const TypeRange& range : kSupportedTypes)
        if (dwType >= range.dwFirst && dwType <= range.dwLast)
            return TRUE;
    return FALSE;
}

BOOL CQuorixDoc::AddNewDataSrc(CBaseDataSrc* pDataSrc, CCreateDevContext* pContext)
{
    if (pDataSrc == nullptr || pContext == nullptr)
        return FALSE;
    if (!pDataSrc->InitializeIODevice()) {
        DocMessageBox(LoadText(kNoIODeviceID, kNoIODevice), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    pDataSrc->SetName(pContext->m_strName);
    const int nInterval = pContext->m_nIntervalSec;
    pDataSrc->setSampleInterval(nInterval);
    pDataSrc->setLogInterval(NewLogInterval(*pDataSrc, nInterval));
    const int nRingSize = nInterval > 0 ? m_nDispDurationSec / nInterval : kDefaultQueueSamples;
    if (!pDataSrc->SetDeviceParmList(pContext->m_ParmProps, nRingSize > 0 ? nRingSize : kDefaultQueueSamples)) {
        DocMessageBox(LoadText(kNoParmSetID, kNoParmSet), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (pDataSrc->GetParmObjCount() == 0) {
        DocMessageBox(LoadText(kNoParmVerifyID, kNoParmVerify), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    CDataStorage* pStorage = CreateDataStorage(pDataSrc);
    if (!pStorage->IsOpen())
        DocMessageBox(LoadText(kNoStorageID, kNoStorage), MB_OK | MB_ICONEXCLAMATION);
    m_DataSrcArray.Add(pDataSrc);
    m_StorageArray.Add(pStorage);
    return TRUE;
}

BOOL CQuorixDoc::AddWizardDevice(DWORD dwType, CBaseDataSrc* pDataSrc, CCreateDevContext& context)
{
    std::unique_ptr<CBaseDataSrc> pOwned(pDataSrc);
    if (!IsSupportedWizardType(dwType)) {
        DocMessageBox(LoadText(kNotSupportedID, kNotSupported), MB_OK);
        return FALSE;
    }
    if (!AddNewDataSrc(pOwned.get(), &context))
        return FALSE;
    CBaseDataSrc* pAdded = pOwned.release();
    // An import source reads its files when told to, not on a schedule.
    if (dwType == kTypeImport)
        if (CInterrogateSchedule* pSchedule = pAdded->GetInterrogateSch())
            pSchedule->SetEnabled(FALSE);
    return TRUE;
}

int CQuorixDoc::AddNewDevice()
{
    if (!BeginSetup())
        return 0;
    const int nBefore = GetDataSrcCount();
    GetProjectServices().RunNewDeviceWizard(*this);
    const int nResult = GetDataSrcCount() > nBefore ? 1 : 0;
    if (nResult != 0) {
        SaveProject();
        UpdateAllViews(nullptr, kHintDeviceAdded);
        if (!m_bReportDoc)
            AnnounceNewDevice();
    }
    EndSetup();
    return nResult;
}
