#include "shell/terminal/CAirmarTerm.h"

#include "comm/CCommKorvane.h"
#include "comm/CPelkPacket.h"
#include "core/CDebugObj.h"
#include "core/ShellServices.h"
#include "core/ui/InputDlgs.h"
#include "drivers/base/CBaseParmSrc.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/AfxWaitCursor.h"
#include "setup/newdev/CAirmarAltDlg.h"

IMPLEMENT_DYNCREATE(CAirmarTermDoc, CGenTermDoc)
IMPLEMENT_DYNCREATE(CAirmarTermFrame, CBaseTermFrame)
IMPLEMENT_DYNCREATE(CAirmarTermView, CBaseTermView)

namespace {

constexpr UINT ID_STOP_STREAMING = 36413;
constexpr UINT ID_START_STREAMING = 36414;
constexpr UINT ID_QUERY_IIR = 36417;
constexpr UINT ID_SET_IIR = 36418;
constexpr UINT ID_QUERY_ALTITUDE = 36419;
constexpr UINT ID_SET_ALTITUDE = 36420;
constexpr UINT ID_MWVR_OFF = 36421;
constexpr UINT ID_MWVR_ON = 36422;
constexpr UINT ID_SAVE_SETTINGS = 36423;
constexpr UINT ID_CUSTOM_COMMAND = 36424;
constexpr UINT ID_SWITCHED_POWER = 36425;

// The sentences the buttons send as they stand.
struct SFixedSentence {
    UINT nID;
    const char* body;
};

constexpr SFixedSentence kFixedSentences[] = {
    {ID_STOP_STREAMING, "PAMTX,0"},
    {ID_START_STREAMING, "PAMTX,1"},
    {ID_QUERY_IIR, "PAMTC,WIND,FILTER,Q"},
    {ID_QUERY_ALTITUDE, "PAMTC,ALT,Q"},
    {ID_MWVR_OFF, "PAMTC,EN,MWVR,0"},
    {ID_MWVR_ON, "PAMTC,EN,MWVR,1"},
    {ID_SAVE_SETTINGS, "PAMTC,EN,S"},
};

// Logger command 14 with the argument 2 readies the logger's port for the
// station when the terminal opens.
constexpr BYTE kStartCommand = 14;
constexpr BYTE kStartArgument = 2;
constexpr BYTE kSwitchedPowerChannel = 0;
constexpr BYTE kSwitchedPowerThird = 1;
constexpr int kDefaultIIRConstant = 10;

} // namespace

// ---- frame

BEGIN_MESSAGE_MAP(CAirmarTermFrame, CBaseTermFrame)
    ON_WM_CREATE()
END_MESSAGE_MAP()

int CAirmarTermFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    return CreateWithToolBar(lpCreateStruct, IDR_TOOLBAR);
}

// ---- view

BEGIN_MESSAGE_MAP(CAirmarTermView, CBaseTermView)
    ON_COMMAND_RANGE(ID_STOP_STREAMING, ID_START_STREAMING, OnFixedSentence)
    ON_COMMAND_RANGE(ID_QUERY_IIR, ID_QUERY_IIR, OnFixedSentence)
    ON_COMMAND(ID_SET_IIR, OnSetIIR)
    ON_COMMAND_RANGE(ID_QUERY_ALTITUDE, ID_QUERY_ALTITUDE, OnFixedSentence)
    ON_COMMAND(ID_SET_ALTITUDE, OnSetAltitude)
    ON_COMMAND_RANGE(ID_MWVR_OFF, ID_SAVE_SETTINGS, OnFixedSentence)
    ON_COMMAND(ID_CUSTOM_COMMAND, OnCustomCommand)
    ON_COMMAND(ID_SWITCHED_POWER, OnToggleSwitchedPower)
END_MESSAGE_MAP()

CAirmarTermView::CAirmarTermView()
{
    m_strCaption = "Airmar Terminal";
}

