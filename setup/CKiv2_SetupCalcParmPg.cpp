#include "setup/CKiv2_SetupCalcParmPg.h"

#include "core/CBaseFile.h"
#include "core/ProgramPaths.h"
#include "core/ui/FileDialogs.h"
#include "core/ui/InputDlgs.h"
#include "datasrc/CParmObj.h"
#include "model/CKiv_DevLibNode.h"
#include "model/CParmDB.h"
#include "model/ParmLibServices.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/DDX.h"
#include "platform/ui/ResourceStore.h"
#include "setup/DevLibPicture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <utility>
#include <vector>

IMPLEMENT_DYNAMIC(CKiv2_SetupCalcParmPg, CKiv2_SetupCalcParmBasePg)

BEGIN_MESSAGE_MAP(CKiv2_SetupCalcParmPg, CKiv2_SetupCalcParmBasePg)
    ON_BN_CLICKED(CKiv2_SetupCalcParmPg::IDC_EDIT_ENTRY, OnEditEntry)
    ON_NOTIFY(NM_DBLCLK, CKiv2_SetupCalcParmPg::IDC_TABLE, OnTableDblClk)
    ON_BN_CLICKED(CKiv2_SetupCalcParmPg::IDC_LOAD, OnImport)
    ON_CBN_SELCHANGE(CKiv2_SetupCalcParmPg::IDC_SOURCE1, OnSelChangeSource1)
    ON_CBN_SELCHANGE(CKiv2_SetupCalcParmPg::IDC_SOURCE2, OnSelChangeSource2)
END_MESSAGE_MAP()

