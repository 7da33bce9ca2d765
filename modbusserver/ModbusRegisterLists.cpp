#include "modbusserver/ModbusRegisterLists.h"

#include "modbusserver/CModbusServer.h"
#include "platform/afx/CPtrArray.h"

#include <vector>

namespace {

constexpr DWORD MakeNID(int nGroup, int nItem)
{
    return (static_cast<DWORD>(nGroup) << 16) | static_cast<DWORD>(nItem);
}

// Dorevor analytes: group 672 is served twice, 665 and 671 not at all.
constexpr int kDorevorGroups[] = {662, 663, 664, 666, 667, 668, 669, 670, 672, 672,
                                  673, 674, 675, 676, 677, 678, 679, 680, 681, 682};
// Biomonitor: fish-bank states, then the pre-processor values.
constexpr int kBivioGroups[] = {3, 4, 9, 10, 18};
constexpr int kBivioFirstPreProcGroup = 500;
constexpr int kBivioLastPreProcGroup = 515;
// Chromatograph compounds; the Agilent list pairs each with its second
// reading.
constexpr int kCompoundFirstGroup = 932;
constexpr int kCompoundCount = 27;
constexpr int kAgilentSecondGroup = 1004;

std::vector<DWORD> DefaultNIDs(int nKind)
{
    std::vector<DWORD> nids;
    switch (nKind) {
    case kServerDorevor:
        for (int nGroup : kDorevorGroups)
            nids.push_back(MakeNID(nGroup, 1));
        break;
    case kServerBivio:
        for (int nGroup : kBivioGroups)
            nids.push_back(MakeNID(nGroup, 0));
        for (int nGroup = kBivioFirstPreProcGroup; nGroup <= kBivioLastPreProcGroup; ++nGroup)
            nids.push_back(MakeNID(nGroup, 0));
        break;
    case kServerFisher:
    case kServerTracefinder:
    case kServerChromeleon:
        for (int k = 0; k < kCompoundCount; ++k)
            nids.push_back(MakeNID(kCompoundFirstGroup + k, 1));
        break;
    default:
        for (int k = 0; k < kCompoundCount; ++k) {
            nids.push_back(MakeNID(kCompoundFirstGroup + k, 1));
            nids.push_back(MakeNID(kAgilentSecondGroup + k, 1));
        }
        break;
    }
    return nids;
}

}  // namespace

void LoadDefaultRegisters(CModbusRegArray& regs, int nKind)
{
    regs.DeleteAll();
    const std::vector<DWORD> nids = DefaultNIDs(nKind);
    for (size_t i = 0; i < nids.size(); ++i) {
        auto* pReg = new CModbusReg(nids[i]);
        pReg->m_wPos = static_cast<WORD>(i);
        regs.Add(pReg);
    }
}

int CopyRegisterNIDs(const CModbusRegArray& regs, CDWordArray& nids)
{
    nids.SetSize(regs.GetSize());
    for (int i = 0; i < regs.GetSize(); ++i)
        nids.SetAt(i, regs.GetAt(i)->m_dwParmNID);
    return regs.GetSize();
}