CString CAirmarTermView::MakeNmeaSentence(LPCTSTR lpszBody)
{
    BYTE checksum = 0;
    for (const char* p = lpszBody; *p != '\0'; ++p)
        checksum ^= static_cast<BYTE>(*p);
    CString sentence;
    sentence.Format("$%s*%02X\r\n", lpszBody, static_cast<unsigned>(checksum));
    return sentence;
}

void CAirmarTermView::SendNmea(LPCTSTR lpszBody)
{
    if (!CanUseDevice())
        return;
    const CString sentence = MakeNmeaSentence(lpszBody);
    m_pComm->WriteStringNoWait(sentence);
    GetDebugObj().DiagPrintf("Sending NMEA0183: '%s'", sentence.GetString());
}

int CAirmarTermView::GetDevAddr() const
{
    CBaseTermDoc* pDoc = GetTermDoc();
    const CBaseParmSrc* pParmSrc = pDoc != nullptr ? pDoc->GetParmSrc() : nullptr;
    return pParmSrc != nullptr ? static_cast<int>(pParmSrc->GetDevAddr()) : 1;
}

void CAirmarTermView::OnInitialUpdate()
{
    CBaseTermView::OnInitialUpdate();
    auto* pLogger = dynamic_cast<CCommKorvane*>(m_pComm);
    if (pLogger == nullptr)
        return;
    CPelkPacket packet;
    packet.Init();
    packet.SetCmd(kStartCommand);
    packet.SetArgs(&kStartArgument, 1);
    pLogger->PrepPacket(packet, GetDevAddr());
    pLogger->Transact(packet);
}

void CAirmarTermView::OnFixedSentence(UINT nID)
{
    for (const SFixedSentence& fixed : kFixedSentences)
        if (fixed.nID == nID)
            SendNmea(fixed.body);
}

void CAirmarTermView::OnSetIIR()
{
    if (!CanUseDevice())
        return;
    CDoubleValInputDlg dialog(this);
    dialog.m_strCaption = "IIR Constant";
    dialog.m_strLabel = "Enter IIR constant (1/10th second)";
    dialog.m_dValue = kDefaultIIRConstant;
    dialog.m_dMin = 0;
    dialog.m_dMax = kMaxIIRConstant;
    if (dialog.DoModal() != IDOK)
        return;
    CString body;
    body.Format("PAMTC,WIND,FILTER,SET,1,%d", static_cast<int>(dialog.m_dValue));
    SendNmea(body);
    OnFixedSentence(ID_QUERY_IIR);
}

void CAirmarTermView::OnSetAltitude()
{
    if (!CanUseDevice())
        return;
    CAirmarAltDlg dialog(this);
    if (dialog.DoModal() != IDOK)
        return;
    CString body;
    body.Format("PAMTC,ALT,SET,%1.1f,%d,%d", dialog.m_dAltitude, dialog.m_nFixedAltitude, dialog.m_nCorrection);
    SendNmea(body);
    OnFixedSentence(ID_QUERY_ALTITUDE);
}

void CAirmarTermView::OnCustomCommand()
{
    if (!CanUseDevice())
        return;
    CInputStringDlg dialog(this);
    dialog.m_strPrompt = "Enter NMEA018 cmd";
    if (dialog.DoModal() != IDOK)
        return;
    CString body = dialog.m_strText;
    body.Trim(" ");
    if (body.IsEmpty()) {
        AfxMessageBox("Empty command.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (body[0] == '$')
        body = body.Mid(1);
    SendNmea(body);
}

void CAirmarTermView::OnToggleSwitchedPower()
{
    auto* pLogger = dynamic_cast<CCommKorvane*>(m_pComm);
    if (!CanUseDevice() || pLogger == nullptr)
        return;
    AfxBeginWaitCursor();
    const BYTE state = m_bSwitchedPower ? 0 : 1;
    const BOOL bSwitched = pLogger->SwitchPower(kSwitchedPowerChannel, state, kSwitchedPowerThird, GetDevAddr());
    AfxEndWaitCursor();
    if (bSwitched)
        m_bSwitchedPower = !m_bSwitchedPower;
    else
        AfxMessageBox("Fail switching SWPWR_12Vma_A.", MB_OK | MB_ICONEXCLAMATION);
}
