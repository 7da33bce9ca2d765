#include "setup/CKiv2_SetupQuorixCalcParmPg.h"

#include "core/ProgramPaths.h"
#include "core/ui/FileDialogs.h"
#include "datasrc/CParmObj.h"
#include "model/CKiv_DevLibNode.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/DDX.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

IMPLEMENT_DYNAMIC(CKiv2_SetupQuorixCalcParmPg, CKiv2_SetupCalcParmBasePg)

BEGIN_MESSAGE_MAP(CKiv2_SetupQuorixCalcParmPg, CKiv2_SetupCalcParmBasePg)
    ON_CBN_SELCHANGE(2620, OnSelChangeInput)
    ON_CBN_SELCHANGE(2621, OnSelChangeInput)
    ON_CBN_SELCHANGE(2622, OnSelChangeInput)
    ON_CBN_SELCHANGE(2623, OnSelChangeInput)
    ON_BN_CLICKED(CKiv2_SetupQuorixCalcParmPg::IDC_BROWSE, OnBrowse)
END_MESSAGE_MAP()

namespace {

// The kinds by device NID: the fewest arguments, the argument of each
// input (-1: not used), of the file, and whether the coefficients a0 to a5
// are arguments 1 to 6.
struct QuorixKind {
    DWORD dwNID;
    int nMinArgs;
    int inputArgs[4];
    int nFileArg;
    bool bCoefficients;
    const char* missingFile; // the message of a file that does not exist
};

constexpr DWORD kBlend = 0x2F0100;
constexpr DWORD kVelocity2 = 0x2F0101;
constexpr DWORD kVelocity3 = 0x2F0102;
constexpr DWORD kTurbidityPolynomial = 0x2F0103;
constexpr DWORD kAverage = 0x2F0104;
constexpr DWORD kCopy = 0x2F0105;
constexpr DWORD kOxygen = 0x2F0106;
constexpr DWORD kDarkScaleTurbidity = 0x2F0107;
constexpr DWORD kDarkScaleChlorophyll = 0x2F0108;

constexpr const char* kDarkScaleMissing = "Dark count and scale CSV file does not exist.";

constexpr QuorixKind kQuorixKinds[] = {
    {kBlend, 3, {0, 1, -1, -1}, 2, false, "Flow file does not exist."},
    {kVelocity2, 2, {0, 1, -1, -1}, -1, false, nullptr},
    {kVelocity3, 3, {0, 1, 2, -1}, -1, false, nullptr},
    // Input 2 is hidden but still chosen; the coefficients then take its
    // argument.
    {kTurbidityPolynomial, 7, {0, 1, -1, -1}, -1, true, nullptr},
    {kAverage, 2, {0, 1, -1, -1}, -1, false, nullptr},
    {kCopy, 1, {0, -1, -1, -1}, -1, false, nullptr},
    {kOxygen, 5, {0, 1, 2, 3}, 4, false, "File '%s' does not exist"},
    {kDarkScaleTurbidity, 2, {0, -1, -1, -1}, 1, false, kDarkScaleMissing},
    {kDarkScaleChlorophyll, 2, {0, -1, -1, -1}, 1, false, kDarkScaleMissing},
};

const QuorixKind* KindOf(const CKiv_DevLibNode* pNode)
{
    if (pNode == nullptr)
        return nullptr;
    for (const QuorixKind& kind : kQuorixKinds) {
        if (kind.dwNID == pNode->GetDevNID())
            return &kind;
    }
    return nullptr;
}

constexpr int kCoefficientCount = 6;
constexpr const char* kInputMessages[4] = {"Bad input parameter.", "Bad input parameter2.", "Bad input parameter3.",
                                           "Bad input parameter4."};

// Parameter groups the questions expect.
constexpr int kTdsGroup = 7;
constexpr int kXGroups[] = {80, 609};
constexpr int kYGroups[] = {81, 610};
constexpr int kZGroups[] = {82, 611};
constexpr int kTurbidityGroups[] = {28, 623, 161, 162, 163, 118};
constexpr int kTemperatureGroup = 3;
constexpr int kPressureGroup = 14;
constexpr int kSalinityGroup = 8;
constexpr int kMilliVoltGroup = 126;

template <size_t N>
bool InGroups(const int (&groups)[N], int nGroup)
{
    return std::find(std::begin(groups), std::end(groups), nGroup) != std::end(groups);
}

// Whether any two of the first nCount groups are equal.
bool AnyTwoEqual(const int* groups, int nCount)
{
    for (int i = 0; i < nCount; ++i) {
        for (int j = i + 1; j < nCount; ++j) {
            if (groups[i] == groups[j])
                return true;
        }
    }
    return false;
}

// An argument's value as a parameter index; -1 when it names none.
int IndexOf(float fValue)
{
    if (!std::isfinite(fValue) || fValue < 0.0f || fValue > 65535.0f)
        return -1;
    return static_cast<int>(fValue);
}

constexpr CItemToolTip kToolTips[] = {
    {2620, "Input parameter 1"},
    {2621, "Input parameter 2"},
    {CKiv2_SetupQuorixCalcParmPg::IDC_FILE, "Flow file"},
    {CKiv2_SetupQuorixCalcParmPg::IDC_BROWSE, "Browse flow file"},
};

} // namespace

