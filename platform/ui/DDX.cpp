#include "platform/ui/DDX.h"

#include "platform/afx/CException.h"
#include "platform/afx/CTime.h"
#include "platform/afx/StringTable.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/QtBridge.h"

#include <limits>
#include <cmath>
#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSlider>

#include <cctype>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct DataExchangePrompt {
    UINT nID;
    const char* text;
};

constexpr DataExchangePrompt kPrompts[] = {
    {AFX_IDP_PARSE_INT, "Please enter an integer."},
    {AFX_IDP_PARSE_REAL, "Please enter a number."},
    {AFX_IDP_PARSE_INT_RANGE, "Please enter an integer between %1 and %2."},
    {AFX_IDP_PARSE_REAL_RANGE, "Please enter a number between %1 and %2."},
    {AFX_IDP_PARSE_STRING_SIZE, "Please enter no more than %1 characters."},
    {AFX_IDP_PARSE_RADIO_BUTTON, "Please select a button."},
    {AFX_IDP_PARSE_BYTE, "Please enter an integer between 0 and 255."},
    {AFX_IDP_PARSE_UINT, "Please enter a positive integer."},
    {AFX_IDP_PARSE_DATETIME, "Please enter a date and/or time."},
};

// The program's string table may word a prompt its own way.
CString PromptText(UINT nIDPrompt)
{
    CString text;
    if (text.LoadString(nIDPrompt))
        return text;
    return AfxDataExchangePrompt(nIDPrompt);
}

