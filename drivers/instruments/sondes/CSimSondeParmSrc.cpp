// The simulated sonde: readings drawn from the program's random-number
// generator by the kind of each parameter; the link is never opened.

#include "drivers/instruments/sondes/CSondeParmSrc.h"

#include "drivers/instruments/base/ScheduledReadPoll.h"
#include "drivers/instruments/base/SimulatedReadings.h"
#include "drivers/base/sampledb/CParmData.h"

#include "core/CAppRandom.h"
#include "core/CDebugObj.h"
#include "core/RecordSerialize.h"
#include "model/CCreateDevContext.h"
#include "model/CParmNID.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <vector>

IMPLEMENT_SERIAL(CSimSondeParmSrc, CSondeParmSrc, 1)

namespace {

// A date as the sonde writes it, yymmdd, in the year 99.
float DrawSimulatedDate(CAppRandom& random)
{
    const int nDay = random.Draw(1, 30);
    const int nMonth = random.Draw(1, 12);
    return static_cast<float>(990000 + 100 * nMonth + nDay);
}

// A time of day as hhmmss.
float DrawSimulatedTime(CAppRandom& random)
{
    const int nHour = random.Draw(0, 23);
    const int nMinute = random.Draw(0, 59);
    const int nSecond = random.Draw(0, 59);
    return static_cast<float>(10000 * nHour + 100 * nMinute + nSecond);
}

float DrawSondeValue(DWORD dwNID)
{
    CAppRandom& random = GetAppRandom();
    switch (GetNIDGroupIndex(dwNID)) {
    case CSondeParmSrc::kGroupDate:
    case CSondeParmSrc::kGroupDate2:
        return DrawSimulatedDate(random);
    case CSondeParmSrc::kGroupTime:
        return DrawSimulatedTime(random);
    default:
        return DrawSimulatedReading();
    }
}

} // namespace

void CSimSondeParmSrc::Serialize(CArchive& ar)
{
    CSondeParmSrc::Serialize(ar);
    SerializeRecordVersion(ar, kRecordVersion);
}

BOOL CSimSondeParmSrc::detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext)
{
    if (GetLink() == nullptr) {
        GetDebugObj().DebugMsgBoxText("detectDeviceParmList() - NULL PORT.");
        return FALSE;
    }
    nids.RemoveAll();
    const CDWordArray& simulated = GetAppProfile().m_SimulateSondeNID;
    for (int i = 0; i < simulated.GetSize(); ++i)
        nids.Add(simulated[i]);
    // The list becomes the sonde's, so that the project's choice is matched
    // against it as against a real sonde's.
    if (pContext != nullptr)
        buildParmPropList(pContext->m_ParmProps, nids);
    AdoptSondeList(nids);
    return TRUE;
}

BOOL CSimSondeParmSrc::ReadData(CTime time)
{
    // Every value is drawn before any is appended, in parameter order, so
    // that a set is complete or not there at all.
    std::vector<float> values;
    values.reserve(static_cast<size_t>(GetParmDataCount()));
    for (int i = 0; i < GetParmDataCount(); ++i)
        values.push_back(DrawSondeValue(GetParmData(i)->GetNID()));
    for (int i = 0; i < GetParmDataCount(); ++i)
        GetParmData(i)->AppendValue(time, static_cast<double>(values[static_cast<size_t>(i)]), TRUE);
    return TRUE;
}

BOOL CSimSondeParmSrc::PollNLogDevData(CInterogateDevContext* pContext)
{
    const BOOL bLog = pContext != nullptr && pContext->IsPollNLog();
    return PollNLogScheduledRead(*this, pContext, bLog, [this](CTime time) { return ReadData(time); });
}

BOOL CSimSondeParmSrc::interrogateDevData(CInterogateDevContext* pContext)
{
    return PollNLogScheduledRead(*this, pContext, TRUE, [this](CTime time) { return ReadData(time); });
}
