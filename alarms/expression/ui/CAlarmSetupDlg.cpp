#include "alarms/expression/ui/CAlarmSetupDlg.h"

#include "alarms/expression/CAlarmDataProvider.h"
#include "alarms/expression/ui/CDefQLVAlarmActionDlg.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/DDX.h"
#include "project/Alarm.h"
#include "project/DataAlarmExpressionParser.h"

#include <algorithm>
#include <cctype>

IMPLEMENT_DYNAMIC(CAlarmSetupDlg, CDialog)

BEGIN_MESSAGE_MAP(CAlarmSetupDlg, CDialog)
    ON_BN_CLICKED(CAlarmSetupDlg::IDC_EDIT_ALARM, OnEditChoice)
    ON_BN_CLICKED(CAlarmSetupDlg::IDC_EDIT_RESET, OnEditChoice)
    ON_BN_CLICKED(CAlarmSetupDlg::IDC_GREATER_EQUAL, OnGreaterEqual)
    ON_BN_CLICKED(CAlarmSetupDlg::IDC_LESS_EQUAL, OnLessEqual)
    ON_BN_CLICKED(CAlarmSetupDlg::IDC_OPEN, OnOpen)
    ON_BN_CLICKED(CAlarmSetupDlg::IDC_CLOSE, OnClose)
    ON_BN_CLICKED(CAlarmSetupDlg::IDC_OR, OnOr)
    ON_BN_CLICKED(CAlarmSetupDlg::IDC_AND, OnAnd)
    ON_BN_CLICKED(CAlarmSetupDlg::IDC_INSERT_PARAMETER, OnInsertParameter)
    ON_BN_CLICKED(CAlarmSetupDlg::IDC_INSERT_VALUE, OnInsertValue)
    ON_BN_CLICKED(CAlarmSetupDlg::IDC_DELETE_LAST, OnDeleteLast)
    ON_BN_CLICKED(2827, OnEditAlarmAction1)
    ON_BN_CLICKED(2828, OnEditAlarmAction2)
    ON_BN_CLICKED(2831, OnEditResetAction1)
    ON_BN_CLICKED(2832, OnEditResetAction2)
END_MESSAGE_MAP()

namespace {

std::string SpacesToUnderscores(const CString& text)
{
    std::string s = text.GetString();
    std::replace(s.begin(), s.end(), ' ', '_');
    return s;
}

std::unique_ptr<AlarmAction> NewActionOfType(int nType)
{
    switch (nType) {
    case AlarmAction::kEmail:
        return std::make_unique<AlarmActionEmail>();
    case AlarmAction::kSetPelkDIO:
    case AlarmAction::kClearPelkDIO:
        return std::make_unique<CAlarmActionPelkDIO>(nType);
    default:
        return nullptr;
    }
}

} // namespace

std::string MakeAlarmVariableName(const CString& strName, const CString& strUnit, int i, int j)
{
    std::string name = SpacesToUnderscores(strName) + "(" + SpacesToUnderscores(strUnit) + ")_" + std::to_string(i) +
                       "_" + std::to_string(j);
    std::replace(name.begin(), name.end(), '(', '[');
    std::replace(name.begin(), name.end(), ')', ']');
    return name;
}

CAlarmSetupDlg::CAlarmSetupDlg(CQuorixDoc* pDoc, CWnd* pParent) : CDialog(IDD, pParent), m_pDoc(pDoc) {}

CAlarmSetupDlg::~CAlarmSetupDlg() = default;

void CAlarmSetupDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_NAME, m_strName);
    DDX_Radio(pDX, IDC_EDIT_ALARM, m_nEditChoice);
    DDX_Text(pDX, IDC_ALARM_EXPRESSION, m_strAlarmExpression);
    DDX_Text(pDX, IDC_ALARM_MINUTES, m_strAlarmMinutes);
    DDX_Text(pDX, IDC_RESET_EXPRESSION, m_strResetExpression);
    DDX_Text(pDX, IDC_RESET_MINUTES, m_strResetMinutes);
    DDX_Check(pDX, IDC_ENABLE_RESET, m_bEnableReset);
    DDX_Check(pDX, IDC_DISABLE_ALARM, m_bDisableAlarm);
    DDX_Text(pDX, IDC_VALUE, m_strValue);
}