// The text of a label as a name: without its mnemonic marks, on one line,
// without the colon that ends it.
CString LabelName(const QLabel& label)
{
    QString text = label.text();
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    text = text.simplified();
    if (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return AfxFromQt(text.trimmed());
}

// The label that names a field: the one whose mnemonic leads to it, else
// the label just before it among its siblings; empty when it has none.
CString FieldName(QWidget* field)
{
    if (field == nullptr)
        return {};
    for (QLabel* label : field->window()->findChildren<QLabel*>()) {
        if (label->buddy() == field)
            return LabelName(*label);
    }
    QWidget* parent = field->parentWidget();
    if (parent == nullptr)
        return {};
    QLabel* before = nullptr;
    for (QObject* child : parent->children()) {
        if (child == field)
            break;
        if (auto* widget = qobject_cast<QWidget*>(child))
            before = qobject_cast<QLabel*>(widget);
    }
    return before != nullptr ? LabelName(*before) : CString();
}

// The standard prompt, unchanged, in a box whose caption names the field
// that was refused, so that a form of many number fields says which one.
void ShowPrompt(CDataExchange* pDX, const CString& prompt, UINT nType)
{
    CString caption = AfxGetAppName();
    CWnd* pField = pDX->m_pDlgWnd != nullptr && pDX->m_idLastControl != 0
                       ? pDX->m_pDlgWnd->GetDlgItem(pDX->m_idLastControl)
                       : nullptr;
    const CString name = FieldName(pField != nullptr ? pField->m_hWnd : nullptr);
    if (!name.IsEmpty())
        caption = name;
    AfxShowMessageBox(pDX->m_pDlgWnd, prompt, caption, nType);
}

[[noreturn]] void FailWithPrompt(CDataExchange* pDX, UINT nIDPrompt)
{
    ShowPrompt(pDX, PromptText(nIDPrompt), MB_OK);
    pDX->Fail();
}

[[noreturn]] void FailRange(CDataExchange* pDX, UINT nIDPrompt, const CString& minText, const CString& maxText)
{
    CString prompt;
    const CString format = PromptText(nIDPrompt);
    const LPCTSTR limits[] = {minText, maxText};
    AfxFormatStrings(prompt, format, limits, 2);
    ShowPrompt(pDX, prompt, MB_ICONEXCLAMATION);
    pDX->Fail();
}

// Blanks around an optional sign and decimal digits; nothing else.
bool ParseInteger(const CString& text, bool allowSign, long long& value)
{
    const char* p = text.GetString();
    while (std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    if (!allowSign && *p == '-')
        return false;
    if (!std::isdigit(static_cast<unsigned char>(*p)) && !((*p == '-' || *p == '+') && std::isdigit(static_cast<unsigned char>(p[1]))))
        return false;
    char* end = nullptr;
    errno = 0;
    long long result = std::strtoll(p, &end, 10);
    if (errno == ERANGE)
        return false;
    while (std::isspace(static_cast<unsigned char>(*end)))
        ++end;
    if (*end != '\0')
        return false;
    value = result;
    return true;
}

bool ParseReal(const CString& text, double& value)
{
    const char* p = text.GetString();
    while (std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    if (*p == '\0')
        return false;
    char* end = nullptr;
    errno = 0;
    double result = std::strtod(p, &end);
    if (end == p || errno == ERANGE)
        return false;
    while (std::isspace(static_cast<unsigned char>(*end)))
        ++end;
    if (*end != '\0')
        return false;
    value = result;
    return true;
}

// Sets a control's text only when it differs, so that loading unchanged
// values does not flicker or send change notifications.
void SetTextIfChanged(HWND hWnd, const CString& text)
{
    const QString wanted = AfxToQt(text);
    if (afxui::WindowText(hWnd) != wanted)
        afxui::SetWindowText(hWnd, wanted);
}

CString ControlText(HWND hWnd)
{
    return AfxFromQt(afxui::WindowText(hWnd));
}

CString FormatInteger(long long value)
{
    CString text;
    text.Format("%lld", value);
    return text;
}

template <class T>
void ExchangeInteger(CDataExchange* pDX, int nIDC, T& value, long long minValue, long long maxValue, bool allowSign,
                     UINT nIDPrompt)
{
    HWND hWnd = pDX->PrepareEditCtrl(nIDC);
    if (!pDX->m_bSaveAndValidate) {
        SetTextIfChanged(hWnd, FormatInteger(static_cast<long long>(value)));
        return;
    }
    long long parsed = 0;
    if (!ParseInteger(ControlText(hWnd), allowSign, parsed) || parsed < minValue || parsed > maxValue)
        FailWithPrompt(pDX, nIDPrompt);
    value = static_cast<T>(parsed);
}

template <class T>
void ExchangeReal(CDataExchange* pDX, int nIDC, T& value, int digits)
{
    HWND hWnd = pDX->PrepareEditCtrl(nIDC);
    if (!pDX->m_bSaveAndValidate) {
        CString text;
        text.Format("%.*g", digits, static_cast<double>(value));
        SetTextIfChanged(hWnd, text);
        return;
    }
    double parsed = 0.0;
    // "inf", "nan" and numbers past the member's type read as numbers but
    // cannot be stored in it.
    if (!ParseReal(ControlText(hWnd), parsed) || !std::isfinite(parsed) ||
        std::fabs(parsed) > static_cast<double>(std::numeric_limits<T>::max()))
        FailWithPrompt(pDX, AFX_IDP_PARSE_REAL);
    value = static_cast<T>(parsed);
}

QComboBox* ComboOf(HWND hWnd)
{
    return qobject_cast<QComboBox*>(hWnd);
}

QListWidget* ListOf(HWND hWnd)
{
    return qobject_cast<QListWidget*>(hWnd);
}

int FindItem(const QStringList& items, const QString& text, bool exact)
{
    for (int i = 0; i < items.size(); ++i) {
        const bool match = exact ? items[i].compare(text, Qt::CaseInsensitive) == 0
                                 : items[i].startsWith(text, Qt::CaseInsensitive);
        if (match)
            return i;
    }
    return -1;
}

QStringList ComboItems(const QComboBox* combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

QStringList ListItems(const QListWidget* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

int ListSelection(const QListWidget* list)
{
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->row(selected.front());
}

void SelectListRow(QListWidget* list, int row)
{
    QSignalBlocker quiet(list);
    list->clearSelection();
    if (row >= 0 && row < list->count()) {
        list->setCurrentRow(row);
        list->item(row)->setSelected(true);
    }
}

void SelectComboIndex(QComboBox* combo, int index)
{
    QSignalBlocker quiet(combo);
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

void ExchangeComboString(CDataExchange* pDX, int nIDC, CString& value, bool exact)
{
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    QComboBox* combo = ComboOf(hWnd);
    if (combo == nullptr)
        throw std::logic_error("DDX_CBString: control " + std::to_string(nIDC) + " is not a combo box");
    if (pDX->m_bSaveAndValidate) {
        value = ControlText(hWnd);
        return;
    }
    const int found = FindItem(ComboItems(combo), AfxToQt(value), exact);
    if (found >= 0) {
        SelectComboIndex(combo, found);
        return;
    }
    if (combo->isEditable()) {
        QSignalBlocker quiet(combo);
        combo->setEditText(AfxToQt(value));
    }
}

void ExchangeListString(CDataExchange* pDX, int nIDC, CString& value, bool exact)
{
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    QListWidget* list = ListOf(hWnd);
    if (list == nullptr)
        throw std::logic_error("DDX_LBString: control " + std::to_string(nIDC) + " is not a list box");
    if (pDX->m_bSaveAndValidate) {
        const int row = ListSelection(list);
        value = row >= 0 ? AfxFromQt(list->item(row)->text()) : CString();
        return;
    }
    const int found = FindItem(ListItems(list), AfxToQt(value), exact);
    if (found >= 0)
        SelectListRow(list, found);
}

CString FormatReal(double value, int digits)
{
    CString text;
    text.Format("%.*g", digits, value);
    return text;
}

} // namespace

LPCTSTR AfxDataExchangePrompt(UINT nIDPrompt)
{
    for (const DataExchangePrompt& prompt : kPrompts)
        if (prompt.nID == nIDPrompt)
            return prompt.text;
    return "";
}

// ---------------------------------------------------------------------------

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd)
{
}

HWND CDataExchange::PrepareCtrl(int nIDC)
{
    HWND hWnd = m_pDlgWnd != nullptr && m_pDlgWnd->m_hWnd != nullptr
                    ? afxui::FindChildById(m_pDlgWnd->m_hWnd, nIDC)
                    : nullptr;
    if (hWnd == nullptr)
        throw std::logic_error("dialog data exchange: the window has no control " + std::to_string(nIDC));
    m_idLastControl = nIDC;
    m_bEditLastControl = FALSE;
    return hWnd;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC)
{
    HWND hWnd = PrepareCtrl(nIDC);
    m_bEditLastControl = TRUE;
    return hWnd;
}

void CDataExchange::Fail()
{
    if (!m_bSaveAndValidate)
        TRACE("CDataExchange::Fail while loading control %d\n", m_idLastControl);
    HWND hWnd = m_pDlgWnd != nullptr && m_pDlgWnd->m_hWnd != nullptr
                    ? afxui::FindChildById(m_pDlgWnd->m_hWnd, m_idLastControl)
                    : nullptr;
    if (hWnd != nullptr) {
        hWnd->setFocus(Qt::OtherFocusReason);
        if (m_bEditLastControl) {
            if (auto* edit = qobject_cast<QLineEdit*>(hWnd))
                edit->selectAll();
            else if (auto* combo = ComboOf(hWnd); combo != nullptr && combo->lineEdit() != nullptr)
                combo->lineEdit()->selectAll();
        }
    }
    AfxThrowUserException();
}

// ---------------------------------------------------------------------------

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWnd = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = ControlText(hWnd);
    else
        SetTextIfChanged(hWnd, value);
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value)
{
    ExchangeInteger(pDX, nIDC, value, INT_MIN, INT_MAX, true, AFX_IDP_PARSE_INT);
}

void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value)
{
    ExchangeInteger(pDX, nIDC, value, 0, UINT_MAX, false, AFX_IDP_PARSE_UINT);
}

void DDX_Text(CDataExchange* pDX, int nIDC, long& value)
{
    ExchangeInteger(pDX, nIDC, value, LONG_MIN, LONG_MAX, true, AFX_IDP_PARSE_INT);
}

void DDX_Text(CDataExchange* pDX, int nIDC, unsigned long& value)
{
    ExchangeInteger(pDX, nIDC, value, 0, LLONG_MAX, false, AFX_IDP_PARSE_UINT);
}

void DDX_Text(CDataExchange* pDX, int nIDC, short& value)
{
    ExchangeInteger(pDX, nIDC, value, SHRT_MIN, SHRT_MAX, true, AFX_IDP_PARSE_INT);
}

void DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value)
{
    HWND hWnd = pDX->PrepareEditCtrl(nIDC);
    if (!pDX->m_bSaveAndValidate) {
        CString text;
        text.Format("%u", static_cast<UINT>(value));
        SetTextIfChanged(hWnd, text);
        return;
    }
    long long parsed = 0;
    if (!ParseInteger(ControlText(hWnd), true, parsed) || parsed < 0 || parsed > 255)
        FailWithPrompt(pDX, AFX_IDP_PARSE_BYTE);
    value = static_cast<BYTE>(parsed);
}

void DDX_Text(CDataExchange* pDX, int nIDC, float& value)
{
    ExchangeReal(pDX, nIDC, value, FLT_DIG);
}

void DDX_Text(CDataExchange* pDX, int nIDC, double& value)
{
    ExchangeReal(pDX, nIDC, value, DBL_DIG);
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    CWnd* button = CWnd::FromHandle(hWnd);
    if (pDX->m_bSaveAndValidate) {
        value = static_cast<int>(button->SendMessage(BM_GETCHECK));
        return;
    }
    if (value < 0 || value > 2) {
        TRACE("DDX_Check: value %d of control %d is not 0, 1 or 2\n", value, nIDC);
        value = 0;
    }
    button->SendMessage(BM_SETCHECK, static_cast<WPARAM>(value));
}

void DDX_Radio(CDataExchange* pDX, int nIDC, int& value)
{
    HWND first = pDX->PrepareCtrl(nIDC);
    std::vector<QWidget*> order;
    afxui::ForEachControl(pDX->m_pDlgWnd->m_hWnd, [&order](QWidget* control) { order.push_back(control); });
    size_t start = 0;
    while (start < order.size() && order[start] != first)
        ++start;

    std::vector<QRadioButton*> group;
    for (size_t i = start; i < order.size(); ++i) {
        if (i != start && (afxui::StoredStyle(order[i]) & WS_GROUP))
            break;
        if (auto* radio = qobject_cast<QRadioButton*>(order[i]))
            group.push_back(radio);
    }

    if (pDX->m_bSaveAndValidate) {
        value = -1;
        for (size_t i = 0; i < group.size(); ++i)
            if (group[i]->isChecked())
                value = static_cast<int>(i);
        return;
    }
    // An exclusive Qt group refuses to clear its checked button, which
    // loading -1 (no choice) must do.
    std::vector<QButtonGroup*> groups;
    for (QRadioButton* radio : group) {
        if (radio->group() != nullptr && radio->group()->exclusive()) {
            groups.push_back(radio->group());
            radio->group()->setExclusive(false);
        }
    }
    for (size_t i = 0; i < group.size(); ++i)
        group[i]->setChecked(static_cast<int>(i) == value);
    for (QButtonGroup* buttons : groups)
        buttons->setExclusive(true);
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    QComboBox* combo = ComboOf(pDX->PrepareCtrl(nIDC));
    if (combo == nullptr)
        throw std::logic_error("DDX_CBIndex: control " + std::to_string(nIDC) + " is not a combo box");
    if (pDX->m_bSaveAndValidate)
        index = combo->currentIndex();
    else
        SelectComboIndex(combo, index);
}

void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value)
{
    ExchangeComboString(pDX, nIDC, value, false);
}

void DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value)
{
    ExchangeComboString(pDX, nIDC, value, true);
}

void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    QListWidget* list = ListOf(pDX->PrepareCtrl(nIDC));
    if (list == nullptr)
        throw std::logic_error("DDX_LBIndex: control " + std::to_string(nIDC) + " is not a list box");
    if (pDX->m_bSaveAndValidate)
        index = ListSelection(list);
    else
        SelectListRow(list, index);
}

void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value)
{
    ExchangeListString(pDX, nIDC, value, false);
}

void DDX_LBStringExact(CDataExchange* pDX, int nIDC, CString& value)
{
    ExchangeListString(pDX, nIDC, value, true);
}

void DDX_Slider(CDataExchange* pDX, int nIDC, int& value)
{
    auto* slider = qobject_cast<QSlider*>(pDX->PrepareCtrl(nIDC));
    if (slider == nullptr)
        throw std::logic_error("DDX_Slider: control " + std::to_string(nIDC) + " is not a slider");
    if (pDX->m_bSaveAndValidate) {
        value = slider->value();
        return;
    }
    QSignalBlocker quiet(slider);
    slider->setValue(value);
}

void DDX_DateTimeCtrl(CDataExchange* pDX, int nIDC, CTime& value)
{
    auto* edit = qobject_cast<QDateTimeEdit*>(pDX->PrepareCtrl(nIDC));
    if (edit == nullptr)
        throw std::logic_error("DDX_DateTimeCtrl: control " + std::to_string(nIDC) + " is not a date-time control");
    if (pDX->m_bSaveAndValidate) {
        const QDateTime shown = edit->dateTime();
        value = CTime(shown.date().year(), shown.date().month(), shown.date().day(), shown.time().hour(),
                      shown.time().minute(), shown.time().second());
        return;
    }
    QSignalBlocker quiet(edit);
    edit->setDateTime(QDateTime(QDate(value.GetYear(), value.GetMonth(), value.GetDay()),
                                QTime(value.GetHour(), value.GetMinute(), value.GetSecond())));
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    if (rControl.m_hWnd != nullptr)
        return;
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (!rControl.SubclassWindow(hWnd))
        throw std::logic_error("DDX_Control: control " + std::to_string(nIDC) + " already belongs to another object");
}

