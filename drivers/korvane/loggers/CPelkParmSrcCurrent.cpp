// The Pelk logger's current values (poll-and-log, the older scheduled read,
// real-time acquisition) and its parameter list (a new logger, generic
// programming, parameters and channels added to an existing one).
//
// A parameter's channel is the channel that holds it in the flat parameter
// index (findSensorConfigOfParm): with several parameters on one channel
// the flat index and the channel's list position part ways, and the
// level-to-flow conversion and the additive offset belong to the channel
// that measured the value.

#include "drivers/korvane/loggers/CPelkParmSrc.h"
#include "core/FloatBits.h"

#include "drivers/korvane/loggers/C420maConfig.h"
#include "drivers/korvane/loggers/C420maConfigPtrArray.h"
#include "drivers/korvane/loggers/CKorvaneConfig.h"
#include "drivers/base/sampledb/CDataSrcLogView.h"
#include "drivers/base/sampledb/CLogDataQ.h"
#include "drivers/base/sampledb/CParmData.h"

#include "comm/CCommOrra.h"
#include "comm/LoggedValueScaling.h"
#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/CWaitCursor.h"
#include "core/ShellServices.h"
#include "core/SleepWithMessages.h"
#include "model/CCreateDevContext.h"
#include "model/CKS230Profile.h"
#include "model/CKVParm.h"
#include "model/CParmDB.h"
#include "model/ParmLibServices.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CFile.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Pauses before the second attempt to open the channel, pumping messages.
constexpr DWORD kPelkParmSrcCurrentPollRetryOpenMs = 590;
constexpr DWORD kPelkParmSrcCurrentReadRetryOpenMs = 990;
// Real-time acquisition: the wait for the measurement is pumped in steps;
// a failed fetch is tried again after a pause.
constexpr DWORD kMeasureStepMs = 937;
constexpr DWORD kFetchRetryMs = 1240;

constexpr float kPelkParmSrcCurrentNoReading = -9999999.0F;
// A new parameter's ring when the source has no parameter to copy it from.
constexpr int kDefaultRingCapacity = 100;
// Generic programming is for the 7400 logger only.
constexpr WORD kGenericProgrammingModel = 7400;
// Firmware that reads its KS230 strings from a profile.
constexpr WORD kLastFirmwareWithoutProfiles = 612;

// Analog input sets of the logger's analog read (command 85).
constexpr int kPelkParmSrcCurrentLowBankSet = 5;
constexpr int kPelkParmSrcCurrentHighBankSet = 6;
constexpr int kPelkParmSrcCurrentInputsPerBank = 8;
constexpr int kDifferentialPairs = 4;
// The thermistor read of a temperature channel's external circuit.
constexpr int kExtCircuitSecond = 2000;

// The rain channel's value as the logger keeps it, and the error marker
// (a magnitude of 100000) its table gives for a reading it cannot make.
constexpr int kPelkParmSrcCurrentRainChannelType = C420maConfig::TypeRain;
constexpr int kRainLoggedItem = 2;
constexpr double kErrorMarker = 100000.0;
constexpr double kErrorMarkerTolerance = 0.5;

// The logger input a channel reads: the input bits of its channel code.
int InputOf(const C420maConfig& channel)
{
    return channel.GetChannelCode() & 0x1F;
}

BOOL IsErrorMarker(double value)
{
    return std::fabs(std::fabs(value) - kErrorMarker) < kErrorMarkerTolerance ? TRUE : FALSE;
}

void PelkParmSrcCurrentDiag(LPCTSTR text)
{
    GetDebugObj().DiagLine(text);
}

void PelkParmSrcCurrentDiagAndLog(LPCTSTR text)
{
    GetDebugObj().DiagLine(text);
    GetLogFile().Log(text);
}

int NIDGroup(DWORD nid)
{
    return static_cast<int>(nid >> 16);
}

int NIDItem(DWORD nid)
{
    return static_cast<int>(nid & 0xFFFF);
}

