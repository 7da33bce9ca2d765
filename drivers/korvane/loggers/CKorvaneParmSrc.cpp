// The logger-family parameter source: construction, the channel, the
// identification and detection of a new device, and the derived parameters
// a device gets by itself.

#include "drivers/korvane/loggers/CKorvaneParmSrc.h"

#include "drivers/korvane/loggers/C420maConfig.h"
#include "drivers/korvane/loggers/C420maConfigPtrArray.h"
#include "drivers/korvane/loggers/CKorvaneConfig.h"
#include "drivers/korvane/loggers/DevNodeV2ProgBuilder.h"
#include "drivers/korvane/loggers/KS230ProfileProgrammer.h"

#include "comm/CCommOrra.h"
#include "comm/CProgressDisplay.h"
#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/CWaitCursor.h"
#include "core/SleepWithMessages.h"
#include "model/CCreateDevContext.h"
#include "model/CKVParm.h"
#include "model/CParmNID.h"

#include <vector>

IMPLEMENT_SERIAL(CKorvaneParmSrc, CBaseParmSrc, 1)

namespace {

// Identification gives a device three chances, a second apart.
constexpr int kIdentifyAttempts = 3;
constexpr DWORD kKorvaneParmSrcRetryPauseMs = 1000;

// Groups of the automatic derived parameters and of their inputs.
constexpr int kRatioInputGroupA = 37;
constexpr int kRatioInputGroupA2 = 540;
constexpr int kRatioInputGroupB = 41;
constexpr int kRatioGroup = 480;
constexpr int kRatioGroup2 = 481;
constexpr DWORD kRatioNID = 0x1E00000;  // group 480, for a group-37 input
constexpr DWORD kRatioNID2 = 0x1E10000; // group 481, for a group-540 input
constexpr int kKorvaneParmSrcEvaporationInputGroup = 60;
constexpr int kEvaporationInputGroup2 = 124;
constexpr int kEvaporationGroup = 197;
constexpr int kEvaporationGroup2 = 198;
constexpr DWORD kEvaporationNID = 0xC50002;  // group 197, for a group-60 input
constexpr DWORD kEvaporationNID2 = 0xC60002; // group 198, for a group-124 input

// The context switch of the new-device wizard that asks for the evaporation
// parameters as well.
BOOL IsEvaporationRequested(const CCreateDevContext& context)
{
    return context.m_nAux5 != 0 ? TRUE : FALSE;
}

// The context's sensor list, when the creating page handed one.
C420maConfigPtrArray* ContextSensorList(const CCreateDevContext& context)
{
    return DYNAMIC_DOWNCAST(C420maConfigPtrArray, context.m_pDevConfig);
}

void AddDerived(CDeriveParmPtrArray& parms, DWORD dwNID, std::initializer_list<int> inputs)
{
    auto pParm = std::make_unique<CDeriveParm>();
    pParm->SetNID(dwNID);
    pParm->SetBuildKind(CDeriveParm::kBuildByGroup);
    for (int nInput : inputs)
        pParm->GetInputIndexes().Add(static_cast<DWORD>(nInput));
    parms.Add(pParm.release());
}

} // namespace

COrraLinkHolder::COrraLinkHolder() = default;

COrraLinkHolder::~COrraLinkHolder() = default;

CCommOrra* COrraLinkHolder::get() const
{
    if (!m_pLink && !m_bRemoved) {
        m_pLink = std::make_unique<CCommOrra>();
        if (m_pPendingPortInfo) {
            m_pLink->CopyPortInfo(*m_pPendingPortInfo);
            m_pPendingPortInfo.reset();
        }
    }
    return m_pLink.get();
}

void COrraLinkHolder::reset()
{
    m_pLink.reset();
    m_pPendingPortInfo.reset();
    m_bRemoved = true;
}

