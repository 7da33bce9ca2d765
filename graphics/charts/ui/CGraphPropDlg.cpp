#include "graphics/charts/ui/CGraphPropDlg.h"

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CParmObj.h"
#include "platform/ui/DDX.h"
#include "project/CQuorixDoc.h"
#include "settings/CDisplayProp.h"

IMPLEMENT_DYNAMIC(CGraphPropDlg, CDialog)

BEGIN_MESSAGE_MAP(CGraphPropDlg, CDialog)
    ON_NOTIFY(TVN_SELCHANGED, CGraphPropDlg::IDC_PARM_TREE, OnTreeSelChanged)
    ON_BN_CLICKED(IDC_CLOSE, OnCloseButton)
    ON_BN_CLICKED(IDC_TRACE_COLOR, OnTraceColor)
    ON_BN_CLICKED(IDC_BACK_COLOR, OnBackColor)
    ON_BN_CLICKED(IDC_GRID_COLOR, OnGridColor)
END_MESSAGE_MAP()

namespace {

// The axis colour words: the two grid colours, then the two tick colours.
constexpr int kGridWords[] = {0, 2};
constexpr int kTickWords[] = {1, 4};

} // namespace

CGraphPropDlg::CGraphPropDlg(CQuorixDoc* pDoc, CWnd* pParentWnd) : CDialog(IDD, pParentWnd), m_pDoc(pDoc)
{
    // Enter and Escape leave the dialog open; the close box is Close.
    SetCloseBoxButton(IDC_CLOSE);
}

bool CGraphPropDlg::IsParmAddress(DWORD address)
{
    return address < 0xFFFF0000 && (address & 0xFFFF) != 0xFFFF;
}

void CGraphPropDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_PROJECT_TEXT, m_strProject);
    DDX_Check(pDX, IDC_AUTOSCALE, m_bAutoscale);
    DDX_Text(pDX, IDC_LOWER_LIMIT, m_dLowerLimit);
    DDX_Text(pDX, IDC_UPPER_LIMIT, m_dUpperLimit);
    DDX_Text(pDX, IDC_TRACE_WIDTH, m_nTraceWidth);
    DDV_MinMaxInt(pDX, m_nTraceWidth, 1, 10);
}

BOOL CGraphPropDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_ParmTree.Create(IDC_PARM_TREE, this);
    if (m_pDoc != nullptr) {
        m_ParmTree.LoadGroups(m_pDoc, -1);
        if (HTREEITEM root = m_ParmTree.GetRootItem())
            m_ParmTree.Expand(root, TVE_EXPAND);
    }
    if (HTREEITEM root = m_ParmTree.GetRootItem())
        if (HTREEITEM first = m_ParmTree.GetChildItem(root))
            m_ParmTree.SelectItem(first);
    UpdateData(FALSE);
    m_TraceColorBtn.Attach(IDC_TRACE_COLOR, this);
    m_BackColorBtn.Attach(IDC_BACK_COLOR, this);
    m_GridColorBtn.Attach(IDC_GRID_COLOR, this);
    for (CGraphColorButton* button : {&m_TraceColorBtn, &m_BackColorBtn, &m_GridColorBtn})
        button->SetColor(kInitialButtonColor);
    SelectionStep();
    m_bInitialized = TRUE;
    return TRUE;
}

CParmObj* CGraphPropDlg::ParmAt(DWORD address) const
{
    if (m_pDoc == nullptr || !IsParmAddress(address))
        return nullptr;
    CBaseDataSrc* source = m_pDoc->GetDataSrc(static_cast<int>(address >> 16));
    const int index = static_cast<int>(address & 0xFFFF);
    if (source == nullptr || index >= source->GetParmObjCount())
        return nullptr;
    return source->GetParmObj(index);
}

void CGraphPropDlg::StoreInto(CDisplayProp& prop) const
{
    prop.m_ValueAxis.m_nScale = m_bAutoscale;
    prop.m_ValueAxis.m_dScaleMin = m_dLowerLimit;
    prop.m_ValueAxis.m_dScaleMax = m_dUpperLimit;
    prop.m_Graph.m_Color1.m_crText = m_crTrace;
    prop.m_Font3.m_Colors.m_crText = m_crTrace;
    prop.m_Graph.m_Color2.m_crText = m_crBack;
    prop.m_Graph.m_Color2.m_crBack = m_crBack;
    prop.m_Graph.m_nTraceWidth = m_nTraceWidth;
    prop.m_Graph.m_Font.m_Colors.m_crText = m_crGrid;
    for (CGraphAxisProp* axis : {&prop.m_TimeAxis, &prop.m_ValueAxis}) {
        axis->m_Font.m_Colors.m_crText = m_crTrace;
        for (int word : kGridWords)
            axis->m_dwWord[word] = m_crGrid;
        for (int word : kTickWords)
            axis->m_dwWord[word] = m_crGrid;
    }
}

void CGraphPropDlg::LoadFrom(const CDisplayProp& prop)
{
    m_bAutoscale = prop.m_ValueAxis.m_nScale;
    m_dLowerLimit = prop.m_ValueAxis.m_dScaleMin;
    m_dUpperLimit = prop.m_ValueAxis.m_dScaleMax;
    m_crTrace = prop.m_Graph.m_Color1.m_crText;
    m_crBack = prop.m_Graph.m_Color2.m_crBack;
    m_crGrid = prop.m_ValueAxis.m_dwWord[kTickWords[0]];
    m_nTraceWidth = prop.m_Graph.m_nTraceWidth;
}

BOOL CGraphPropDlg::SelectionStep()
{
    // A value that does not pass stays on screen with its message; nothing
    // is stored and the shown parameter stays the current one.
    if (!UpdateData(TRUE))
        return FALSE;
    m_crTrace = m_TraceColorBtn.GetColor();
    m_crBack = m_BackColorBtn.GetColor();
    m_crGrid = m_GridColorBtn.GetColor();
    HTREEITEM selected = m_ParmTree.GetSelectedItem();
    if (selected == nullptr)
        return TRUE;
    if (CParmObj* current = ParmAt(m_dwCurParm))
        StoreInto(current->GetDisplayProp());
    const DWORD address = static_cast<DWORD>(m_ParmTree.GetItemData(selected));
    if (address != m_dwCurParm) {
        m_dwCurParm = address;
        if (CParmObj* parm = ParmAt(address)) {
            LoadFrom(parm->GetDisplayProp());
            UpdateData(FALSE);
            m_TraceColorBtn.SetColor(m_crTrace);
            m_BackColorBtn.SetColor(m_crBack);
            m_GridColorBtn.SetColor(m_crGrid);
        }
    }
    return TRUE;
}

void CGraphPropDlg::OnTreeSelChanged(NMHDR*, LRESULT* pResult)
{
    if (m_bInitialized)
        SelectionStep();
    *pResult = 0;
}

void CGraphPropDlg::OnCloseButton()
{
    if (m_bInitialized && !SelectionStep())
        return;
    EndDialog(IDOK);
}

void CGraphPropDlg::OnTraceColor()
{
    m_TraceColorBtn.PickColor(this);
}

void CGraphPropDlg::OnBackColor()
{
    m_BackColorBtn.PickColor(this);
}

void CGraphPropDlg::OnGridColor()
{
    m_GridColorBtn.PickColor(this);
}
