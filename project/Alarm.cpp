#include "project/Alarm.h"

#include "project/AlarmSampleProvider.h"
#include "project/DataAlarmExpressionParser.h"


#include <algorithm>
#include <cctype>
#include <climits>

namespace {

// A sample that holds no reading takes no part in a window.
bool HasData(const CTimeStampData& sample)
{
    return (sample.GetStatus() & (CTimeStampData::kNotValid | CTimeStampData::kNoData)) == 0;
}

void DropSamplesWithoutData(CTimeStampDataArray& samples)
{
    CTimeStampDataArray kept;
    for (std::unique_ptr<CTimeStampData>& pSample : samples.DetachAll()) {
        if (HasData(*pSample))
            kept.Add(pSample.release());
    }
    samples.TakeOver(kept);
}

// The decimal integer at the start of the text; 0 when it does not start
// with a digit.
int LeadingInt(const std::string& strText)
{
    long long nValue = 0;
    for (const char c : strText) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            break;
        nValue = std::min<long long>(nValue * 10 + (c - '0'), INT_MAX);
    }
    return static_cast<int>(nValue);
}

} // namespace

Alarm::Alarm() = default;
Alarm::~Alarm() = default;

bool Alarm::SetExpression(Condition& condition, const std::string& strText)
{
    DataAlarmExpressionParser parser;
    const std::string strPostfix = parser.ToPostfix(strText);
    condition.pTree = parser.BuildTree(strPostfix);
    condition.names.clear();
    if (!condition.pTree)
        return false;
    condition.strText = strText;
    condition.pTree->CollectVariables(condition.names);
    return true;
}

bool Alarm::SetAlarmExpression(const std::string& strText)
{
    const bool bParsed = SetExpression(m_alarm, strText);
    m_bEvaluatingReset = false;
    return bParsed;
}

bool Alarm::SetResetExpression(const std::string& strText)
{
    return SetExpression(m_reset, strText);
}

void Alarm::LoadExpressions(const std::string& strAlarmText, const std::string& strResetText)
{
    SetAlarmExpression(strAlarmText);
    m_alarm.strText = strAlarmText;
    SetResetExpression(strResetText);
    m_reset.strText = strResetText;
}

int Alarm::GetParmIndex(const std::string& strName)
{
    if (strName.empty())
        return -1;
    const std::size_t nLast = strName.rfind('_');
    return LeadingInt(nLast == std::string::npos ? strName : strName.substr(nLast + 1));
}

int Alarm::GetDataSrcIndex(const std::string& strName)
{
    if (strName.empty())
        return -1;
    // The piece between the last '_' and the one before it.
    const std::size_t nLast = strName.rfind('_');
    if (nLast == std::string::npos || nLast == 0)
        return 0;
    const std::size_t nBefore = strName.rfind('_', nLast - 1);
    const std::size_t nStart = nBefore == std::string::npos ? 0 : nBefore + 1;
    return LeadingInt(strName.substr(nStart, nLast - nStart));
}

void Alarm::FetchSamples(Condition& condition)
{
    condition.samples.clear();
    condition.nSampleCount = 0;
    const CTime start = m_evalTime - CTimeSpan(condition.nSeconds);
    int nSmallest = INT_MAX;
    for (const std::string& strName : condition.names) {
        auto pSamples = std::make_unique<CTimeStampDataArray>();
        if (m_pProvider->GetRecentSamples(GetDataSrcIndex(strName), GetParmIndex(strName), start, m_evalTime,
                                          *pSamples) < 0)
            pSamples->DeleteAll();
        DropSamplesWithoutData(*pSamples);
        nSmallest = std::min(nSmallest, static_cast<int>(pSamples->GetSize()));
        condition.samples.push_back(std::move(pSamples));
    }
    condition.nSampleCount = condition.names.empty() ? 0 : nSmallest;
}

bool Alarm::LookupVariable(AlarmExpressionVariable& variable)
{
    const Condition& condition = m_bEvaluatingReset ? m_reset : m_alarm;
    const auto it = std::find(condition.names.begin(), condition.names.end(), variable.GetName());
    if (it == condition.names.end()) {
        variable.SetValue(0.0);
        return true;
    }
    const std::size_t j = static_cast<std::size_t>(it - condition.names.begin());
    const CTimeStampData* pSample = nullptr;
    if (j < condition.samples.size() && m_nCurrentSample < condition.samples[j]->GetSize())
        pSample = condition.samples[j]->GetAt(m_nCurrentSample);
    variable.SetValue(pSample != nullptr ? pSample->GetValue() : 0.0);
    return true;
}

bool Alarm::HoldsForWindow(Condition& condition, CTime& newest)
{
    if (!condition.pTree || condition.nSampleCount <= 0)
        return false;
    for (int k = 0; k < condition.nSampleCount; ++k) {
        m_nCurrentSample = k;
        if (condition.pTree->Evaluate(this) == 0.0)
            return false;
    }
    newest = CTime(0);
    for (const auto& pSamples : condition.samples) {
        for (int k = 0; k < condition.nSampleCount; ++k)
            newest = std::max(newest, pSamples->GetAt(k)->GetTime());
    }
    return true;
}

void Alarm::SetState(bool bOn, bool bReset)
{
    m_bChanged = bOn != m_bOn || bReset != m_bReset;
    m_bOn = bOn;
    m_bReset = bReset;
}

void Alarm::Evaluate(CQuorixDoc* pDoc)
{
    m_alarm.nSampleCount = 0;
    m_reset.nSampleCount = 0;
    if (m_pProvider != nullptr) {
        FetchSamples(m_alarm);
        FetchSamples(m_reset);
    }
    m_bChanged = false;
    m_bEvaluatingReset = false;
    CTime newest;
    if (HoldsForWindow(m_alarm, newest)) {
        m_alarmTime = newest;
        SetState(true, false);
    } else {
        m_bEvaluatingReset = true;
        if (HoldsForWindow(m_reset, newest)) {
            m_resetTime = newest;
            SetState(false, true);
        }
    }
    m_bEvaluatingReset = false;
    if (m_bChanged)
        RunActions(pDoc);
}

void Alarm::RunActions(CQuorixDoc* pDoc)
{
    AlarmAction* pFirst = nullptr;
    AlarmAction* pSecond = nullptr;
    if (m_bOn) {
        pFirst = m_pAlarmAction1.get();
        pSecond = m_pAlarmAction2.get();
    } else if (m_bReset && m_bResetActionEnabled) {
        pFirst = m_pResetAction1.get();
        pSecond = m_pResetAction2.get();
    }
    // Each action logs its own outcome; one failing does not stop the other.
    if (pFirst != nullptr)
        pFirst->doAlarmAction(pDoc);
    if (pSecond != nullptr)
        pSecond->doAlarmAction(pDoc);
}