namespace {

enum class Shape { kNone, kPipe, kRectTri, kTrap, kTrapTri };

// The kinds by device NID: the source labels (no second label: the second
// source is hidden), the channel shape of the area-velocity kinds and the
// labels of the dimensions that shape uses.
struct CalcKind {
    DWORD dwNID;
    const char* source1;
    const char* source2;
    Shape shape;
    const char* dims[4];
};

constexpr CalcKind kCalcKinds[] = {
    {0x2F0000, "Level", nullptr, Shape::kNone, {}},
    {0x2F0001, "Flow rate", nullptr, Shape::kNone, {}},
    {0x2F0002, "Volume", nullptr, Shape::kNone, {}},
    {0x2F0003, "Level d", "Velocity", Shape::kPipe, {"Diameter D (in)"}},
    {0x2F0004, "Wind Direction", "Compass Heading", Shape::kNone, {}},
    {0x2F0005, "TGP", "BP", Shape::kNone, {}},
    {0x2F0006, "deltaP", "BP", Shape::kNone, {}},
    {0x2F0007, "Level d", "Velocity", Shape::kRectTri, {"Width W (in)", "Height H (in)"}},
    {0x2F0008, "Level d", "Velocity", Shape::kRectTri, {"Base B (in)", "Height H (in)"}},
    {0x2F0009, "Level d", "Velocity", Shape::kTrap, {"Base B (in)", "Height H (in)", "Top T (in)"}},
    {0x2F000A, "Level d", "Velocity", Shape::kTrapTri, {"Base B (in)", "Height H1 (in)", "Top T (in)", "Height H2 (in)"}},
};

const CalcKind* KindOf(const CKiv_DevLibNode* pNode)
{
    if (pNode == nullptr)
        return nullptr;
    for (const CalcKind& kind : kCalcKinds) {
        if (kind.dwNID == pNode->GetDevNID())
            return &kind;
    }
    return nullptr;
}

bool IsAreaVelocity(const CalcKind* pKind)
{
    return pKind != nullptr && pKind->shape != Shape::kNone;
}

// The argument checks of each shape, in the order of the Check*Args
// functions; the dimensions are arguments 0 to nDims - 1.
struct ShapeArgs {
    Shape shape;
    int nDims;
    const char* tooFew;
    const char* badType[4];
};

constexpr ShapeArgs kShapeArgs[] = {
    {Shape::kPipe, 1, "Round pipe requires 1 argument.", {"Bad pipe diameter data type."}},
    {Shape::kRectTri,
     2,
     "Triangular and Rectangular chanel requires 2 arguments.",
     {"Bad triangular/rectangular base data type.", "Bad triangle/rectangular height data type."}},
    {Shape::kTrap,
     3,
     "Trapezoidal chanel requires 3 arguments.",
     {"Bad trapezoid bottom base data type.", "Bad trapezoid height data type.", "Bad trapezoid top base data type."}},
    {Shape::kTrapTri,
     4,
     "Trapezoid-triangular chanel requires 4 arguments.",
     {"Bad trapezoid-triangular bottom base data type.", "Bad trapezoid-triangular height H1 data type.",
      "Bad trapezoid-triangular top base data type.", "Bad trapezoid-triangular height H2 data type."}},
};

const ShapeArgs* ShapeArgsOf(Shape shape)
{
    for (const ShapeArgs& args : kShapeArgs) {
        if (args.shape == shape)
            return &args;
    }
    return nullptr;
}

// The calculations of the combo with their codes; code 3 is not used.
struct Calculation {
    const char* name;
    int nCode;
};

constexpr Calculation kCalculations[] = {
    {"Lookup table", 0},       {"Partial round pipe", 1}, {"Rectangular channel", 2},
    {"Triangular channel", 4}, {"Trapezoidal channel", 5}, {"Trapezoidal with triangular base channel", 6},
};

// Parameter groups the checks expect.
constexpr int kDepthLevelGroups[] = {15, 60, 116, 117, 124, 424, 425, 488, 489, 534, 705};
constexpr int kFlowRateGroups[] = {16, 155};
constexpr int kCalcWindDirectionGroups[] = {48, 50, 52, 54, 196, 1156};
constexpr int kCompassGroups[] = {90, 93, 1108};
constexpr int kVelocityGroups[] = {62, 158};
constexpr DWORD kTotalGasCalcNID = 0x2F0005;
constexpr DWORD kDeltaGasCalcNID = 0x2F0006;
constexpr int kTotalGasPressureGroup = 1162;
constexpr int kBarometerGroup = 41;
constexpr int kInchUnit = 4;
constexpr int kFeetPerSecondUnit = 3;
constexpr int kDegreeUnit = 0;

// By the source's flow-rate unit index: the total unit the result must
// have and the seconds of the rate's time base.
struct FlowUnit {
    int nTotalUnit;
    float fSeconds;
};

constexpr FlowUnit kFlowUnits[] = {
    {0, 1},  {0, 60}, {0, 3600}, {0, 86400}, {1, 1}, {1, 60},    {1, 3600}, {2, 86400},
    {3, 1},  {3, 60}, {3, 3600}, {3, 86400}, {4, 1}, {5, 86400}, {0, 60},
};

template <size_t N>
bool InGroups(const int (&groups)[N], int nGroup)
{
    return std::find(std::begin(groups), std::end(groups), nGroup) != std::end(groups);
}

constexpr CItemToolTip kToolTips[] = {
    {CKiv2_SetupCalcParmPg::IDC_SOURCE1, "Source parameter"},
    {CKiv2_SetupCalcParmPg::IDC_SOURCE2, "Source parameter2"},
};

constexpr int kEntryColumnPercent = 17;
constexpr int kValueColumnPercent = 38;
constexpr int kMinListWidth = 360;

} // namespace

CKiv2_SetupCalcParmPg::CKiv2_SetupCalcParmPg() : CKiv2_SetupCalcParmBasePg(IDD, IDS_TITLE, IDS_SUBTITLE) {}

void CKiv2_SetupCalcParmPg::DoDataExchange(CDataExchange* pDX)
{
    CKiv2_SetupCalcParmBasePg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TABLE, m_table);
    for (int i = 0; i < 4; ++i)
        DDX_Text(pDX, kDimEditIDs[i], m_fDim[i]);
}

// ---- Opening

