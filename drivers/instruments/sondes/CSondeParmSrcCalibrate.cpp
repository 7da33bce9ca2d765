// Calibrating one parameter of a YSI 6-series sonde at its command line:
// a new calibration, the standard's value the user enters sent with the
// sensor's calibration code, the sonde's error and warning answers, and
// the further points of a two- or three-point calibration as the sonde asks
// for them. An error, or a warning the user refuses, starts a new
// calibration so that no half calibration stays active in the sonde.

#include "drivers/instruments/sondes/CSondeParmSrc.h"

#include "drivers/base/CCalDevContext.h"
#include "drivers/base/CStatusWndScope.h"
#include "drivers/base/sampledb/CDataSrcLogView.h"

#include "comm/CCommSonde.h"
#include "comm/CProgressDisplay.h"
#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/ShellServices.h"
#include "core/SleepWithMessages.h"
#include "core/ValueInput.h"
#include "platform/win/WinUser.h"
#include "settings/CPersistProfile.h"
#include "settings/SettingsServices.h"

#include <string>

namespace {

constexpr DWORD kSondeCalRetryOpenMs = 1500;
// The sonde takes its time to settle on a standard.
constexpr int kSondeCalReplySeconds = 45;
constexpr int kSondeCalMaxPoints = 3;
// SpCond and conductivity: the user types uS/cm, the sonde takes mS/cm.
constexpr int kSpCondGroup = 4;
constexpr int kConductivityGroup = 5;
constexpr double kMicroSiemensHint = 100.0;
constexpr double kMicroPerMilli = 1000.0;

enum class ERemembered { BarommHg, DOmgpL };

struct SSondeCalEntry {
    int nGroup;
    int nItem;
    int nCode;
    float fMin;
    float fMax;
    LPCTSTR caption;
    LPCTSTR prompt;
    ERemembered remembered;
};

// The first entry of a parameter is its first point; the sonde's point
// number selects the entries after it.
constexpr SSondeCalEntry kSondeCalTable[] = {
    {9, 0, 1, 350, 1000, "Calibrate DO", "Enter barometric pressure (mmHg)", ERemembered::BarommHg},
    {10, 0, 2, 2, 50, "Calibrate DO", "Enter DO (mg/L)", ERemembered::DOmgpL},
    {4, 1, 0, 0, 100000, "Calibrate SpCond", "Enter SpCond (uS/cm)", ERemembered::DOmgpL},
    {4, 0, 0, 0, 100000, "Calibrate SpCond", "Enter SpCond (uS/cm)", ERemembered::DOmgpL},
    {5, 1, 8, 0, 100000, "Calibrate Conductivity", "Enter Conductivity (uS/cm)", ERemembered::DOmgpL},
    {5, 0, 8, 0, 100000, "Calibrate Conductivity", "Enter Conductivity (uS/cm)", ERemembered::DOmgpL},
    {15, 0, 3, -1000, 1000, "Calibrate Depth", "Enter depth (m)", ERemembered::DOmgpL},
    {15, 1, 3, -1000, 1000, "Calibrate Depth", "Enter depth (ft)", ERemembered::DOmgpL},
    {20, 0, 7, 0, 1000, "Calibrate ORP", "Enter ORP (mV)", ERemembered::DOmgpL},
    {8, 0, 9, 0, 1000, "Calibrate Salinity", "Enter salinity (ppt)", ERemembered::DOmgpL},
    {18, 0, 4, 0, 1000, "Calibrate pH", "Enter first pH", ERemembered::DOmgpL},
    {18, 0, 4, 0, 1000, "Calibrate pH", "Enter second pH", ERemembered::DOmgpL},
    {18, 0, 4, 0, 1000, "Calibrate pH", "Enter third pH", ERemembered::DOmgpL},
    {21, 0, 14, 0, 1000, "Calibrate NH4+", "Enter first NH4+ (mg/L)", ERemembered::DOmgpL},
    {21, 0, 14, 0, 1000, "Calibrate NH4+", "Enter second NH4+ (mg/L)", ERemembered::DOmgpL},
    {21, 0, 14, 0, 1000, "Calibrate NH4+", "Enter third NH4+ (mg/L)", ERemembered::DOmgpL},
    {24, 0, 17, 0, 1000, "Calibrate NO3-", "Enter first NO3- (mg/L)", ERemembered::DOmgpL},
    {24, 0, 17, 0, 1000, "Calibrate NO3-", "Enter second NO3- (mg/L)", ERemembered::DOmgpL},
    {24, 0, 17, 0, 1000, "Calibrate NO3-", "Enter third NO3- (mg/L)", ERemembered::DOmgpL},
};
constexpr int kSondeCalEntries = static_cast<int>(sizeof(kSondeCalTable) / sizeof(kSondeCalTable[0]));

int GroupOf(DWORD dwNID)
{
    return static_cast<int>(dwNID >> 16);
}

int ItemOf(DWORD dwNID)
{
    return static_cast<int>(dwNID & 0xFFFF);
}

bool IsEntryOf(int nIndex, DWORD dwNID)
{
    return nIndex >= 0 && nIndex < kSondeCalEntries && kSondeCalTable[nIndex].nGroup == GroupOf(dwNID)
           && kSondeCalTable[nIndex].nItem == ItemOf(dwNID);
}

int FindSondeCalEntry(DWORD dwNID)
{
    for (int i = 0; i < kSondeCalEntries; ++i) {
        if (IsEntryOf(i, dwNID))
            return i;
    }
    return -1;
}

// The ion and pH sensors take one to three standards.
bool TakesCalPoints(DWORD dwNID)
{
    const int nGroup = GroupOf(dwNID);
    return ItemOf(dwNID) == 0 && (nGroup == 24 || nGroup == 21 || nGroup == 18);
}

float& RememberedValue(ERemembered remembered)
{
    CPersistProfile& profile = GetPersistProfile();
    return remembered == ERemembered::BarommHg ? profile.m_fBarommHg : profile.m_fDOmgpL;
}

// The text between the reply's first and last double quote; the whole
// reply without two quotes.
CString QuotedText(const CString& reply)
{
    const std::string text(reply.GetString());
    const size_t first = text.find('"');
    const size_t last = text.rfind('"');
    if (first == std::string::npos || last == first)
        return reply;
    return CString(text.substr(first + 1, last - first - 1));
}

int SondeCalBox(LPCTSTR text, UINT type = MB_OK)
{
    return GetShellServices().MessageBox(text, type);
}

// The context's window, hidden while a dialog asks the user.
class CHiddenWhileAsking {
public:
    explicit CHiddenWhileAsking(CProgressDisplay* pWnd) : m_pWnd(pWnd)
    {
        if (m_pWnd != nullptr)
            m_pWnd->ShowProgressWindow(FALSE);
    }
    ~CHiddenWhileAsking()
    {
        if (m_pWnd != nullptr)
            m_pWnd->ShowProgressWindow(TRUE);
    }
    CHiddenWhileAsking(const CHiddenWhileAsking&) = delete;
    CHiddenWhileAsking& operator=(const CHiddenWhileAsking&) = delete;

private:
    CProgressDisplay* m_pWnd;
};

// The standard's value of the entry, as the user confirms it; FALSE on
// Cancel. The value the sonde takes goes to the context.
BOOL AskStandard(const SSondeCalEntry& entry, CCalDevContext& context)
{
    CHiddenWhileAsking hidden(context.m_pStatusWnd);
    const bool bMicroSiemens = entry.nGroup == kSpCondGroup || entry.nGroup == kConductivityGroup;
    for (;;) {
        CValueRequest request;
        request.caption = entry.caption;
        request.prompt = entry.prompt;
        request.dInitial = RememberedValue(entry.remembered);
        request.dMin = entry.fMin;
        request.dMax = entry.fMax;
        double value = 0.0;
        if (!AskValue(request, value))
            return FALSE;
        RememberedValue(entry.remembered) = static_cast<float>(value);
        GetPersistProfile().Save();
        context.m_dValue = value;
        if (!bMicroSiemens)
            return TRUE;
        if (value < kMicroSiemensHint
            && SondeCalBox("Are you sure the value entered is in uS/cm?", MB_YESNO | MB_ICONQUESTION) != IDYES)
            continue;
        context.m_dValue = value / kMicroPerMilli;
        return TRUE;
    }
}

// The sonde's answer to a calibration command: TRUE when it took the
// point, with the user's consent where it only warned.
BOOL AcceptCalReply(CCommSonde& link, const CString& reply)
{
    CString message;
    if (reply.Find("err") >= 0) {
        message.Format("Error: %s.  Calibration cancelled.", static_cast<LPCTSTR>(QuotedText(reply)));
        SondeCalBox(message, MB_OK | MB_ICONEXCLAMATION);
        link.NewCal();
        return FALSE;
    }
    if (reply.Find("warn") >= 0) {
        message.Format("Warning: %s.\n\nWould you like to accept anyway?", static_cast<LPCTSTR>(QuotedText(reply)));
        if (SondeCalBox(message, MB_YESNO | MB_ICONQUESTION) != IDYES) {
            link.NewCal();
            return FALSE;
        }
        return link.OverrideCal() && !link.IsUserCancelled() ? TRUE : FALSE;
    }
    if (reply.Find("OK") >= 0)
        return TRUE;
    SondeCalBox("Unknown respond.", MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}

// The NID of the unit the parameter is shown in, or the source's own when
// the data source's view does not know it.
DWORD DisplayNIDOf(const CCalDevContext& context, CDeviceParmMap& map)
{
    const CDataSrcLogView* pView = GetDataSrcLogView();
    const DWORD dwNID = pView != nullptr ? pView->GetParmDispNID(context.m_pDataSrc, context.m_nParmIndex) : 0;
    if (dwNID != 0)
        return dwNID;
    CDWordArray nids;
    map.getParmNIDList(nids);
    const int nParm = context.m_nParmIndex;
    return nParm >= 0 && nParm < nids.GetSize() ? nids[nParm] : 0;
}

} // namespace

BOOL CSondeParmSrc::Calibrate(CCalDevContext* pContext)
{
    if (pContext == nullptr)
        return FALSE;
    if (GetParmDataCount() == 0) {
        GetDebugObj().DiagLine("numparm=0");
        return TRUE;
    }
    if (!GetParmMap().IsPairingComplete()) {
        GetDebugObj().DiagLine("Parm list not initialized.");
        GetLogFile().Log("Parm list not initialized.");
        return FALSE;
    }
    CCommSonde* pLink = dynamic_cast<CCommSonde*>(getComm());
    if (pLink == nullptr)
        return FALSE;
    CStatusWndScope scope(*this, pContext->m_pStatusWnd);
    scope.ShowWindow();
    CProgressDisplay* pWnd = pContext->m_pStatusWnd;
    auto setMsg = [pWnd](int nLine, LPCTSTR text) {
        if (pWnd != nullptr)
            pWnd->SetMsg(nLine, text);
    };
    setMsg(0, "Calibrate");
    setMsg(2, "Calibrating please wait.");
    setMsg(1, "Connecting...");

    BOOL bOpen = openCommChannel();
    if (!bOpen && !pLink->IsUserCancelled() && SleepWithMessages(kSondeCalRetryOpenMs))
        bOpen = openCommChannel();
    if (!bOpen) {
        GetLogFile().Log("CSondeParmSrc::Calibrate() - Fail to open communication channel.");
        SondeCalBox("Unable to open connection to sonde.", MB_OK | MB_ICONEXCLAMATION);
    }
    BOOL bResult = FALSE;
    if (bOpen && !pLink->IsUserCancelled() && pLink->ExitToCmdLine()) {
        const DWORD dwNID = DisplayNIDOf(*pContext, GetParmMap());
        if (!TakesCalPoints(dwNID)) {
            bResult = RunSondeCalibration(*pContext, *pLink, dwNID, 0);
        } else if (int nPoints = 0; AskCalPoints(nPoints)) {
            if (nPoints >= 1 && nPoints <= kSondeCalMaxPoints)
                bResult = RunSondeCalibration(*pContext, *pLink, dwNID, nPoints);
            else
                SondeCalBox("Invalid number of cal point.", MB_OK | MB_ICONEXCLAMATION);
        }
    }
    if (bOpen) {
        setMsg(1, "Disconnecting...");
        closeCommChannel();
    }
    return bResult;
}

BOOL CSondeParmSrc::RunSondeCalibration(CCalDevContext& context, CCommSonde& link, DWORD dwNID, int nPoints)
{
    const int nFirst = FindSondeCalEntry(dwNID);
    if (nFirst < 0) {
        const CDataSrcLogView* pView = GetDataSrcLogView();
        const CString nameUnit = pView != nullptr ? pView->GetParmNameUnit(context.m_pDataSrc, context.m_nParmIndex)
                                                  : CString();
        CString message;
        message.Format("Calibrating '%s' is not suppported in this version of Quorix.  Please contact Korvane for "
                       "software update",
                       static_cast<LPCTSTR>(nameUnit));
        SondeCalBox(message, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    auto setMsg = [&context](int nLine, LPCTSTR text) {
        if (context.m_pStatusWnd != nullptr)
            context.m_pStatusWnd->SetMsg(nLine, text);
    };
    setMsg(0, kSondeCalTable[nFirst].caption);
    setMsg(1, "Initiating new calibration...");
    if (!link.NewCal()) {
        if (!link.IsUserCancelled())
            SondeCalBox("Fail initiating new calibration.", MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    setMsg(1, "Calibrating...");
    int nPoint = 0;
    for (;;) {
        // A sonde that asks for a point beyond the parameter's rows is not
        // calibrating what the user chose.
        if (!IsEntryOf(nFirst + nPoint, dwNID))
            break;
        const SSondeCalEntry& entry = kSondeCalTable[nFirst + nPoint];
        if (!AskStandard(entry, context))
            return FALSE;
        CString command;
        command.Format("calibrate %d %1.2f\r", entry.nCode, context.m_dValue);
        CString reply;
        BOOL bResult = FALSE;
        if (link.SendCalCmd(reply, command, kSondeCalReplySeconds)) {
            bResult = AcceptCalReply(link, reply);
        } else if (!link.IsUserCancelled()) {
            SondeCalBox("Fail sending calibration command.", MB_OK | MB_ICONEXCLAMATION);
        }
        if (bResult) {
            nPoint = link.GetCalPoints();
            if (nPoint < 0 || link.IsUserCancelled()) {
                if (!link.IsUserCancelled())
                    SondeCalBox("Fail obtainning current cal point.", MB_OK | MB_ICONEXCLAMATION);
                bResult = FALSE;
            }
        }
        if (!bResult || nPoints == 0 || nPoint >= nPoints) {
            if (link.IsUserCancelled())
                return FALSE;
            SondeCalBox(bResult ? "Calibration completed successfully." : "Calibration failed.",
                        bResult ? MB_OK | MB_ICONINFORMATION : MB_OK | MB_ICONEXCLAMATION);
            return bResult;
        }
    }
    link.NewCal();
    SondeCalBox("Calibration failed.", MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}
