#include "widgets/DateTimeCtrlAt.h"

#include "platform/afx/CTime.h"
#include "platform/ui/CCommonCtrls.h"

#include <QDateTimeEdit>
#include <QFontMetrics>
#include <QHash>
#include <QLayout>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QWidget>

#include <algorithm>

namespace {

// Whether a format holds any of the letters (quoted text included, which
// can only make the answer yes).
bool ShowsAnyOf(const QString& format, const char* letters)
{
    for (const char* letter = letters; *letter != '\0'; ++letter)
        if (format.contains(QLatin1Char(*letter)))
            return true;
    return false;
}

// The pair (a, b) whose text is widest, for a text made of fields that each
// follow one of the two (the hours and the minutes of a time, the month and
// the day of a date). A text's width is the sum of its fields' widths and
// of the separators between them, so the widest a at any b, then the widest
// b at that a, make the widest text: nA + nB texts measured instead of
// nA x nB.
struct WidestPair {
    int a = 0;
    int b = 0;
    int width = 0;
};

template <typename WidthOfPair>
WidestPair MeasureWidestPair(WidthOfPair& widthOf, int nFirstA, int nLastA, int nFirstB, int nLastB)
{
    WidestPair widest{nFirstA, nFirstB, widthOf(nFirstA, nFirstB)};
    for (int a = nFirstA + 1; a <= nLastA; ++a) {
        const int nWidth = widthOf(a, nFirstB);
        if (nWidth > widest.width)
            widest = {a, nFirstB, nWidth};
    }
    for (int b = nFirstB + 1; b <= nLastB; ++b) {
        const int nWidth = widthOf(widest.a, b);
        if (nWidth > widest.width)
            widest = {widest.a, b, nWidth};
    }
    return widest;
}

// The widest text of every minute of a day on the given date; the seconds
// take the minute's value, as seconds and minutes run through the same
// sixty texts.
template <typename WidthOf>
int MeasureWidestTimeText(WidthOf& widthOf, const QDate& date)
{
    auto widthAt = [&](int hour, int minute) { return widthOf(date, QTime(hour, minute, minute)); };
    return MeasureWidestPair(widthAt, 0, 23, 0, 59).width;
}

// The widest date of a leap year's first 28 days of each month. Weekday
// names follow month and day together, so such a format measures every
// date.
template <typename WidthOf>
QDate MeasureWidestDate(WidthOf& widthOf, const QString& format, const QTime& time)
{
    auto widthAt = [&](int month, int day) { return widthOf(QDate(2000, month, day), time); };
    if (!format.contains(QLatin1String("ddd"))) {
        const WidestPair widest = MeasureWidestPair(widthAt, 1, 12, 1, 28);
        return QDate(2000, widest.a, widest.b);
    }
    QDate widestDate(2000, 1, 1);
    int nWidestDate = widthAt(1, 1);
    for (int month = 1; month <= 12; ++month) {
        for (int day = 1; day <= 28; ++day) {
            const int nWidth = widthAt(month, day);
            if (nWidth > nWidestDate) {
                widestDate = QDate(2000, month, day);
                nWidestDate = nWidth;
            }
        }
    }
    return widestDate;
}

// The widest text the picker's format gives, in the picker's font: the
// widest date (its month and day) first, then the widest time on it; a
// format without date fields has one date, one without time fields one
// time. The times are taken in UTC unless the format shows a time zone: the
// width does not depend on the zone, and a local time would look the zone
// up again for each text measured.
int MeasureWidestPickerText(const QDateTimeEdit& picker)
{
    const QFontMetrics metrics(picker.font());
    const QString format = picker.displayFormat();
    const QLocale locale = picker.locale();
    const Qt::TimeSpec timeSpec = format.contains(QLatin1Char('t')) ? Qt::LocalTime : Qt::UTC;
    // A format without time fields gives one text for all the times of a
    // date, one without date fields one text for all the dates: each
    // distinct text is measured once, as measuring is what costs.
    QHash<QString, int> widths;
    auto widthOf = [&](const QDate& date, const QTime& time) {
        const QString text = locale.toString(QDateTime(date, time, timeSpec), format);
        auto found = widths.constFind(text);
        if (found == widths.constEnd())
            found = widths.insert(text, metrics.horizontalAdvance(text));
        return found.value();
    };
    const QTime noon(12, 0, 0);
    const QDate widestDate = ShowsAnyOf(format, "dMy") ? MeasureWidestDate(widthOf, format, noon) : QDate(2000, 1, 1);
    if (!ShowsAnyOf(format, "hHmszapAPt"))
        return widthOf(widestDate, noon);
    return MeasureWidestTimeText(widthOf, widestDate);
}

// Pickers of one format, font and language are measured once: a report's
// tool bars make several alike.
int WidestPickerText(const QDateTimeEdit& picker)
{
    static QHash<QString, int> measured;
    const QString key = picker.font().key() + QLatin1Char('\n') + picker.displayFormat() + QLatin1Char('\n') +
                        picker.locale().name();
    const auto found = measured.constFind(key);
    if (found != measured.constEnd())
        return found.value();
    const int nWidest = MeasureWidestPickerText(picker);
    measured.insert(key, nWidest);
    return nWidest;
}

// What the check in front of a picker's text (the none state of
// DTS_SHOWNONE) takes from the text: the field's width hint beside that of
// a field without it.
int LeadingActionWidth(const QDateTimeEdit& picker)
{
    const auto* field = picker.findChild<QLineEdit*>();
    if (field == nullptr || field->actions().isEmpty())
        return 0;
    QLineEdit plain;
    plain.setFont(field->font());
    plain.setFrame(field->hasFrame());
    return std::max(0, field->sizeHint().width() - plain.sizeHint().width());
}

// A picker never narrower than its widest text: the spin box's own width
// hint measures only its first and last values, and leaves out the none
// check, so a layout with little room cut the text off.
void FitPickerToItsText(QDateTimeEdit& picker)
{
    // As the spin box measures itself: a blank after the text and room
    // for the cursor.
    const int nContent = WidestPickerText(picker) + QFontMetrics(picker.font()).horizontalAdvance(QLatin1Char(' ')) +
                         2 + LeadingActionWidth(picker);
    QStyleOptionSpinBox option;
    option.initFrom(&picker);
    option.frame = picker.hasFrame();
    option.buttonSymbols = picker.buttonSymbols();
    option.subControls = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField;
    if (picker.buttonSymbols() != QAbstractSpinBox::NoButtons)
        option.subControls |= QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    const QSize needed = picker.style()->sizeFromContents(QStyle::CT_SpinBox, &option,
                                                          QSize(nContent, picker.sizeHint().height()), &picker);
    picker.setMinimumWidth(std::max(picker.minimumSizeHint().width(), needed.width()));
}

} // namespace