BOOL CKiv2_SetupCalcParmPg::OnInitDialog()
{
    CKiv2_SetupCalcParmBasePg::OnInitDialog();
    ShowTitleAndNote();
    ShowKindControls();
    InitUnits();
    FillSourceCombos();
    FillCalcCombo();
    SetupTableList();
    SetPageToolTips(kToolTips);
    UpdateData(FALSE);
    OnSelChangeSource1();
    OnSelChangeSource2();
    ShowPicture();
    return TRUE;
}

void CKiv2_SetupCalcParmPg::ShowKindControls()
{
    const CalcKind* pKind = KindOf(WorkLib());
    const bool bLookup = WorkLib() != nullptr && WorkLib()->IsLevelToFlowCalc();
    for (int nID : {IDC_CALC_GROUP, IDC_CALC, IDC_TABLE, IDC_LOAD, IDC_EDIT_ENTRY})
        ShowItem(nID, bLookup);
    const bool bSecond = pKind != nullptr && pKind->source2 != nullptr;
    ShowItem(IDC_SOURCE2_LABEL, bSecond);
    ShowItem(IDC_SOURCE2, bSecond);
    ShowItem(IDC_PICTURE, IsAreaVelocity(pKind));
    for (int i = 0; i < 4; ++i) {
        const char* label = IsAreaVelocity(pKind) ? pKind->dims[i] : nullptr;
        if (label != nullptr)
            SetDlgItemText(kDimLabelIDs[i], label);
        ShowItem(kDimLabelIDs[i], label != nullptr);
        ShowItem(kDimEditIDs[i], label != nullptr);
    }
    if (pKind == nullptr)
        return;
    SetDlgItemText(IDC_SOURCE1_LABEL, pKind->source1);
    if (bSecond)
        SetDlgItemText(IDC_SOURCE2_LABEL, pKind->source2);
}

BOOL CKiv2_SetupCalcParmPg::FillSourceCombos()
{
    for (int nID : {IDC_SOURCE1, IDC_SOURCE2}) {
        if (CComboBox* pCombo = ComboItem(nID))
            pCombo->ResetContent();
    }
    const CalcKind* pKind = KindOf(WorkLib());
    if (IsAreaVelocity(pKind) && !CheckShape(static_cast<int>(pKind->shape), FALSE))
        return FALSE;
    FillParmCombo(IDC_SOURCE1);
    FillParmCombo(IDC_SOURCE2);
    const CKiv_DevLibNode* pWork = WorkLib();
    SelectParm(IDC_SOURCE1, pWork != nullptr ? pWork->m_nCalcSrc1 : -1, 0);
    SelectParm(IDC_SOURCE2, pWork != nullptr ? pWork->m_nCalcSrc2 : -1, 1);
    return TRUE;
}

void CKiv2_SetupCalcParmPg::FillCalcCombo()
{
    CComboBox* pCombo = ComboItem(IDC_CALC);
    if (pCombo == nullptr)
        return;
    pCombo->ResetContent();
    const bool bShapes = IsAreaVelocity(KindOf(WorkLib()));
    for (const Calculation& calc : kCalculations) {
        if (calc.nCode != 0 && !bShapes)
            break;
        const int nItem = pCombo->AddString(calc.name);
        if (nItem >= 0)
            pCombo->SetItemData(nItem, static_cast<DWORD_PTR>(calc.nCode));
    }
    SelectParm(IDC_CALC, WorkLib() != nullptr ? WorkLib()->GetDevAddr() : -1, 0);
}

void CKiv2_SetupCalcParmPg::SetupTableList()
{
    const CParmObj* pSource1 = SelectedParm(IDC_SOURCE1);
    if (m_dwNIDList.GetSize() == 0 || pSource1 == nullptr || SelectedParm(IDC_SOURCE2) == nullptr ||
        m_table.m_hWnd == nullptr)
        return;
    if (!m_images.GetSafeHandle()) {
        m_images.Create(16, 16, ILC_COLOR | ILC_MASK, 2, 2);
        for (UINT nID : {IDI_TABLE_ENTRY, IDI_TABLE_EMPTY})
            m_images.AddFile(AfxFindBitmapFile(nID), RGB(255, 255, 255));
        m_table.SetImageList(&m_images, LVSIL_SMALL);
    }
    while (m_table.GetColumnCount() > 0)
        m_table.DeleteColumn(0);
    CRect rect;
    m_table.GetClientRect(&rect);
    // Before the page is first laid out the list may not have its width.
    const int nWidth = std::max(rect.Width(), kMinListWidth);
    m_table.InsertColumn(0, "Entry", LVCFMT_LEFT, nWidth * kEntryColumnPercent / 100);
    m_table.InsertColumn(1, GroupName(*pSource1), LVCFMT_LEFT, nWidth * kValueColumnPercent / 100);
    m_table.InsertColumn(2, GetParmDB().GetGroupName(GetNIDGroupIndex(m_dwNIDList.GetAt(0))), LVCFMT_LEFT,
                         nWidth * kValueColumnPercent / 100);
    FillTableList();
}

