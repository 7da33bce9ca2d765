// The K records every OTT station with a station configuration shares, by
// record number.

#include "drivers/instruments/ott/COTTConfig.h"
#include "drivers/instruments/ott/COTTParmSrc.h"

namespace {

using KRecordParser = const char* (COTTConfig::*)(const char*, int&);

struct KRecordEntry {
    int nRecord;
    KRecordParser parse;
};

constexpr KRecordEntry kKRecordParsers[] = {
    {1, &COTTConfig::parseK01x},  {5, &COTTConfig::parseK05},  {6, &COTTConfig::parseK06},
    {10, &COTTConfig::parseK10},  {13, &COTTConfig::parseK13}, {18, &COTTConfig::parseK18},
    {20, &COTTConfig::parseK20},  {25, &COTTConfig::parseK25}, {26, &COTTConfig::parseK26},
    {27, &COTTConfig::parseK27},  {30, &COTTConfig::parseK30}, {33, &COTTConfig::parseK33},
    {34, &COTTConfig::parseK34},  {35, &COTTConfig::parseK35}, {80, &COTTConfig::parseK80},
    {81, &COTTConfig::parseK81},  {85, &COTTConfig::parseK85},
};

} // namespace

BOOL COTTParmSrc::parseKRecord(int nRecord, const char*& p, int& nRemain)
{
    for (const KRecordEntry& entry : kKRecordParsers) {
        if (entry.nRecord != nRecord)
            continue;
        auto* pConfig = dynamic_cast<COTTConfig*>(m_pDevConfig);
        p = pConfig != nullptr ? (pConfig->*entry.parse)(p, nRemain) : nullptr;
        return TRUE;
    }
    return FALSE;
}