BOOL CreateDateTimeCtrlAt(CWnd* pDialog, UINT nID, CDateTimeCtrl& picker, const CTime& time, DWORD dwExtraStyle)
{
    CWnd* pPlaceholder = pDialog != nullptr ? pDialog->GetDlgItem(static_cast<int>(nID)) : nullptr;
    if (pPlaceholder == nullptr)
        return FALSE;
    CRect rect;
    pPlaceholder->GetWindowRect(&rect);
    pDialog->ScreenToClient(&rect);
    QWidget* placeholder = pPlaceholder->m_hWnd;
    QWidget* owner = placeholder->parentWidget();
    // The id goes with the place: lookups by id must find the picker.
    pPlaceholder->SetDlgCtrlID(0);
    if (!picker.Create(WS_CHILD | WS_VISIBLE | dwExtraStyle, rect, pDialog, nID)) {
        pPlaceholder->SetDlgCtrlID(static_cast<int>(nID));
        return FALSE;
    }
    if (owner != nullptr && picker.m_hWnd->parentWidget() != owner)
        picker.m_hWnd->setParent(owner);
    if (owner != nullptr && owner->layout() != nullptr)
        delete owner->layout()->replaceWidget(placeholder, picker.m_hWnd, Qt::FindChildrenRecursively);
    if (auto* edit = qobject_cast<QDateTimeEdit*>(picker.m_hWnd))
        FitPickerToItsText(*edit);
    picker.m_hWnd->show();
    pPlaceholder->DestroyWindow();
    picker.SetTime(&time);
    return TRUE;
}
