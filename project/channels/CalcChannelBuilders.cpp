// The builders of calculated parameters: channels of calculations the
// logger does, and the derived parameters the program computes itself.

#include "project/channels/ChannelBuilders.h"
#include "project/channels/ChannelBuildSteps.h"

#include "datasrc/CBaseDataSrc.h"
#include "drivers/korvane/derived/CDeriveParm.h"
#include "drivers/korvane/loggers/C420maConfig.h"
#include "model/CKiv_DevLibNode.h"

#include <array>
#include <memory>

using namespace channelbuild;

namespace {

constexpr LPCTSTR kBadArgType = "Bad argument type.";
constexpr int kChannelFlowSlots = 4;
constexpr DWORD kDeriveKindSameNID = 7;
constexpr DWORD kDeriveKindSourceNID = 8;

// A logger calculation reads its parameter 0 from a calculated connection.
const CKiv_DevParm* LoggerCalcParm(const CKiv_DevLibNode& entry)
{
    const CKiv_DevParm* pParm = entry.GetDefParmList().GetAt(0);
    if (entry.GetType() != DEVTYPE_CALCPARAMETER || pParm == nullptr)
        return nullptr;
    if (pParm->m_nConnType != DEVCONN_CALCPARAMETER && entry.GetConnType() != DEVCONN_CALCPARAMETER)
        return nullptr;
    return pParm;
}

// What every logger calculation's channel takes: parameter 0, the
// calculated type and the device address.
void TakeCalcDefaults(C420maConfig& config, const CKiv_DevLibNode& entry, const CKiv_DevParm& parm, bool bChannel)
{
    config.SetParmNID(parm.m_dwNID);
    config.m_nType = C420maConfig::TypeCalculated;
    if (bChannel)
        config.SetChannel(entry.GetDevAddr());
}

// The two sources in bytes 0 and 1 of the setting slot.
void PackSources(C420maConfig& config, const CKiv_DevLibNode& entry)
{
    PackBytes(config.m_Scaling.dWorking, static_cast<BYTE>(entry.m_nCalcSrc1), static_cast<BYTE>(entry.m_nCalcSrc2),
              0, 0);
}

// A calculation over the two sources with the given output scaling.
C420maConfig* BuildTwoSourceCalc(const CKiv_DevLibNode& entry, C420maConfig* pConfig, double dOutLow)
{
    const CKiv_DevParm* pParm = LoggerCalcParm(entry);
    if (pParm == nullptr)
        return nullptr;
    return Build(entry, pConfig, [&](C420maConfig& config) {
        TakeCalcDefaults(config, entry, *pParm, true);
        PackSources(config, entry);
        config.m_Scaling.dOutLow = dOutLow;
        config.m_Scaling.dOutHigh = 0.0;
        config.m_Scaling.dInLow = 0.0;
        config.m_Scaling.dInHigh = 0.0;
        config.GetLookupTable().DeleteAll();
        return true;
    });
}

bool AllArgsNumeric(const CKiv_DevArgArray& args)
{
    for (int i = 0; i < args.GetSize(); ++i) {
        if (!IsNumericArg(args, i))
            return false;
    }
    return true;
}

// ---- Calculations the program does

struct QuorixCalcRule {
    WORD wDevID;
    int nLeastArgs;
};

constexpr std::array<QuorixCalcRule, 9> kQuorixCalcRules = {{
    {0x0100, 3},
    {0x0101, 2},
    {0x0102, 3},
    {0x0103, 7},
    {0x0104, 2},
    {0x0105, 1},
    {0x0106, 5},
    {0x0107, 2},
    {0x0108, 2},
}};

// The indexes and the file one calculation reads from its arguments.
struct QuorixCalcInputs {
    int a = -1;
    int b = -1;
    int c = -1;
    int d = -1;
    int nFileArg = -1;
};

bool CheckQuorixArgCount(WORD wDevID, int nArgs)
{
    for (const QuorixCalcRule& rule : kQuorixCalcRules) {
        if (rule.wDevID != wDevID)
            continue;
        if (nArgs >= rule.nLeastArgs)
            return true;
        CString text;
        text.Format("Number of argument is less than %d.", rule.nLeastArgs);
        Refuse(text);
        return false;
    }
    Refuse("Unknown Quorix calculated parameter.");
    return false;
}

bool ReadQuorixInputs(WORD wDevID, const CKiv_DevArgArray& args, QuorixCalcInputs& in)
{
    const bool bNoSecond = wDevID == 0x0103 || wDevID == 0x0105 || wDevID == 0x0107 || wDevID == 0x0108;
    if (!IsNumericArg(args, 0) || (!bNoSecond && !IsNumericArg(args, 1)))
        return false;
    in.a = Truncated(ArgValue(args, 0));
    in.b = bNoSecond ? -1 : Truncated(ArgValue(args, 1));
    if (wDevID == 0x0100)
        in.nFileArg = 2;
    else if (wDevID == 0x0107 || wDevID == 0x0108)
        in.nFileArg = 1;
    else if (wDevID == 0x0106)
        in.nFileArg = 4;
    if (in.nFileArg >= 0 && !IsFileArg(args, in.nFileArg))
        return false;
    if (wDevID == 0x0102 || wDevID == 0x0106) {
        if (!IsNumericArg(args, 2))
            return false;
        in.c = Truncated(ArgValue(args, 2));
    }
    if (wDevID == 0x0106) {
        if (!IsNumericArg(args, 3))
            return false;
        in.d = Truncated(ArgValue(args, 3));
    }
    if (wDevID == 0x0103) {
        for (int i = 1; i <= 6; ++i) {
            if (!IsNumericArg(args, i))
                return false;
        }
    }
    return true;
}

} // namespace