// The 4-20 mA reading r (microvolts across the channel's sense resistor)
// in the channel's output units.
double PelkParmSrcCurrentScale420maReading(const C420maConfig& channel, DWORD raw)
{
    const C420maScaling& scaling = channel.m_Scaling;
    const double dLow = scaling.dOutLow;
    const double dHigh = scaling.dOutHigh;
    const double dMilliAmps = static_cast<double>(raw) / scaling.dWorking / 1000.0;
    double value = dLow + (dMilliAmps - 4.0) / (16.0 / (dHigh - dLow));
    if (GetAppProfile().m_bClip420maReading)
        value = std::clamp(value, std::min(dLow, dHigh), std::max(dLow, dHigh));
    return value;
}

int CountChannelParms(const C420maConfigPtrArray& channels)
{
    int nCount = 0;
    for (int i = 0; i < channels.GetSize(); ++i) {
        if (const C420maConfig* pChannel = channels.GetAt(i))
            nCount += pChannel->GetNumParm();
    }
    return nCount;
}

} // namespace

// ---- Values of one parameter

C420maConfig* CPelkParmSrc::ChannelOfParm(int nParm)
{
    int nFirst = 0;
    int nEntry = 0;
    return findSensorConfigOfParm(nParm, nFirst, nEntry);
}

BOOL CPelkParmSrc::HasUnitID(int nParm) const
{
    return nParm >= 0 && nParm < m_ParmRefs.GetSize() && m_ParmRefs.GetAt(nParm)->GetUnitID() != 0 ? TRUE : FALSE;
}

double CPelkParmSrc::TranslateForDataSrc(CBaseDataSrc* pDataSrc, int nParm, double dValue) const
{
    const CDataSrcLogView* pView = GetDataSrcLogView();
    return pView != nullptr ? pView->TranslateParmValue(pDataSrc, nParm, dValue) : dValue;
}

double CPelkParmSrc::CurrentValueOfParm(int nParm, float fRaw, CBaseDataSrc* pDataSrc)
{
    double value = fRaw;
    const C420maConfig* pChannel = ChannelOfParm(nParm);
    if (pChannel != nullptr)
        value = pChannel->ApplyLevelToFlow(value);
    value = ConvertUnit(nParm, value);
    value = TranslateForDataSrc(pDataSrc, nParm, value);
    if (pChannel != nullptr)
        value += pChannel->m_dExtraValue;
    return value;
}

// ---- Poll-and-log

BOOL CPelkParmSrc::PollNLogDevData(CInterogateDevContext* pContext)
{
    if (GetParmDataCount() == 0) {
        PelkParmSrcCurrentDiag("::PollNLogDevData() - numparm=0");
        return TRUE;
    }
    if (m_DevNIDs.GetSize() != m_ParmRefs.GetSize()) {
        PelkParmSrcCurrentDiagAndLog("::PollNLogDevData() - Parm list not initialized.");
        return FALSE;
    }
    if (pContext == nullptr) {
        PelkParmSrcCurrentDiag("::PollNLogDevData() - NULL interogate context.");
        return FALSE;
    }
    if (pContext->m_pProjectDoc != nullptr && pContext->m_pProjectDoc->IsClientMode())
        return PollNLogFromServer(pContext, *pContext->m_pProjectDoc);
    if (!m_pComm)
        return FALSE;

    BOOL bOpen = openCommChannel();
    if (!bOpen && SleepWithMessages(kPelkParmSrcCurrentPollRetryOpenMs))
        bOpen = openCommChannel();
    if (!bOpen) {
        PelkParmSrcCurrentDiagAndLog("::PollNLogDevData() - Fail to open communication channel.");
        return FALSE;
    }
    const int nParms = GetParmDataCount();
    CDWordArray values;
    if (!rdDeviceParmValues(values) || values.GetSize() != nParms) {
        PelkParmSrcCurrentDiag("::PollNLogDevData() -  Error parsing data.");
        closeCommChannel();
        return FALSE;
    }

    CTimeStampDataArray samples;
    samples.Allocate(nParms);
    for (int i = 0; i < nParms; ++i) {
        CTimeStampData& sample = *samples.GetAt(i);
        const float fRaw = FloatOfBits(values[i]);
        const BOOL bReading = HasUnitID(i) && fRaw != kPelkParmSrcCurrentNoReading;
        sample.SetStatus(0);
        sample.Set(pContext->m_SampleTime, bReading ? CurrentValueOfParm(i, fRaw, pContext->m_pDataSrc) : kPelkParmSrcCurrentNoReading);
        if (!bReading)
            sample.SetNoData();
        if (CParmData* pData = GetParmData(i))
            pData->AppendSample(sample, TRUE);
    }
    BOOL bResult = TRUE;
    if (pContext->IsPollNLog()) {
        // A set that cannot be stored is a failed poll-and-log: the last
        // error says why.
        bResult = logSampleSet(pContext, samples);
        logAlertSet(pContext->m_pszProject, samples, pContext->m_pDataSrc);
    }
    closeCommChannel();
    return bResult;
}

