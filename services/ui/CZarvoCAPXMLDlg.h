#pragma once
// "Zarvo CAP XML Setup": the CAP settings of a report (the fields of the
// alert's source, sender and area) and the sensor name and unit that each
// report parameter gives its headline line. The caller fills the report's
// values and one row per report parameter, runs the dialog and takes the
// values back on OK.

#include "platform/afx/CString.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CDialog.h"

#include <vector>

class CZarvoCAPXMLDlg : public CDialog {
public:
    enum { IDD = 23294 };
    enum {
        IDC_PARM_LIST = 1021,
        IDC_PROJECT_ID = 2963,
        IDC_SENDER = 2964,
        IDC_LATITUDE = 2965,
        IDC_LONGITUDE = 2966,
        IDC_INSTRUMENT_TYPE = 2967,
        IDC_USER_DEFINED = 2968,
        IDC_SENSOR_NAME = 2969,
        IDC_STREAM_ID = 2970,
        IDC_SENSOR_UNIT = 2972,
    };

    explicit CZarvoCAPXMLDlg(CWnd* pParentWnd = nullptr);

    // The report's values.
    CString m_strProjectID;
    CString m_strStreamID;
    CString m_strUserDefined;
    CString m_strInstrumentType;
    double m_dLatitude = 0.0;
    double m_dLongitude = 0.0;
    CString m_strSender;
    // One entry per report parameter, in report order, all of one length.
    std::vector<CString> m_ParmTexts;
    std::vector<CString> m_SensorNames;
    std::vector<CString> m_SensorUnits;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    afx_msg void OnSelchangeParmList();
    DECLARE_MESSAGE_MAP()

private:
    void FillParmList();
    // Stores the edit fields into the row they showed and shows the
    // selected row's (the controls already read).
    void ShowSelectedRow();

    CListBox m_ParmList;
    // The edit fields of the row they show (m_nRow, -1 before the first).
    CString m_strSensorName;
    CString m_strSensorUnit;
    int m_nRow = -1;
};