// ---------------------------------------------------------------------------

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal)
{
    if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal))
        FailRange(pDX, AFX_IDP_PARSE_INT_RANGE, FormatInteger(minVal), FormatInteger(maxVal));
}

void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal)
{
    if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal))
        FailRange(pDX, AFX_IDP_PARSE_INT_RANGE, FormatInteger(minVal), FormatInteger(maxVal));
}

void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal)
{
    if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal))
        FailRange(pDX, AFX_IDP_PARSE_INT_RANGE, FormatInteger(minVal), FormatInteger(maxVal));
}

void DDV_MinMaxShort(CDataExchange* pDX, short value, short minVal, short maxVal)
{
    if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal))
        FailRange(pDX, AFX_IDP_PARSE_INT_RANGE, FormatInteger(minVal), FormatInteger(maxVal));
}

void DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minVal, BYTE maxVal)
{
    if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal))
        FailRange(pDX, AFX_IDP_PARSE_INT_RANGE, FormatInteger(minVal), FormatInteger(maxVal));
}

void DDV_MinMaxFloat(CDataExchange* pDX, float value, float minVal, float maxVal)
{
    if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal))
        FailRange(pDX, AFX_IDP_PARSE_REAL_RANGE, FormatReal(minVal, FLT_DIG), FormatReal(maxVal, FLT_DIG));
}

