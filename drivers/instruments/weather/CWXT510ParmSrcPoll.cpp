// The poll of the transmitter's composite message and its samples.

#include "drivers/instruments/weather/CWXT510ParmSrc.h"

#include "drivers/base/sampledb/CDataSrcLogView.h"
#include "drivers/base/sampledb/CParmData.h"

#include "comm/CProgressDisplay.h"
#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/CTimeStampData.h"
#include "core/SleepWithMessages.h"
#include "model/CCreateDevContext.h"
#include "model/CKVParm.h"
#include "model/CParmNID.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// A poll whose channel would not open tries once more after this pause.
constexpr DWORD kWXTPollRetryOpenMs = 590;
// The reply buffer of the composite message.
constexpr int kWXTCompositeBufferSize = 256;

void WXTDiagAndLog(LPCTSTR text)
{
    GetDebugObj().DiagLine(text);
    GetLogFile().Log(text);
}

// The next comma-separated field from pos, or false when none is left.
bool WXTNextField(const std::string& text, size_t& pos, std::string& field)
{
    if (pos == std::string::npos || pos > text.size())
        return false;
    const size_t comma = text.find(',', pos);
    field = text.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
    pos = comma == std::string::npos ? std::string::npos : comma + 1;
    return true;
}

} // namespace

BOOL CWXT510ParmSrc::rdCompositeData(char* reply, char cAddress)
{
    CCommWXT510* pLink = GetLink();
    if (pLink->SendCommand("R0", cAddress, reply) || pLink->SendCommand("R0", cAddress, reply))
        return TRUE;
    GetDebugObj().DiagLine("Fail sending 'R0' cmd.");
    return FALSE;
}

BOOL CWXT510ParmSrc::resetRainCounter(char cAddress)
{
    CCommWXT510* pLink = GetLink();
    if (pLink->SendCommand("XZRU", cAddress, nullptr) || pLink->SendCommand("XZRU", cAddress, nullptr))
        return TRUE;
    GetDebugObj().DiagLine("Fail sending 'XZRU' cmd.");
    return FALSE;
}

BOOL CWXT510ParmSrc::ParseComposite(const char* reply, std::vector<float>& values) const
{
    values.clear();
    CDebugObj& debug = GetDebugObj();
    const int nEntries = m_Map.m_DevNIDs.GetSize();
    if (nEntries > kMaxValues || m_FieldNames.GetSize() != nEntries || m_UnitLetters.GetSize() != nEntries)
        return FALSE;
    std::vector<float> table(static_cast<size_t>(nEntries), static_cast<float>(kNoReading));
    const std::string text = reply != nullptr ? reply : "";
    size_t pos = 0;
    std::string field;
    WXTNextField(text, pos, field);
    // The reply names the transmitter that sent it: one for another
    // address is not this transmitter's reading.
    const std::string expected = std::string(1, GetConfig().m_cAddress) + "R0";
    if (field != expected) {
        debug.DiagLine("Missing 'R0' in responding string.");
        return FALSE;
    }
    int nParsed = 0;
    for (; nParsed < nEntries; ++nParsed) {
        if (!WXTNextField(text, pos, field)) {
            debug.DiagLine("NULL token.");
            return FALSE;
        }
        if (field.empty())
            break;
        char name[3] = {};
        float fValue = 0.0F;
        char cLetter = 0;
        if (std::sscanf(field.c_str(), "%2s=%f%c", name, &fValue, &cLetter) < 3 || !std::isfinite(fValue)) {
            debug.DiagPrintf("Fail parsing at '%s'", field.c_str());
            return FALSE;
        }
        int nAt = -1;
        for (int i = 0; i < nEntries && nAt < 0; ++i) {
            if (m_FieldNames.GetAt(i) == name)
                nAt = i;
        }
        if (nAt < 0) {
            debug.DiagPrintf("Fail finding parm idx for '%s'", name);
            return FALSE;
        }
        const CString& expectedLetter = m_UnitLetters.GetAt(nAt);
        if (expectedLetter.GetLength() != 1) {
            debug.DiagLine("Unit mnemonic length != 1");
            return FALSE;
        }
        const char cExpected = expectedLetter[0];
        if (cExpected == '?') {
            table[static_cast<size_t>(nAt)] = fValue;
        } else if (cLetter == '#') {
            table[static_cast<size_t>(nAt)] = static_cast<float>(kNoReading);
            debug.DiagPrintf("Bad data for '%s'", name);
        } else {
            table[static_cast<size_t>(nAt)] = fValue;
            if (std::toupper(static_cast<unsigned char>(cLetter)) !=
                std::toupper(static_cast<unsigned char>(cExpected)))
                return FALSE;
        }
    }
    if (nParsed != nEntries)
        return FALSE;
    values = std::move(table);
    return TRUE;
}

