#include "drivers/korvane/loggers/C420maConfigPtrArray.h"

#include "comm/PelkProgRecords.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"

#include <memory>

IMPLEMENT_SERIAL(C420maConfigPtrArray, CPtrArray, 1)

void C420maConfigPtrArray::CopyFrom(const C420maConfigPtrArray& other)
{
    if (&other == this)
        return;
    DeleteAll();
    for (int i = 0; i < other.GetSize(); ++i) {
        const C420maConfig* pSource = other.GetAt(i);
        if (pSource == nullptr) {
            Add(nullptr);
            continue;
        }
        auto pCopy = std::make_unique<C420maConfig>();
        pCopy->CopyFrom(*pSource);
        Add(pCopy.release());
    }
    CopySettingsFrom(other);
}

void C420maConfigPtrArray::TakeFrom(C420maConfigPtrArray& other)
{
    if (&other == this)
        return;
    TakeChannelsFrom(other);
    CopySettingsFrom(other);
}

void C420maConfigPtrArray::CopySettingsFrom(const C420maConfigPtrArray& other)
{
    m_dwLogInterval = other.m_dwLogInterval;
    m_dwSampleInterval = other.m_dwSampleInterval;
    m_dwLoggerAttached = other.m_dwLoggerAttached;
    m_dwTemperatureRecord = other.m_dwTemperatureRecord;
    m_dwBatteryRecord = other.m_dwBatteryRecord;
    m_nRainMode = other.m_nRainMode;
    m_dwRainRecord = other.m_dwRainRecord;
    m_dwSecondRainSwitch = other.m_dwSecondRainSwitch;
    m_dwRainBucketKind = other.m_dwRainBucketKind;
    m_dwMaintSwitch = other.m_dwMaintSwitch;
    m_dwMaintSwitchInput = other.m_dwMaintSwitchInput;
    m_dwSpare1 = other.m_dwSpare1;
    m_dwSpare2 = other.m_dwSpare2;
    m_strText = other.m_strText;
    m_dwGOESEnable = other.m_dwGOESEnable;
    m_dwGOESOmitFormatID = other.m_dwGOESOmitFormatID;
    m_dwGOESPort = other.m_dwGOESPort;
    m_dwGOESFormat = other.m_dwGOESFormat;
    m_dwGOESDecimals = other.m_dwGOESDecimals;
    m_dwGOESInterval = other.m_dwGOESInterval;
    m_dwGOESOffset = other.m_dwGOESOffset;
}

void C420maConfigPtrArray::TakeChannelsFrom(C420maConfigPtrArray& other)
{
    DeleteAll();
    for (int i = 0; i < other.GetSize(); ++i)
        Add(other.GetAt(i));
    other.ReleaseAll();
}

// ---------------------------------------------------------------- record

void C420maConfigPtrArray::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << RecordVersion << static_cast<DWORD>(GetSize());
        for (int i = 0; i < GetSize(); ++i) {
            // An empty slot keeps the count as a default channel.
            C420maConfig blank;
            (GetAt(i) != nullptr ? *GetAt(i) : blank).Serialize(ar);
        }
        ar << m_dwLogInterval << m_dwLoggerAttached << m_dwTemperatureRecord << m_dwBatteryRecord;
        ar << m_dwRainRecord << m_dwSecondRainSwitch << m_dwSampleInterval << m_nRainMode;
        ar << m_dwMaintSwitch << m_dwMaintSwitchInput << m_dwSpare1 << m_dwSpare2 << m_strText;
        ar << m_dwGOESEnable << m_dwGOESOmitFormatID << m_dwGOESPort << m_dwGOESFormat;
        ar << m_dwGOESDecimals << m_dwGOESInterval << m_dwGOESOffset;
        return;
    }
    C420maConfigPtrArray read;
    read.ReadRecord(ar);
    TakeChannelsFrom(read);
    CopySettingsFrom(read);
}

void C420maConfigPtrArray::ReadRecord(CArchive& ar)
{
    int nVersion = 0;
    ar >> nVersion;
    if (nVersion < 1 || nVersion > RecordVersion)
        AfxThrowArchiveException(CArchiveException::badSchema, "C420maConfigPtrArray: unknown version of a sensor list");
    DWORD nCount = 0;
    ar >> nCount;
    if (nCount > MaxChannels)
        AfxThrowArchiveException(CArchiveException::badIndex, "C420maConfigPtrArray: more channels than a logger holds");
    for (DWORD i = 0; i < nCount; ++i) {
        auto pEntry = std::make_unique<C420maConfig>();
        pEntry->ReadNewChannel(ar);
        Add(pEntry.release());
    }
    if (nVersion >= 2)
        ar >> m_dwLogInterval >> m_dwLoggerAttached >> m_dwTemperatureRecord >> m_dwBatteryRecord;
    if (nVersion >= 3)
        ar >> m_dwRainRecord;
    if (nVersion >= 4)
        ar >> m_dwSecondRainSwitch;
    if (nVersion >= 5)
        ar >> m_dwSampleInterval;
    if (nVersion >= 6) {
        ar >> m_nRainMode;
    } else if (m_dwRainRecord != 0) {
        m_nRainMode = m_dwSecondRainSwitch != 0 ? RainWithSecondSwitch : RainOnly;
    }
    if (nVersion >= 7)
        ar >> m_dwMaintSwitch >> m_dwMaintSwitchInput;
    if (nVersion >= 8)
        ar >> m_dwSpare1;
    if (nVersion >= 9)
        ar >> m_dwSpare2;
    if (nVersion >= 10)
        ar >> m_strText;
    if (nVersion >= 11)
        ar >> m_dwGOESEnable >> m_dwGOESOmitFormatID >> m_dwGOESPort >> m_dwGOESFormat;
    if (nVersion >= 12)
        ar >> m_dwGOESDecimals;
    if (nVersion >= 13)
        ar >> m_dwGOESInterval >> m_dwGOESOffset;
}

