#include "platform/ui/CCommonCtrls.h"

#include "platform/afx/CTime.h"
#include "platform/ui/ControlWidgets.h"
#include "platform/ui/QtBridge.h"

#include <QAction>
#include <QDateTimeEdit>
#include <QProgressBar>
#include <QSlider>

#include <cstring>

IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)
IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)
IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)
IMPLEMENT_DYNAMIC(CDateTimeCtrl, CWnd)
IMPLEMENT_DYNAMIC(CAnimateCtrl, CWnd)

namespace {

constexpr const char* kStepProperty = "quorixStep";
constexpr int kDefaultProgressStep = 10;

CAfxSpinWidget* Spin(HWND hWnd)
{
    return dynamic_cast<CAfxSpinWidget*>(hWnd);
}

QProgressBar* Bar(HWND hWnd)
{
    return qobject_cast<QProgressBar*>(hWnd);
}

QSlider* Slider(HWND hWnd)
{
    return qobject_cast<QSlider*>(hWnd);
}

CAfxTabWidget* Tabs(HWND hWnd)
{
    return dynamic_cast<CAfxTabWidget*>(hWnd);
}

QDateTimeEdit* Picker(HWND hWnd)
{
    return qobject_cast<QDateTimeEdit*>(hWnd);
}

CAfxAnimateWidget* Animation(HWND hWnd)
{
    return dynamic_cast<CAfxAnimateWidget*>(hWnd);
}

QAction* SetAction(QDateTimeEdit* picker)
{
    return picker->findChild<QAction*>(QString::fromLatin1(afxui::kDateTimeSetAction));
}

bool HasNoneState(QDateTimeEdit* picker)
{
    return SetAction(picker) != nullptr;
}

bool IsNone(QDateTimeEdit* picker)
{
    const QAction* set = SetAction(picker);
    return set != nullptr && !set->isChecked();
}

QDateTime ToQt(const CTime& time)
{
    return QDateTime(QDate(time.GetYear(), time.GetMonth(), time.GetDay()),
                     QTime(time.GetHour(), time.GetMinute(), time.GetSecond()));
}

// Windows picker formats and Qt's differ only in the AM/PM marker and the
// one-letter year.
QString QtDateFormat(const QString& windows)
{
    QString result;
    bool quoted = false;
    for (int i = 0; i < windows.size(); ++i) {
        const QChar c = windows[i];
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            result += c;
            continue;
        }
        if (quoted) {
            result += c;
            continue;
        }
        int run = 1;
        while (i + run < windows.size() && windows[i + run] == c)
            ++run;
        if (c == QLatin1Char('t')) {
            result += run >= 2 ? QStringLiteral("AP") : QStringLiteral("A");
        } else if (c == QLatin1Char('y')) {
            result += run >= 3 ? QStringLiteral("yyyy") : QStringLiteral("yy");
        } else {
            result += QString(run, c);
        }
        i += run - 1;
    }
    return result;
}

} // namespace

// ---------------------------------------------------------------------------

BOOL CSpinButtonCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateControl(AfxControlKind::Spin, "", dwStyle, rect, pParentWnd, nID);
}

void CSpinButtonCtrl::SetRange(short nLower, short nUpper)
{
    SetRange32(nLower, nUpper);
}

void CSpinButtonCtrl::SetRange32(int nLower, int nUpper)
{
    if (CAfxSpinWidget* spin = Spin(m_hWnd)) {
        spin->lower = nLower;
        spin->upper = nUpper;
    }
}

void CSpinButtonCtrl::GetRange(int& nLower, int& nUpper) const
{
    CAfxSpinWidget* spin = Spin(m_hWnd);
    nLower = spin != nullptr ? spin->lower : 0;
    nUpper = spin != nullptr ? spin->upper : 0;
}

int CSpinButtonCtrl::GetPos() const
{
    CAfxSpinWidget* spin = Spin(m_hWnd);
    return spin != nullptr ? spin->CurrentPos() : 0;
}