C420maConfig* BuildLevelFlowCalcChannel(const CKiv_DevLibNode& entry, C420maConfig* pConfig)
{
    const CKiv_DevParm* pParm = LoggerCalcParm(entry);
    if (pParm == nullptr)
        return nullptr;
    return Build(entry, pConfig, [&](C420maConfig& config) {
        TakeCalcDefaults(config, entry, *pParm, true);
        config.m_Scaling = C420maScaling{static_cast<double>(entry.m_nCalcSrc1), 0.0, 0.0, 0.0, 0.0};
        config.GetLookupTable().CopyFrom(entry.m_LookupTable);
        return true;
    });
}

C420maConfig* BuildFlowVolumeCalcChannel(const CKiv_DevLibNode& entry, C420maConfig* pConfig)
{
    const CKiv_DevParm* pParm = LoggerCalcParm(entry);
    if (pParm == nullptr)
        return nullptr;
    const CKiv_DevArgArray& args = entry.GetArgList();
    const bool bReadsArg = entry.IsFlowRateCalc() || entry.IsVolumeCalc();
    if (bReadsArg && args.GetSize() < 1) {
        Refuse("Number of argument is less than 1.");
        return nullptr;
    }
    if (bReadsArg && !IsNumericArg(args, 0)) {
        Refuse(kBadArgType);
        return nullptr;
    }
    return Build(entry, pConfig, [&](C420maConfig& config) {
        TakeCalcDefaults(config, entry, *pParm, true);
        config.m_Scaling = C420maScaling{static_cast<double>(entry.m_nCalcSrc1), bReadsArg ? ArgValue(args, 0) : 0.0,
                                         0.0, 0.0, 0.0};
        config.GetLookupTable().DeleteAll();
        return true;
    });
}

C420maConfig* BuildChannelFlowCalcChannel(const CKiv_DevLibNode& entry, C420maConfig* pConfig)
{
    const CKiv_DevParm* pParm = LoggerCalcParm(entry);
    if (pParm == nullptr)
        return nullptr;
    int nLeast = 0;
    if (entry.IsRoundPipeFlowCalc())
        nLeast = 1;
    else if (entry.IsRectChannelFlowCalc() || entry.IsTriChannelFlowCalc())
        nLeast = 2;
    else if (entry.IsTrapChannelFlowCalc())
        nLeast = 3;
    else if (entry.IsTrapTriBaseFlowCalc())
        nLeast = 4;
    const CKiv_DevArgArray& args = entry.GetArgList();
    if (args.GetSize() < nLeast) {
        Refuse("Insufficient number of arguments.");
        return nullptr;
    }
    if (!AllArgsNumeric(args)) {
        Refuse(kBadArgType);
        return nullptr;
    }
    return Build(entry, pConfig, [&](C420maConfig& config) {
        std::array<double, kChannelFlowSlots> slotValues{-1.0, -1.0, -1.0, -1.0};
        for (int i = 0; i < kChannelFlowSlots && i < args.GetSize(); ++i)
            slotValues[static_cast<std::size_t>(i)] = ArgValue(args, i);
        TakeCalcDefaults(config, entry, *pParm, nLeast > 0);
        PackSources(config, entry);
        config.m_Scaling.dOutLow = slotValues[0];
        config.m_Scaling.dInLow = slotValues[1];
        config.m_Scaling.dOutHigh = slotValues[2];
        config.m_Scaling.dInHigh = slotValues[3];
        config.GetLookupTable().DeleteAll();
        return true;
    });
}

