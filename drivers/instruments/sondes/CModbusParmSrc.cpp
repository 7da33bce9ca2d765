#include "drivers/instruments/sondes/CModbusParmSrc.h"

#include "drivers/base/ParmSrcRecord.h"
#include "drivers/base/sampledb/CParmData.h"

#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/CTimeStampData.h"
#include "core/ShellServices.h"
#include "platform/win/WinUser.h"
#include "model/CCreateDevContext.h"
#include "model/CNonPNPConfig.h"
#include "model/CParmDB.h"
#include "model/ParmLibServices.h"

#include <bit>
#include <cstdint>

IMPLEMENT_SERIAL(CModbusParmSrc, CBaseParmSrc, 1)

namespace {

constexpr int kModbusFirstWithLists = 2;
// The most samples one poll logs as a set.
constexpr int kModbusMaxSampleSet = 32;

// A failure text of the source: the debug message box (debug switch on) and
// the diagnostic output, where a user who looks for the cause finds it.
void ModbusSrcReport(const CString& text)
{
    GetDebugObj().DebugMsgBox("%s", static_cast<LPCTSTR>(text));
    GetDebugObj().DiagLine(text);
}

// A reply that did not arrive: the operation and the link's result code.
void ModbusSrcReportRecvError(LPCTSTR operation, int nCode)
{
    GetDebugObj().DebugModbusErrorBox(operation, nCode);
    CString text;
    text.Format("%s - Error receiving Modbus respond.  Ecode=%d", operation, nCode);
    GetDebugObj().DiagLine(text);
}

// A reply line as the status bar shows it: without its line end.
CString ModbusSrcShownReply(const CString& reply)
{
    CString shown(reply);
    shown.TrimRight("\r\n");
    return shown;
}

// The device record the creation context points to: the parameters and
// log interval the user chose on the wizard's parameter page.
const CNonPNPConfig* ModbusSrcDeviceRecord(const CCreateDevContext* pContext)
{
    if (pContext == nullptr || pContext->m_pDevConfig == nullptr ||
        !pContext->m_pDevConfig->IsKindOf(RUNTIME_CLASS(CNonPNPConfig)))
        return nullptr;
    return static_cast<const CNonPNPConfig*>(pContext->m_pDevConfig);
}

} // namespace

CModbusParmSrc::CModbusParmSrc()
    : m_pConfig(std::make_unique<CModbusConfig>()), m_pComm(std::make_unique<CCommModbus>()),
      m_pDevice(std::make_unique<C6500Modbus>())
{
    m_bCanDetect = 1;
    m_pDevConfig = m_pConfig.get();
}

CModbusParmSrc::~CModbusParmSrc()
{
    if (m_pComm && m_pComm->IsOpen())
        m_pComm->Close();
    m_pDevConfig = nullptr;
}

void CModbusParmSrc::Serialize(CArchive& ar)
{
    CBaseParmSrc::Serialize(ar);
    initializeIODevice();
    const int nVersion = SerializeRecordVersion(ar, kRecordVersion);
    if (ar.IsStoring() || nVersion >= kModbusFirstWithLists) {
        GetConfig().Serialize(ar);
        m_Map.Serialize(ar);
    }
    if (!ar.IsStoring())
        createLogQueues(GetParmDataCount(), kParmLogQueueCapacity);
}

BOOL CModbusParmSrc::openCommChannel()
{
    return doOpenCommChannel(m_pComm.get());
}

BOOL CModbusParmSrc::closeCommChannel()
{
    return doCloseCommChannel(m_pComm.get());
}

BOOL CModbusParmSrc::isCommChannelOpen()
{
    return isCommOpen(m_pComm.get());
}

CCommBase* CModbusParmSrc::getComm()
{
    return m_pComm.get();
}

BOOL CModbusParmSrc::initializeIODevice()
{
    if (!m_pDevice)
        GetDebugObj().DebugMsgBox("initializeIODevice() - NULL DEVICE.");
    else
        m_pDevice->SetSlaveAddr(static_cast<int>(GetDevAddr()));
    if (!m_pComm)
        GetDebugObj().DebugMsgBox("initializeIODevice() - NULL PORT.");
    else
        m_pComm->CopyPortInfo(m_PortInfo);
    return m_pDevice || m_pComm ? TRUE : FALSE;
}

int CModbusParmSrc::getCommSuccessRate()
{
    const int nGood = m_pComm->GetNumGoodResp();
    const int nFailed = m_pComm->GetNumFailResp();
    if (nGood + nFailed == 0)
        return 100;
    return nGood * 100 / (nGood + nFailed);
}

BOOL CModbusParmSrc::verifyDeviceParmList(CDWordArray& nids)
{
    if (nids.GetSize() == 0)
        return TRUE;
    if (!openCommChannel())
        return FALSE;
    BOOL bResult = FALSE;
    CString reply;
    m_pComm->SendFrame(m_pDevice->BuildReadParmStatus(nids.GetSize()));
    if (!m_pComm->RecvFrame(reply)) {
        ModbusSrcReportRecvError("CModbusParmSrc::verifyDeviceParmList()", m_pComm->GetLastResult());
    } else {
        const int nGood = C6500Modbus::CountGoodParms(reply);
        if (nGood < 0) {
            GetDebugObj().StatusPrintf("Bad device respond '%s'.", static_cast<LPCTSTR>(ModbusSrcShownReply(reply)));
        } else if (nGood < nids.GetSize()) {
            const CString label = GetParmDB().GetNIDLabel(nids.GetAt(nGood));
            GetDebugObj().StatusPrintf("Unable to set parameter %d - %s", nGood, static_cast<LPCTSTR>(label));
        } else {
            bResult = TRUE;
        }
    }
    closeCommChannel();
    return bResult;
}