BOOL CWXT510ParmSrc::OpenChannelRetry(DWORD nPauseMs)
{
    if (openCommChannel())
        return TRUE;
    CProgressDisplay* pWnd = GetStatusWnd();
    if (pWnd != nullptr && pWnd->CheckCancel())
        return FALSE;
    return SleepWithMessages(nPauseMs) && openCommChannel();
}

BOOL CWXT510ParmSrc::PollNLogDevData(CInterogateDevContext* pContext)
{
    if (GetParmDataCount() == 0) {
        GetDebugObj().DiagLine("CWXT510ParmSrc::PollNLogDevData() - numparm=0");
        return TRUE;
    }
    if (!m_Map.IsPairingComplete()) {
        WXTDiagAndLog("CWXT510ParmSrc::PollNLogDevData() - Parm list not initialized.");
        return FALSE;
    }
    if (pContext == nullptr)
        return FALSE;
    if (!OpenChannelRetry(kWXTPollRetryOpenMs)) {
        WXTDiagAndLog("CWXT510ParmSrc::PollNLogDevData() - Fail to open communication channel.");
        return FALSE;
    }
    char reply[kWXTCompositeBufferSize] = {};
    std::vector<float> values;
    if (!rdCompositeData(reply, GetConfig().m_cAddress) || !ParseComposite(reply, values) ||
        values.size() != static_cast<size_t>(m_Map.m_DevNIDs.GetSize())) {
        GetDebugObj().DebugMsgBox("CWXT510ParmSrc::PollNLogDevData() -  Error parsing data.");
        GetDebugObj().DiagLine("CWXT510ParmSrc::PollNLogDevData() -  Error parsing data.");
        closeCommChannel();
        return FALSE;
    }
    CTimeStampDataArray samples;
    StorePoll(values, *pContext, samples);
    // The values were read: a set the storage would not take is reported
    // by the logging itself (its last error), and the poll stands.
    if (pContext->IsPollNLog())
        logSampleSet(pContext, samples);
    closeCommChannel();
    return TRUE;
}

void CWXT510ParmSrc::StorePoll(const std::vector<float>& values, CInterogateDevContext& context,
                               CTimeStampDataArray& samples)
{
    samples.Allocate(GetParmDataCount());
    const CDataSrcLogView* pView = GetDataSrcLogView();
    int k = 0;
    for (int d = 0; d < m_Map.m_DevNIDs.GetSize() && k < samples.GetSize(); ++d) {
        if (!m_Map.IsEntryInUse(d))
            continue;
        CTimeStampData& sample = *samples.GetAt(k);
        const double dRaw = static_cast<double>(values[static_cast<size_t>(d)]);
        // A missing reading stays one: converted or translated it would
        // become a number nobody measured.
        if (dRaw == kNoReading) {
            sample.SetStatus(0);
            sample.Set(context.m_SampleTime, kNoReading);
            sample.SetNoData();
        } else {
            m_Map.MakeEntrySample(d, dRaw, context.m_SampleTime, sample);
            if (pView != nullptr && !sample.IsNoData())
                sample.SetValue(pView->TranslateParmValue(context.m_pDataSrc, k, sample.GetValue()));
        }
        if (!sample.IsNoData() && GetNIDGroupIndex(m_Map.m_DevNIDs.GetAt(d)) == kTotalRainGroup)
            ApplyDailyRainReset(k, sample);
        if (CParmData* pData = GetParmData(k))
            pData->AddSample(sample);
        ++k;
    }
}

void CWXT510ParmSrc::ApplyDailyRainReset(int nParm, CTimeStampData& sample)
{
    const CParmData* pData = GetParmData(nParm);
    if (pData == nullptr)
        return;
    const CTimeStampData& previous = pData->GetLastRec();
    if (previous.GetTime().GetTime() == 0 || previous.GetDay() == sample.GetDay())
        return;
    // A previous sample without a reading gives no amount to subtract:
    // the counter's value is all there is to store.
    if (!previous.IsNoData())
        sample.SetValue(sample.GetValue() - previous.GetValue());
    if (!resetRainCounter(GetConfig().m_cAddress))
        GetDebugObj().DiagLine("Fail resetting rain.");
}