void CKiv2_SetupCalcParmPg::FillTableList()
{
    const CKiv_DevLibNode* pWork = WorkLib();
    if (pWork == nullptr || m_table.m_hWnd == nullptr || m_table.GetColumnCount() == 0)
        return;
    m_table.DeleteAllItems();
    const CCalcParmLookupTableArray& table = pWork->m_LookupTable;
    for (int i = 0; i < TableRows; ++i) {
        const CCalcParmLookupTableEntry* pEntry = i < table.GetSize() ? table.GetEntry(i) : nullptr;
        CString number;
        number.Format("%u", static_cast<unsigned>(i + 1));
        const int nItem = m_table.InsertItem(i, number, pEntry != nullptr ? 0 : 1);
        CString source = "<empty>";
        CString result = "<empty>";
        if (pEntry != nullptr) {
            source.Format("%1.3f", static_cast<double>(pEntry->m_fInput));
            result.Format("%1.3f", static_cast<double>(pEntry->m_fOutput));
        }
        m_table.SetItemText(nItem, 1, source);
        m_table.SetItemText(nItem, 2, result);
        m_table.SetItemData(nItem, static_cast<DWORD_PTR>(i));
    }
}

void CKiv2_SetupCalcParmPg::ShowPicture()
{
    const CKiv_DevLibNode* pWork = WorkLib();
    if (pWork == nullptr)
        return;
    LoadDevLibPicture(InsertFileSuffix(pWork->m_strFullImg, "annotate"), m_picture);
    ShowStaticPicture(*this, IDC_PICTURE, m_picture);
}

// ---- Sources

void CKiv2_SetupCalcParmPg::SourceChanged(int nComboID, CString& groupName, int nColumn)
{
    const CParmObj* pParm = SelectedParm(nComboID);
    if (pParm == nullptr)
        return;
    groupName = GroupName(*pParm);
    if (nColumn < 0 || m_table.m_hWnd == nullptr || m_table.GetColumnCount() <= nColumn)
        return;
    // The list has no column rename: the column is put back with its width.
    const int nWidth = m_table.GetColumnWidth(nColumn);
    m_table.DeleteColumn(nColumn);
    m_table.InsertColumn(nColumn, groupName, LVCFMT_LEFT, nWidth);
    FillTableList();
}

void CKiv2_SetupCalcParmPg::OnSelChangeSource1()
{
    SourceChanged(IDC_SOURCE1, m_strSource1Group, 1);
}

void CKiv2_SetupCalcParmPg::OnSelChangeSource2()
{
    SourceChanged(IDC_SOURCE2, m_strSource2Group, -1);
}

// ---- The lookup table

int CKiv2_SetupCalcParmPg::SelectedTableRow() const
{
    if (m_table.m_hWnd == nullptr)
        return -1;
    const int nItem = m_table.GetNextItem(-1, LVNI_SELECTED);
    return nItem >= 0 ? static_cast<int>(m_table.GetItemData(nItem)) : -1;
}

