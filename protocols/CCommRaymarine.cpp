#include "protocols/CCommRaymarine.h"

#include "protocols/NMEASentence.h"

#include "comm/CCommTimingTable.h"
#include "core/CDebugObj.h"
#include "core/CTickTimer.h"
#include "core/SleepWithMessages.h"
#include "platform/afx/CPtrArray.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CCommRaymarine, CCommKorvane)

namespace {

constexpr int kRaymarineMaximumMode = 1;

enum : int {
    kRaymarineAttempts = 0,
    kRaymarineLineWait = 5,
    kRaymarineStartWait = 6,
};

// The pause between looks for a sentence's '$' while the line is quiet.
constexpr DWORD kRaymarineStartPollMs = 10;
// Sentences one conversation takes at most: a sounder whose stream never
// completes a cycle (a stream of DPTs, ever new sentences) cannot keep the
// program listening. Twice the values a device may have.
constexpr int kRaymarineMaxSentences = 2 * CCommRaymarine::kMaxValues;

BOOL UseMagneticHeading()
{
    return GetAppProfile().m_bUseMagneticHeading;
}

} // namespace

CCommRaymarine::CCommRaymarine(void* pOwner)
    : CCommKorvane(pOwner)
{
}

CCommRaymarine::~CCommRaymarine()
{
    while (IsOpen() && Close() != 0) {
    }
}

void CCommRaymarine::LoadCommTiming()
{
    CCommKorvane::LoadCommTiming();
    LoadCommTimingFor(TIMING_DEV_RAYMARINE, kRaymarineMaximumMode);
}

const char* CCommRaymarine::ReadSentence()
{
    ResetLine();
    CTickTimer timer(static_cast<DWORD>(std::max(0, GetTimingValue(kRaymarineStartWait))));
    for (;;) {
        if (timer.IsExpired())
            return nullptr;
        // Bytes already there are looked at without a pause, so that the
        // rest of a sentence cut by the buffer's clearing is skipped at once.
        if (const BYTE* pByte = getBytesNoWait(1)) {
            if (pByte[0] == '$')
                break;
            continue;
        }
        if (SleepWithMessages(kRaymarineStartPollMs) == 0)
            return nullptr;
    }
    const char* line = getLine(static_cast<DWORD>(std::max(0, GetTimingValue(kRaymarineLineWait))), FALSE);
    if (line == nullptr)
        return nullptr;
    m_strSentence = line;
    // A line cut by the time-out is handed on as it is; its rest, when it
    // comes, is skipped on the way to the next '$'.
    ResetLine();
    return m_strSentence.GetString();
}

const char* CCommRaymarine::ReceiveSentence()
{
    if (const char* sentence = ReadSentence())
        return sentence;
    GetDebugObj().DiagLine("Fail recv NMEA sentence.  Retrying...");
    const char* sentence = ReadSentence();
    if (sentence == nullptr)
        GetDebugObj().DiagLine("Fail recv NMEA sentence.  Giveup!");
    return sentence;
}

BOOL CCommRaymarine::DetectParmList(CDWordArray& nids)
{
    int nAttempts = GetTimingValue(kRaymarineAttempts);
    ClearRxBuffer();
    ResetProgressCancel();
    nids.RemoveAll();
    BOOL bGaveUp = FALSE;
    BOOL bComplete = FALSE;
    CDWordArray parsed;
    NMEASentenceValues values{};
    NMEASentenceInfo info;
    for (int nSentences = 0; nAttempts > 0 && !bGaveUp && !bComplete && nSentences < kRaymarineMaxSentences;
         ++nSentences) {
        const char* sentence = IsUserCancelled() ? nullptr : ReceiveSentence();
        if (sentence == nullptr) {
            bGaveUp = TRUE;
            break;
        }
        parsed.RemoveAll();
        if (!ParseNMEASentence(info, sentence, parsed, values, UseMagneticHeading())) {
            --nAttempts;
            continue;
        }
        if (parsed.GetSize() == 0)
            continue;
        if (nids.GetSize() == 0) {
            // A cycle starts with the sounder depth.
            if (parsed[0] != kNMEASounderDepthNID) {
                GetDebugObj().DiagLine("First parm is not TransDepth. Retrying...");
                --nAttempts;
                continue;
            }
            nids.Append(parsed);
        } else if (parsed[0] == nids[0]) {
            bComplete = TRUE;
        } else {
            nids.Append(parsed);
        }
    }
    if (!bGaveUp && nids.GetSize() > 0 && nids[0] == kNMEASounderDepthNID) {
        nids.Add(kNMEAWaterDepthNID);
        nids.Add(kNMEAIntakeDepthNID);
    }
    return !bGaveUp && nids.GetSize() > 0;
}

BOOL CCommRaymarine::ReadValues(float* pValues, const CDWordArray& nids, double dIntakeDepthFt,
                                double dTransducerDepthFt)
{
    // The caller's room is kMaxValues: a longer list (a damaged project)
    // is refused rather than written past it.
    if (pValues == nullptr || nids.GetSize() > kMaxValues)
        return FALSE;
    const BOOL bDerived = nids.GetSize() > 0 && nids[0] == kNMEASounderDepthNID;
    if (bDerived && nids.GetSize() < 3)
        return FALSE;
    int nAttempts = GetTimingValue(kRaymarineAttempts);
    ClearRxBuffer();
    ResetProgressCancel();
    const int n = bDerived ? nids.GetSize() - 2 : nids.GetSize();
    int r = 0;
    BOOL bGaveUp = FALSE;
    // Kept from one sentence to the next: a DPT, which sets none, is
    // matched with the sentence before it again.
    CDWordArray parsed;
    NMEASentenceValues values{};
    NMEASentenceInfo info;
    for (int nSentences = 0; nAttempts > 0 && r < n && nSentences < kRaymarineMaxSentences; ++nSentences) {
        const char* sentence = IsUserCancelled() ? nullptr : ReceiveSentence();
        if (sentence == nullptr) {
            bGaveUp = TRUE;
            break;
        }
        if (!ParseNMEASentence(info, sentence, parsed, values, UseMagneticHeading())) {
            --nAttempts;
            continue;
        }
        // A cycle without a GLL keeps the last position.
        if (nids[r] == kNMEALatitudeNID && (parsed.GetSize() == 0 || parsed[0] != kNMEALatitudeNID)) {
            pValues[r++] = m_fLastLatitude;
            if (r < n)
                pValues[r++] = m_fLastLongitude;
        }
        for (int i = 0; i < parsed.GetSize() && r < n; ++i) {
            if (parsed[i] != nids[r]) {
                --nAttempts;
                break;
            }
            pValues[r] = values[static_cast<size_t>(i)];
            if (parsed[i] == kNMEALatitudeNID)
                m_fLastLatitude = pValues[r];
            else if (parsed[i] == kNMEALongitudeNID)
                m_fLastLongitude = pValues[r];
            ++r;
        }
    }
    const BOOL bComplete = !bGaveUp && r == n;
    if (bComplete && bDerived) {
        pValues[r] = pValues[0] + static_cast<float>(dTransducerDepthFt);
        pValues[r + 1] = pValues[r] - static_cast<float>(dIntakeDepthFt);
    }
    return bComplete;
}
