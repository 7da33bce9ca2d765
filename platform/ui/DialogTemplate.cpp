#include "platform/ui/DialogTemplate.h"

#include "platform/ui/QtBridge.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstring>
#include <string>
#include <string_view>

namespace {

struct KindName {
    const char* name;
    AfxControlKind kind;
    DWORD baseStyle;
};

// The kinds in the order of the header's list, with the style bits a
// Win32 template gives each kind without further flags.
constexpr KindName kKinds[] = {
    {"static", AfxControlKind::Static, SS_LEFT},
    {"edit", AfxControlKind::Edit, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
    {"button", AfxControlKind::Button, BS_PUSHBUTTON | WS_TABSTOP},
    {"check", AfxControlKind::CheckBox, BS_AUTOCHECKBOX | WS_TABSTOP},
    {"radio", AfxControlKind::RadioButton, BS_AUTORADIOBUTTON},
    {"group", AfxControlKind::GroupBox, BS_GROUPBOX},
    {"combo", AfxControlKind::ComboBox, CBS_DROPDOWN | WS_TABSTOP},
    {"list", AfxControlKind::ListBox, LBS_NOTIFY | WS_BORDER | WS_TABSTOP},
    {"listview", AfxControlKind::ListCtrl, LVS_REPORT | WS_BORDER | WS_TABSTOP},
    {"tree", AfxControlKind::TreeCtrl, WS_BORDER | WS_TABSTOP},
    {"spin", AfxControlKind::Spin, 0},
    {"progress", AfxControlKind::Progress, 0},
    {"slider", AfxControlKind::Slider, WS_TABSTOP},
    {"tab", AfxControlKind::Tab, WS_TABSTOP},
    {"datetime", AfxControlKind::DateTime, WS_TABSTOP},
    {"animate", AfxControlKind::Animate, 0},
    {"custom", AfxControlKind::Custom, WS_TABSTOP},
};

struct StyleName {
    const char* name;
    DWORD bits;
};

constexpr StyleName kCommonStyles[] = {
    {"group", WS_GROUP},   {"tabstop", WS_TABSTOP}, {"border", WS_BORDER},
    {"vscroll", WS_VSCROLL}, {"hscroll", WS_HSCROLL}, {"disabled", WS_DISABLED},
};

constexpr StyleName kStaticStyles[] = {
    {"left", SS_LEFT},         {"center", SS_CENTER},           {"right", SS_RIGHT},
    {"nowrap", SS_LEFTNOWORDWRAP}, {"noprefix", SS_NOPREFIX},   {"notify", SS_NOTIFY},
    {"sunken", SS_SUNKEN},     {"etchedhorz", SS_ETCHEDHORZ},   {"etchedframe", SS_ETCHEDFRAME},
    {"blackframe", SS_BLACKFRAME},
};

constexpr StyleName kEditStyles[] = {
    {"multiline", ES_MULTILINE}, {"password", ES_PASSWORD},     {"readonly", ES_READONLY},
    {"number", ES_NUMBER},       {"wantreturn", ES_WANTRETURN}, {"uppercase", ES_UPPERCASE},
    {"lowercase", ES_LOWERCASE}, {"center", ES_CENTER},         {"right", ES_RIGHT},
    {"autohscroll", ES_AUTOHSCROLL}, {"autovscroll", ES_AUTOVSCROLL},
};

constexpr StyleName kButtonStyles[] = {{"default", BS_DEFPUSHBUTTON}};
constexpr StyleName kCheckStyles[] = {{"3state", BS_AUTO3STATE}};
constexpr StyleName kComboStyles[] = {
    {"dropdown", CBS_DROPDOWN}, {"dropdownlist", CBS_DROPDOWNLIST}, {"simple", CBS_SIMPLE}, {"sort", CBS_SORT}};
constexpr StyleName kListStyles[] = {
    {"sort", LBS_SORT}, {"multiple", LBS_MULTIPLESEL}, {"extended", LBS_EXTENDEDSEL}, {"notify", LBS_NOTIFY}};
constexpr StyleName kListViewStyles[] = {
    {"report", LVS_REPORT},           {"singlesel", LVS_SINGLESEL},
    {"showselalways", LVS_SHOWSELALWAYS}, {"editlabels", LVS_EDITLABELS},
    {"nocolumnheader", LVS_NOCOLUMNHEADER}, {"nosortheader", LVS_NOSORTHEADER},
};
constexpr StyleName kTreeStyles[] = {
    {"hasbuttons", TVS_HASBUTTONS},   {"haslines", TVS_HASLINES},           {"linesatroot", TVS_LINESATROOT},
    {"editlabels", TVS_EDITLABELS},   {"showselalways", TVS_SHOWSELALWAYS}, {"checkboxes", TVS_CHECKBOXES},
    {"disabledragdrop", TVS_DISABLEDRAGDROP},
};
constexpr StyleName kSpinStyles[] = {
    {"wrap", UDS_WRAP},           {"setbuddyint", UDS_SETBUDDYINT}, {"alignright", UDS_ALIGNRIGHT},
    {"autobuddy", UDS_AUTOBUDDY}, {"arrowkeys", UDS_ARROWKEYS},     {"horz", UDS_HORZ},
    {"nothousands", UDS_NOTHOUSANDS},
};
constexpr StyleName kProgressStyles[] = {{"smooth", PBS_SMOOTH}, {"vertical", PBS_VERTICAL}};
constexpr StyleName kSliderStyles[] = {{"autoticks", TBS_AUTOTICKS}, {"vertical", TBS_VERT}, {"noticks", TBS_NOTICKS}};
constexpr StyleName kDateTimeStyles[] = {
    {"updown", DTS_UPDOWN}, {"shownone", DTS_SHOWNONE}, {"longdate", DTS_LONGDATEFORMAT}, {"time", DTS_TIMEFORMAT}};
constexpr StyleName kAnimateStyles[] = {{"center", ACS_CENTER}, {"transparent", ACS_TRANSPARENT}, {"autoplay", ACS_AUTOPLAY}};

constexpr StyleName kDialogStyles[] = {
    {"popup", WS_POPUP},       {"child", WS_CHILD},           {"caption", WS_CAPTION},
    {"sysmenu", WS_SYSMENU},   {"modalframe", DS_MODALFRAME}, {"visible", WS_VISIBLE},
    {"center", DS_CENTER},     {"thickframe", WS_THICKFRAME}, {"minimizebox", WS_MINIMIZEBOX},
    {"maximizebox", WS_MAXIMIZEBOX}, {"disabled", WS_DISABLED}, {"border", WS_BORDER},
    {"setfont", 0},            {"3dlook", 0},                 {"controlparent", 0},
    {"setforeground", 0},      {"contexthelp", 0},
};

template <size_t N>
bool FindStyle(const StyleName (&table)[N], const std::string& name, DWORD& bits)
{
    for (const StyleName& entry : table) {
        if (name == entry.name) {
            bits = entry.bits;
            return true;
        }
    }
    return false;
}

bool KindStyle(AfxControlKind kind, const std::string& name, DWORD& bits)
{
    switch (kind) {
    case AfxControlKind::Static:
        return FindStyle(kStaticStyles, name, bits);
    case AfxControlKind::Edit:
        return FindStyle(kEditStyles, name, bits);
    case AfxControlKind::Button:
        return FindStyle(kButtonStyles, name, bits);
    case AfxControlKind::CheckBox:
        return FindStyle(kCheckStyles, name, bits);
    case AfxControlKind::ComboBox:
        return FindStyle(kComboStyles, name, bits);
    case AfxControlKind::ListBox:
        return FindStyle(kListStyles, name, bits);
    case AfxControlKind::ListCtrl:
        return FindStyle(kListViewStyles, name, bits);
    case AfxControlKind::TreeCtrl:
        return FindStyle(kTreeStyles, name, bits);
    case AfxControlKind::Spin:
        return FindStyle(kSpinStyles, name, bits);
    case AfxControlKind::Progress:
        return FindStyle(kProgressStyles, name, bits);
    case AfxControlKind::Slider:
        return FindStyle(kSliderStyles, name, bits);
    case AfxControlKind::DateTime:
        return FindStyle(kDateTimeStyles, name, bits);
    case AfxControlKind::Animate:
        return FindStyle(kAnimateStyles, name, bits);
    default:
        return false;
    }
}

// The combo box's type occupies the low two bits; a named type replaces the
// kind's default rather than adding to it.
DWORD ApplyStyle(AfxControlKind kind, DWORD style, DWORD bits)
{
    if (kind == AfxControlKind::ComboBox && (bits & 0x3) != 0)
        return (style & ~0x3u) | bits;
    if (kind == AfxControlKind::CheckBox && bits == BS_AUTO3STATE)
        return (style & ~BS_TYPEMASK) | bits;
    return style | bits;
}

class TemplateParser {
public:
    explicit TemplateParser(CString& error) : m_error(error) {}

    bool ParseDialog(const QJsonObject& object, CDialogTemplate& dialog)
    {
        if (!object.value(QLatin1String("id")).isDouble())
            return Fail("a dialog needs a numeric \"id\"");
        dialog.nID = static_cast<UINT>(object.value(QLatin1String("id")).toInt());
        m_context = QString("dialog %1").arg(dialog.nID);
        dialog.caption = AfxFromQt(object.value(QLatin1String("caption")).toString());
        dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
        if (object.contains(QLatin1String("style"))) {
            dialog.style = 0;
            if (!ParseStyles(object.value(QLatin1String("style")), AfxControlKind::Dialog, dialog.style))
                return false;
        }
        if (object.contains(QLatin1String("size"))) {
            QJsonArray size = object.value(QLatin1String("size")).toArray();
            if (size.size() != 2 || !size[0].isDouble() || !size[1].isDouble())
                return Fail("\"size\" must be [width, height] in dialog units");
            dialog.width = size[0].toInt();
            dialog.height = size[1].toInt();
        }
        return ParseControls(object.value(QLatin1String("controls")), dialog.controls);
    }

private:
    bool Fail(const QString& message)
    {
        m_error = AfxFromQt(m_context.isEmpty() ? message : m_context + ": " + message);
        return false;
    }

    bool ParseControls(const QJsonValue& value, std::vector<CDialogControlTemplate>& controls)
    {
        if (value.isUndefined())
            return true;
        if (!value.isArray())
            return Fail("\"controls\" must be an array");
        for (const QJsonValue& item : value.toArray()) {
            if (!item.isObject())
                return Fail("a control must be an object");
            CDialogControlTemplate control;
            if (!ParseControl(item.toObject(), control))
                return false;
            controls.push_back(std::move(control));
        }
        return true;
    }

    bool ParseControl(const QJsonObject& object, CDialogControlTemplate& control)
    {
        const std::string kindName = object.value(QLatin1String("kind")).toString().toStdString();
        const KindName* kind = nullptr;
        for (const KindName& entry : kKinds)
            if (kindName == entry.name)
                kind = &entry;
        if (kind == nullptr)
            return Fail(QString("unknown control kind \"%1\"").arg(QString::fromStdString(kindName)));
        control.kind = kind->kind;
        control.nID = object.contains(QLatin1String("id")) ? object.value(QLatin1String("id")).toInt() : IDC_STATIC;
        control.text = AfxFromQt(object.value(QLatin1String("text")).toString());
        control.row = object.value(QLatin1String("row")).toInt(0);
        control.col = object.value(QLatin1String("col")).toInt(0);
        control.rowSpan = object.value(QLatin1String("rowspan")).toInt(1);
        control.colSpan = object.value(QLatin1String("colspan")).toInt(1);
        control.align = AfxFromQt(object.value(QLatin1String("align")).toString());
        if (control.row < 0 || control.col < 0 || control.rowSpan < 1 || control.colSpan < 1)
            return Fail(QString("control %1: a bad grid cell").arg(control.nID));
        control.style = kind->baseStyle | WS_VISIBLE | WS_CHILD;
        if (!ParseStyles(object.value(QLatin1String("style")), control.kind, control.style))
            return false;
        for (const QJsonValue& item : object.value(QLatin1String("items")).toArray())
            control.items.push_back(AfxFromQt(item.toString()));
        if (object.contains(QLatin1String("controls")) && control.kind != AfxControlKind::GroupBox)
            return Fail(QString("control %1: only a group box holds controls").arg(control.nID));
        return ParseControls(object.value(QLatin1String("controls")), control.children);
    }

    bool ParseStyles(const QJsonValue& value, AfxControlKind kind, DWORD& style)
    {
        if (value.isUndefined())
            return true;
        if (!value.isArray())
            return Fail("\"style\" must be an array of names");
        for (const QJsonValue& item : value.toArray()) {
            const std::string name = item.toString().toStdString();
            DWORD bits = 0;
            if (kind == AfxControlKind::Dialog) {
                if (!FindStyle(kDialogStyles, name, bits))
                    return Fail(QString("unknown dialog style \"%1\"").arg(QString::fromStdString(name)));
                style |= bits;
                continue;
            }
            if (name == "hidden") {
                style &= ~WS_VISIBLE;
                continue;
            }
            if (!FindStyle(kCommonStyles, name, bits) && !KindStyle(kind, name, bits))
                return Fail(QString("unknown style \"%1\"").arg(QString::fromStdString(name)));
            style = ApplyStyle(kind, style, bits);
        }
        return true;
    }

    CString& m_error;
    QString m_context;
};

} // namespace

BOOL AfxParseDialogTemplates(const CString& json, std::vector<CDialogTemplate>& result, CString& error)
{
    QJsonParseError parseError;
    QJsonDocument document = QJsonDocument::fromJson(QByteArray(json.GetString(), json.GetLength()), &parseError);
    if (document.isNull()) {
        error = AfxFromQt(QString("not JSON: %1 at offset %2").arg(parseError.errorString()).arg(parseError.offset));
        return FALSE;
    }
    QJsonArray dialogs;
    if (document.isArray())
        dialogs = document.array();
    else
        dialogs.append(document.object());
    TemplateParser parser(error);
    for (const QJsonValue& value : dialogs) {
        if (!value.isObject()) {
            error = "a dialog must be an object";
            return FALSE;
        }
        CDialogTemplate dialog;
        if (!parser.ParseDialog(value.toObject(), dialog))
            return FALSE;
        result.push_back(std::move(dialog));
    }
    return TRUE;
}

namespace {

// Walks a JSON text's structure, reading only the "id" members of the
// objects at the dialogs' depth: 1 for a file of one template, 2 for an
// array of them.
class TemplateIdScanner {
public:
    explicit TemplateIdScanner(const QByteArray& json) : m_p(json.constData()), m_end(json.constData() + json.size()) {}