void CKiv2_SetupCalcParmPg::OnEditEntry()
{
    const int nRow = SelectedTableRow();
    CKiv_DevLibNode* pWork = WorkLib();
    if (nRow < 0 || pWork == nullptr) {
        Refuse("Please select an entry to edit.");
        return;
    }
    CCalcParmLookupTableArray& table = pWork->m_LookupTable;
    CCalcParmLookupTableEntry* pEntry = nRow < table.GetSize() ? table.GetEntry(nRow) : nullptr;
    CEditLookupTableEntryDlg dlg(this);
    dlg.m_nEntryNumber = pEntry != nullptr ? nRow + 1 : static_cast<int>(table.GetSize()) + 1;
    dlg.m_strSourceParmName = m_strSource1Group;
    dlg.m_strCalcParmName = GetParmDB().GetGroupName(GetNIDGroupIndex(m_dwNIDList.GetAt(0)));
    if (pEntry != nullptr) {
        dlg.m_fSourceValue = pEntry->m_fInput;
        dlg.m_fCalcValue = pEntry->m_fOutput;
    }
    if (dlg.DoModal() != IDOK)
        return;
    if (pEntry != nullptr) {
        pEntry->m_fInput = dlg.m_fSourceValue;
        pEntry->m_fOutput = dlg.m_fCalcValue;
    } else {
        table.Add(new CCalcParmLookupTableEntry(dlg.m_fSourceValue, dlg.m_fCalcValue));
    }
    FillTableList();
}

void CKiv2_SetupCalcParmPg::OnTableDblClk(NMHDR*, LRESULT* pResult)
{
    OnEditEntry();
    if (pResult != nullptr)
        *pResult = 0;
}

void CKiv2_SetupCalcParmPg::OnImport()
{
    const CString path = PromptCsvFile(TRUE);
    if (ImportTable(path))
        FillTableList();
}

BOOL CKiv2_SetupCalcParmPg::ImportTable(const CString& path)
{
    CKiv_DevLibNode* pWork = WorkLib();
    CBaseFile file(path);
    if (pWork == nullptr || path.IsEmpty() || !file.OpenFile(0))
        return Refuse("Fail to open file.");
    std::vector<std::pair<float, float>> rows;
    while (rows.size() < static_cast<size_t>(TableRows)) {
        const char* line = file.GetNextLine();
        if (line == nullptr)
            break;
        float fSource = 0.0f;
        float fResult = 0.0f;
        // A pair that is not a finite number is no entry either.
        if (std::sscanf(line, "%f,%f", &fSource, &fResult) == 2 && std::isfinite(fSource) && std::isfinite(fResult))
            rows.emplace_back(fSource, fResult);
    }
    file.Close();
    if (rows.empty()) {
        CString text;
        text.Format("File '%s' holds no lookup table entry.  The table is left unchanged.", path.GetString());
        return Refuse(text);
    }
    CCalcParmLookupTableArray& table = pWork->m_LookupTable;
    for (size_t i = 0; i < rows.size(); ++i) {
        const int nRow = static_cast<int>(i);
        if (nRow >= table.GetSize())
            table.Add(new CCalcParmLookupTableEntry);
        table.GetEntry(nRow)->m_fInput = rows[i].first;
        table.GetEntry(nRow)->m_fOutput = rows[i].second;
    }
    while (table.GetSize() > static_cast<INT_PTR>(rows.size())) {
        const int nLast = static_cast<int>(table.GetSize()) - 1;
        delete table.GetEntry(nLast);
        table.RemoveAt(nLast);
    }
    return TRUE;
}

// ---- Shape checks

BOOL CKiv2_SetupCalcParmPg::CheckPipeArgs(BOOL bWrite)
{
    return CheckShape(static_cast<int>(Shape::kPipe), bWrite);
}

BOOL CKiv2_SetupCalcParmPg::CheckRectTriArgs(BOOL bWrite)
{
    return CheckShape(static_cast<int>(Shape::kRectTri), bWrite);
}

BOOL CKiv2_SetupCalcParmPg::CheckTrapArgs(BOOL bWrite)
{
    return CheckShape(static_cast<int>(Shape::kTrap), bWrite);
}

BOOL CKiv2_SetupCalcParmPg::CheckTrapTriArgs(BOOL bWrite)
{
    return CheckShape(static_cast<int>(Shape::kTrapTri), bWrite);
}