// ---------------------------------------------------------------- parameters

int C420maConfigPtrArray::CountParms() const
{
    int nCount = 0;
    for (int i = 0; i < GetSize(); ++i) {
        if (GetAt(i) != nullptr)
            nCount += GetAt(i)->GetNumParm();
    }
    for (DWORD dwRecord : {m_dwRainRecord, m_dwTemperatureRecord, m_dwBatteryRecord})
        nCount += dwRecord != 0 ? 1 : 0;
    return nCount;
}

void C420maConfigPtrArray::GetParmNIDList(CDWordArray& nids) const
{
    nids.RemoveAll();
    for (int i = 0; i < GetSize(); ++i) {
        const C420maConfig* pEntry = GetAt(i);
        if (pEntry == nullptr)
            continue;
        for (int j = 0; j < pEntry->GetNumParm(); ++j)
            nids.Add(pEntry->GetParmNIDAt(j));
    }
    if (m_dwTemperatureRecord != 0)
        nids.Add(TemperatureNID);
    if (m_dwRainRecord != 0)
        nids.Add(RainNID);
    if (m_dwBatteryRecord != 0)
        nids.Add(BatteryNID);
}

int C420maConfigPtrArray::FirstParmIndexOf(const C420maConfig* pEntry) const
{
    int nFirst = 0;
    for (int i = 0; i < GetSize(); ++i) {
        const C420maConfig* pChannel = GetAt(i);
        if (pChannel == nullptr)
            continue;
        if (pChannel == pEntry)
            return nFirst;
        nFirst += pChannel->GetNumParm();
    }
    return -1;
}

// ---------------------------------------------------------------- banks

BOOL C420maConfigPtrArray::AnyChannel(BOOL (C420maConfig::*test)() const, const int* pType) const
{
    for (int i = 0; i < GetSize(); ++i) {
        const C420maConfig* pEntry = GetAt(i);
        if (pEntry == nullptr || (pType != nullptr && pEntry->m_nType != *pType))
            continue;
        if ((pEntry->*test)())
            return TRUE;
    }
    return FALSE;
}

BOOL C420maConfigPtrArray::AnyLowBank() const
{
    return AnyChannel(&C420maConfig::IsLowBankChannel, nullptr);
}

BOOL C420maConfigPtrArray::AnyLowDiff() const
{
    return AnyChannel(&C420maConfig::IsLowDiffChannel, nullptr);
}

BOOL C420maConfigPtrArray::AnyHighBank() const
{
    return AnyChannel(&C420maConfig::IsHighBankChannel, nullptr);
}

BOOL C420maConfigPtrArray::AnyLowBankOfType(int nType) const
{
    return AnyChannel(&C420maConfig::IsLowBankChannel, &nType);
}

BOOL C420maConfigPtrArray::AnyLowDiffOfType(int nType) const
{
    return AnyChannel(&C420maConfig::IsLowDiffChannel, &nType);
}

BOOL C420maConfigPtrArray::AnyHighBankOfType(int nType) const
{
    return AnyChannel(&C420maConfig::IsHighBankChannel, &nType);
}

// ---------------------------------------------------------------- program records

void C420maConfigPtrArray::FillChannelList(CPelkChannelList& list) const
{
    list.RemoveAll();
    for (int i = 0; i < GetSize(); ++i) {
        if (GetAt(i) == nullptr)
            continue;
        auto pCfg = std::make_unique<CPelkChannelCfg>();
        GetAt(i)->FillChannelCfg(*pCfg);
        list.channels.push_back(std::move(pCfg));
    }
    list.bInternalTemp = m_dwTemperatureRecord != 0;
    list.bBatteryVolt = m_dwBatteryRecord != 0;
    list.bRain = m_dwRainRecord != 0;
}

void C420maConfigPtrArray::TakeReadBack(const CPelkChannelList& list)
{
    C420maConfigPtrArray read;
    for (int i = 0; i < list.GetSize(); ++i) {
        const CPelkChannelCfg* pCfg = list.GetAt(i);
        if (pCfg == nullptr) {
            read.Add(nullptr);
            continue;
        }
        auto pEntry = std::make_unique<C420maConfig>();
        pEntry->TakeReadBack(*pCfg);
        read.Add(pEntry.release());
    }
    TakeChannelsFrom(read);
}
