#pragma once
// The device list view of a project: the project's devices by interrogation
// group in a tree, and buttons to add a device, remove the selected device
// and enable or disable it. Selecting or renaming an entry of the tree goes
// to the project document. The view ignores update hints until its first
// update has filled the tree.

#include "shell/CRunDevTree.h"
#include "widgets/MySECBitmapFormView.h"

class CBaseDataSrc;
class CQuorixDoc;

class CRunCtrlView : public MySECBitmapFormView {
    DECLARE_DYNCREATE(CRunCtrlView)
public:
    enum { IDD = 23075 };

    static constexpr int IDC_DEVICE_TREE = 1598;
    static constexpr int IDC_ADD = 1622;
    static constexpr int IDC_REMOVE = 1624;
    static constexpr int IDC_TOGGLE = 1626;
    // The main frame's Add Device command.
    static constexpr UINT ID_ADD_DEVICE = 32775;

    enum : int {
        kHintSettingsSaved = 1,
        kHintSelectedDevice = 4,
        kHintDeviceAdded = 6,
        kHintDevicesRemoved = 7,
        kHintDeviceEnabled = 12,
    };

    static constexpr const char* kNoDeviceSelected = "Error: No device selected.";

    CRunCtrlView();
    ~CRunCtrlView() override;

    CQuorixDoc* GetDocument() const;

    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;

    BOOL IsInitialised() const { return m_bInitialised; }
    CRunDevTree& GetDeviceTree() { return m_deviceTree; }

    afx_msg void OnAdd();
    afx_msg void OnRemove();
    afx_msg void OnToggle();

protected:
    afx_msg LRESULT OnRenameDevice(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSelectDevice(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRenameGroup(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSelectGroup(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void FillDeviceTree();
    void UpdateToggleText();
    // The current device, after telling the user when there is none; null
    // also (silently) when the project has no devices.
    CBaseDataSrc* CurrentDeviceOrSay();

    CRunDevTree m_deviceTree;
    BOOL m_bInitialised = FALSE;
};