CKiv2_SetupQuorixCalcParmPg::CKiv2_SetupQuorixCalcParmPg()
    : CKiv2_SetupCalcParmBasePg(IDD, IDS_TITLE, IDS_SUBTITLE)
{
}

void CKiv2_SetupQuorixCalcParmPg::DoDataExchange(CDataExchange* pDX)
{
    CKiv2_SetupCalcParmBasePg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_FILE, m_strFile);
}

// ---- Opening

BOOL CKiv2_SetupQuorixCalcParmPg::OnInitDialog()
{
    CKiv2_SetupCalcParmBasePg::OnInitDialog();
    ShowTitleAndNote();
    InitUnits();
    LoadArgs();
    UpdateData(FALSE);
    SetPageToolTips(kToolTips);
    UpdateInputNames();
    return TRUE;
}

BOOL CKiv2_SetupQuorixCalcParmPg::LoadArgs()
{
    for (int nID : kInputIDs) {
        if (CComboBox* pCombo = ComboItem(nID))
            pCombo->ResetContent();
    }
    const QuorixKind* pKind = KindOf(WorkLib());
    if (pKind == nullptr)
        return Refuse("Unknown Quorix calculated parameter.");
    if (!CheckArgCount())
        return FALSE;
    for (int nID : kInputIDs)
        FillParmCombo(nID);
    for (int i = 0; i < 4; ++i) {
        if (pKind->inputArgs[i] < 0) {
            HideInput(i);
            continue;
        }
        if (!ShowInput(i, pKind->inputArgs[i]))
            return FALSE;
    }
    if (pKind->nFileArg >= 0) {
        if (!ShowFile(pKind->nFileArg))
            return FALSE;
    } else {
        for (int nID : {IDC_FILE_LABEL, IDC_FILE, IDC_BROWSE})
            ShowItem(nID, false);
    }
    return ShowCoefficients();
}

BOOL CKiv2_SetupQuorixCalcParmPg::ShowInput(int nInput, int nArg)
{
    const CKiv_DevArg& arg = *WorkLib()->GetArgList().GetAt(nArg);
    if (arg.m_nType != ARG_NUMERIC)
        return Refuse("Bad argument type.");
    SetDlgItemText(kInputLabelIDs[nInput], arg.m_strLabel);
    SelectParm(kInputIDs[nInput], IndexOf(arg.m_fValue), 0);
    ShowItem(kInputLabelIDs[nInput], true);
    ShowItem(kInputIDs[nInput], true);
    return TRUE;
}

void CKiv2_SetupQuorixCalcParmPg::HideInput(int nInput)
{
    ShowItem(kInputLabelIDs[nInput], false);
    ShowItem(kInputIDs[nInput], false);
}

BOOL CKiv2_SetupQuorixCalcParmPg::ShowFile(int nArg)
{
    const CKiv_DevArg& arg = *WorkLib()->GetArgList().GetAt(nArg);
    if (arg.m_nType != ARG_FILE)
        return Refuse("Bad argument type.");
    SetDlgItemText(IDC_FILE_LABEL, arg.m_strLabel);
    m_strFile = arg.m_strValue;
    for (int nID : {IDC_FILE_LABEL, IDC_FILE, IDC_BROWSE})
        ShowItem(nID, true);
    return TRUE;
}

BOOL CKiv2_SetupQuorixCalcParmPg::ShowCoefficients()
{
    const QuorixKind* pKind = KindOf(WorkLib());
    const bool bShown = pKind != nullptr && pKind->bCoefficients;
    for (int i = 0; i < kCoefficientCount; ++i) {
        ShowItem(kCoeffLabelIDs[i], bShown);
        ShowItem(kCoeffEditIDs[i], bShown);
    }
    if (!bShown)
        return TRUE;
    HideInput(1);
    const CKiv_DevArgArray& args = WorkLib()->GetArgList();
    for (int i = 0; i < kCoefficientCount; ++i) {
        const CKiv_DevArg& arg = *args.GetAt(i + 1);
        if (arg.m_nType != ARG_NUMERIC)
            return Refuse("Bad argument type.");
        CString value;
        value.Format("%1.6e", static_cast<double>(arg.m_fValue));
        SetDlgItemText(kCoeffLabelIDs[i], arg.m_strLabel);
        SetDlgItemText(kCoeffEditIDs[i], value);
    }
    return TRUE;
}

