#include "platform/win/CopyDataMessage.h"

#include <cstring>

namespace copydata {
namespace {

constexpr char kMagic[4] = {'Q', 'R', 'X', 'C'};

std::uint32_t ReadUint32(const char* p)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(p[i]);
    return value;
}

void AppendUint32(std::string& bytes, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

} // namespace

std::string Encode(std::uint32_t dwData, const void* pData, DWORD cbData)
{
    std::string message(kMagic, sizeof kMagic);
    AppendUint32(message, dwData);
    AppendUint32(message, cbData);
    if (cbData > 0)
        message.append(static_cast<const char*>(pData), cbData);
    return message;
}

SJudgement Judge(const char* bytes, std::size_t nCount)
{
    SJudgement judgement;
    if (nCount >= sizeof kMagic && std::memcmp(bytes, kMagic, sizeof kMagic) != 0) {
        judgement.verdict = EVerdict::NotOurs;
        return judgement;
    }
    if (nCount < kHeaderBytes)
        return judgement;
    const std::uint32_t dwData = ReadUint32(bytes + 4);
    const std::uint32_t cbData = ReadUint32(bytes + 8);
    if (cbData > kMaxDataBytes) {
        judgement.verdict = EVerdict::TooLarge;
        return judgement;
    }
    const std::size_t nWhole = kHeaderBytes + cbData;
    if (nCount < nWhole)
        return judgement;
    if (nCount > nWhole) {
        judgement.verdict = EVerdict::Trailing;
        return judgement;
    }
    judgement.verdict = EVerdict::Whole;
    judgement.dwData = dwData;
    judgement.cbData = cbData;
    return judgement;
}

const char* RefusalReason(EVerdict verdict)
{
    switch (verdict) {
    case EVerdict::NotOurs:
        return "it is not a message of this program";
    case EVerdict::TooLarge:
        return "its data is too large";
    case EVerdict::Trailing:
        return "more follows its data";
    default:
        return "";
    }
}

} // namespace copydata