int CSpinButtonCtrl::SetPos(int nPos)
{
    CAfxSpinWidget* spin = Spin(m_hWnd);
    if (spin == nullptr)
        return 0;
    const int previous = spin->CurrentPos();
    spin->SetPos(nPos);
    return previous;
}

int CSpinButtonCtrl::GetPos32(BOOL* lpbError) const
{
    if (lpbError != nullptr)
        *lpbError = Spin(m_hWnd) == nullptr ? TRUE : FALSE;
    return GetPos();
}

CWnd* CSpinButtonCtrl::SetBuddy(CWnd* pWndBuddy)
{
    CAfxSpinWidget* spin = Spin(m_hWnd);
    if (spin == nullptr)
        return nullptr;
    CWnd* previous = FromHandle(spin->buddy);
    spin->buddy = pWndBuddy != nullptr ? pWndBuddy->m_hWnd : nullptr;
    return previous;
}

CWnd* CSpinButtonCtrl::GetBuddy() const
{
    CAfxSpinWidget* spin = Spin(m_hWnd);
    return spin != nullptr ? FromHandle(spin->buddy) : nullptr;
}

int CSpinButtonCtrl::SetBase(int nBase)
{
    CAfxSpinWidget* spin = Spin(m_hWnd);
    if (spin == nullptr || (nBase != 10 && nBase != 16))
        return 0;
    const int previous = spin->base;
    spin->base = nBase;
    return previous;
}

UINT CSpinButtonCtrl::GetBase() const
{
    CAfxSpinWidget* spin = Spin(m_hWnd);
    return spin != nullptr ? static_cast<UINT>(spin->base) : 0;
}

// ---------------------------------------------------------------------------

BOOL CProgressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateControl(AfxControlKind::Progress, "", dwStyle, rect, pParentWnd, nID);
}

void CProgressCtrl::SetRange(short nLower, short nUpper)
{
    SetRange32(nLower, nUpper);
}

void CProgressCtrl::SetRange32(int nLower, int nUpper)
{
    QProgressBar* bar = Bar(m_hWnd);
    if (bar == nullptr)
        return;
    // Qt empties a bar whose value falls outside a new range; Win32 keeps
    // the position within it.
    const int position = bar->value() < bar->minimum() ? nLower : bar->value();
    bar->setRange(nLower, nUpper);
    bar->setValue(qBound(qMin(nLower, nUpper), position, qMax(nLower, nUpper)));
}

void CProgressCtrl::GetRange(int& nLower, int& nUpper) const
{
    QProgressBar* bar = Bar(m_hWnd);
    nLower = bar != nullptr ? bar->minimum() : 0;
    nUpper = bar != nullptr ? bar->maximum() : 0;
}

int CProgressCtrl::GetPos() const
{
    QProgressBar* bar = Bar(m_hWnd);
    if (bar == nullptr)
        return 0;
    return bar->value() < bar->minimum() ? bar->minimum() : bar->value();
}

int CProgressCtrl::SetPos(int nPos)
{
    QProgressBar* bar = Bar(m_hWnd);
    if (bar == nullptr)
        return 0;
    const int previous = GetPos();
    bar->setValue(qBound(bar->minimum(), nPos, bar->maximum()));
    return previous;
}

int CProgressCtrl::OffsetPos(int nPos)
{
    return SetPos(GetPos() + nPos);
}

int CProgressCtrl::SetStep(int nStep)
{
    if (m_hWnd == nullptr)
        return 0;
    const QVariant stored = m_hWnd->property(kStepProperty);
    const int previous = stored.isValid() ? stored.toInt() : kDefaultProgressStep;
    m_hWnd->setProperty(kStepProperty, nStep);
    return previous;
}

