#include "setup/newdev/CNewDevWizChannelView.h"

#include "drivers/korvane/loggers/C420maConfig.h"
#include "drivers/korvane/loggers/C420maConfigPtrArray.h"
#include "model/CParmDB.h"
#include "model/ParmLibServices.h"
#include "platform/ui/CListCtrl.h"

#include <iterator>

namespace {

constexpr const char* kLoggedNames[4] = {"Norm", "Avg", "Min", "Max"};

// The columns and their shares of the view's width, in tenths.
struct Column {
    const char* title;
    double dTenths;
};
constexpr Column kColumns[] = {{"Ch", 2}, {"Parameter", 3.5}, {"Min", 1.5}, {"Max", 1.5}, {"Log Val", 1.4}};
constexpr int kColumnCount = static_cast<int>(std::size(kColumns));

} // namespace

void CNewDevWizChannelView::Build(CListCtrl& view)
{
    m_pView = &view;
    for (int i = 0; i < kColumnCount; ++i)
        view.InsertColumn(i, kColumns[i].title, LVCFMT_LEFT);
    SizeColumns();
    for (int i = 0; i < m_list.GetSize(); ++i) {
        if (const C420maConfig* pConfig = m_list.GetAt(i))
            ShowRow(i, *pConfig, true);
    }
}

void CNewDevWizChannelView::SizeColumns()
{
    if (m_pView == nullptr)
        return;
    CRect rect;
    m_pView->GetClientRect(&rect);
    for (int i = 0; i < kColumnCount; ++i)
        m_pView->SetColumnWidth(i, static_cast<int>(rect.Width() * kColumns[i].dTenths) / 10);
}

void CNewDevWizChannelView::ShowRow(int nRow, const C420maConfig& config, bool bInsert)
{
    CListCtrl& view = *m_pView;
    if (bInsert) {
        nRow = view.InsertItem(nRow, config.GetChannelName());
        view.SetItemData(nRow, static_cast<DWORD_PTR>(nRow));
    } else {
        view.SetItemText(nRow, 0, config.GetChannelName());
    }
    view.SetItemText(nRow, 1, GetParmDB().GetNIDLabel(config.GetParmNID()));
    CString low = "-----";
    CString high = "-----";
    if (config.m_nType == C420maConfig::Type420ma || config.m_nType == C420maConfig::TypeMillivolt) {
        low.Format("%1.1f", config.m_Scaling.dOutLow);
        high.Format("%1.1f", config.m_Scaling.dOutHigh);
    }
    view.SetItemText(nRow, 2, low);
    view.SetItemText(nRow, 3, high);
    view.SetItemText(nRow, 4, kLoggedNames[config.GetLogValueType() & 3]);
}

void CNewDevWizChannelView::Append(C420maConfig* pConfig)
{
    pConfig->SyncScaling();
    const int nIndex = m_list.Add(pConfig);
    if (m_pView != nullptr)
        ShowRow(nIndex, *pConfig, true);
}

C420maConfig* CNewDevWizChannelView::NewCopy(const C420maConfig& config)
{
    auto pCopy = std::make_unique<C420maConfig>();
    pCopy->CopyFrom(config);
    return pCopy.release();
}

int CNewDevWizChannelView::SelectedRow() const
{
    if (m_pView == nullptr)
        return -1;
    // The list view's selection mark does not follow the user's choice in
    // every case; with single selection the selected row is the same thing.
    const int nSelected = m_pView->GetNextItem(-1, LVNI_SELECTED);
    return nSelected >= 0 ? nSelected : m_pView->GetSelectionMark();
}

void CNewDevWizChannelView::Select(int nRow)
{
    if (nRow >= 0)
        m_pView->SetItemState(nRow, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_pView->SetSelectionMark(nRow);
}

void CNewDevWizChannelView::MoveSelected(int nStep)
{
    const int nRow = SelectedRow();
    const int nOther = nRow + nStep;
    if (nRow < 0 || nRow >= m_list.GetSize() || nOther < 0 || nOther >= m_list.GetSize() ||
        nOther >= m_pView->GetItemCount())
        return;
    C420maConfig* pRow = m_list.GetAt(nRow);
    m_list.SetAt(nRow, m_list.GetAt(nOther));
    m_list.SetAt(nOther, pRow);
    ShowRow(nRow, *m_list.GetAt(nRow), false);
    ShowRow(nOther, *m_list.GetAt(nOther), false);
    Select(nOther);
}

std::unique_ptr<C420maConfig> CNewDevWizChannelView::RemoveSelected()
{
    const int nRow = SelectedRow();
    if (nRow < 0 || nRow >= m_list.GetSize() || !m_pView->DeleteItem(nRow))
        return nullptr;
    std::unique_ptr<C420maConfig> pConfig(m_list.DetachAt(nRow));
    const int nCount = m_pView->GetItemCount();
    Select(nRow < nCount ? nRow : nCount - 1);
    return pConfig;
}
