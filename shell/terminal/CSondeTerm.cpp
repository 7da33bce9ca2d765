#include "shell/terminal/CSondeTerm.h"

#include "comm/CCommSonde.h"
#include "datasrc/CSondeDataSrc.h"
#include "platform/ui/AfxWaitCursor.h"
#include "protocols/CTermReceiver.h"
#include "protocols/SondeMenuClick.h"

#include <QByteArray>
#include <QPlainTextEdit>

IMPLEMENT_DYNCREATE(CSondeTermDoc, CBaseTermDoc)
IMPLEMENT_DYNCREATE(CSondeTermFrame, CBaseTermFrame)
IMPLEMENT_DYNCREATE(CSondeTermView, CBaseTermView)

namespace {

constexpr UINT ID_SEND_ESC = 36000;
constexpr UINT ID_PREVIOUS_MENU = 36001;
constexpr UINT ID_MENU_COMMAND = 36005;
constexpr UINT ID_COMMAND_LINE = 36007;
constexpr UINT ID_DISCRETE_SAMPLE = 36008;
constexpr UINT ID_MAIN_MENU = 36009;

} // namespace

// ---- document

CSondeTermDoc::CSondeTermDoc()
{
    m_strSettingsName = "sondeterm";
    m_dwDevType = kDevType;
    m_strTitle = "Sonde Terminal";
    m_strOpeningText = "Connecting to sonde and opening terminal...";
    m_strClosingText = "Disconnecting sonde and closing terminal...";
}

CSondeTermDoc::~CSondeTermDoc()
{
    ReleaseDataSrc();
}

int CSondeTermDoc::CreateDataSrc()
{
    m_pDataSrc = new CSondeDataSrc;
    return m_pDataSrc != nullptr ? 1 : 0;
}

int CSondeTermDoc::DeleteDataSrc()
{
    delete m_pDataSrc;
    m_pDataSrc = nullptr;
    return 1;
}

// ---- frame

BEGIN_MESSAGE_MAP(CSondeTermFrame, CBaseTermFrame)
    ON_WM_CREATE()
END_MESSAGE_MAP()

int CSondeTermFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    return CreateWithToolBar(lpCreateStruct, IDR_TOOLBAR);
}

// ---- view

BEGIN_MESSAGE_MAP(CSondeTermView, CBaseTermView)
    ON_COMMAND(ID_MAIN_MENU, OnMainMenu)
    ON_COMMAND(ID_PREVIOUS_MENU, OnPreviousMenu)
    ON_COMMAND(ID_SEND_ESC, OnSendEsc)
    ON_COMMAND(ID_MENU_COMMAND, OnMenuCommand)
    ON_COMMAND(ID_COMMAND_LINE, OnCommandLine)
    ON_COMMAND(ID_DISCRETE_SAMPLE, OnDiscreteSample)
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CSondeTermView::CSondeTermView()
{
    m_strCaption = "Sonde Terminal";
}

void CSondeTermView::OnInitialUpdate()
{
    CBaseTermView::OnInitialUpdate();
    // Wakes the sonde, which shows its prompt or menu.
    if (m_pComm != nullptr)
        PushString(" \r");
}

int CSondeTermView::FilterRxChar(char ch, int* pnCount)
{
    if (CBaseTermView::FilterRxChar(ch, pnCount) != 0)
        return 1;
    if (m_pComm == nullptr || !CTermReceiver::EndsWithKermitSendInit(*m_pComm, ch))
        return 0;
    ReceiveKermitFile();
    return 1;
}

void CSondeTermView::OnLButtonDown(UINT, CPoint point)
{
    QPlainTextEdit* pEdit = GetEditCtrl();
    if (!CanUseDevice() || pEdit == nullptr)
        return;
    const QByteArray shown = pEdit->toPlainText().toLatin1();
    const std::string text(shown.constData(), static_cast<size_t>(shown.size()));
    if (const char key = SondeMenuKeyAt(text, CharFromPos(point)); key != 0)
        PushKey(key);
}

void CSondeTermView::OnPreviousMenu()
{
    if (CanUseDevice())
        PushKey('0');
}

void CSondeTermView::OnSendEsc()
{
    if (CanUseDevice())
        PushKey(27);
}

void CSondeTermView::OnMenuCommand()
{
    if (CanUseDevice())
        PushString("MENU\r");
}

void CSondeTermView::DoPendingAction()
{
    const int nAction = m_nPendingAction;
    m_nPendingAction = kNone;
    auto* pSonde = dynamic_cast<CCommSonde*>(m_pComm);
    if (nAction == kNone || pSonde == nullptr)
        return;
    AfxBeginWaitCursor();
    switch (nAction) {
    case kExitToCmdLine:
        ShowBusy("Exiting to command line.");
        pSonde->ExitToCmdLine();
        ClearScreen();
        PushKey('\r');
        break;
    case kDiscreteSample:
        ShowBusy("Running discrete sample.");
        pSonde->GotoDiscreteSample();
        PushKey('\r');
        ClearScreen();
        break;
    case kMainMenu:
        ShowBusy("Goto main menu.");
        pSonde->GotoMainMenuFromAny();
        ClearScreen();
        PushKey('\r');
        break;
    default:
        break;
    }
    HideBusy();
    AfxEndWaitCursor();
}