// ---- Current values

BOOL CPelkParmSrc::rdDeviceParmValues(CDWordArray& values)
{
    if (!m_pComm)
        return FALSE;
    if (GetAppProfile().m_bTestModbus)
        return ReadValuesByModbus(values);
    const CKorvaneConfig* pConfig = GetKorvaneConfig();
    if (pConfig == nullptr)
        return FALSE;
    const C420maConfigPtrArray& channels = pConfig->Get420maConfigs();
    values.RemoveAll();
    values.SetSize(channels.GetSize());
    for (int i = 0; i < values.GetSize(); ++i)
        values[i] = 0;
    BOOL bResult = ReadTemperatureChannels(channels, values);
    bResult = ReadLowBank420ma(channels, values) && bResult;
    bResult = ReadHighBank420ma(channels, values) && bResult;
    return bResult;
}

BOOL CPelkParmSrc::ReadValuesByModbus(CDWordArray& values)
{
    values.RemoveAll();
    values.SetSize(GetParmDataCount());
    if (!m_pComm->ModbusTransact(values, DeviceAddress()))
        return FALSE;
    // The Modbus read gives whole numbers; the current values are floats.
    for (int i = 0; i < values.GetSize(); ++i)
        values[i] = BitsOfFloat(static_cast<float>(static_cast<int>(values[i])));
    return TRUE;
}

BOOL CPelkParmSrc::ReadTemperatureChannels(const C420maConfigPtrArray& channels, CDWordArray& values)
{
    const int nType = C420maConfig::TypeThermistorTemp;
    if (!channels.AnyLowBankOfType(nType))
        return TRUE;
    const int nAddress = DeviceAddress();
    for (int i = 0; i < channels.GetSize(); ++i) {
        const C420maConfig* pChannel = channels.GetAt(i);
        if (pChannel == nullptr || pChannel->m_nType != nType)
            continue;
        const int nInput = InputOf(*pChannel) & 7;
        if (pChannel->IsThermistorChannel()) {
            CDWordArray reading;
            if (!m_pComm->RdTempCChannel(reading, nAddress, nInput) || reading.GetSize() == 0)
                return FALSE;
            values[i] = reading[0];
            continue;
        }
        const int nResistor = static_cast<int>(std::floor(pChannel->m_Scaling.dWorking / 10.0 + 0.5));
        DWORD reading = 0;
        // A circuit that does not answer leaves its entry 0.
        if (m_pComm->RdTempCExtCkt(reading, nAddress, nInput, nResistor, kExtCircuitSecond))
            values[i] = reading;
    }
    return TRUE;
}

