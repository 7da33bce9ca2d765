#pragma once
// Support for the tests of the second-generation logger program: sensor
// nodes with the library fields the records take, channels bound to them,
// and records as hex.

#include "drivers/korvane/loggers/C420maConfig.h"

#include "comm/PelkProgRecords.h"
#include "model/CKiv_DevNode.h"
#include "model/DevLibCodes.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace v2progtest {

inline std::string Hex(const BYTE* p, size_t n)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < n; ++i) {
        text += digits[p[i] >> 4];
        text += digits[p[i] & 0x0F];
    }
    return text;
}

// What a case sets on the sensor's library copy.
struct Library {
    int devType;
    int subType;
    int connType;
    int address;
    int port; // the connection's second address
};

// What a case sets on the channel.
struct V2ProgChannel {
    int index;
    double working;
    C420maScaling scaling; // the working value is taken from above
    DWORD setting;         // when nonzero, the first four bytes of the working value
};

// A sensor node with the fields every record takes: sensor unique id
// 0x00010203, switched power 2 for 30 s, sample interval 900 s and log
// interval 1800 s.
inline std::unique_ptr<CKiv_DevNode> MakeNode(DWORD dwNID, const Library& lib)
{
    auto node = std::make_unique<CKiv_DevNode>(dwNID, CAT_SECONDARY);
    node->m_nSensorUID = 0x00010203;
    CKiv_DevLibNode& entry = node->GetLibNode();
    entry.m_dwNID = dwNID;
    entry.m_nType = lib.devType;
    entry.m_nSubType = lib.subType;
    entry.m_CurConn.m_nConnType = lib.connType;
    entry.m_CurConn.m_nDevAddr = lib.address;
    entry.m_CurConn.m_nPort = lib.port;
    entry.m_nPwrChannel = 2;
    entry.m_nPwrDuration = 30;
    entry.m_nSampleIntv = 900;
    entry.m_nLogIntv = 1800;
    return node;
}

// The channel's parameters: these NIDs, numbered from the first number on.
inline void SetParms(C420maConfig& entry, std::initializer_list<DWORD> nids, WORD wFirstNumber)
{
    entry.m_ParmNIDs.RemoveAll();
    CWordArray numbers;
    for (DWORD dwNID : nids) {
        entry.m_ParmNIDs.Add(dwNID);
        numbers.Add(wFirstNumber++);
    }
    entry.SetParmNumbers(numbers);
}

// A channel bound to the node with two parameters, numbers 5 and 6.
inline C420maConfig* MakeChannel(CKiv_DevNode* pNode, const V2ProgChannel& channel)
{
    auto* pEntry = new C420maConfig;
    pEntry->m_nChannel = channel.index;
    SetParms(*pEntry, {0x00030000, 0x00090001}, 5);
    pEntry->m_Scaling = channel.scaling;
    pEntry->m_Scaling.dWorking = channel.working;
    if (channel.setting != 0)
        CPelkChannelCfg::SetRaw32(pEntry->m_Scaling.dWorking, channel.setting);
    pEntry->SetSensorNode(pNode);
    return pEntry;
}

} // namespace v2progtest
