#include "shell/CAlarmAct.h"

#include <array>

namespace {

// The labels of the type codes, in code order.
constexpr std::array<LPCTSTR, CAlarmAct::kTypeCount> kTypeLabels = {
    "None",
    "Flash message",
    "Sound speaker",
    "Play wave file",
    "Announce alarm",
    "Dial pager",
    "Dial voice phone",
    "Raise DTR",
    "Raise RTS",
    "Raise LPT",
    "Modbus relay",
    "Send Email",
    "Change sample interval",
    "Change log interval",
    "Create file",
    "Send SMS message",
    "Trigger sampler",
    "High Pulse Pelk DIO once",
    "High Pulse Pelk DIO multiple",
};

} // namespace

CAlarmAct& CAlarmAct::operator=(const CAlarmAct& other)
{
    m_nType = other.m_nType;
    m_strMessage = other.m_strMessage;
    return *this;
}

LPCTSTR CAlarmAct::GetTypeLabel(int nType)
{
    if (nType < 0 || nType >= kTypeCount)
        return "Unknown";
    return kTypeLabels[static_cast<size_t>(nType)];
}
