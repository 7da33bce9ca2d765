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

// The widest text the picker's format gives, in the picker's font: the
// widest date (its month and day) first, then the widest time on it; a
// format without date fields has one date, one without time fields one
// time. The
// times are taken in UTC unless the format shows a time zone: the width
// does not depend on the zone, and a local time would look the zone up
// again for each of the two thousand texts measured.
// Whether a format holds any of the letters (quoted text included, which
// can only make the answer yes).
bool ShowsAnyOf(const QString& format, const char* letters)
{
    for (const char* letter = letters; *letter != '\0'; ++letter)
        if (format.contains(QLatin1Char(*letter)))
            return true;
    return false;
}

// The widest text of every minute of a day on the given date.
template <typename WidthOf>
int MeasureWidestTimeText(WidthOf& widthOf, const QDate& date)
{
    int nWidest = 0;
    for (int hour = 0; hour < 24; ++hour) {
        for (int minute = 0; minute < 60; ++minute)
            nWidest = std::max(nWidest, widthOf(date, QTime(hour, minute, minute)));
    }
    return nWidest;
}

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
    QDate widestDate(2000, 1, 1);
    int nWidestDate = widthOf(widestDate, noon);
    if (!ShowsAnyOf(format, "dMy"))
        return MeasureWidestTimeText(widthOf, widestDate);
    for (int month = 1; month <= 12; ++month) {
        for (int day = 1; day <= 28; ++day) {
            const QDate date(2000, month, day);
            const int nWidth = widthOf(date, noon);
            if (nWidth > nWidestDate) {
                widestDate = date;
                nWidestDate = nWidth;
            }
        }
    }
    if (!ShowsAnyOf(format, "hHmszapAPt"))
        return nWidestDate;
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