BOOL CKiv2_SetupCalcParmPg::CheckShape(int nShape, BOOL bWrite)
{
    const ShapeArgs* pShape = ShapeArgsOf(static_cast<Shape>(nShape));
    CKiv_DevLibNode* pWork = WorkLib();
    if (pShape == nullptr)
        return Refuse("Unknown AV chanel shape.");
    if (pWork == nullptr)
        return Refuse("NULL working device node.");
    const CKiv_DevArgArray& args = pWork->GetArgList();
    if (args.GetSize() < pShape->nDims)
        return Refuse(pShape->tooFew);
    for (int i = 0; i < pShape->nDims; ++i) {
        if (args.GetAt(i)->m_nType != ARG_NUMERIC)
            return Refuse(pShape->badType[i]);
    }
    if (!bWrite) {
        for (int i = 0; i < pShape->nDims; ++i)
            m_fDim[i] = args.GetAt(i)->m_fValue;
        return TRUE;
    }
    for (int i = 0; i < pShape->nDims; ++i) {
        if (!(m_fDim[i] > 0.0f))
            return Refuse("Bad input: zero or negative.");
    }
    // The two trapezoids: dimension 1 is the bottom base, 3 the top.
    if (pShape->nDims >= 3 && !(m_fDim[0] < m_fDim[2]))
        return Refuse("Top base must be greater than bottom base.");
    m_pending.nCount = pShape->nDims;
    std::copy(std::begin(m_fDim), std::end(m_fDim), std::begin(m_pending.values));
    return TRUE;
}

// ---- Finish

BOOL CKiv2_SetupCalcParmPg::OnWizardFinish()
{
    if (!UpdateData(TRUE) || !Validate())
        return FALSE;
    StoreResultNIDs();
    return CKiv2_SetupCalcParmBasePg::OnWizardFinish();
}

BOOL CKiv2_SetupCalcParmPg::Validate()
{
    m_pending = PendingArgs();
    if (!CheckContextAndUnit())
        return FALSE;
    int nSource1 = -1;
    int nSource2 = -1;
    const CParmObj* pSource1 = SelectedParm(IDC_SOURCE1, &nSource1);
    if (pSource1 == nullptr)
        return Refuse("Bad source parameter.");
    const CParmObj* pSource2 = SelectedParm(IDC_SOURCE2, &nSource2);
    if (pSource2 == nullptr)
        return Refuse("Bad source parameter2.");
    if (!CheckKindQuestions(*pSource1, *pSource2))
        return FALSE;
    const CComboBox* pCalc = ComboItem(IDC_CALC);
    const int nCalc = pCalc != nullptr ? pCalc->GetCurSel() : -1;
    if (nCalc < 0 || pCalc->GetItemData(nCalc) == static_cast<DWORD_PTR>(-1))
        return Refuse("Bad calculation type.");
    // Every check has passed: only now does the node change.
    CKiv_DevLibNode& work = *WorkLib();
    for (int i = 0; i < m_pending.nCount; ++i)
        work.GetArgList().GetAt(i)->m_fValue = m_pending.values[i];
    work.m_nCalcSrc1 = nSource1;
    work.m_nCalcSrc2 = nSource2;
    work.SetDevAddr(static_cast<int>(pCalc->GetItemData(nCalc)));
    UpdateData(FALSE);
    return TRUE;
}