    bool Scan(std::vector<UINT>& ids)
    {
        SkipBlanks();
        if (m_p == m_end)
            return false;
        m_nDialogDepth = *m_p == '[' ? 2 : 1;
        if (!ScanValue(0, ids))
            return false;
        SkipBlanks();
        return m_p == m_end && m_nDialogs == ids.size();
    }

private:
    void SkipBlanks()
    {
        while (m_p != m_end && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t'))
            ++m_p;
    }

    bool ScanString(const char** pBegin = nullptr, const char** pEnd = nullptr)
    {
        if (m_p == m_end || *m_p != '"')
            return false;
        const char* begin = ++m_p;
        while (m_p != m_end && *m_p != '"') {
            if (*m_p == '\\' && ++m_p == m_end)
                return false;
            ++m_p;
        }
        if (m_p == m_end)
            return false;
        if (pBegin != nullptr) {
            *pBegin = begin;
            *pEnd = m_p;
        }
        ++m_p;
        return true;
    }

    bool ScanValue(int nDepth, std::vector<UINT>& ids)
    {
        SkipBlanks();
        if (m_p == m_end)
            return false;
        if (*m_p == '{')
            return ScanObject(nDepth + 1, ids);
        if (*m_p == '[')
            return ScanArray(nDepth + 1, ids);
        if (*m_p == '"')
            return ScanString();
        const char* begin = m_p;
        while (m_p != m_end && std::strchr(",]} \n\r\t", *m_p) == nullptr)
            ++m_p;
        return m_p != begin;
    }

    bool ScanArray(int nDepth, std::vector<UINT>& ids)
    {
        ++m_p;
        SkipBlanks();
        if (m_p != m_end && *m_p == ']') {
            ++m_p;
            return true;
        }
        for (;;) {
            if (!ScanValue(nDepth, ids))
                return false;
            SkipBlanks();
            if (m_p == m_end)
                return false;
            if (*m_p++ == ']')
                return true;
            if (m_p[-1] != ',')
                return false;
        }
    }

    bool ScanObject(int nDepth, std::vector<UINT>& ids)
    {
        ++m_p;
        if (nDepth == m_nDialogDepth)
            ++m_nDialogs;
        SkipBlanks();
        if (m_p != m_end && *m_p == '}') {
            ++m_p;
            return true;
        }
        for (;;) {
            SkipBlanks();
            const char* key = nullptr;
            const char* keyEnd = nullptr;
            if (!ScanString(&key, &keyEnd))
                return false;
            SkipBlanks();
            if (m_p == m_end || *m_p++ != ':')
                return false;
            SkipBlanks();
            const bool isId = nDepth == m_nDialogDepth && std::string_view(key, keyEnd - key) == "id";
            if (isId && !ScanId(ids))
                return false;
            if (!isId && !ScanValue(nDepth, ids))
                return false;
            SkipBlanks();
            if (m_p == m_end)
                return false;
            if (*m_p++ == '}')
                return true;
            if (m_p[-1] != ',')
                return false;
        }
    }

    // A plain non-negative integer; anything else is left to the parser.
    bool ScanId(std::vector<UINT>& ids)
    {
        unsigned long nID = 0;
        const char* begin = m_p;
        while (m_p != m_end && *m_p >= '0' && *m_p <= '9' && m_p - begin < 9)
            nID = nID * 10 + static_cast<unsigned long>(*m_p++ - '0');
        if (m_p == begin || (m_p != m_end && std::strchr(",} \n\r\t", *m_p) == nullptr))
            return false;
        ids.push_back(static_cast<UINT>(nID));
        return true;
    }

    const char* m_p;
    const char* m_end;
    int m_nDialogDepth = 1;
    size_t m_nDialogs = 0;
};

} // namespace

BOOL ScanDialogTemplateIds(const QByteArray& json, std::vector<UINT>& ids)
{
    ids.clear();
    return TemplateIdScanner(json).Scan(ids) ? TRUE : FALSE;
}