void CKiv2_SetupQuorixCalcParmPg::UpdateInputNames()
{
    for (int i = 0; i < 4; ++i) {
        if (const CParmObj* pParm = SelectedParm(kInputIDs[i]))
            m_strInputName[i] = GroupName(*pParm);
    }
}

void CKiv2_SetupQuorixCalcParmPg::OnSelChangeInput()
{
    UpdateInputNames();
}

void CKiv2_SetupQuorixCalcParmPg::OnBrowse()
{
    CString text;
    GetDlgItemText(IDC_FILE, text);
    const CString path = text.Find(".csv") >= 0 ? PromptCsvFile(TRUE, 0, nullptr, text)
                                                 : PromptXmlFile(TRUE, 0, nullptr, text);
    if (path.IsEmpty())
        return;
    m_strFile = path;
    SetDlgItemText(IDC_FILE, path);
    if (!FileExists(path)) {
        CString message;
        message.Format("File '%s' does not exist", path.GetString());
        Refuse(message);
    }
}

// ---- Finish

BOOL CKiv2_SetupQuorixCalcParmPg::OnWizardFinish()
{
    if (!UpdateData(TRUE) || !Validate())
        return FALSE;
    StoreResultNIDs();
    return CKiv2_SetupCalcParmBasePg::OnWizardFinish();
}

BOOL CKiv2_SetupQuorixCalcParmPg::Validate()
{
    const CKiv_DevLibNode* pWork = WorkLib();
    CString file = m_strFile;
    if (pWork != nullptr && pWork->GetDevNID() == kBlend && file.Trim().IsEmpty())
        return Refuse("Missing flow file.  Please specify the file that contains flow rate and duration.");
    if (!CheckContextAndUnit())
        return FALSE;
    int indexes[4] = {-1, -1, -1, -1};
    if (!CheckInputs(indexes))
        return FALSE;
    UpdateInputNames();
    if (!AskKindQuestions(indexes) || !CheckArgCount())
        return FALSE;
    std::vector<ArgWrite> writes;
    if (!CollectWrites(indexes, writes))
        return FALSE;
    // Every check has passed: only now does the node change.
    CKiv_DevLibNode& work = *WorkLib();
    for (const ArgWrite& write : writes) {
        CKiv_DevArg& arg = *work.GetArgList().GetAt(write.nArg);
        if (write.bText)
            arg.m_strValue = write.text;
        else
            arg.m_fValue = write.fValue;
    }
    work.SetDevAddr(0);
    UpdateData(FALSE);
    return TRUE;
}

BOOL CKiv2_SetupQuorixCalcParmPg::CheckInputs(int* pIndexes)
{
    const QuorixKind* pKind = KindOf(WorkLib());
    if (pKind == nullptr)
        return Refuse("Unknown Quorix calculated parameter.");
    for (int i = 0; i < 4; ++i) {
        if (pKind->inputArgs[i] >= 0 && SelectedParm(kInputIDs[i], &pIndexes[i]) == nullptr)
            return Refuse(kInputMessages[i]);
    }
    return TRUE;
}

