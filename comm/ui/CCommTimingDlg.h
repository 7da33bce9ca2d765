#pragma once
// "Communication Timing": the application's timing table (17 device kinds by
// 42 connection types, eight values each) edited on a copy. The two lists
// choose a record; its eight values show in the edits, and -1 stands for the
// built-in default. Changing either list first keeps the shown values under
// the pair shown before. OK stores the copy into the application table,
// fills every -1 with its default, remembers the pair and writes timing.ini;
// Cancel leaves the table as it was.

#include "comm/CCommTimingTable.h"
#include "platform/ui/AfxAccelerators.h"
#include "platform/ui/CDialog.h"

#include <memory>

// The key of the device dialogs and pages whose hidden "Timing" button
// (1263) opens this dialog.
inline constexpr AccelEntry kCommTimingAccel[] = {{"Ctrl+Alt+T", 1263}};

class CCommTimingDlg : public CDialog {
public:
    static constexpr UINT IDD = 23073;
    static constexpr int IDC_DEVICE = 1563;
    static constexpr int IDC_COMM_OPTION = 1564;
    static constexpr int IDC_FIRST_VALUE = 1565; // values 0 to 7 are 1565 to 1572
    static constexpr int IDC_NOTE = 1573;
    static constexpr int IDC_DEFAULT = 1574;
    static constexpr int IDC_WARNING = 1576;
    // The device kinds offered: the last kind of the table is not.
    static constexpr int NumOfferedDevices = CCommTimingTable::NumDevices - 1;

    explicit CCommTimingDlg(CWnd* pParentWnd = nullptr);
    ~CCommTimingDlg() override;

    // The dialog's working copy of the table.
    const CCommTimingTable& GetTable() const { return *m_pTable; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

    afx_msg void OnSelectionChange();
    afx_msg void OnDefault();

    DECLARE_MESSAGE_MAP()

private:
    void FillLists();
    void MakeNotesBold();
    // The device and connection type the lists show; -1 when none.
    int SelectedDevice() const;
    int SelectedConnType() const;
    // Stores the edits' values under the pair shown last; FALSE (and the
    // diagnostic "Bad device" or "Bad comm option") for a pair outside the
    // table.
    BOOL StoreShownValues();
    void ShowValues(int nDevice, int nConnType);
    BOOL SaveTable();

    std::unique_ptr<CCommTimingTable> m_pTable;
    int m_nShownDevice = -1;
    int m_nShownConnType = -1;
};
