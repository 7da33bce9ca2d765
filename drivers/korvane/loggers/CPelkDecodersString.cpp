// The decoders of the temperature strings in an uploaded Pelk record: the
// KS230 and Z-Node strings (one value per node, corrected by the node's
// coefficients, nodes out of the water marked deleted) and the packed node
// string (five-byte groups of three values).

#include "drivers/korvane/loggers/CPelkDecoders.h"

#include "drivers/korvane/loggers/C420maConfig.h"
#include "drivers/korvane/loggers/CKorvaneConfig.h"
#include "drivers/korvane/loggers/CPelkParmSrc.h"
#include "drivers/korvane/loggers/CPelkUploadState.h"
#include "drivers/korvane/loggers/PelkDecoderSteps.h"
#include "drivers/korvane/loggers/PelkValueCodes.h"

#include "comm/LoggedValueScaling.h"
#include "core/CDebugObj.h"
#include "core/ShellServices.h"
#include "model/CKS230Profile.h"
#include "model/CParmDB.h"
#include "model/CParmNID.h"
#include "model/ParmLibServices.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <climits>

using namespace pelkdecode;

namespace {

// The water depth when no sonar measures it: deeper than any node.
constexpr double kUnknownWaterDepth = 1000000.0;
// The depth is compared with the node spacing in the unit of this NID.
constexpr DWORD kDepthCompareNID = 0xF0001;
// From firmware 6.13 a string whose table was written to the logger logs
// its nodes in table order already.
constexpr WORD kStringTableFirmware = 613;

// The water depth of the record, in the unit of the depth group's item 1.
double StringWaterDepth(CPelkParmSrc& source, const CPelkUploadState& state)
{
    if (state.nDepthParm == CPelkUploadState::kNoDepthParm)
        return kUnknownWaterDepth;
    float fDepth = 0.0F;
    if (!state.FloatAt(state.nDepthOffset, fDepth))
        return kUnknownWaterDepth;
    const CDWordArray& nids = source.GetDevNIDList();
    if (state.nDepthParm >= nids.GetSize())
        return fDepth;
    const DWORD dwNID = nids.GetAt(state.nDepthParm);
    if (GetNIDItemIndex(dwNID) == GetNIDItemIndex(kDepthCompareNID))
        return fDepth;
    return GetParmDB().ConvertParmValue(kDepthCompareNID, dwNID, fDepth);
}

BOOL UsesNodeList(const CPelkParmSrc& source, const CPelkUploadState& state)
{
    const CKorvaneConfig* pConfig = source.GetKorvaneConfig();
    const BOOL bTableWritten = pConfig != nullptr && pConfig->m_dwKS230TableWritten != 0;
    return !(state.wFirmware >= kStringTableFirmware && bTableWritten);
}

// The node at position s of the channel's node list, when it is used and
// names a position of the channel; null otherwise. A node whose position
// lies outside the channel is reported and its value stored as position s.
const CKS230SensorCfg* NodeAt(C420maConfig& channel, int s, BOOL bUseNodes)
{
    CKS230SensorCfgArray& nodes = channel.GetStringSetup();
    if (!bUseNodes || s >= nodes.GetSize())
        return nullptr;
    const CKS230SensorCfg* pNode = nodes.GetAt(s);
    if (pNode == nullptr)
        return nullptr;
    if (pNode->m_nPosition < 0 || pNode->m_nPosition >= channel.GetNumParm()) {
        GetDebugObj().DiagPrintf("String node %d names position %d of a string of %d.  Stored as position %d.\r\n", s,
                                 pNode->m_nPosition, channel.GetNumParm(), s);
        return nullptr;
    }
    return pNode;
}

double CorrectForNode(const CKS230SensorCfg& node, double dValue)
{
    return dValue - (node.m_fCoefA * dValue * dValue + node.m_fCoefB * dValue + node.m_fCoefC);
}

// A node deeper than the water is out of it.
BOOL IsOutOfWater(int nNode, double dDepth)
{
    const CAppProfile& profile = GetAppProfile();
    return dDepth > profile.m_fZNodeMinDepthFt && nNode * static_cast<double>(profile.m_fZNodeSpaceFt) > dDepth;
}

// The group count of a packed node string: the working value as a byte.
int PackedGroupCount(const C420maConfig& channel)
{
    const double dWorking = channel.m_Scaling.dWorking;
    const int nWorking = dWorking > INT_MIN && dWorking < INT_MAX ? static_cast<int>(dWorking) : 0;
    return static_cast<BYTE>(nWorking);
}

} // namespace

