#pragma once
// The run-mode device view of a project window: which device of the site
// tree is selected, the latest value of each of its parameters with the
// unit (in the alarm colours while one of its alarms is active), the time
// of the latest sample, and the command buttons to interrogate (or import,
// or read once), set up, schedule, calibrate a parameter and switch live
// data on and off. The project document owns the selection, the devices and
// every operation; the view presents them and forwards the user's commands.
// It learns of changes through the document's update hints.

#include "shell/MyCug.h"
#include "widgets/CMyStatic.h"
#include "widgets/MySECBitmapFormView.h"

#include "platform/ui/CMenu.h"

#include <QFont>

class CBaseDataSrc;
class CColorProp;
class CParmObj;
class CQuorixDoc;
class CTimeStampData;
class QWidget;

class CRunDevOpView : public MySECBitmapFormView {
    DECLARE_DYNCREATE(CRunDevOpView)
public:
    enum { IDD = 23207 };

    // Controls of the form.
    static constexpr int IDC_LIVE_DATA = 1372;
    static constexpr int IDC_VIEW_REPORT = 1373;
    static constexpr int IDC_DEPLOY = 1374;
    static constexpr int IDC_INTERROGATE = 1635;
    static constexpr int IDC_CALIBRATE = 1637;
    static constexpr int IDC_SETUP = 1662;
    static constexpr int IDC_SCHEDULE = 1663;
    static constexpr int IDC_DATA_GRID = 2538;
    static constexpr int IDC_BACK_FRAME = 2541;
    static constexpr int IDC_CMD_PANEL = 2543;
    static constexpr int IDC_TIME_PANEL = 2544;
    static constexpr int IDC_LABEL_PANEL = 2545;

    // Menu commands the view answers.
    static constexpr UINT ID_PROJECT_INTERROGATE = 36105;
    static constexpr UINT ID_FILE_IMPORT = 36107;
    static constexpr UINT ID_DEPLOY_DEVICE = 36324;
    static constexpr UINT ID_FILE_PRINT = 57607;
    static constexpr UINT ID_FILE_PRINT_SETUP = 57606;
    static constexpr UINT ID_PAGE_LAYOUT = 32800;
    // One calibration command per parameter index.
    static constexpr UINT ID_CALIBRATE_FIRST = 34400;
    static constexpr UINT ID_CALIBRATE_LAST = 34655;
    static constexpr int kMaxCalibrateParms = static_cast<int>(ID_CALIBRATE_LAST - ID_CALIBRATE_FIRST + 1);
    // The instrument tools bar (Edit, and View > Instrument Tools).
    static constexpr UINT ID_EDIT_INSTRUMENT_BAR = 36250;
    static constexpr UINT ID_VIEW_INSTRUMENT_TOOLS = 36175;

    // Update hints the view answers beyond the document's named ones.
    enum : int {
        kHintSelectedDevice = 4,
        kHintDeviceRefresh = 8,
        kHintValueColors = 14,
        kHintDisplaySetting = 15,
    };

    // Colours of the panels and of disabled rows and emptied rows.
    static constexpr COLORREF kPanelText = 0x7D0F02;
    static constexpr COLORREF kPanelBack = 0xFFFFFF;
    static constexpr COLORREF kDisabledBack = 0xCDCDCD;
    static constexpr COLORREF kEmptiedValueBack = 0xE0FFFF;
    // Device types with a view of their own or no calibration.
    static constexpr DWORD kDevTypeDorevor = 0x10880;
    static constexpr DWORD kDevTypeOttPluvio = 0x10184;
    static constexpr DWORD kDevTypeOttLogoSens = 0x10185;
    // The grid keeps at least one parameter's name and unit rows in sight
    // when the window is too small for the whole form.
    static constexpr int kLeastGridRows = 2;

    CRunDevOpView();
    ~CRunDevOpView() override;

    CQuorixDoc* GetDocument() const;

    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    // Becoming active shows the instrument tool bar's page for this project.
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // Command handlers.
    void OnInterrogate();
    void OnLiveData();
    void OnImport();
    void OnCalibrateParm(UINT nID);
    // The Calibrate button: its menu of the device's calibratable
    // parameters.
    void OnCalibrateMenu();
    void OnViewReport();
    void OnDeploy() {}
    // Shows the main frame's instrument tool bar when hidden, hides it when
    // shown; the Edit button is checked while it shows.
    void OnToggleInstrumentBar();
    void OnUpdateToggleInstrumentBar(CCmdUI* pCmdUI);
    LRESULT OnUnitChoice(WPARAM wParam, LPARAM lParam);

    // What the view shows, for the document's other windows and tests.
    BOOL IsInitialised() const { return m_bInitialised; }
    int GetShownParmCount() const { return m_nShownParms; }
    MyCug& GetGrid() { return m_grid; }
    CMenu& GetCalMenu() { return m_calMenu; }
    const CString& GetDateTimeFormat() const { return m_strDateTimeFmt; }

    // The routines of the view; each works on the given data source, or
    // the document's current one when none is given, and does nothing
    // without one.
    void UpdateDeviceLabel(CBaseDataSrc* pDataSrc = nullptr);
    void FillParmRows(CBaseDataSrc* pDataSrc = nullptr);
    void UpdateValues(CBaseDataSrc* pDataSrc = nullptr);
    void UpdateValueColors(CBaseDataSrc* pDataSrc = nullptr);
    void UpdateButtonsForKind(CBaseDataSrc* pDataSrc = nullptr);
    void RebuildCalMenu(CBaseDataSrc* pDataSrc = nullptr);
    void RefreshDevice(CBaseDataSrc* pDataSrc = nullptr);
    void RefreshLabelAndMenu(CBaseDataSrc* pDataSrc = nullptr);

    // The text a value cell shows for a sample of the parameter (without
    // the leading blank).
    static CString FormatValueText(const CParmObj& parm, const CTimeStampData& sample);
    // The data-flag code of a status word: the lowest of bits 0-7 set, or
    // -1 when none of them is.
    static int StatusFlagCode(DWORD dwStatus);

protected:
    // Whether Shift is held now; the interrogation then asks its time
    // window first.
    virtual BOOL IsShiftHeld() const;

    DECLARE_MESSAGE_MAP()

private:
    CBaseDataSrc* DataSrcOrCurrent(CBaseDataSrc* pDataSrc) const;
    void CreatePanelFonts();
    void AttachGrid();
    void SubclassPanels();
    void LayoutControls();
    void FitFormToWindow();
    void GiveGridRowTheRest(QWidget* grid);
    // The colour set of a row: the document's value colours, or black on
    // grey for a disabled device or parameter.
    void RowColors(const CBaseDataSrc& dataSrc, const CParmObj& parm, CColorProp& colors) const;
    void FillUnitCell(const CParmObj& parm, int nParm);
    void ClearRowsFrom(int nFirst);
    void SetButtonText(int nID, LPCTSTR text);
    void EnableButton(int nID, BOOL bEnable);
    void OnLiveDataSwitched(BOOL bOn);

    BOOL m_bInitialised = FALSE;
    CString m_strDateTimeFmt;
    CMenu m_calMenu;
    MyCug m_grid;
    QFont m_labelFont;
    QFont m_timeFont;
    int m_nShownParms = 0;
    CMyStatic m_timePanel;
    CMyStatic m_labelPanel;
    CMyStatic m_cmdPanel;
};
