#include "drivers/instruments/sondes/CHydrolabParmSrc.h"

#include "drivers/instruments/base/MappedPoll.h"
#include "drivers/base/ParmSrcRecord.h"
#include "drivers/base/sampledb/CParmData.h"

#include "core/CDebugObj.h"
#include "core/ShellServices.h"
#include "platform/win/WinUser.h"
#include "model/CCreateDevContext.h"
#include "model/CNonPNPConfig.h"

#include <bit>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

IMPLEMENT_SERIAL(CHydrolabParmSrc, CBaseParmSrc, 1)
IMPLEMENT_SERIAL(CDataSondeParmSrc, CHydrolabParmSrc, 1)
IMPLEMENT_SERIAL(CH2OParmSrc, CHydrolabParmSrc, 1)

namespace {

constexpr int kHydrolabFirstWithLists = 2;
// A data-line field this long is no reading: the line is refused.
constexpr size_t kHydrolabLongestField = 127;

// A data-line field: wholly a number, or a number with one flag letter
// after it (the reading the sonde doubts); anything else holds no data.
void ReadHydrolabField(const std::string& field, float& fValue, bool& bNoData)
{
    // strtod would take "nan" and "inf" for numbers: a reading starts with a
    // digit, a sign or a point.
    if (field.empty() || std::strchr("+-.0123456789", field[0]) == nullptr) {
        fValue = CCommHydrolab::kInvalidValue;
        bNoData = true;
        return;
    }
    char* pEnd = nullptr;
    const double dValue = std::strtod(field.c_str(), &pEnd);
    const size_t nRead = static_cast<size_t>(pEnd - field.c_str());
    const bool bFlagged =
        nRead + 1 == field.size() && std::isalpha(static_cast<unsigned char>(field.back())) != 0;
    if (nRead > 0 && (nRead == field.size() || bFlagged)) {
        fValue = static_cast<float>(dValue);
        bNoData = nRead != field.size();
        return;
    }
    fValue = CCommHydrolab::kInvalidValue;
    bNoData = true;
}

} // namespace

void CHydrolabParmSrc::Serialize(CArchive& ar)
{
    CBaseParmSrc::Serialize(ar);
    const int nVersion = SerializeRecordVersion(ar, kRecordVersion);
    GetConfig().Serialize(ar);
    if (ar.IsStoring() || nVersion >= kHydrolabFirstWithLists)
        m_Map.Serialize(ar);
    if (!ar.IsStoring())
        createLogQueues(GetParmDataCount(), kParmLogQueueCapacity);
}

BOOL CHydrolabParmSrc::detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext)
{
    // The device record: the parameters and the log interval the user chose.
    const auto* pRecord = pContext != nullptr ? dynamic_cast<const CNonPNPConfig*>(pContext->m_pDevConfig) : nullptr;
    if (pRecord == nullptr) {
        GetShellServices().MessageBox("CHydrolabParmSrc::detectDeviceParmList(): NULL argument.", MB_OK);
        return FALSE;
    }
    if (GetLink() == nullptr) {
        GetDebugObj().DebugMsgBox("CSondeParmSrc::detectDeviceParmList() - NULL PORT.");
        return FALSE;
    }
    nids.Copy(pRecord->m_NIDs);
    buildParmPropList(pContext->m_ParmProps, nids);
    m_Map.m_DevNIDs.CDWordArray::Copy(nids);
    m_Map.m_ParmRefs.DeleteAll();
    createLogQueues(nids.GetSize(), kParmLogQueueCapacity);
    GetConfig().m_nLogInterval = pRecord->m_nLogInterval;
    return TRUE;
}

BOOL CHydrolabParmSrc::wrDeviceParmList()
{
    CDWordArray nids;
    for (int i = 0; i < GetParmDataCount(); ++i)
        nids.Add(GetParmData(i)->GetNID());
    return SetDeviceParmList(nids);
}