int CProgressCtrl::StepIt()
{
    QProgressBar* bar = Bar(m_hWnd);
    if (bar == nullptr)
        return 0;
    const QVariant stored = m_hWnd->property(kStepProperty);
    const int step = stored.isValid() ? stored.toInt() : kDefaultProgressStep;
    const int previous = GetPos();
    const int span = bar->maximum() - bar->minimum();
    int next = previous + step;
    if (span > 0 && next > bar->maximum())
        next = bar->minimum() + (next - bar->minimum()) % span;
    bar->setValue(qBound(bar->minimum(), next, bar->maximum()));
    return previous;
}

// ---------------------------------------------------------------------------

BOOL CSliderCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateControl(AfxControlKind::Slider, "", dwStyle, rect, pParentWnd, nID);
}

void CSliderCtrl::SetRange(int nMin, int nMax, BOOL)
{
    if (QSlider* slider = Slider(m_hWnd)) {
        QSignalBlocker quiet(slider);
        slider->setRange(nMin, nMax);
    }
}

void CSliderCtrl::SetRangeMin(int nMin, BOOL bRedraw)
{
    SetRange(nMin, GetRangeMax(), bRedraw);
}

void CSliderCtrl::SetRangeMax(int nMax, BOOL bRedraw)
{
    SetRange(GetRangeMin(), nMax, bRedraw);
}

void CSliderCtrl::GetRange(int& nMin, int& nMax) const
{
    nMin = GetRangeMin();
    nMax = GetRangeMax();
}

int CSliderCtrl::GetRangeMin() const
{
    QSlider* slider = Slider(m_hWnd);
    return slider != nullptr ? slider->minimum() : 0;
}

int CSliderCtrl::GetRangeMax() const
{
    QSlider* slider = Slider(m_hWnd);
    return slider != nullptr ? slider->maximum() : 0;
}

int CSliderCtrl::GetPos() const
{
    QSlider* slider = Slider(m_hWnd);
    return slider != nullptr ? slider->value() : 0;
}

void CSliderCtrl::SetPos(int nPos)
{
    if (QSlider* slider = Slider(m_hWnd)) {
        QSignalBlocker quiet(slider);
        slider->setValue(nPos);
    }
}

void CSliderCtrl::SetTicFreq(int nFreq)
{
    if (QSlider* slider = Slider(m_hWnd))
        slider->setTickInterval(nFreq);
}

int CSliderCtrl::SetPageSize(int nSize)
{
    QSlider* slider = Slider(m_hWnd);
    if (slider == nullptr)
        return 0;
    const int previous = slider->pageStep();
    slider->setPageStep(nSize);
    return previous;
}

int CSliderCtrl::GetPageSize() const
{
    QSlider* slider = Slider(m_hWnd);
    return slider != nullptr ? slider->pageStep() : 0;
}

int CSliderCtrl::SetLineSize(int nSize)
{
    QSlider* slider = Slider(m_hWnd);
    if (slider == nullptr)
        return 0;
    const int previous = slider->singleStep();
    slider->setSingleStep(nSize);
    return previous;
}

int CSliderCtrl::GetLineSize() const
{
    QSlider* slider = Slider(m_hWnd);
    return slider != nullptr ? slider->singleStep() : 0;
}

// ---------------------------------------------------------------------------

BOOL CTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateControl(AfxControlKind::Tab, "", dwStyle, rect, pParentWnd, nID);
}

LONG CTabCtrl::InsertItem(int nItem, LPCTSTR lpszItem)
{
    return InsertItem(TCIF_TEXT, nItem, lpszItem, -1, 0);
}

LONG CTabCtrl::InsertItem(int nItem, const TCITEM* pTabCtrlItem)
{
    if (pTabCtrlItem == nullptr)
        return -1;
    return InsertItem(pTabCtrlItem->mask, nItem, pTabCtrlItem->pszText, pTabCtrlItem->iImage, pTabCtrlItem->lParam);
}