BOOL CAlarmSetupDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    FillVariables();
    TakeAlarm();
    ShowActionNames();
    UpdateData(FALSE);
    return TRUE;
}

// The parameters of every enabled data source that is not deleted; alarms
// that name the others keep their names.
void CAlarmSetupDlg::FillVariables()
{
    m_names.clear();
    auto* pList = static_cast<CListBox*>(GetDlgItem(IDC_VARIABLES));
    if (pList != nullptr)
        pList->ResetContent();
    if (m_pProvider == nullptr)
        return;
    for (int i = 0; i < m_pProvider->GetDataSrcCount(); ++i) {
        if (m_pProvider->IsDataSrcDeleted(i) || !m_pProvider->IsDataSrcEnabled(i))
            continue;
        for (int j = 0; j < m_pProvider->GetParmCount(i); ++j) {
            m_names.push_back(MakeAlarmVariableName(m_pProvider->GetParmName(i, j), m_pProvider->GetParmUnit(i, j), i, j));
            if (pList != nullptr)
                pList->AddString(m_names.back().c_str());
        }
    }
}

void CAlarmSetupDlg::TakeAlarm()
{
    if (m_pAlarm == nullptr)
        return;
    m_strName = m_pAlarm->GetName().c_str();
    m_strAlarmExpression = m_pAlarm->GetAlarmExpression().c_str();
    m_strResetExpression = m_pAlarm->GetResetExpression().c_str();
    m_strAlarmMinutes.Format("%u", static_cast<unsigned>(m_pAlarm->GetAlarmSeconds() / 60));
    m_strResetMinutes.Format("%u", static_cast<unsigned>(m_pAlarm->GetResetSeconds() / 60));
    m_bDisableAlarm = m_pAlarm->IsEnabled() ? 0 : 1;
    m_bEnableReset = m_pAlarm->IsResetActionEnabled() ? 1 : 0;
    m_actions[kAlarmAction1] = CloneAlarmAction(m_pAlarm->GetAlarmAction1());
    m_actions[kAlarmAction2] = CloneAlarmAction(m_pAlarm->GetAlarmAction2());
    m_actions[kResetAction1] = CloneAlarmAction(m_pAlarm->GetResetAction1());
    m_actions[kResetAction2] = CloneAlarmAction(m_pAlarm->GetResetAction2());
}

void CAlarmSetupDlg::ShowActionNames()
{
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const AlarmAction* pAction = GetAction(slot);
        if (CWnd* pName = GetDlgItem(kSlotNameIDs.at(static_cast<std::size_t>(slot))))
            pName->SetWindowText(pAction != nullptr ? GetActionTypeName(pAction->GetType()) : "None");
    }
}

// ---- Building the conditions

void CAlarmSetupDlg::AppendToken(const CString& strToken)
{
    UpdateData(TRUE);
    ChosenExpression() += strToken;
    ChosenExpression() += kSeparator;
    UpdateData(FALSE);
}

void CAlarmSetupDlg::OnEditChoice()
{
    UpdateData(TRUE);
    m_nEditChoice = IsDlgButtonChecked(IDC_EDIT_RESET) ? 1 : 0;
    UpdateData(FALSE);
}

void CAlarmSetupDlg::OnGreaterEqual()
{
    AppendToken(">=");
}

void CAlarmSetupDlg::OnLessEqual()
{
    AppendToken("<=");
}

void CAlarmSetupDlg::OnOpen()
{
    AppendToken("(");
}

void CAlarmSetupDlg::OnClose()
{
    AppendToken(")");
}

void CAlarmSetupDlg::OnOr()
{
    AppendToken("|");
}

void CAlarmSetupDlg::OnAnd()
{
    AppendToken("&");
}

void CAlarmSetupDlg::OnInsertParameter()
{
    const auto* pList = static_cast<CListBox*>(GetDlgItem(IDC_VARIABLES));
    const int index = pList != nullptr ? pList->GetCurSel() : -1;
    if (index < 0 || index >= GetVariableCount())
        return;
    AppendToken(m_names[static_cast<std::size_t>(index)].c_str());
}

bool CAlarmSetupDlg::AcceptValue(CString& strValue)
{
    std::string value = strValue.GetString();
    value.erase(std::remove(value.begin(), value.end(), ' '), value.end());
    strValue = value.c_str();
    if (value.empty() || std::count(value.begin(), value.end(), '.') > 1)
        return false;
    std::string digits = value;
    digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
    if (!digits.empty() && digits.front() == '-')
        digits.erase(0, 1);
    // A lone sign or point is no number.
    return !digits.empty() && std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); });
}