BOOL decodeStringChannel(CPelkParmSrc& source, CPelkUploadState& state, C420maConfig& channel)
{
    const int nFirst = state.nParmIndex;
    const double dDepth = StringWaterDepth(source, state);
    const BOOL bUseNodes = UsesNodeList(source, state);
    BOOL bResult = TRUE;
    for (int s = 0; s < channel.GetNumParm(); ++s) {
        // The string logs its values in position order; the node list may
        // store them under other parameters.
        const CKS230SensorCfg* pNode = NodeAt(channel, s, bUseNodes);
        const int nNode = pNode != nullptr ? pNode->m_nPosition : s;
        const int nParm = nFirst + nNode;
        state.nParmIndex = nFirst + s;
        if (!source.IsParmInUse(nParm)) {
            CPelkParmSrc::SkipParm(state);
            continue;
        }
        DWORD raw = 0;
        if (state.ValueSize(state.nParmIndex) == 0 || !ReadParmValue(state, raw))
            continue;
        double dValue = ScaleLoggedValue(ChannelNIDOf(channel, nFirst, nParm), raw, state.wFirmware, -1);
        if (pNode != nullptr)
            dValue = CorrectForNode(*pNode, dValue);

        state.nParmIndex = nParm;
        state.sample.SetStatus(0);
        source.ApplyLoggingWindow(state);
        dValue = ConvertAndTranslate(source, state, dValue);
        source.ApplyDisabledFlag(state);
        PutTimeAndValue(state, dValue);
        source.ApplyDataFlags(state);
        state.sample.SetNew();
        if (IsOutOfWater(nNode, dDepth))
            state.sample.SetDeleted();
        if (!source.StoreSample(state))
            bResult = FALSE;
    }
    state.nParmIndex = nFirst + channel.GetNumParm();
    return bResult;
}

BOOL decodePackedNodeChannel(CPelkParmSrc& source, CPelkUploadState& state, C420maConfig& channel)
{
    const int nFirst = state.nParmIndex;
    const int nEnd = nFirst + channel.GetNumParm();
    const int nGroups = PackedGroupCount(channel);
    const BOOL bUnderflowToZero = GetAppProfile().m_bSetRDOStringUnderflowToZero;
    int nParm = nFirst;
    BOOL bResult = TRUE;
    for (int g = 0; g < nGroups; ++g) {
        if (state.nChannelEnd - state.ReadPos() < kPackedNodeGroupBytes) {
            GetDebugObj().DiagPrintf("Packed node group %d of %d runs past the record.\r\n", g + 1, nGroups);
            break;
        }
        const auto codes = UnpackNodeCodes(state.Body() + state.ReadPos());
        state.SetReadPos(state.ReadPos() + kPackedNodeGroupBytes);
        for (int k = 0; k < kPackedNodeValues; ++k) {
            if (nParm >= nEnd) {
                GetDebugObj().DiagText("FATAL ERROR: BAD NUM PARAMETER.\r\n");
                bResult = FALSE;
                break;
            }
            state.nParmIndex = nParm++;
            if (!source.IsParmInUse(state.nParmIndex))
                continue;
            const double dValue = PackedNodeValue(k, codes[static_cast<size_t>(k)], bUnderflowToZero);
            if (!StoreDirectValue(source, state, dValue, nullptr))
                bResult = FALSE;
        }
    }
    state.nParmIndex = nEnd;
    return bResult;
}