BOOL CPelkParmSrc::ReadLowBank420ma(const C420maConfigPtrArray& channels, CDWordArray& values)
{
    const int nType = C420maConfig::Type420ma;
    const BOOL bDifferential = channels.AnyLowDiffOfType(nType);
    if (!bDifferential && !channels.AnyLowBankOfType(nType))
        return TRUE;
    CDWordArray inputs;
    if (!m_pComm->RdAnalogChannels(inputs, kPelkParmSrcCurrentLowBankSet, DeviceAddress(), bDifferential))
        return FALSE;
    const int nInputs = bDifferential ? kDifferentialPairs : kPelkParmSrcCurrentInputsPerBank;
    for (int i = 0; i < channels.GetSize(); ++i) {
        const C420maConfig* pChannel = channels.GetAt(i);
        if (pChannel == nullptr || pChannel->m_nType != nType)
            continue;
        const int nInput = bDifferential ? (InputOf(*pChannel) & 7) : InputOf(*pChannel);
        if (nInput < 0 || nInput >= nInputs || nInput >= inputs.GetSize())
            continue;
        values[i] = BitsOfFloat(static_cast<float>(PelkParmSrcCurrentScale420maReading(*pChannel, inputs[nInput])));
    }
    return TRUE;
}

BOOL CPelkParmSrc::ReadHighBank420ma(const C420maConfigPtrArray& channels, CDWordArray& values)
{
    const int nType = C420maConfig::Type420ma;
    if (!channels.AnyHighBankOfType(nType))
        return TRUE;
    CDWordArray inputs;
    if (!m_pComm->RdAnalogChannels(inputs, kPelkParmSrcCurrentHighBankSet, DeviceAddress(), FALSE))
        return FALSE;
    for (int i = 0; i < channels.GetSize(); ++i) {
        const C420maConfig* pChannel = channels.GetAt(i);
        if (pChannel == nullptr || pChannel->m_nType != nType)
            continue;
        const int nInput = InputOf(*pChannel) - kPelkParmSrcCurrentInputsPerBank;
        if (nInput < 0 || nInput >= kPelkParmSrcCurrentInputsPerBank || nInput >= inputs.GetSize())
            continue;
        values[i] = BitsOfFloat(static_cast<float>(PelkParmSrcCurrentScale420maReading(*pChannel, inputs[nInput])));
    }
    return TRUE;
}

// ---- The older scheduled read

BOOL CPelkParmSrc::rdDeviceParmLogData(CTime* pFrom, int /*nLogInterval*/, int /*nArg3*/,
                                       const ScheduledReadArg* /*pArg*/)
{
    if (GetParmDataCount() == 0)
        return TRUE;
    if (m_DevNIDs.GetSize() != m_ParmRefs.GetSize()) {
        PelkParmSrcCurrentDiag("CPelkParmSrc::rdDeviceParmData() - Parm list not initialized.");
        return FALSE;
    }
    if (!m_pComm || pFrom == nullptr)
        return FALSE;
    BOOL bOpen = openCommChannel();
    if (!bOpen && SleepWithMessages(kPelkParmSrcCurrentReadRetryOpenMs))
        bOpen = openCommChannel();
    if (!bOpen) {
        PelkParmSrcCurrentDiagAndLog("CPelkParmSrc::rdDeviceParmLogData() - Fail to open communication channel.");
        return FALSE;
    }
    CDWordArray values;
    if (!rdDeviceParmValues(values) || values.GetSize() != 1) {
        PelkParmSrcCurrentDiag("CPelkarmSrc::rdDeviceParmData() -  Error parsing data.");
        closeCommChannel();
        return FALSE;
    }
    if (HasUnitID(0)) {
        const float fRaw = FloatOfBits(values[0]);
        double value = fRaw;
        if (fRaw != kPelkParmSrcCurrentNoReading) {
            if (const C420maConfig* pChannel = ChannelOfParm(0))
                value = pChannel->ApplyLevelToFlow(value);
            value = ConvertUnit(0, value);
        }
        CTimeStampData sample;
        sample.SetStatus(0);
        sample.Set(pFrom[0], value);
        if (fRaw == kPelkParmSrcCurrentNoReading)
            sample.SetNoData();
        if (CParmData* pData = GetParmData(0))
            pData->AppendSample(sample, TRUE);
    }
    closeCommChannel();
    return TRUE;
}