C420maConfig* BuildWindCompassCalcChannel(const CKiv_DevLibNode& entry, C420maConfig* pConfig)
{
    return BuildTwoSourceCalc(entry, pConfig, 0.0);
}

C420maConfig* BuildCalc2F0005Channel(const CKiv_DevLibNode& entry, C420maConfig* pConfig)
{
    return BuildTwoSourceCalc(entry, pConfig, 0.0);
}

C420maConfig* BuildCalc2F0006Channel(const CKiv_DevLibNode& entry, C420maConfig* pConfig)
{
    return BuildTwoSourceCalc(entry, pConfig, 1.0);
}

CDeriveParm* BuildQuorixCalcParm(CKiv_DevLibNode& entry, CBaseDataSrc& loggerDataSrc, CDeriveParm* pParm)
{
    CKiv_DevParm* pParm0 = entry.GetDefParmList().GetAt(0);
    if (entry.GetType() != DEVTYPE_CALCPARAMETER || pParm0 == nullptr ||
        entry.GetConnType() != DEVCONN_CALCQUORIXPARAMETER)
        return nullptr;
    const WORD wDevID = static_cast<WORD>(GetDevIDOfNID(entry.GetDevNID()));
    const CKiv_DevArgArray& args = entry.GetArgList();
    if (GetMfgIDOfNID(entry.GetDevNID()) != 0x002F) {
        Refuse("Unknown Quorix calculated parameter.");
        return nullptr;
    }
    if (!CheckQuorixArgCount(wDevID, args.GetSize()))
        return nullptr;
    QuorixCalcInputs in;
    if (!ReadQuorixInputs(wDevID, args, in)) {
        Refuse(kBadArgType);
        return nullptr;
    }
    // The derived parameter may take the NID of a logger parameter it reads;
    // an index that names none cannot be calculated.
    CDWordArray sourceNIDs;
    loggerDataSrc.GetParmNIDList(sourceNIDs);
    auto inRange = [&](int i) { return i >= 0 && i < sourceNIDs.GetSize(); };
    if (wDevID == 0x0105 && !inRange(in.a)) {
        CString text;
        text.Format("The logger has no parameter %d.", in.a);
        Refuse(text);
        return nullptr;
    }

    std::unique_ptr<CDeriveParm> made;
    if (pParm == nullptr) {
        made = std::make_unique<CDeriveParm>();
        pParm = made.get();
    }
    DWORD dwNID = pParm0->m_dwNID;
    if (wDevID == 0x0104) {
        pParm->SetBuildKind(kDeriveKindSameNID);
        if (inRange(in.a) && inRange(in.b) && sourceNIDs[in.a] == sourceNIDs[in.b])
            dwNID = sourceNIDs[in.a];
    } else if (wDevID == 0x0105) {
        pParm->SetBuildKind(kDeriveKindSourceNID);
        dwNID = sourceNIDs[in.a];
    }
    pParm0->m_dwNID = dwNID;
    pParm->SetNID(dwNID);

    CDWordArray& indexes = pParm->GetInputIndexes();
    indexes.RemoveAll();
    indexes.Add(static_cast<DWORD>(in.a));
    for (int nIndex : {in.b, in.c, in.d}) {
        if (nIndex >= 0)
            indexes.Add(static_cast<DWORD>(nIndex));
    }
    pParm->GetStringArgs().RemoveAll();
    if (in.nFileArg >= 0)
        pParm->GetStringArgs().Add(args.GetAt(in.nFileArg)->m_strValue);
    if (wDevID == 0x0103) {
        pParm->GetNumericArgs().RemoveAll();
        for (int i = 1; i <= 6; ++i)
            pParm->GetNumericArgs().Add(ArgValue(args, i));
    }
    made.release();
    return pParm;
}