BOOL CKiv2_SetupQuorixCalcParmPg::AskKindQuestions(const int* pIndexes)
{
    const CParmObj* parms[4] = {};
    int groups[4] = {-1, -1, -1, -1};
    for (int i = 0; i < 4; ++i) {
        parms[i] = pIndexes[i] >= 0 ? SelectedParm(kInputIDs[i]) : nullptr;
        groups[i] = parms[i] != nullptr ? ParmGroup(*parms[i]) : -1;
    }
    const CString* names = m_strInputName;
    const CString xQuestion =
        Question("X-component is neither Vel.x nor Vel.E.  Do you want to select '%s' as x component parameter?",
                 names[0]);
    const CString yQuestion =
        Question("Y-component is neither Vel.y nor Vel.N.  Do you want to select '%s' as y component parameter?",
                 names[1]);
    switch (WorkLib()->GetDevNID()) {
    case kBlend:
        return AskEach({{groups[0] != kTdsGroup || groups[1] != kTdsGroup,
                         Question("One or more input parameter is not TDS.  Do you want to select '%s' and '%s' as "
                                  "input parameters?",
                                  names[0], names[1])}});
    case kVelocity2:
        return AskEach({{!InGroups(kXGroups, groups[0]), xQuestion},
                        {!InGroups(kYGroups, groups[1]), yQuestion},
                        {groups[0] == groups[1],
                         Question("X and Y-components are the same.  Do you want to select '%s' and '%s' as input "
                                  "parameters?",
                                  names[0], names[1])}});
    case kVelocity3:
        return AskEach({{!InGroups(kXGroups, groups[0]), xQuestion},
                        {!InGroups(kYGroups, groups[1]), yQuestion},
                        {!InGroups(kZGroups, groups[2]),
                         Question("Z-component is neither Vel.z nor Vel.U.  Do you want to select '%s' as z "
                                  "component parameter?",
                                  names[2])},
                        {AnyTwoEqual(groups, 3),
                         Question("X, Y, and Z-components are the same.  Do you want to select '%s', '%s', and '%s' "
                                  "as input parameters?",
                                  names[0], names[1], names[2])}});
    case kTurbidityPolynomial:
        return AskEach({{!InGroups(kTurbidityGroups, groups[0]),
                         Question("Turbidity parameter ID indicates that this parameter is NOT turbidity.  Do you "
                                  "want to select '%s' as turbidity parameter?",
                                  names[0])}});
    case kAverage:
        return AskEach({{parms[0]->GetDevParmNID() != parms[1]->GetDevParmNID(),
                         Question("Parameter1 and parameter2 are different type.  Do you want to average '%s' and "
                                  "'%s'?",
                                  names[0], names[1])},
                        {pIndexes[0] == pIndexes[1],
                         Question("Parameter 1 and parameter 2 are identical. Do you want to average '%s' to itself?",
                                  names[0])}});
    case kCopy:
    case kDarkScaleTurbidity:
    case kDarkScaleChlorophyll:
        return TRUE;
    case kOxygen:
        return AskEach({{groups[0] != kTemperatureGroup,
                         Question("Temperature parm is not temperature.  Do you want to select '%s' as temperature "
                                  "parameter?",
                                  names[0])},
                        {groups[1] != kPressureGroup,
                         Question("Pressure parm is not pressure.  Do you want to select '%s' as pressure parameter?",
                                  names[1])},
                        {groups[2] != kSalinityGroup,
                         Question("Salinity parm is not salinity.  Do you want to select '%s' as salinity parameter?",
                                  names[2])},
                        {groups[3] != kMilliVoltGroup,
                         Question("mV parm is not mV.  Do you want to select '%s' as mV parameter?", names[3])},
                        {AnyTwoEqual(groups, 4),
                         Question("One or more parameters are the same.  Do you want to select '%s', '%s', '%s', and "
                                  "'%s' as input parameters?",
                                  names[0], names[1], names[2], names[3])}});
    default:
        return Refuse("Unknown Quorix calculated parameter.");
    }
}

BOOL CKiv2_SetupQuorixCalcParmPg::CheckArgCount()
{
    const QuorixKind* pKind = KindOf(WorkLib());
    if (pKind == nullptr)
        return Refuse("Unknown Quorix calculated parameter.");
    if (WorkLib()->GetArgList().GetSize() >= pKind->nMinArgs)
        return TRUE;
    CString text;
    text.Format("Number of argument is less than %d.", pKind->nMinArgs);
    return Refuse(text);
}

BOOL CKiv2_SetupQuorixCalcParmPg::AddWrite(std::vector<ArgWrite>& writes, ArgWrite write)
{
    const CKiv_DevArg& arg = *WorkLib()->GetArgList().GetAt(write.nArg);
    if (arg.m_nType != (write.bText ? ARG_FILE : ARG_NUMERIC))
        return Refuse("Bad argument type.");
    writes.push_back(std::move(write));
    return TRUE;
}

BOOL CKiv2_SetupQuorixCalcParmPg::CollectWrites(const int* pIndexes, std::vector<ArgWrite>& writes)
{
    const QuorixKind& kind = *KindOf(WorkLib());
    for (int i = 0; i < 4; ++i) {
        if (kind.inputArgs[i] >= 0 && !AddWrite(writes, {kind.inputArgs[i], false, static_cast<float>(pIndexes[i]), {}}))
            return FALSE;
    }
    if (kind.nFileArg >= 0) {
        if (!FileExists(m_strFile)) {
            CString text = kind.missingFile;
            if (std::strstr(kind.missingFile, "%s") != nullptr)
                text.Format(kind.missingFile, m_strFile.GetString());
            return Refuse(text);
        }
        if (!AddWrite(writes, {kind.nFileArg, true, 0.0f, m_strFile}))
            return FALSE;
    }
    if (!kind.bCoefficients)
        return TRUE;
    for (int i = 0; i < kCoefficientCount; ++i) {
        CString text;
        GetDlgItemText(kCoeffEditIDs[i], text);
        float fValue = 0.0f;
        // The whole text as a number a float holds; "1.5x" is none.
        if (!AfxParseFloat(text, fValue))
            return Refuse("Invalid numberic input.");
        if (!AddWrite(writes, {i + 1, false, fValue, {}}))
            return FALSE;
    }
    return TRUE;
}