BOOL CKiv2_SetupCalcParmPg::CheckKindQuestions(const CParmObj& source1, const CParmObj& source2)
{
    const CKiv_DevLibNode& work = *WorkLib();
    const CString name1 = GroupName(source1);
    const CString name2 = GroupName(source2);
    const int nGroup1 = ParmGroup(source1);
    const int nGroup2 = ParmGroup(source2);
    if (work.IsLevelToFlowCalc()) {
        return AskEach({{!InGroups(kDepthLevelGroups, nGroup1),
                         Question("Source parameter is neither Depth nor Level.  Do you want to select '%s' as "
                                  "source parameter?",
                                  name1)}});
    }
    if (work.IsFlowRateCalc() || work.IsVolumeCalc())
        return CheckFlowTotal(source1);
    const CalcKind* pKind = KindOf(&work);
    if (IsAreaVelocity(pKind))
        return CheckAVParms() && CheckShape(static_cast<int>(pKind->shape), TRUE);
    if (work.IsWindCompassCalc()) {
        return AskEach({
            {!InGroups(kCalcWindDirectionGroups, nGroup1),
             Question("Source parameter is not wind direction.  Do you want to select '%s' as source parameter?",
                      name1)},
            {ParmUnit(source1) != kDegreeUnit, "Wind direction  is not in degree.  Do you want to proceed?"},
            {!InGroups(kCompassGroups, nGroup2),
             Question("Source parameter2 is not compass heading.  Do you want to select '%s' as source parameter2?",
                      name2)},
            {ParmUnit(source2) != kDegreeUnit, "Compass heading parameter is not in degree.  Do you want to proceed?"},
        });
    }
    if (work.GetDevNID() == kTotalGasCalcNID || work.GetDevNID() == kDeltaGasCalcNID) {
        const char* first = work.GetDevNID() == kTotalGasCalcNID
                                ? "Source parameter is not total dissolved gas pressure (TGP).  Do you want to "
                                  "select '%s' as source parameter?"
                                : "Source parameter is not differential total dissolved gas pressure (deltaP).  Do "
                                  "you want to select '%s' as source parameter?";
        return AskEach({
            {nGroup1 != kTotalGasPressureGroup, Question(first, name1)},
            {nGroup2 != kBarometerGroup,
             Question("Source parameter 2 is not local barometric pressure.  Do you want to select '%s' as source "
                      "parameter 2?",
                      name2)},
            {ParmUnit(source1) != ParmUnit(source2), "TGP and BP units must be the same.Do you still want to proceed?"},
        });
    }
    return Refuse("Unsupported calculated parameter.");
}

BOOL CKiv2_SetupCalcParmPg::CheckFlowTotal(const CParmObj& source)
{
    const CKiv_DevLibNode& work = *WorkLib();
    if (!InGroups(kFlowRateGroups, ParmGroup(source)))
        return Refuse("Source parameter is not flow rate.");
    const int nUnit = ParmUnit(source);
    if (nUnit < 0 || nUnit >= static_cast<int>(std::size(kFlowUnits)))
        return Refuse("Bad flow rate unit.");
    if (m_nUnitChoice != kFlowUnits[nUnit].nTotalUnit) {
        return Refuse(work.IsFlowRateCalc() ? "Volume unit must match the source flow rate unit."
                                            : "Total flow unit must match the source flow rate unit.");
    }
    const CKiv_DevArgArray& args = work.GetArgList();
    if (args.GetSize() < 1)
        return Refuse("Number of argument is less than 1.");
    if (args.GetAt(0)->m_nType != ARG_NUMERIC)
        return Refuse("Bad argument type.");
    m_pending.nCount = 1;
    m_pending.values[0] = kFlowUnits[nUnit].fSeconds;
    return TRUE;
}

BOOL CKiv2_SetupCalcParmPg::CheckAVParms()
{
    const CParmObj* pDepth = SelectedParm(IDC_SOURCE1);
    const CParmObj* pVelocity = SelectedParm(IDC_SOURCE2);
    if (pDepth == nullptr || pVelocity == nullptr)
        return FALSE;
    return AskEach({
        {!InGroups(kDepthLevelGroups, ParmGroup(*pDepth)),
         Question("'Depth parameter' is neither Depth nor Level.  Do you want to select '%s' as 'depth parameter' "
                  "anyway?",
                  GroupName(*pDepth))},
        {ParmUnit(*pDepth) != kInchUnit, "'Depth parameter' unit is not in inches.  Do you want to proceed anyway?"},
        {!InGroups(kVelocityGroups, ParmGroup(*pVelocity)),
         Question("'Velocity parameter' is not Velocity.  Do you want to select '%s' as 'Velocity parameter' anyway?",
                  GroupName(*pVelocity))},
        {ParmUnit(*pVelocity) != kFeetPerSecondUnit,
         "'Velocity parameter' unit is not in f/s.  Do you want to proceed anyway?"},
    });
}