void COrraLinkHolder::TakePortInfo(const CCommPortInfo& info)
{
    if (m_pLink) {
        m_pLink->CopyPortInfo(info);
        return;
    }
    if (m_bRemoved)
        return;
    if (!m_pPendingPortInfo)
        m_pPendingPortInfo = std::make_unique<CCommPortInfo>();
    m_pPendingPortInfo->Copy(info);
}

CKorvaneParmSrc::CKorvaneParmSrc()
{
    // Loggers and the sensors on them list their channels when asked.
    m_bCanDetect = 1;
    CDevNodeV2ProgBuilder::Register();
    CKS230ProfileProgrammer::Register();
}

CKorvaneParmSrc::~CKorvaneParmSrc()
{
    // A channel left open by an interrupted operation is closed with the
    // source; the members delete themselves after.
    CCommOrra* pLink = m_pComm.IfMade();
    if (pLink != nullptr && isCommOpen(pLink))
        doCloseCommChannel(pLink);
}

BYTE* CKorvaneParmSrc::GetRecordBuffer() const
{
    if (!m_pRecordBuffer) {
        m_pRecordBuffer = std::make_unique<BYTE[]>(kRecordBufferSize);
        m_pRecordBuffer[0] = 0;
        m_pRecordBuffer[1] = 0;
        m_pRecordBuffer[2] = static_cast<BYTE>(kRecordBufferCapacity & 0xFF);
        m_pRecordBuffer[3] = static_cast<BYTE>(kRecordBufferCapacity >> 8);
    }
    return m_pRecordBuffer.get();
}

void CKorvaneParmSrc::ReportError(LPCTSTR operation, LPCTSTR text)
{
    CString line;
    line.Format("CKorvaneParmSrc::%s() - %s", operation, text);
    GetDebugObj().DiagLine(line);
    GetLogFile().Log(line);
}

void CKorvaneParmSrc::ShowStatusLine(LPCTSTR text)
{
    if (CProgressDisplay* pWnd = GetStatusWnd())
        pWnd->SetMsg(2, text);
}

CKorvaneConfig* CKorvaneParmSrc::GetKorvaneConfig() const
{
    return DYNAMIC_DOWNCAST(CKorvaneConfig, m_pDevConfig);
}

CKorvaneConfig* CKorvaneParmSrc::RequireConfig(LPCTSTR operation) const
{
    CKorvaneConfig* pConfig = GetKorvaneConfig();
    if (pConfig == nullptr)
        ReportError(operation, "NULL device configuration.");
    return pConfig;
}

// ---- The communication channel

BOOL CKorvaneParmSrc::openCommChannel()
{
    return m_pComm ? doOpenCommChannel(m_pComm.get()) : FALSE;
}

BOOL CKorvaneParmSrc::closeCommChannel()
{
    return m_pComm ? doCloseCommChannel(m_pComm.get()) : FALSE;
}

BOOL CKorvaneParmSrc::isCommChannelOpen()
{
    return isCommOpen(m_pComm.get());
}

CCommBase* CKorvaneParmSrc::getComm()
{
    return m_pComm.get();
}

BOOL CKorvaneParmSrc::HasPort(LPCTSTR operation) const
{
    if (m_pComm)
        return TRUE;
    CString line;
    line.Format("CKorvaneParmSrc::%s() - NULL PORT.", operation);
    GetDebugObj().DiagLine(line);
    return FALSE;
}

BOOL CKorvaneParmSrc::initializeIODevice()
{
    if (!HasPort("initializeIODevice"))
        return FALSE;
    m_pComm.TakePortInfo(m_PortInfo);
    return TRUE;
}

// ---- Identification

BOOL CKorvaneParmSrc::RetryWithPause(int nAttempts, CProgressDisplay* pWnd, const Command& command)
{
    BOOL bResult = FALSE;
    for (int nAttempt = 1; nAttempt <= nAttempts; ++nAttempt) {
        bResult = command();
        if (bResult || nAttempt == nAttempts)
            break;
        if (pWnd != nullptr && pWnd->CheckCancel())
            break;
        if (!SleepWithMessages(kKorvaneParmSrcRetryPauseMs))
            break; // the program is closing
        GetDebugObj().DiagLine("Retry...");
    }
    return bResult;
}

