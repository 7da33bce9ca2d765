#pragma once
// Support for the logger-family parameter source tests: a source that makes
// its configuration as the concrete drivers do, helpers that fill sensor
// entries and derived parameters, and the flat lists of a source as plain
// vectors so that tests can compare them.

#include "drivers/korvane/derived/CDeriveParm.h"
#include "drivers/korvane/loggers/C420maConfig.h"
#include "drivers/korvane/loggers/C420maConfigPtrArray.h"
#include "drivers/korvane/loggers/CKorvaneConfig.h"
#include "drivers/korvane/loggers/CKorvaneParmSrc.h"
#include "drivers/base/sampledb/CParmData.h"

#include "core/ShellServices.h"
#include "model/CCreateDevContext.h"
#include "model/CKVParm.h"
#include "tests/core/CoreTestShell.h"

#include <functional>
#include <initializer_list>
#include <vector>

namespace korvanesrctest {

// A logger-family source with its own configuration, and hooks for the
// steps the concrete drivers override in detection.
class CTestKorvaneSource : public CKorvaneParmSrc {
public:
    CTestKorvaneSource() { m_pDevConfig = &config; }
    ~CTestKorvaneSource() override { m_pDevConfig = nullptr; }

    BOOL listDeviceParms(CDWordArray& nids, CCreateDevContext* /*pContext*/) override
    {
        ++listCalls;
        for (DWORD nid : offered)
            nids.Add(nid);
        return listResult;
    }
    BOOL ProgramPelk(CCreateDevContext* /*pContext*/) override
    {
        ++programCalls;
        if (auto* pShell = dynamic_cast<CCoreTestShell*>(&GetShellServices()))
            waitHoldsAtProgram = pShell->waitHolds;
        return programResult;
    }

    // Appends a sensor entry of the type with these NIDs.
    C420maConfig& AddEntry(std::initializer_list<DWORD> nids, int type = C420maConfig::Type420ma)
    {
        auto* pEntry = new C420maConfig;
        pEntry->m_nType = type;
        pEntry->m_ParmNIDs.RemoveAll(); // a new channel comes with a default NID
        for (DWORD nid : nids)
            pEntry->m_ParmNIDs.Add(nid);
        config.m_Channels.Add(pEntry);
        return *pEntry;
    }

    // Appends a derived parameter with these inputs.
    CDeriveParm& AddDerived(DWORD nid, std::initializer_list<DWORD> inputs)
    {
        auto* pParm = new CDeriveParm;
        pParm->SetNID(nid);
        for (DWORD input : inputs)
            pParm->GetInputIndexes().Add(input);
        addDerivedParm(pParm);
        return *pParm;
    }

    // The device NID list becomes the entries' NIDs then the derived
    // parameters', and the parameters are built for all of them.
    BOOL BuildFromEntries(int nRingCapacity = 4)
    {
        CDWordArray nids;
        for (int i = 0; i < config.m_Channels.GetSize(); ++i)
            nids.Append(config.m_Channels.GetAt(i)->m_ParmNIDs);
        for (int i = 0; i < m_DerivedParms.GetSize(); ++i)
            nids.Add(m_DerivedParms.GetAt(i)->GetNID());
        m_DevNIDs.Copy(nids);
        return buildDeviceParmList(nids, nRingCapacity);
    }

    CKorvaneConfig config;
    std::vector<DWORD> offered;
    BOOL listResult = TRUE;
    BOOL programResult = TRUE;
    int listCalls = 0;
    int programCalls = 0;
    // The wait cursor's holds while the logger was programmed.
    int waitHoldsAtProgram = 0;
};

inline std::vector<DWORD> Values(const CDWordArray& array)
{
    return std::vector<DWORD>(array.GetData(), array.GetData() + array.GetSize());
}

// The flat lists of a source, for comparisons.
struct FlatLists {
    std::vector<DWORD> entryNIDs;   // the sensor entries' NIDs, entry by entry
    std::vector<DWORD> derivedNIDs; // the derived parameters' NIDs
    std::vector<DWORD> devNIDs;
    std::vector<DWORD> refNIDs;
    std::vector<DWORD> cacheNIDs;

    bool operator==(const FlatLists&) const = default;
};

inline FlatLists FlatOf(CTestKorvaneSource& src)
{
    FlatLists lists;
    for (int i = 0; i < src.config.m_Channels.GetSize(); ++i) {
        const std::vector<DWORD> nids = Values(src.config.m_Channels.GetAt(i)->m_ParmNIDs);
        lists.entryNIDs.insert(lists.entryNIDs.end(), nids.begin(), nids.end());
    }
    CDeriveParmPtrArray& derived = *src.getDerivedParmArray();
    for (int i = 0; i < derived.GetSize(); ++i)
        lists.derivedNIDs.push_back(derived.GetAt(i)->GetNID());
    lists.devNIDs = Values(src.GetDevNIDList());
    for (int i = 0; i < src.GetParmRefs().GetSize(); ++i)
        lists.refNIDs.push_back(static_cast<DWORD>(src.GetParmRefs().GetAt(i)->GetNID()));
    for (int i = 0; i < src.GetParmDataCount(); ++i)
        lists.cacheNIDs.push_back(src.GetParmData(i)->GetNID());
    return lists;
}

} // namespace korvanesrctest
