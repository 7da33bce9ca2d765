#include "shell/terminal/CBaseTermView.h"

#include "comm/CCommBase.h"
#include "comm/CCommKorvane.h"
#include "core/CDebugObj.h"
#include "core/ProgramPaths.h"
#include "core/ShellServices.h"
#include "core/SleepWithMessages.h"
#include "platform/afx/CException.h"
#include "platform/afx/CReplacingFile.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CCmdTarget.h"
#include "platform/ui/CommonDialogs.h"
#include "shell/terminal/CBaseTermDoc.h"
#include "widgets/CMsgDlgProgressBox.h"

#include <QFont>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <algorithm>

IMPLEMENT_DYNCREATE(CBaseTermView, CEditView)

BEGIN_MESSAGE_MAP(CBaseTermView, CEditView)
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_COMMAND(CBaseTermView::ID_CHANGE_FONT, OnChangeFont)
    ON_COMMAND(CBaseTermView::ID_SAVE_TEXT, OnSaveText)
    ON_COMMAND(CBaseTermView::ID_CAPTURE_TEXT, OnCaptureText)
    ON_UPDATE_COMMAND_UI(CBaseTermView::ID_CAPTURE_TEXT, OnUpdateCaptureText)
END_MESSAGE_MAP()

namespace {

constexpr char kEscape = 27;
constexpr const char* kBusySecondLine = "Please wait.";
constexpr const char* kKermitFailedText = "Fail uploading file.";
constexpr const char* kOpenFileFailedFormat = "Fail to open file '%s'";
constexpr const char* kCloseFileFailedFormat = "Fail to close file '%s'";
constexpr const char* kTextFilter = "Text Files(*.txt)|*.txt|All Files (*.*)|*.*||";
constexpr const char* kCaptureTitle = "Capture Terminal Text";
constexpr const char* kSaveTitle = "Save Terminal Text";
// The rest of the sender's first packet comes in before the reception
// takes over the line.
constexpr DWORD kKermitStartPauseMs = 100;

void ShowFileError(const char* format, const CString& path)
{
    CString text;
    text.Format(format, path.GetString());
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

// The window shows lines without their carriage returns.
QString DisplayText(const std::string& text)
{
    std::string shown;
    shown.reserve(text.size());
    for (const char ch : text)
        if (ch != '\r')
            shown.push_back(ch);
    return QString::fromLatin1(shown.data(), static_cast<qsizetype>(shown.size()));
}

} // namespace

CBaseTermView::CBaseTermView() = default;

CBaseTermView::~CBaseTermView() = default;

CBaseTermDoc* CBaseTermView::GetTermDoc() const
{
    return dynamic_cast<CBaseTermDoc*>(GetDocument());
}

void CBaseTermView::OnInitialUpdate()
{
    CEditView::OnInitialUpdate();
    if (QPlainTextEdit* pEdit = GetEditCtrl()) {
        // What the device sent is shown, not edited: typed keys go to it.
        pEdit->setReadOnly(true);
        pEdit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        pEdit->setFocusPolicy(Qt::StrongFocus);
        pEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    }
    CBaseTermDoc* pDoc = GetTermDoc();
    m_pComm = pDoc != nullptr ? pDoc->GetComm() : nullptr;
    if (m_pComm != nullptr)
        m_pComm->SetStatusWnd(pDoc->GetMsgWnd());
    ApplyFont();
    m_bBusy = FALSE;
    SetTimer(kTimerID, kTimerMs);
}

void CBaseTermView::ApplyFont()
{
    CBaseTermDoc* pDoc = GetTermDoc();
    QPlainTextEdit* pEdit = GetEditCtrl();
    if (pEdit == nullptr || pDoc == nullptr)
        return;
    const CFontProp& prop = pDoc->GetFont();
    QFont font(QString::fromLatin1(prop.m_LogFont.lfFaceName));
    font.setPointSizeF(prop.m_nPointSize / 10.0);
    font.setWeight(static_cast<QFont::Weight>(std::clamp(static_cast<int>(prop.m_LogFont.lfWeight), 100, 900)));
    font.setItalic(prop.m_LogFont.lfItalic != 0);
    // The stored face ("Terminal") may not exist here: keep it fixed pitch.
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    pEdit->setFont(font);
}

BOOL CBaseTermView::OnQtEvent(QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape)
            return TRUE;
        const QByteArray text = key->text().toLatin1();
        if (text.isEmpty())
            return CEditView::OnQtEvent(event);
        for (const char ch : text)
            OnChar(static_cast<BYTE>(ch), 1, 0);
        return TRUE;
    }
    if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        OnKeyUp(kEscape, 1, 0);
        return TRUE;
    }
    return CEditView::OnQtEvent(event);
}

