#include "setup/CSetupChannelBuilders.h"

#include "setup/ChannelBuilders.h"

#include "platform/afx/CPtrArray.h"

C420maConfig* CSetupChannelBuilders::BuildRainCounterChannel(const CKiv_DevLibNode& entry, C420maConfig* pConfig)
{
    return ::BuildRainChannel(entry, pConfig);
}

C420maConfig* CSetupChannelBuilders::BuildGenThermistorChannel(const CKiv_DevLibNode& entry, C420maConfig* pConfig)
{
    return ::BuildThermistorChannel(entry, pConfig);
}

C420maConfig* CSetupChannelBuilders::BuildThermistorChannel(const CKiv_DevLibNode& entry, C420maConfig* pConfig)
{
    return ::BuildThermistorTempChannel(entry, pConfig);
}

C420maConfig* CSetupChannelBuilders::BuildDOChannel(const CKiv_DevLibNode& entry, C420maConfig* pConfig)
{
    return ::BuildMultiParmChannel(entry, pConfig);
}

C420maConfig* CSetupChannelBuilders::BuildSubtype3Channel(const CKiv_DevLibNode& entry, C420maConfig* pConfig)
{
    return ::BuildWindRecordChannel(entry, pConfig);
}

C420maConfig* CSetupChannelBuilders::BuildAnalogChannel(const CKiv_DevLibNode& entry, int nPosition,
                                                        C420maConfig* pConfig)
{
    return ::BuildAnalogChannel(entry, nPosition, pConfig);
}

BOOL CSetupChannelBuilders::BuildNMEAFieldList(std::array<DWORD, 3>& codes, const CKiv_DevLibNode& entry)
{
    CDWordArray words;
    if (!::BuildNMEA183MsgList(words, entry) || words.GetSize() != static_cast<int>(codes.size()))
        return FALSE;
    for (std::size_t i = 0; i < codes.size(); ++i)
        codes[i] = words[static_cast<int>(i)];
    return TRUE;
}
