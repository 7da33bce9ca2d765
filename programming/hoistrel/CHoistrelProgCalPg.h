#pragma once
// The "Calibrate" tab: the winch's calibration table (position in metres
// below home, motor step), read from the logger on the first activation
// after connecting and written back on Apply. The user drives the winch to
// a known depth and records the present step at a typed position; the
// table can be saved to a text file and loaded from one. The page keeps at
// most 30 entries, positions and steps rising down the table.

#include "platform/ui/CListCtrl.h"
#include "programming/hoistrel/CHoistrelMotorBasePg.h"
#include "programming/hoistrel/HoistrelCalTable.h"

class CHoistrelProgCalPg : public CHoistrelMotorBasePg {
    DECLARE_DYNAMIC(CHoistrelProgCalPg)
public:
    static constexpr UINT IDD = 23273;
    static constexpr int IDC_TABLE = 2619;
    static constexpr int IDC_LOAD = 2852;
    static constexpr int IDC_SAVE = 2623;
    static constexpr int IDC_ERASE = 2853;
    static constexpr int IDC_ADD = 1259;
    static constexpr int IDC_REMOVE = 1260;
    static constexpr int IDC_EDIT = 2851;
    enum : int {
        CmdStop = 1,
        CmdHome = 2,
        CmdUp = 3,
        CmdDown = 4,
        CmdRefresh = 5,
        CmdAdd = 6,
        CmdRemove = 7,
        CmdEdit = 8
    };

    CHoistrelProgCalPg();

    BOOL OnSetActive() override;
    BOOL OnApply() override;
    void OnSheetTimer() override;

    BOOL CheckLink(CProgressDisplay* pBox) { return CheckLinkBase(pBox); }
    BOOL ReadTable();
    BOOL WriteTable();
    void FillList();
    void AddPosition();
    void EditPosition();
    void RemovePosition();
    void EraseTable();
    void SaveTableToFile();
    void LoadTableFromFile();

    hoistrel::CalTable m_table;
    int m_bModified = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    const int* ConnectedControls() const override;

    afx_msg void OnStop() { RequestStop(); }
    afx_msg void OnHome() { RequestCmd(CmdHome); }
    afx_msg void OnUp() { RequestCmd(CmdUp); }
    afx_msg void OnDown() { RequestCmd(CmdDown); }
    afx_msg void OnRefresh() { RequestCmd(CmdRefresh); }
    afx_msg void OnAdd();
    afx_msg void OnRemove();
    afx_msg void OnEdit();
    afx_msg void OnErase() { EraseTable(); }
    afx_msg void OnSave() { SaveTableToFile(); }
    afx_msg void OnLoad() { LoadTableFromFile(); }
    DECLARE_MESSAGE_MAP()

private:
    void RunCommand(int nCmd);
    int SelectedRow() const;
    void MarkModified(BOOL bModified);
    // The present motor step, with the motor stopped; FALSE with the
    // reason shown.
    BOOL PresentStep(int& nStep);
    // The step rules against the entries around a position.
    BOOL StepFits(int nStep, int nPrev, int nNext);
    // The position dialog: a value between the entries around it.
    BOOL AskPosition(double& dValue, int nPrev, int nNext);

    CListCtrl m_list;
};