BOOL CKorvaneParmSrc::PollDevIDEx(WORD* pDeviceID, CProgressDisplay* pWnd)
{
    GetDebugObj().DiagLine("PollDevIDEx...");
    CKorvaneConfig* pConfig = RequireConfig("PollDevIDEx");
    if (pConfig == nullptr || !m_pComm)
        return FALSE;
    WORD wDeviceID = 0;
    WORD wModel = 0;
    WORD wBuild = 0;
    WORD wHardware = 0;
    int nAddress = DeviceAddress();
    const BOOL bAnswered = RetryWithPause(kIdentifyAttempts, pWnd, [&] {
        return m_pComm->IdentifyDevice(wDeviceID, wModel, wBuild, wHardware, nAddress);
    });
    if (!bAnswered)
        return FALSE;
    TakeIdentity(*pConfig, wModel, wBuild, wHardware);
    SetDeviceAddress(static_cast<DWORD>(nAddress));
    pConfig->SetFlag(CKorvaneConfig::FlagConfigRead, TRUE);
    if (pDeviceID != nullptr)
        *pDeviceID = wDeviceID;
    return TRUE;
}

void CKorvaneParmSrc::TakeIdentity(CKorvaneConfig& config, WORD wModel, WORD wBuild, WORD wHardware)
{
    // The smart sensors have always kept the identification's last field
    // as their firmware and the build field as their hardware revision;
    // their pages and log roads go by those two.
    config.m_wModel = wModel;
    config.m_wHardwareRev = wBuild;
    config.m_wFirmware = wHardware;
}

BOOL CKorvaneParmSrc::PollDevice()
{
    return PollDevIDEx(nullptr, nullptr);
}

BOOL CKorvaneParmSrc::PollOnOwnChannel(LPCTSTR operation)
{
    if (!HasPort(operation) || !openCommChannel())
        return FALSE;
    const BOOL bResult = PollDevice();
    closeCommChannel();
    return bResult;
}

BOOL CKorvaneParmSrc::detectDevicePresent()
{
    return PollOnOwnChannel("detectDevicePresent");
}

BOOL CKorvaneParmSrc::RdDevIDAndConfig()
{
    return PollOnOwnChannel("RdDevIDAndConfig");
}

BOOL CKorvaneParmSrc::rdDeviceParmValues(CDWordArray& /*values*/)
{
    return FALSE;
}

BOOL CKorvaneParmSrc::listDeviceParms(CDWordArray& /*nids*/, CCreateDevContext* /*pContext*/)
{
    return FALSE;
}

BOOL CKorvaneParmSrc::ProgramPelk(CCreateDevContext* /*pContext*/)
{
    return FALSE;
}

// ---- Detection of a new device

void CKorvaneParmSrc::addDeviceParmProps(CCreateDevContext& context, const CDWordArray& nids)
{
    for (int i = 0; i < nids.GetSize(); ++i) {
        auto pProp = std::make_unique<CParmProp>();
        pProp->m_dwNID = nids.GetAt(i);
        pProp->m_nFlag = 0;
        context.m_ParmProps.Add(pProp.release());
    }
}

