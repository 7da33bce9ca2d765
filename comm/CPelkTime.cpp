#include "comm/CPelkTime.h"

#include "comm/PelkTimeCount.h"

namespace {

// strftime's buffer: 63 characters and the terminating null.
constexpr std::size_t kFormatBufferSize = 64;

} // namespace

CString CPelkTime::Format(const char* pFormat)
{
    PelkSecsToTm(&m_tm, static_cast<long>(m_time.GetTime()));
    char text[kFormatBufferSize] = {};
    if (pFormat == nullptr || std::strftime(text, sizeof text, pFormat, &m_tm) == 0)
        return CString();
    return CString(text);
}

std::tm* CPelkTime::GetTm(std::tm* pTm)
{
    std::tm* pTarget = pTm != nullptr ? pTm : &m_tm;
    return PelkSecsToTm(pTarget, static_cast<long>(m_time.GetTime()));
}
