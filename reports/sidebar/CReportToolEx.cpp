#include "reports/sidebar/CReportToolEx.h"

#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QWidget>

namespace {

// Hands the key presses of one edit control to its page.
class CReportToolKeyWatcher : public QObject {
public:
    explicit CReportToolKeyWatcher(CReportToolEx& page) : m_page(page) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        auto* key = static_cast<QKeyEvent*>(event);
        const BOOL bCtrl = (key->modifiers() & Qt::ControlModifier) != 0;
        return m_page.OnWatchedKey(VirtualKey(*key), bCtrl) != FALSE;
    }

private:
    static UINT VirtualKey(const QKeyEvent& key)
    {
        if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)
            return VK_RETURN;
        if (key.key() >= Qt::Key_A && key.key() <= Qt::Key_Z)
            return static_cast<UINT>('A' + (key.key() - Qt::Key_A));
        return static_cast<UINT>(key.key() & 0xFFFF);
    }

    CReportToolEx& m_page;
};

bool IsClipboardKey(UINT nKey)
{
    return nKey == 'C' || nKey == 'V' || nKey == 'X' || nKey == 'Z';
}

} // namespace

IMPLEMENT_DYNAMIC(CReportToolEx, CDialogBar)

BEGIN_MESSAGE_MAP(CReportToolEx, CDialogBar)
    ON_MESSAGE(kMsgPostCreate, OnPostCreate)
    ON_MESSAGE(kMsgCommitEdit, OnCommitEdit)
END_MESSAGE_MAP()

CReportToolEx::CReportToolEx() = default;

CReportToolEx::~CReportToolEx() = default;

BOOL CReportToolEx::Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID, BOOL bChangeDockedSize)
{
    if (!CDialogBar::Create(pParentWnd, nIDTemplate, nStyle, nID))
        return FALSE;
    m_bChangeDockedSize = bChangeDockedSize;
    m_sizeDocked = m_sizeDefault;
    m_sizeFloating = m_sizeDefault;
    PostMessage(kMsgPostCreate);
    return TRUE;
}

CSize CReportToolEx::CalcDynamicLayout(int nLength, DWORD dwMode)
{
    constexpr int kStretched = 32767;
    if ((dwMode & (LM_HORZDOCK | LM_VERTDOCK)) != 0) {
        if ((dwMode & LM_STRETCH) == 0)
            return m_sizeDocked;
        return (dwMode & LM_HORZ) != 0 ? CSize(kStretched, m_sizeDocked.cy) : CSize(m_sizeDocked.cx, kStretched);
    }
    if ((dwMode & LM_MRUWIDTH) != 0)
        return m_sizeFloating;
    if ((dwMode & LM_LENGTHY) != 0) {
        m_sizeFloating.cy = nLength;
        if (m_bChangeDockedSize)
            m_sizeDocked.cy = nLength;
        return CSize(m_sizeFloating.cx, nLength);
    }
    m_sizeFloating.cx = nLength;
    if (m_bChangeDockedSize)
        m_sizeDocked.cx = nLength;
    return CSize(nLength, m_sizeFloating.cy);
}

void CReportToolEx::AttachReport(CMirelReportDoc& doc)
{
    m_pDoc = &doc;
}

void CReportToolEx::DetachReport(CMirelReportDoc& doc)
{
    if (m_pDoc != &doc)
        return;
    m_pDoc = nullptr;
    m_pendingEdit.Clear();
}

BOOL CReportToolEx::AcceptPage()
{
    if (!m_pendingEdit.IsPending())
        return TRUE;
    m_pendingEdit.Clear();
    if (CWnd* pFocus = GetFocus())
        CommitEdit(static_cast<UINT>(pFocus->GetDlgCtrlID()));
    return TRUE;
}

void CReportToolEx::CheckPendingEdit()
{
    if (!m_pendingEdit.TakeExpired())
        return;
    if (CWnd* pFocus = GetFocus())
        PostMessage(kMsgCommitEdit, static_cast<WPARAM>(pFocus->GetDlgCtrlID()));
}

BOOL CReportToolEx::OnWatchedKey(UINT nKey, BOOL bCtrl)
{
    if (nKey == VK_RETURN && !bCtrl) {
        m_pendingEdit.Clear();
        NextDlgCtrl();
        return TRUE;
    }
    if (bCtrl && IsClipboardKey(nKey))
        return FALSE;
    const CAppProfile& profile = GetAppProfile();
    m_pendingEdit.OnKey(static_cast<DWORD>(profile.m_nSingleCharRestartTicks), profile.m_nMultiCharSpaceTimeOut);
    return FALSE;
}

void CReportToolEx::WatchEditKeys(UINT nID)
{
    CWnd* pEdit = GetDlgItem(static_cast<int>(nID));
    if (pEdit == nullptr || pEdit->m_hWnd == nullptr)
        return;
    auto watcher = std::make_unique<CReportToolKeyWatcher>(*this);
    pEdit->m_hWnd->installEventFilter(watcher.get());
    m_keyWatchers.push_back(std::move(watcher));
}

BOOL CReportToolEx::OnQtEvent(QEvent* event)
{
    if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
        SendMessage(WM_SHOWWINDOW, event->type() == QEvent::Show ? TRUE : FALSE);
    return CDialogBar::OnQtEvent(event);
}

LRESULT CReportToolEx::OnPostCreate(WPARAM, LPARAM)
{
    CompleteCreate();
    return 0;
}

void CReportToolEx::CompleteCreate()
{
    if (m_bCreateCompleted || m_hWnd == nullptr)
        return;
    m_bCreateCompleted = TRUE;
    UpdateData(FALSE);
    InitControls();
}

LRESULT CReportToolEx::OnCommitEdit(WPARAM wParam, LPARAM)
{
    CommitEdit(static_cast<UINT>(wParam));
    return 0;
}