void CBaseTermView::OnChar(UINT nChar, UINT, UINT)
{
    PushKey(static_cast<char>(nChar));
}

void CBaseTermView::OnKeyUp(UINT nChar, UINT, UINT)
{
    if (nChar == static_cast<UINT>(kEscape))
        PushKey(kEscape);
}

void CBaseTermView::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kTimerID || m_bBusy || m_bStop || m_pComm == nullptr)
        return;
    m_bBusy = TRUE;
    DoPendingAction();
    if (!m_bStop)
        SendQueuedChars();
    if (!m_bStop)
        ProcessRx();
    m_bBusy = FALSE;
}

int CBaseTermView::SendQueuedChars()
{
    if (m_pComm == nullptr)
        return 0;
    for (char ch = PopKey(); ch != 0; ch = PopKey())
        m_pComm->WriteCharNoWait(static_cast<BYTE>(ch));
    return 1;
}

int CBaseTermView::ProcessRx()
{
    const int nResult = m_receiver.ProcessRx(m_pComm);
    FlushCapture();
    RefreshWidget();
    return nResult;
}

int CBaseTermView::FilterRxChar(char ch, int* pnCount)
{
    if (m_pComm == nullptr || !CTermReceiver::EndsWithClearSequence(*m_pComm, ch))
        return 0;
    ClearScreen();
    *pnCount = 0;
    return 1;
}

void CBaseTermView::CaptureByte(BYTE byte)
{
    if (m_bCapture)
        m_captured.push_back(static_cast<char>(byte));
}

void CBaseTermView::FlushCapture()
{
    if (m_captured.empty())
        return;
    if (m_bCapture) {
        try {
            m_CaptureFile.Write(m_captured.data(), static_cast<UINT>(m_captured.size()));
        } catch (CException* e) {
            e->Delete();
            GetDebugObj().DiagLine("Capture file write failed; capture ended.");
            CloseCapture();
        }
    }
    m_captured.clear();
}

void CBaseTermView::AppendText(const std::string& text)
{
    GetDebugObj().DiagText(CString(text.c_str()));
    m_screen.AppendText(text);
}

void CBaseTermView::ClearScreen()
{
    m_screen.Clear();
    RefreshWidget();
}

void CBaseTermView::RefreshWidget()
{
    QPlainTextEdit* pEdit = GetEditCtrl();
    if (pEdit == nullptr || m_screen.GetChangeCount() == m_nShownChanges)
        return;
    m_nShownChanges = m_screen.GetChangeCount();
    pEdit->setPlainText(DisplayText(m_screen.GetText()));
    pEdit->moveCursor(QTextCursor::End);
    pEdit->ensureCursorVisible();
}

void CBaseTermView::ReceiveKermitFile()
{
    if (m_pComm == nullptr)
        return;
    SleepWithMessages(kKermitStartPauseMs);
    const auto* pKorvane = dynamic_cast<const CCommKorvane*>(m_pComm);
    const int nSpacing = pKorvane != nullptr ? pKorvane->GetTxCharSpace() : 0;
    if (m_pComm->KermitRecvFile(nSpacing, nullptr) < 0)
        AfxMessageBox(kKermitFailedText, MB_OK | MB_ICONEXCLAMATION);
}