void CAlarmSetupDlg::OnInsertValue()
{
    UpdateData(TRUE);
    CString value = m_strValue;
    if (AcceptValue(value))
        AppendToken(value);
}

CString CAlarmSetupDlg::DeleteLastToken(const CString& strExpression)
{
    std::string text = strExpression.GetString();
    const std::size_t end = text.find_last_not_of(" \t");
    text.erase(end == std::string::npos ? 0 : end + 1);
    const std::size_t space = text.find_last_of(' ');
    text.erase(space == std::string::npos ? 0 : space);
    return CString(text.c_str());
}

void CAlarmSetupDlg::OnDeleteLast()
{
    UpdateData(TRUE);
    ChosenExpression() = DeleteLastToken(ChosenExpression());
    UpdateData(FALSE);
}

// ---- Actions

void CAlarmSetupDlg::EditAction(int nSlot)
{
    UpdateData(TRUE);
    std::unique_ptr<AlarmAction>& slot = m_actions.at(static_cast<std::size_t>(nSlot));
    CDefQLVAlarmActionDlg dlg(m_pDoc, slot.get(), this);
    if (dlg.DoModal() != IDOK)
        return;
    if (slot == nullptr || slot->GetType() != dlg.m_nType)
        slot = NewActionOfType(dlg.m_nType);
    if (auto* pEmail = dynamic_cast<AlarmActionEmail*>(slot.get())) {
        pEmail->SetAddress(dlg.m_strAddress.GetString());
        pEmail->SetMessage(dlg.m_strMessage.GetString());
    } else if (auto* pOutput = dynamic_cast<CAlarmActionPelkDIO*>(slot.get())) {
        pOutput->SetDeviceID(dlg.m_nLoggerID);
        pOutput->SetChannel(dlg.m_nChannel);
        pOutput->SetState(dlg.m_nState);
    }
    if (slot != nullptr)
        slot->SetType(dlg.m_nType);
    ShowActionNames();
}

void CAlarmSetupDlg::OnEditAlarmAction1()
{
    EditAction(kAlarmAction1);
}

void CAlarmSetupDlg::OnEditAlarmAction2()
{
    EditAction(kAlarmAction2);
}

void CAlarmSetupDlg::OnEditResetAction1()
{
    EditAction(kResetAction1);
}

void CAlarmSetupDlg::OnEditResetAction2()
{
    EditAction(kResetAction2);
}

// ---- OK

bool CAlarmSetupDlg::IsWellFormed(const std::string& strText)
{
    DataAlarmExpressionParser parser;
    const std::string postfix = parser.ToPostfix(strText);
    return !postfix.empty() && parser.BuildTree(postfix) != nullptr;
}

bool CAlarmSetupDlg::IsWholeNumber(const CString& strText)
{
    const std::string text = strText.GetString();
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

CString CAlarmSetupDlg::CollectErrors() const
{
    CString errors;
    if (m_strName.IsEmpty())
        errors += "Enter a name for the alarm!\n";
    if (m_strAlarmExpression.IsEmpty())
        errors += "Define an alarm expression!\n";
    else if (!IsWellFormed(m_strAlarmExpression.GetString()))
        errors += "Badly formmed alarm expression, check syntax!\n";
    if (m_strResetExpression.IsEmpty())
        errors += "Define an reset expression!\n";
    else if (!IsWellFormed(m_strResetExpression.GetString()))
        errors += "Badly formmed reset expression, check syntax!\n";
    if (!IsWholeNumber(m_strAlarmMinutes))
        errors += "Enter positive integer for minutes alarm must be true!\n";
    if (!IsWholeNumber(m_strResetMinutes))
        errors += "Enter positive integer for minutes reset condition must be true!\n";
    if (GetAction(kAlarmAction1) == nullptr && GetAction(kAlarmAction2) == nullptr)
        errors += "Must define at least 1 alarm action\n.";
    return errors;
}

void CAlarmSetupDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    const CString errors = CollectErrors();
    if (!errors.IsEmpty()) {
        MessageBox(errors, kErrorCaption, MB_OK | MB_ICONWARNING);
        return;
    }
    EndDialog(IDOK);
}