BOOL CModbusParmSrc::SetDeviceParmList(CDWordArray& nids)
{
    if (nids.GetSize() == 0)
        return TRUE;
    if (!openCommChannel())
        return FALSE;
    // The written list ends with code 0, the 6500's end mark; the caller's
    // list is given back as it came.
    nids.Add(0);
    const CString request = m_pDevice->BuildSetParmList(nids);
    nids.RemoveAt(nids.GetSize() - 1);
    m_pComm->SendFrame(request);

    BOOL bResult = FALSE;
    CString reply;
    if (!m_pComm->RecvFrame(reply)) {
        ModbusSrcReportRecvError("CModbusParmSrc::SetDeviceParmList()", m_pComm->GetLastResult());
    } else if (verifyDeviceParmList(nids)) {
        bResult = TRUE;
    } else {
        ModbusSrcReport("CModbusParmSrc::SetDeviceParmList()->Unable to verify device parameter list");
    }
    closeCommChannel();
    return bResult;
}

BOOL CModbusParmSrc::detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext)
{
    const CNonPNPConfig* pRecord = ModbusSrcDeviceRecord(pContext);
    if (pRecord == nullptr) {
        GetShellServices().MessageBox("CModbusParmSrc::detectDeviceParmList(): NULL argument.", MB_OK);
        return FALSE;
    }
    if (!m_pComm) {
        GetDebugObj().DebugMsgBox("CModbusParmSrc::detectDeviceParmList() - NULL PORT.");
        return FALSE;
    }
    pContext->m_ParmProps.RemoveAll();
    nids.RemoveAll();
    for (int i = 0; i < pRecord->m_NIDs.GetSize(); ++i) {
        const DWORD dwNID = pRecord->m_NIDs.GetAt(i);
        nids.Add(dwNID);
        auto* pProp = new CParmProp;
        pProp->m_dwNID = dwNID;
        pContext->m_ParmProps.Add(pProp);
    }
    if (!initializeIODevice() || !SetDeviceParmList(nids))
        return FALSE;
    m_Map.m_DevNIDs.CDWordArray::Copy(nids);
    m_Map.m_ParmRefs.DeleteAll();
    createLogQueues(nids.GetSize(), kParmLogQueueCapacity);
    GetConfig().m_nLogInterval = pRecord->m_nLogInterval;
    return TRUE;
}

BOOL CModbusParmSrc::wrDeviceParmList()
{
    CDWordArray nids;
    CollectParmNIDs(nids);
    return SetDeviceParmList(nids);
}

void CModbusParmSrc::CollectParmNIDs(CDWordArray& nids) const
{
    nids.RemoveAll();
    for (int i = 0; i < GetParmDataCount(); ++i)
        nids.Add(GetParmData(i)->GetNID());
}

BOOL CModbusParmSrc::ReadCurrentValues(CDWordArray& values)
{
    CDWordArray nids;
    CollectParmNIDs(nids);
    if (!verifyDeviceParmList(nids)) {
        GetLogFile().Log("Lost device parameter.  The 6500 probably was reset.  Reintialize 6500 parameter.");
        if (!wrDeviceParmList())
            return FALSE;
    }
    const int nCount = GetParmDataCount();
    openCommChannel();
    m_pComm->SendFrame(m_pDevice->BuildReadData(nCount));
    BOOL bResult = FALSE;
    CString reply;
    if (!m_pComm->RecvFrame(reply)) {
        ModbusSrcReportRecvError("CModbusParmSrc::rdDeviceParmData()", m_pComm->GetLastResult());
    } else if (!C6500Modbus::ParseDWordReplyText(values, reply) || values.GetSize() != nCount) {
        // A reply that does not decode, or holds more or fewer values than
        // asked for, gives no value at all: none of it can be trusted to
        // belong to the parameter it would land on.
        values.RemoveAll();
        ModbusSrcReport("CModbusParmSrc::rdDeviceParmData() -  Error parsing data.");
    } else {
        bResult = TRUE;
    }
    closeCommChannel();
    return bResult;
}

BOOL CModbusParmSrc::rdDeviceParmLogData(CTime* pFrom, int /*nLogInterval*/, int /*nArg3*/,
                                         const ScheduledReadArg* /*pArg*/)
{
    if (GetParmDataCount() == 0)
        return TRUE;
    if (pFrom == nullptr)
        return FALSE;
    CDWordArray values;
    if (!ReadCurrentValues(values))
        return FALSE;
    for (int i = 0; i < values.GetSize(); ++i) {
        const float fValue = std::bit_cast<float>(static_cast<std::uint32_t>(values.GetAt(i)));
        GetParmData(i)->AppendValue(*pFrom, static_cast<double>(fValue), TRUE);
    }
    return TRUE;
}

BOOL CModbusParmSrc::PollNLogDevData(CInterogateDevContext* pContext)
{
    if (GetParmDataCount() == 0)
        return TRUE;
    if (pContext == nullptr)
        return FALSE;
    CDWordArray values;
    if (!ReadCurrentValues(values))
        return FALSE;
    CTimeStampDataArray samples;
    for (int i = 0; i < values.GetSize() && i < kModbusMaxSampleSet; ++i) {
        const float fValue = std::bit_cast<float>(static_cast<std::uint32_t>(values.GetAt(i)));
        auto* pSample = new CTimeStampData;
        pSample->Set(pContext->m_SampleTime, static_cast<double>(fValue));
        if (pSample->GetValue() == kNoDataValue)
            pSample->SetNoData();
        else
            pSample->ClearNoData();
        GetParmData(i)->AddSample(*pSample);
        samples.Add(pSample);
    }
    if (pContext->IsPollNLog())
        return logSampleSet(pContext, samples);
    return TRUE;
}