void CBaseTermView::ShowBusy(LPCTSTR lpszText)
{
    if (CBaseTermDoc* pDoc = GetTermDoc())
        pDoc->ShowMsgWnd(m_strCaption, lpszText, kBusySecondLine);
}

void CBaseTermView::HideBusy()
{
    if (CBaseTermDoc* pDoc = GetTermDoc())
        pDoc->HideMsgWnd();
}

void CBaseTermView::OnDestroy()
{
    if (m_bCapture)
        CloseCapture();
    KillTimer(kTimerID);
    ReleaseComm();
    CEditView::OnDestroy();
}

void CBaseTermView::ReleaseComm()
{
    if (m_pComm != nullptr)
        m_pComm->SetStatusWnd(nullptr);
    m_pComm = nullptr;
}

void CBaseTermView::CloseCapture()
{
    m_bCapture = FALSE;
    try {
        m_CaptureFile.Close();
    } catch (CException* e) {
        e->Delete();
        ShowFileError(kCloseFileFailedFormat, m_strCaptureFile);
    }
}

void CBaseTermView::OnCaptureText()
{
    if (m_bCapture) {
        FlushCapture();
        CloseCapture();
        return;
    }
    const CString folder = GetUsersFolder();
    CFileDialog dialog(FALSE, "TXT", m_strCaptureFile.IsEmpty() ? nullptr : m_strCaptureFile.GetString(),
                       OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kTextFilter, this);
    dialog.m_ofn.lpstrTitle = kCaptureTitle;
    dialog.m_ofn.lpstrInitialDir = folder;
    if (dialog.DoModal() != IDOK)
        return;
    const CString path = dialog.GetPathName();
    if (!m_CaptureFile.Open(path, CFile::modeCreate | CFile::modeWrite)) {
        ShowFileError(kOpenFileFailedFormat, path);
        return;
    }
    m_bCapture = TRUE;
    m_strCaptureFile = path;
}

void CBaseTermView::OnUpdateCaptureText(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_bCapture ? 1 : 0);
}

void CBaseTermView::OnSaveText()
{
    const CString folder = GetUsersFolder();
    CFileDialog dialog(FALSE, "TXT", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kTextFilter, this);
    dialog.m_ofn.lpstrTitle = kSaveTitle;
    dialog.m_ofn.lpstrInitialDir = folder;
    if (dialog.DoModal() != IDOK)
        return;
    const CString path = dialog.GetPathName();
    CReplacingFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite)) {
        ShowFileError(kOpenFileFailedFormat, path);
        return;
    }
    try {
        const std::string& text = m_screen.GetText();
        file.Write(text.data(), static_cast<UINT>(text.size()));
        file.Close();
    } catch (CException* e) {
        e->Delete();
        file.Abort();
        ShowFileError(kOpenFileFailedFormat, path);
    }
}

void CBaseTermView::OnChangeFont()
{
    CBaseTermDoc* pDoc = GetTermDoc();
    if (pDoc == nullptr)
        return;
    CFontProp& prop = pDoc->GetFont();
    CFontDialog dialog(prop.m_LogFont.lfFaceName, prop.m_nPointSize, prop.m_LogFont.lfWeight,
                       prop.m_LogFont.lfItalic, CF_EFFECTS | CF_SCREENFONTS, this);
    if (dialog.DoModal() != IDOK)
        return;
    prop.SetFaceName(dialog.GetFaceName());
    prop.SetPointSize(dialog.GetSize());
    prop.m_LogFont.lfWeight = dialog.GetWeight();
    prop.m_LogFont.lfItalic = dialog.IsItalic() ? 1 : 0;
    prop.m_LogFont.lfUnderline = dialog.IsUnderline() ? 1 : 0;
    prop.m_LogFont.lfStrikeOut = dialog.IsStrikeOut() ? 1 : 0;
    prop.m_Colors.m_crText = dialog.GetColor();
    ApplyFont();
    pDoc->SetModifiedFlag(TRUE);
    Invalidate();
}