BOOL CHydrolabParmSrc::SplitDataLine(const CString& line, std::vector<float>& values, std::vector<bool>& noData)
{
    values.clear();
    noData.clear();
    std::istringstream in(line.GetString());
    std::string field;
    if (!(in >> field))
        return FALSE;
    char* pEnd = nullptr;
    std::strtod(field.c_str(), &pEnd);
    if (pEnd != field.c_str() + field.size())
        return FALSE;
    while (in >> field) {
        if (field.size() > kHydrolabLongestField)
            return FALSE;
        float fValue = 0.0F;
        bool bNoData = false;
        ReadHydrolabField(field, fValue, bNoData);
        values.push_back(fValue);
        noData.push_back(bNoData);
    }
    return TRUE;
}

BOOL CHydrolabParmSrc::rdDeviceParmLogData(CTime* pTime, int /*nArg2*/, int /*nArg3*/,
                                           const ScheduledReadArg* /*pArg*/)
{
    if (GetParmDataCount() == 0)
        return TRUE;
    if (!openCommChannel())
        return FALSE;
    CString line;
    BOOL bResult = GetLink()->RdHydrolabDataLine(line) || GetLink()->RdHydrolabDataLine(line);
    if (bResult) {
        std::vector<float> values;
        std::vector<bool> noData;
        // Projects from before the map hold their parameters only: each
        // value then goes to the parameter of its place.
        const int nPositions = m_Map.m_ParmRefs.GetSize() > 0 ? m_Map.m_ParmRefs.GetSize() : GetParmDataCount();
        bResult = SplitDataLine(line, values, noData) && static_cast<int>(values.size()) == nPositions;
        if (!bResult) {
            GetDebugObj().DebugMsgBox("CHydrolabParmSrc::RdDeviceParmData() -  Error parsing data.");
        } else {
            const CTime time = pTime != nullptr ? *pTime : CTime::GetCurrentTime();
            for (int i = 0; i < nPositions; ++i) {
                const int nParm = m_Map.m_ParmRefs.GetSize() > 0 ? m_Map.ParmIndexOf(i) : i;
                CParmData* pData = GetParmData(nParm);
                if (pData == nullptr)
                    continue;
                const size_t nAt = static_cast<size_t>(i);
                if (!noData[nAt]) {
                    pData->AppendValue(time, values[nAt], FALSE);
                    continue;
                }
                CTimeStampData sample;
                sample.SetStatus(0);
                sample.Set(time, values[nAt]);
                sample.SetNoData();
                pData->AppendSample(sample, TRUE);
            }
        }
    }
    closeCommChannel();
    return bResult;
}

void CDataSondeParmSrc::Serialize(CArchive& ar)
{
    CHydrolabParmSrc::Serialize(ar);
    SerializeRecordVersion(ar, kRecordVersion);
}

BOOL CDataSondeParmSrc::PollNLogDevData(CInterogateDevContext* pContext)
{
    static constexpr CMappedPollTexts kTexts{
        "CDataSondeParmSrc::PollNLogDevData() - numparm=0",
        "CDataSondeParmSrc::PollNLogDevData() - Parm list not initialized.",
        "CDataSondeParmSrc::PollNLogDevData() - Fail to open communication channel.",
        "CDataSondeParmSrc::PollNLogDevData() -  Error parsing data.",
    };
    CCommHydrolab& link = *GetLink();
    return PollNLogMapped(*this, m_Map, pContext, kTexts, [&link](CMappedReading& reading) {
        CDWordArray values;
        CByteArray flags;
        if (!link.RdHydrolabMData(values, flags) && !link.RdHydrolabMData(values, flags))
            return FALSE;
        for (int i = 0; i < values.GetSize(); ++i) {
            const float fValue = std::bit_cast<float>(values[i]);
            reading.values.push_back(fValue);
            reading.noData.push_back(fValue == CCommHydrolab::kInvalidValue || flags[i] != CCommHydrolab::kCleanFlag);
        }
        return TRUE;
    });
}

void CH2OParmSrc::Serialize(CArchive& ar)
{
    CHydrolabParmSrc::Serialize(ar);
    SerializeRecordVersion(ar, kRecordVersion);
}
