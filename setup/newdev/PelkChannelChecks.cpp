#include "setup/newdev/PelkChannelChecks.h"

#include "drivers/korvane/loggers/C420maConfig.h"
#include "drivers/korvane/loggers/C420maConfigPtrArray.h"
#include "drivers/korvane/loggers/LoggerChannelTable.h"
#include "project/channels/ChannelBuildSteps.h"

namespace {

bool IsAnalogType(int nType)
{
    return nType == C420maConfig::Type420ma || nType == C420maConfig::TypeMillivolt;
}

// The channel types that sit on one of the logger's serial ports.
bool IsPortType(int nType)
{
    return nType == C420maConfig::TypeKS230 || nType == C420maConfig::TypeSonar ||
           nType == C420maConfig::TypeSerialSensor || nType == channelbuild::kTypeModbus;
}

template <class Test>
bool AnyChannel(const C420maConfigPtrArray& list, Test test)
{
    for (int i = 0; i < list.GetSize(); ++i) {
        const C420maConfig* pChannel = list.GetAt(i);
        if (pChannel != nullptr && test(*pChannel))
            return true;
    }
    return false;
}

} // namespace

bool AnalogChannelsCollide(const C420maConfig& newChannel, const C420maConfig& existing)
{
    // The inputs are compared, not the code bytes: a pair's code does not
    // name its inputs, and the logged-value bits say nothing about which
    // input is wired.
    const int nNew = newChannel.GetChannel();
    const int nOld = existing.GetChannel();
    if ((ChannelInputMask(nNew) & ChannelInputMask(nOld)) == 0)
        return false;
    if (IsDifferentialChannel(nNew) != IsDifferentialChannel(nOld))
        return true;
    return newChannel.GetChannelCode() == existing.GetChannelCode();
}

bool AnyAnalogCollision(const C420maConfigPtrArray& list, const C420maConfig& newChannel)
{
    return AnyChannel(list, [&](const C420maConfig& channel) {
        return IsAnalogType(channel.m_nType) && AnalogChannelsCollide(newChannel, channel);
    });
}

bool IsLoggerPortInUse(const C420maConfigPtrArray& list, int nPort)
{
    if (nPort == RS485PortIndex)
        return false;
    return AnyChannel(list, [&](const C420maConfig& channel) {
        return channel.GetChannel() == nPort && IsPortType(channel.m_nType);
    });
}

bool HasChannelWithFirstNID(const C420maConfigPtrArray& list, DWORD dwNID)
{
    return AnyChannel(list, [&](const C420maConfig& channel) { return channel.GetParmNID() == dwNID; });
}

bool HasChannelOfType(const C420maConfigPtrArray& list, int nType, int nChannel)
{
    return AnyChannel(list, [&](const C420maConfig& channel) {
        return channel.m_nType == nType && channel.GetChannel() == nChannel;
    });
}

bool AreLoggerIntervalsValid(int nLogMinutes, int nSampleMinutes)
{
    if (nSampleMinutes == 0)
        return true;
    return nLogMinutes >= nSampleMinutes && nLogMinutes % nSampleMinutes == 0;
}
