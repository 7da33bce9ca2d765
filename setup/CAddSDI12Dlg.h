#pragma once
// "Add SDI-12 Sensor": a sensor of the device library's SDI-12 list, its
// address (one digit), and either its parameters (chosen in the picker) or
// its arguments, by the sensor's type:
// - type 0 (generic): the user's own parameter list, kept while another
//   sensor is chosen;
// - type 2 (wind, averaged in the sensor): four wind arguments, no picker;
// - types 9 and 10 (weather transmitters): two wind arguments, the picker
//   over the weather parameters, "Measure total rain" and "Sensor offline";
// - any other type: the sensor's own parameters, no picker.
// Unlike the other parameter dialogs, an added group leaves the available
// list, group 0 too. Enter and Escape leave the dialog open.

#include "setup/CSelParmPickerDlg.h"

class CComboBox;
class CSDI12Dev;

class CAddSDI12Dlg : public CSelParmPickerDlg {
    DECLARE_DYNAMIC(CAddSDI12Dlg)
public:
    enum { IDD = 23132 };
    static constexpr int IDC_SENSOR = 2219;
    static constexpr int IDC_ADDRESS = 1319;
    static constexpr int IDC_AVAILABLE_LABEL = 1324;
    static constexpr int IDC_HELP_TEXT = 1175;
    static constexpr int ArgCount = 4;
    static constexpr int kArgLabelIDs[ArgCount] = {2220, 2222, 2224, 2226};
    static constexpr int kArgEditIDs[ArgCount] = {2221, 2223, 2225, 2227};
    static constexpr int IDC_OPTION1 = 2284;
    static constexpr int IDC_OPTION2 = 2285;

    // Sensor types that take arguments.
    static constexpr WORD kTypeGeneric = 0;
    static constexpr WORD kTypeWindAverage = 2;
    static constexpr WORD kTypeWeatherRain = 9;
    static constexpr WORD kTypeWeatherHail = 10;

    // The parameters a weather transmitter can give, in the order its
    // sensor reports them, as (group, unit).
    static constexpr WORD kWeatherNIDs[][2] = {{52, 0}, {48, 0}, {54, 0},  {51, 2},  {47, 2},
                                              {53, 2}, {38, 1}, {40, 0},  {41, 2},  {45, 2},
                                              {199, 0}, {97, 2}, {416, 1}, {418, 0}, {417, 1}};
    // Rain in group 45 is the amount since the last reading; the total
    // rain is the same unit in group 46.
    static constexpr WORD kRainGroup = 45;
    static constexpr WORD kTotalRainGroup = 46;

    static constexpr const char* kInvalidAddressMessage =
        "Invalid SDI-12 address.  SDI-12 address must be from 0 to 9.";
    static constexpr const char* kNoSensorEntryMessage = "Fail referencing SDI-12 device lib.";

    explicit CAddSDI12Dlg(CWnd* pParent = nullptr);

    CString m_strAddress;
    double m_fArgs[ArgCount] = {0, 0, 0, 0};
    int m_bOption1 = 0; // "Measure total rain" for the weather transmitters
    int m_bOption2 = 0; // "Sensor offline" for the weather transmitters
    WORD m_wSensorType = 0;
    int m_nSensorIndex = 0;
    LONG m_lSampleInterval = 0; // seconds
    int m_bSensorOffline = 0;
    // The generic sensor's list while another sensor is chosen.
    CMyDWordArray m_CustomNIDs;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnOKButton();
    afx_msg void OnSelChangeSensor();

    DECLARE_MESSAGE_MAP()

private:
    CComboBox& SensorCombo() const;
    const CSDI12Dev* SelectedSensor() const;
    // Takes the selected sensor's parameters, groups and arguments.
    void ApplySensor();
    void LoadSensorGroups(WORD wType);
    // Captions and values of the arguments by type; how many are shown and
    // whether the picker is.
    void ConfigureArguments(WORD wType, int& nArgs, bool& bPicker);
    void ShowPicker(bool bShow);
    BOOL CheckAddress();
    BOOL CheckWindAverageArgs();
    BOOL CheckWeatherArgs();
    // Keeps the weather parameters whose groups were chosen, with their
    // table units; rain becomes total rain when it is measured so.
    void RebuildWeatherNIDs();

    // The sensor whose parameters the lists show; -1 before the first.
    int m_nAppliedSensor = -1;
    bool m_bPickerShown = true;
};