// ---- Real-time acquisition

BOOL CPelkParmSrc::AcquireRTData(CTime time, int /*nArg*/)
{
    if (GetParmDataCount() == 0)
        return TRUE;
    if (m_DevNIDs.GetSize() != m_ParmRefs.GetSize()) {
        PelkParmSrcCurrentDiag("AcquireRTData() - Parm list not initialized.");
        return FALSE;
    }
    if (!m_pComm || !isCommChannelOpen()) {
        PelkParmSrcCurrentDiag("AcquireRTData() - communication channel not opened.");
        return FALSE;
    }
    const int nAddress = DeviceAddress();
    BYTE status = 0;
    int nWaitSec = 0;
    if (!m_pComm->StartRTAcquire(status, nWaitSec, nAddress)) {
        PelkParmSrcCurrentDiag("AcquireRTData() - Fail running current Pelk program.  Abort!");
        return FALSE;
    }
    for (DWORD nLeft = static_cast<DWORD>(std::max(nWaitSec, 0)) * 1000; nLeft > 0;) {
        const DWORD nStep = std::min(nLeft, kMeasureStepMs);
        if (!SleepWithMessages(nStep))
            return FALSE;
        nLeft -= nStep;
    }
    DWORD stamp = 0;
    CDWordArray values;
    if (!m_pComm->RdRTData(stamp, values, nAddress)) {
        PelkParmSrcCurrentDiag("AcquireRTData() - Fail retrievinng Pelk data.  Retrying...");
        if (!SleepWithMessages(kFetchRetryMs) || !m_pComm->RdRTData(stamp, values, nAddress)) {
            PelkParmSrcCurrentDiag("AcquireRTData() - Fail retrievinng Pelk data.  Abort!");
            return FALSE;
        }
    }
    if (values.GetSize() != GetParmDataCount()) {
        PelkParmSrcCurrentDiag("AcquireRTData() -  Mismatch number of parameter.");
        return FALSE;
    }
    StoreRTValues(values, time);
    return TRUE;
}

void CPelkParmSrc::StoreRTValues(const CDWordArray& values, CTime time)
{
    const C420maConfigPtrArray& channels = GetKorvaneConfig()->Get420maConfigs();
    const CParmDB& parmDB = GetParmDB();
    int nParm = 0;
    for (int c = 0; c < channels.GetSize(); ++c) {
        const C420maConfig* pChannel = channels.GetAt(c);
        const int nCount = pChannel != nullptr ? pChannel->GetNumParm() : 0;
        for (int j = 0; j < nCount; ++j, ++nParm) {
            if (!HasUnitID(nParm) || nParm >= values.GetSize())
                continue;
            const DWORD nid = pChannel->GetParmNIDAt(j);
            const double dRaw = FloatOfBits(values[nParm]);
            double value = dRaw;
            if (pChannel->m_nType == kPelkParmSrcCurrentRainChannelType && NIDItem(nid) != kRainLoggedItem) {
                const DWORD loggedNID = (static_cast<DWORD>(NIDGroup(nid)) << 16) + kRainLoggedItem;
                value = ScaleReal(loggedNID, dRaw, pChannel->m_nType);
                if (!IsErrorMarker(value))
                    value = parmDB.ConvertParmValue(nid, loggedNID, value);
            }
            const BOOL bError = IsErrorMarker(value);
            if (!bError)
                value = ConvertUnit(nParm, value);
            CTimeStampData sample;
            sample.SetStatus(0);
            sample.Set(time, value);
            if (bError)
                sample.SetStatus(sample.GetStatus() | CTimeStampData::kNoComm);
            if (CParmData* pData = GetParmData(nParm))
                pData->AppendSample(sample, TRUE);
        }
    }
}

// ---- The parameter list of a new logger

