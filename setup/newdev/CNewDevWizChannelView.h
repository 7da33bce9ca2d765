#pragma once
// The channel list view of the wizard's pages that build a channel list
// (the logger page and the multi-channel 4-20 mA page): one row per
// channel record with its channel, parameter, low and high values and
// logged value; rows added at the end, moved up and down, and deleted with
// their records. The rows follow the list's order, which is the order in
// which the channels are programmed.

#include "platform/afx/AfxTypes.h"

#include <memory>

class C420maConfig;
class C420maConfigPtrArray;
class CListCtrl;

class CNewDevWizChannelView {
public:
    explicit CNewDevWizChannelView(C420maConfigPtrArray& list) : m_list(list) {}

    // Puts the columns into the view and a row for each record.
    void Build(CListCtrl& view);
    // The columns' widths as shares of the view's width; the view has its
    // final size only once the page is laid out.
    void SizeColumns();

    // Puts a record at the end of the list and its row at the end of the
    // view; the stored scaling follows the working one.
    void Append(C420maConfig* pConfig);
    // Shows the add dialog again while the user confirms values that accept
    // refuses (accept says why); the first values it takes become the record
    // build makes, appended. False when the user cancels.
    template <class Dialog, class Accept, class Build>
    bool AppendFromDialog(Dialog& dlg, Accept accept, Build build)
    {
        while (dlg.DoModal() == IDOK) {
            if (!accept(dlg))
                continue;
            Append(build(dlg));
            return true;
        }
        return false;
    }
    // A new record with the values of config (an add dialog's record).
    static C420maConfig* NewCopy(const C420maConfig& config);
    // The selected row; -1 when there is none.
    int SelectedRow() const;
    // Swaps the selected row with the one above (-1) or below (+1); the
    // selection moves with it. Nothing at either end.
    void MoveSelected(int nStep);
    // Takes the selected row and its record out; the selection stays at
    // that position, or one up after the last row. Null without a
    // selection.
    std::unique_ptr<C420maConfig> RemoveSelected();

private:
    void ShowRow(int nRow, const C420maConfig& config, bool bInsert);
    void Select(int nRow);

    C420maConfigPtrArray& m_list;
    CListCtrl* m_pView = nullptr;
};