void DDV_MinMaxDouble(CDataExchange* pDX, double value, double minVal, double maxVal)
{
    if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal))
        FailRange(pDX, AFX_IDP_PARSE_REAL_RANGE, FormatReal(minVal, DBL_DIG), FormatReal(maxVal, DBL_DIG));
}

bool AfxParseReal(const CString& text, double& value)
{
    double parsed = 0.0;
    if (!ParseReal(text, parsed) || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

bool AfxParseFloat(const CString& text, float& value)
{
    double parsed = 0.0;
    if (!AfxParseReal(text, parsed) || std::fabs(parsed) > static_cast<double>(std::numeric_limits<float>::max()))
        return false;
    value = static_cast<float>(parsed);
    return true;
}

bool AfxParseInteger(const CString& text, long long minVal, long long maxVal, long long& value)
{
    long long parsed = 0;
    if (!ParseInteger(text, true, parsed) || parsed < minVal || parsed > maxVal)
        return false;
    value = parsed;
    return true;
}

void DDV_Float32(CDataExchange* pDX, double value)
{
    if (!pDX->m_bSaveAndValidate)
        return;
    if (!std::isfinite(value) || std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max()))
        FailWithPrompt(pDX, AFX_IDP_PARSE_REAL);
}

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars)
{
    if (pDX->m_bSaveAndValidate) {
        if (value.GetLength() > nChars)
            FailRange(pDX, AFX_IDP_PARSE_STRING_SIZE, FormatInteger(nChars), CString());
        return;
    }
    if (!pDX->m_bEditLastControl || pDX->m_pDlgWnd == nullptr || pDX->m_pDlgWnd->m_hWnd == nullptr)
        return;
    HWND hWnd = afxui::FindChildById(pDX->m_pDlgWnd->m_hWnd, pDX->m_idLastControl);
    if (auto* edit = qobject_cast<QLineEdit*>(hWnd))
        edit->setMaxLength(nChars);
    else if (auto* combo = ComboOf(hWnd); combo != nullptr && combo->lineEdit() != nullptr)
        combo->lineEdit()->setMaxLength(nChars);
}