BOOL CKorvaneParmSrc::detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext)
{
    if (pContext == nullptr) {
        GetDebugObj().DiagLine("CKorvaneParmSrc::detectDeviceParmList() - NULL CreateDevContext arg.");
        return FALSE;
    }
    if (!HasPort("detectDeviceParmList") || !openCommChannel())
        return FALSE;
    CWaitCursor wait;
    if (C420maConfigPtrArray* pSensors = ContextSensorList(*pContext)) {
        if (!setupSDI12Sensors(*pSensors)) {
            closeCommChannel();
            return FALSE;
        }
    }
    pContext->m_ParmProps.RemoveAll();
    nids.RemoveAll();

    BOOL bResult = PollDevice();
    if (bResult)
        bResult = listDeviceParms(nids, pContext);
    if (bResult) {
        bResult = ProgramPelk(pContext);
        if (!bResult)
            GetDebugObj().DiagLine("CKorvaneParmSrc::detectDeviceParmList() - Fail setting log interval.");
    }
    m_DevNIDs.RemoveAll();
    if (bResult) {
        addDeviceParmProps(*pContext, nids);
        buildAutoDerivedParms(nids, IsEvaporationRequested(*pContext));
        CDWordArray derivedNIDs;
        for (int i = 0; i < m_DerivedParms.GetSize(); ++i)
            derivedNIDs.Add(m_DerivedParms.GetAt(i)->GetNID());
        addDeviceParmProps(*pContext, derivedNIDs);
        m_DevNIDs.Copy(nids);
        m_DevNIDs.Append(derivedNIDs);
    }
    // The references are made anew by buildDeviceParmList.
    m_ParmRefs.DeleteAll();
    closeCommChannel();
    return bResult;
}

// ---- Derived parameters

BOOL CKorvaneParmSrc::addDerivedParm(CDeriveParm* pParm)
{
    if (pParm == nullptr)
        return FALSE;
    m_DerivedParms.Add(pParm);
    return TRUE;
}

void CKorvaneParmSrc::buildAutoDerivedParms(const CDWordArray& nids, BOOL bEvaporation)
{
    m_DerivedParms.DeleteAll();

    // Ratio of a group-37 or group-540 value to the first group-41 value;
    // a list that already holds a ratio gets none.
    std::vector<int> ratioInputs;
    int nFirstGroupB = -1;
    bool bHasRatio = false;
    for (int i = 0; i < nids.GetSize() && !bHasRatio; ++i) {
        const int nGroup = GetNIDGroupIndex(nids.GetAt(i));
        if (nGroup == kRatioGroup || nGroup == kRatioGroup2)
            bHasRatio = true;
        else if (nGroup == kRatioInputGroupA || nGroup == kRatioInputGroupA2)
            ratioInputs.push_back(i);
        else if (nGroup == kRatioInputGroupB && nFirstGroupB < 0)
            nFirstGroupB = i;
    }
    if (!bHasRatio && nFirstGroupB >= 0) {
        for (int nInput : ratioInputs) {
            const bool bGroupA = GetNIDGroupIndex(nids.GetAt(nInput)) == kRatioInputGroupA;
            AddDerived(m_DerivedParms, bGroupA ? kRatioNID : kRatioNID2, {nInput, nFirstGroupB});
        }
    }
    if (!bEvaporation)
        return;

    // Evaporation from a pan level; a list that already holds one gets none.
    std::vector<int> panInputs;
    for (int i = 0; i < nids.GetSize(); ++i) {
        const int nGroup = GetNIDGroupIndex(nids.GetAt(i));
        if (nGroup == kEvaporationGroup || nGroup == kEvaporationGroup2)
            return;
        if (nGroup == kKorvaneParmSrcEvaporationInputGroup || nGroup == kEvaporationInputGroup2)
            panInputs.push_back(i);
    }
    for (int nInput : panInputs) {
        const bool bFirstKind = GetNIDGroupIndex(nids.GetAt(nInput)) == kKorvaneParmSrcEvaporationInputGroup;
        AddDerived(m_DerivedParms, bFirstKind ? kEvaporationNID : kEvaporationNID2, {nInput});
    }
}

BOOL CKorvaneParmSrc::hasEvaporationParm() const
{
    for (int i = 0; i < m_DerivedParms.GetSize(); ++i) {
        const int nGroup = GetNIDGroupIndex(m_DerivedParms.GetAt(i)->GetNID());
        if (nGroup == kEvaporationGroup || nGroup == kEvaporationGroup2)
            return TRUE;
    }
    return FALSE;
}
