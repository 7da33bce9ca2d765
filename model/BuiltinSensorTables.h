#pragma once
// Sensors that a logger can hold but the device library file does not
// describe: rain gauges, SDI-12, RS-232 and Modbus sensors, copied into the
// device catalogue as records when it loads, and the millivolt sensor
// profiles and per-device-type detection texts, read in place. The rows
// follow the order in which the sensor-adding dialogs list them.

#include "core/CMyArrays.h"
#include "core/COwnedPtrArray.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

class CRainGaugeDev {
public:
    int m_nID = 0;
    CString m_strName;
    CString m_strDesc;
    int m_nUnit = 0; // 0 millimetres, 1 inches
    double m_fResolution = 0.0;
};

class CSDI12Dev {
public:
    WORD m_wID = 0; // the sensor kind; several rows may share it
    CString m_strName;
    CString m_strDesc;
    CMyDWordArray m_ParmNIDs;
};

class CRS232Dev {
public:
    WORD m_wID = 0;
    CString m_strName;
    CString m_strDesc;
    int m_nPwrChannel = 0; // index into the logger's switched-power list
    int m_nPwrDuration = 0; // seconds
    int m_nAux = 0;
    CMyDWordArray m_ParmNIDs;
};

class CModbusDev {
public:
    WORD m_wID = 0;
    CString m_strName;
    CString m_strDesc;
    int m_nPwrChannel = 0;
    int m_nPwrDuration = 0;
    int m_nAux = 0;
    int m_nDataType = 0; // index into the Modbus dialog's data-type list
    int m_nFunction = 3; // 3 or 4
    int m_nBaseReg = 0;
    int m_nSlaveAddr = 1; // 1 to 247
    int m_nBaudCode = 0;
    int m_nFrameCode = 0;
    int m_nTimeoutMs = 0;
    CMyDWordArray m_ParmNIDs;
};

class CRainGaugeDevPtrArray : public COwnedPtrArray<CRainGaugeDev> {};
class CSDI12DevPtrArray : public COwnedPtrArray<CSDI12Dev> {};
class CRS232DevPtrArray : public COwnedPtrArray<CRS232Dev> {};
class CModbusDevPtrArray : public COwnedPtrArray<CModbusDev> {};

// Fill the arrays with one new record per compiled row, in table order,
// after deleting what they held.
void BuildRainGaugeTable(CRainGaugeDevPtrArray& table);
void BuildSDI12Table(CSDI12DevPtrArray& table);
void BuildRS232Table(CRS232DevPtrArray& table);
void BuildModbusTable(CModbusDevPtrArray& table);

// A millivolt sensor: two calibration points map the input in mV onto the
// value of one parameter.
struct CmVSensorProfile {
    DWORD dwID;
    const char* pszName; // null ends the table
    const char* pszDesc;
    int nRangeFlag; // 1: needs an analog channel from position 16 on
    DWORD dwParmNID;
    double fPoint1mV;
    double fValue1;
    double fPoint2mV;
    double fValue2;
    int nPwrChannel;
    int nPwrDuration;
    int nAux1;
    int nAux2;
};

// Row i of the millivolt table (the caller passes an index the combo box
// gave it); GetmVSensorProfileCount excludes the end row.
const CmVSensorProfile& GetmVSensorProfile(int nIndex);
int GetmVSensorProfileCount();

// Kinds of device-type text.
enum DevTypeTextKind : int {
    DEVTYPE_TEXT_SHORTNAME = 0,
    DEVTYPE_TEXT_CAPTION = 1,
    DEVTYPE_TEXT_MESSAGE = 2,
    DEVTYPE_TEXT_NOTDETECTED = 3,
};

// The row of a device type in the text table, or -1. The last answer is
// remembered, so asking for the same type again does not search.
int FindDevTypeIndex(int nDevType);
// How many searches FindDevTypeIndex has made (for the cache's tests).
int GetDevTypeSearchCount();
// The text of a device type by kind; empty when the type is not listed or
// has no such text.
CString GetDevTypeText(int nDevType, int nKind);

// Fills a combo box (ResetContent, AddString, SetItemData) with the names of
// the millivolt profiles, each with its row index as item data. FALSE when
// the combo box refuses an entry.
template <class TCombo>
BOOL FillmVSensorCombo(TCombo& combo)
{
    combo.ResetContent();
    for (int i = 0; i < GetmVSensorProfileCount(); ++i) {
        const int nItem = combo.AddString(GetmVSensorProfile(i).pszName);
        if (nItem < 0 || combo.SetItemData(nItem, static_cast<DWORD_PTR>(i)) < 0)
            return FALSE;
    }
    return TRUE;
}