LONG CTabCtrl::InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, int, LPARAM lParam)
{
    CAfxTabWidget* tabs = Tabs(m_hWnd);
    if (tabs == nullptr || nItem < 0)
        return -1;
    QSignalBlocker quiet(tabs->bar);
    const int index = tabs->bar->insertTab(nItem, (nMask & TCIF_TEXT) ? AfxToQt(lpszItem) : QString());
    tabs->bar->setTabData(index, QVariant::fromValue<qlonglong>((nMask & TCIF_PARAM) ? lParam : 0));
    return index;
}

BOOL CTabCtrl::DeleteItem(int nItem)
{
    CAfxTabWidget* tabs = Tabs(m_hWnd);
    if (tabs == nullptr || nItem < 0 || nItem >= tabs->bar->count())
        return FALSE;
    QSignalBlocker quiet(tabs->bar);
    tabs->bar->removeTab(nItem);
    return TRUE;
}

BOOL CTabCtrl::DeleteAllItems()
{
    CAfxTabWidget* tabs = Tabs(m_hWnd);
    if (tabs == nullptr)
        return FALSE;
    QSignalBlocker quiet(tabs->bar);
    while (tabs->bar->count() > 0)
        tabs->bar->removeTab(0);
    return TRUE;
}

int CTabCtrl::GetItemCount() const
{
    CAfxTabWidget* tabs = Tabs(m_hWnd);
    return tabs != nullptr ? tabs->bar->count() : 0;
}

int CTabCtrl::GetCurSel() const
{
    CAfxTabWidget* tabs = Tabs(m_hWnd);
    return tabs != nullptr ? tabs->bar->currentIndex() : -1;
}

int CTabCtrl::SetCurSel(int nItem)
{
    CAfxTabWidget* tabs = Tabs(m_hWnd);
    if (tabs == nullptr || nItem < 0 || nItem >= tabs->bar->count())
        return -1;
    const int previous = tabs->bar->currentIndex();
    QSignalBlocker quiet(tabs->bar);
    tabs->bar->setCurrentIndex(nItem);
    return previous;
}

BOOL CTabCtrl::GetItem(int nItem, TCITEM* pTabCtrlItem) const
{
    CAfxTabWidget* tabs = Tabs(m_hWnd);
    if (tabs == nullptr || pTabCtrlItem == nullptr || nItem < 0 || nItem >= tabs->bar->count())
        return FALSE;
    if ((pTabCtrlItem->mask & TCIF_TEXT) && pTabCtrlItem->pszText != nullptr && pTabCtrlItem->cchTextMax > 0) {
        const CString text = AfxFromQt(tabs->bar->tabText(nItem));
        const int count = qMin(text.GetLength(), pTabCtrlItem->cchTextMax - 1);
        std::memcpy(pTabCtrlItem->pszText, text.GetString(), static_cast<size_t>(count));
        pTabCtrlItem->pszText[count] = '\0';
    }
    if (pTabCtrlItem->mask & TCIF_PARAM)
        pTabCtrlItem->lParam = static_cast<LPARAM>(tabs->bar->tabData(nItem).toLongLong());
    return TRUE;
}

BOOL CTabCtrl::SetItem(int nItem, const TCITEM* pTabCtrlItem)
{
    CAfxTabWidget* tabs = Tabs(m_hWnd);
    if (tabs == nullptr || pTabCtrlItem == nullptr || nItem < 0 || nItem >= tabs->bar->count())
        return FALSE;
    if (pTabCtrlItem->mask & TCIF_TEXT)
        tabs->bar->setTabText(nItem, AfxToQt(pTabCtrlItem->pszText));
    if (pTabCtrlItem->mask & TCIF_PARAM)
        tabs->bar->setTabData(nItem, QVariant::fromValue<qlonglong>(pTabCtrlItem->lParam));
    return TRUE;
}

void CTabCtrl::AdjustRect(BOOL bLarger, LPRECT lpRect) const
{
    CAfxTabWidget* tabs = Tabs(m_hWnd);
    if (tabs == nullptr || lpRect == nullptr)
        return;
    const QRect area = tabs->area->geometry();
    const int top = area.top();
    if (bLarger)
        lpRect->top -= top;
    else
        lpRect->top += top;
}