BOOL CPelkParmSrc::detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext)
{
    if (pContext == nullptr) {
        PelkParmSrcCurrentDiag("CKorvaneParmSrc::detectDeviceParmList() - NULL CreateDevContext arg.");
        return FALSE;
    }
    // m_bCtxParmList takes the channel list from the context;
    // m_bCtxParmList2 asks to query the device first.
    if (!pContext->m_bCtxParmList && !pContext->m_bCtxParmList2)
        return CKorvaneParmSrc::detectDeviceParmList(nids, pContext);
    if (!m_pComm) {
        PelkParmSrcCurrentDiag("CKorvaneParmSrc::detectDeviceParmList() - NULL PORT.");
        return FALSE;
    }
    CWaitCursor wait;
    pContext->m_ParmProps.RemoveAll();
    nids.RemoveAll();
    const BOOL bDetected = DetectFromContext(nids, *pContext);
    m_DevNIDs.RemoveAll();
    if (bDetected) {
        m_DevNIDs.Copy(nids);
        for (int i = 0; i < m_DerivedParms.GetSize(); ++i)
            m_DevNIDs.Add(m_DerivedParms.GetAt(i)->GetNID());
    }
    m_ParmRefs.DeleteAll();
    if (bDetected)
        createLogQueues(m_DevNIDs.GetSize(), kLogQueueCapacity);
    return bDetected;
}

BOOL CPelkParmSrc::DetectFromContext(CDWordArray& nids, CCreateDevContext& context)
{
    CKorvaneConfig& config = *GetKorvaneConfig();
    if (context.m_bCtxParmList2) {
        if (!openCommChannel())
            return FALSE;
        const BOOL bPolled = PollDevice();
        closeCommChannel();
        if (!bPolled)
            return FALSE;
    }
    config.SetFlag(CKorvaneConfig::FlagConfigRead, FALSE);
    const C420maConfigPtrArray* pChannels = DYNAMIC_DOWNCAST(C420maConfigPtrArray, context.m_pDevConfig);
    if (pChannels == nullptr) {
        PelkParmSrcCurrentDiag("NULL sensor list.");
        return FALSE;
    }
    if (pChannels->GetSize() == 0) {
        PelkParmSrcCurrentDiag("Empty sensor list.");
        return FALSE;
    }
    config.Get420maConfigs().CopyFrom(*pChannels);
    for (int i = 0; i < pChannels->GetSize(); ++i) {
        if (const C420maConfig* pChannel = pChannels->GetAt(i))
            nids.Append(pChannel->GetParmIDs());
    }
    config.m_dwLoggerAttached = pChannels->m_dwLoggerAttached;
    config.SetLoggerAttached(pChannels->m_dwLoggerAttached != 0);

    addDeviceParmProps(context, nids);
    buildAutoDerivedParms(nids, context.m_nAux5 != 0);
    for (int i = 0; i < m_DerivedParms.GetSize(); ++i) {
        auto* pProp = new CParmProp;
        pProp->m_dwNID = m_DerivedParms.GetAt(i)->GetNID();
        context.m_ParmProps.Add(pProp);
    }
    return TRUE;
}

// ---- Generic programming of a 7400 logger