// ---------------------------------------------------------------------------

BOOL CDateTimeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateControl(AfxControlKind::DateTime, "", dwStyle, rect, pParentWnd, nID);
}

BOOL CDateTimeCtrl::SetTime(const CTime* pTimeNew)
{
    QDateTimeEdit* picker = Picker(m_hWnd);
    if (picker == nullptr)
        return FALSE;
    if (pTimeNew == nullptr) {
        // Only a picker made with DTS_SHOWNONE has a none state.
        if (!HasNoneState(picker))
            return FALSE;
        afxui::ShowDateTimeNone(picker, true);
        return TRUE;
    }
    QSignalBlocker quiet(picker);
    picker->setDateTime(ToQt(*pTimeNew));
    afxui::ShowDateTimeNone(picker, false);
    return TRUE;
}

DWORD CDateTimeCtrl::GetTime(CTime& timeDest) const
{
    QDateTimeEdit* picker = Picker(m_hWnd);
    if (picker == nullptr)
        return GDT_ERROR;
    if (IsNone(picker))
        return GDT_NONE;
    const QDateTime shown = picker->dateTime();
    timeDest = CTime(shown.date().year(), shown.date().month(), shown.date().day(), shown.time().hour(),
                     shown.time().minute(), shown.time().second());
    return GDT_VALID;
}

BOOL CDateTimeCtrl::SetFormat(LPCTSTR pstrFormat)
{
    QDateTimeEdit* picker = Picker(m_hWnd);
    if (picker == nullptr)
        return FALSE;
    // No format: the picker's own for its style.
    if (pstrFormat == nullptr || *pstrFormat == '\0')
        picker->setDisplayFormat(afxui::DefaultDateTimeFormat(afxui::StoredStyle(m_hWnd)));
    else
        picker->setDisplayFormat(QtDateFormat(AfxToQt(pstrFormat)));
    return TRUE;
}

BOOL CDateTimeCtrl::SetRange(const CTime* pMinRange, const CTime* pMaxRange)
{
    QDateTimeEdit* picker = Picker(m_hWnd);
    if (picker == nullptr)
        return FALSE;
    if (pMinRange != nullptr)
        picker->setMinimumDateTime(ToQt(*pMinRange));
    else
        picker->clearMinimumDateTime();
    if (pMaxRange != nullptr)
        picker->setMaximumDateTime(ToQt(*pMaxRange));
    else
        picker->clearMaximumDateTime();
    return TRUE;
}

// ---------------------------------------------------------------------------

BOOL CAnimateCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateControl(AfxControlKind::Animate, "", dwStyle, rect, pParentWnd, nID);
}

BOOL CAnimateCtrl::Open(LPCTSTR lpszFileName)
{
    CAfxAnimateWidget* animation = Animation(m_hWnd);
    return animation != nullptr && animation->Open(AfxToQt(lpszFileName)) ? TRUE : FALSE;
}

BOOL CAnimateCtrl::Close()
{
    CAfxAnimateWidget* animation = Animation(m_hWnd);
    if (animation == nullptr)
        return FALSE;
    animation->Close();
    return TRUE;
}

BOOL CAnimateCtrl::Play(UINT, UINT, UINT)
{
    CAfxAnimateWidget* animation = Animation(m_hWnd);
    return animation != nullptr && animation->Play() ? TRUE : FALSE;
}

BOOL CAnimateCtrl::Stop()
{
    CAfxAnimateWidget* animation = Animation(m_hWnd);
    if (animation == nullptr)
        return FALSE;
    animation->Stop();
    return TRUE;
}

BOOL CAnimateCtrl::IsOpen() const
{
    CAfxAnimateWidget* animation = Animation(m_hWnd);
    return animation != nullptr && animation->IsOpen() ? TRUE : FALSE;
}