BOOL CPelkParmSrc::listDeviceParms(CDWordArray& nids, CCreateDevContext* pContext)
{
    CKorvaneConfig& config = *GetKorvaneConfig();
    if (config.m_wModel != kGenericProgrammingModel) {
        GetDebugObj().DiagPrintf("The device '%d' does not support generic Pelk programming.\r\n",
                                 static_cast<int>(config.m_wModel));
        return FALSE;
    }
    nids.RemoveAll();
    if (pContext == nullptr) {
        PelkParmSrcCurrentDiag("No argument specified.");
        return FALSE;
    }
    const C420maConfigPtrArray* pChannels = DYNAMIC_DOWNCAST(C420maConfigPtrArray, pContext->m_pDevConfig);
    if (pChannels == nullptr) {
        PelkParmSrcCurrentDiag("NULL sensor list.");
        return FALSE;
    }
    if (pChannels->GetSize() == 0) {
        PelkParmSrcCurrentDiag("Empty sensor list.");
        return FALSE;
    }
    C420maConfigPtrArray& own = config.Get420maConfigs();
    own.CopyFrom(*pChannels);
    for (int i = 0; i < own.GetSize(); ++i) {
        C420maConfig* pChannel = own.GetAt(i);
        if (pChannel == nullptr || pChannel->m_nType != C420maConfig::TypeKS230)
            continue;
        if (config.m_wFirmware > kLastFirmwareWithoutProfiles) {
            CKS230Profile profile;
            if (!profile.LoadFile(pChannel->GetStringSetup().m_strName, CKS230Profile::PlaceInFileOrder)) {
                ShowWarningBox("Fail loading KS1 profile.");
                return FALSE;
            }
            const CString name = pChannel->GetStringSetup().m_strName;
            pChannel->GetStringSetup().Copy(profile.GetSensorArray());
            pChannel->GetStringSetup().m_strName = name;
        }
        if (!programKS230String(*pChannel, *pChannel))
            return FALSE;
    }
    for (int i = 0; i < own.GetSize(); ++i) {
        if (const C420maConfig* pChannel = own.GetAt(i))
            nids.Append(pChannel->GetParmIDs());
    }
    return TRUE;
}

// ---- Parameters and channels added to an existing logger

BOOL CPelkParmSrc::addParmToExistingDataSrc(DWORD dwNID, int nPosition)
{
    if (!GetParmDB().IsValidNID(dwNID)) {
        GetDebugObj().DiagPrintf("addParmToExistingDataSrc() - Bad parm NID: 0x%08x.\r\n", static_cast<unsigned>(dwNID));
        return FALSE;
    }
    const int nCapacity = GetParmDataCount() > 0 ? GetParmData(0)->GetRingSize() : kDefaultRingCapacity;
    const int nCount = m_DevNIDs.GetSize();
    const int nAt = nPosition < 0 || nPosition > nCount ? nCount : nPosition;
    m_DevNIDs.InsertAt(nAt, dwNID);
    createLogQueues(m_DevNIDs.GetSize(), kLogQueueCapacity);
    m_ParmRefs.InsertAt(nAt, new CKVParm(static_cast<int>(dwNID), static_cast<int>(dwNID), 1));
    auto* pData = new CParmData(nCapacity);
    pData->SetNID(dwNID);
    m_ParmData.InsertAt(nAt, pData);
    return TRUE;
}

BOOL CPelkParmSrc::insertSensorConfig(C420maConfig* pEntry, int nPosition)
{
    if (pEntry == nullptr)
        return FALSE;
    C420maConfigPtrArray& channels = GetKorvaneConfig()->Get420maConfigs();
    // The position is a flat parameter index: past the channels' last
    // parameter the channel goes last.
    if (nPosition >= CountChannelParms(channels)) {
        channels.Add(pEntry);
        return TRUE;
    }
    int nFirst = 0;
    for (int i = 0; i < channels.GetSize(); ++i) {
        if (nFirst == nPosition) {
            channels.InsertAt(i, pEntry);
            return TRUE;
        }
        const C420maConfig* pChannel = channels.GetAt(i);
        nFirst += pChannel != nullptr ? pChannel->GetNumParm() : 0;
    }
    return FALSE;
}

BOOL CPelkParmSrc::insertSensorParmNID(C420maConfig* pEntry, int nPosition, DWORD dwNID)
{
    const C420maConfigPtrArray& channels = GetKorvaneConfig()->Get420maConfigs();
    const int nFirst = pEntry != nullptr ? channels.FirstParmIndexOf(pEntry) : -1;
    if (nFirst < 0)
        return FALSE;
    const int nWithin = nPosition - nFirst;
    if (nWithin >= 0 && nWithin < pEntry->GetNumParm())
        pEntry->GetParmIDs().InsertAt(nWithin, dwNID);
    else
        pEntry->GetParmIDs().Add(dwNID);
    return TRUE;
}
