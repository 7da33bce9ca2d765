#pragma once
// What the project knows about one parameter of a device beyond its live
// values: the NID its data are stored in and the NID it is shown in, its
// decimals, custom names and units, a linear translation of raw values, the
// data-flag rules, display properties, export texts and a few marks kept
// with the project.
//
// A NID names a parameter group (high 16 bits) and one of its units (low 16
// bits); names, units and the calibratable mark come from the parameter
// library.
//
// Archive (version 15): version; data NID; status; header code (1 byte);
// precision; view flags; display properties; allow calibrate; first time;
// post time; custom texts flag and the four custom texts; offset a, scale b;
// enabled; display NID; unique id; data flags; NDBC text 1; custom column
// flag and name; NDBC texts 2 and 3; CAP texts 1 to 3. Older versions lack
// the later items; each gets the default its loader names.

#include "datasrc/CParmFlgArray.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"
#include "settings/CDisplayProp.h"

#include <memory>

class CParmData;
class CBaseDataSrc;
class CStringArray;
class CTimeStampData;

class CParmObj : public CObject {
    DECLARE_SERIAL(CParmObj)
public:
    static constexpr int Version = 15;
    static constexpr BYTE DefaultHeaderCode = 7;
    static constexpr int DefaultPrecision = 2;
    // The database column name is cut to this many characters when used.
    static constexpr int MaxColumnNameLength = 32;
    // View flag: the parameter is shown in the project's chart view.
    static constexpr int ViewInChart = 0x1;
    static constexpr int ExportTextCount = 3;

    CParmObj();
    // A parameter whose first and post times start at defaultFirstTime, as
    // DefaultFirstTime gave it to the caller: a record of many parameters
    // asks for it once.
    explicit CParmObj(CTime defaultFirstTime);
    ~CParmObj() override;

    CParmObj(const CParmObj&) = delete;
    CParmObj& operator=(const CParmObj&) = delete;

    // Reading refuses versions outside 1 to 15 with a bad-schema archive
    // error. After any load the post time is -1.
    void Serialize(CArchive& ar) override;

    // The first time and the post time before any load: 1 March 2004
    // 00:00:00 local time.
    static CTime DefaultFirstTime();

    // Links to the data source that holds the parameter and to the parameter
    // source's live values at the same position; neither is owned.
    CBaseDataSrc* GetOwner() const { return m_pOwner; }
    void SetOwner(CBaseDataSrc* pOwner) { m_pOwner = pOwner; }
    CParmData* GetParmData() const { return m_pParmData; }
    void SetParmData(CParmData* pParmData) { m_pParmData = pParmData; }
    int GetPosition() const { return m_nPos; }
    void SetPosition(int nPos) { m_nPos = nPos; }
    // The position in the data source's list, renumbered on every insert
    // and removal.
    int GetListIndex() const { return m_nPos; }

    // NIDs. The data NID names the stored data (data files and database
    // columns); the display NID the unit the parameter is shown in.
    DWORD GetDevParmNID() const { return m_dwNID; }
    void SetDevParmNID(DWORD dwNID) { m_dwNID = dwNID; }
    DWORD GetParmNID() const { return m_dwDispNID; }
    void SetParmNID(DWORD dwNID) { m_dwDispNID = dwNID; }
    // Keeps a run-time copy of the display NID, shows the data in the data
    // NID's unit, and takes the kept copy back.
    void SaveDisplayNID() { m_dwSavedDispNID = m_dwDispNID; }
    void ResetDisplayNID() { m_dwDispNID = m_dwNID; }
    void RestoreDisplayNID() { m_dwDispNID = m_dwSavedDispNID; }
    // Whether the data NID is a direction (groups 48, 50 and 196).
    BOOL IsDirection() const;

    // Names and units: the custom texts when they are on, else the parameter
    // library's texts of the display NID (empty for a NID it does not hold).
    CString GetLongName() const;
    CString GetShortName() const;
    CString GetLongUnit() const;
    CString GetShortUnit() const;
    // The same for the data NID.
    CString GetDataLongName() const;
    CString GetDataLongUnit() const;
    // The name, then " (unit)" when the unit text is not empty.
    CString GetNameUnit() const;
    CString GetShortNameUnit() const;
    // The data source's name with its device id ("%s [%d]"); empty while
    // the parameter has no data source.
    CString GetDataSrcNameWithID() const;
    // The long name and unit with the micro sign and the superscripts two
    // and three written "u", "2" and "3", for names other systems read.
    CString GetPrintableName() const;
    CString GetPrintableUnit() const;
    // The printable name, then " (unit)" when the printable unit is not
    // empty.
    CString GetPrintableNameUnit() const;
    CString GetDataNameUnit() const;
    // Empties the array, then adds one long unit name per unit of the data
    // NID's group, in unit order; the display unit as GetLongUnit gives it.
    void GetDisplayUnitList(CStringArray& units) const;

    // The raw value through a + b·x; a direction is rounded to whole
    // degrees and brought into 0 to 359.
    double TranslateValue(double x) const;
    // Tests every data-flag rule in order and sets the status bit of each
    // one that matches; bits already set stay set. Returns the number of
    // rules.
    int ApplyDataFlags(CTimeStampData& sample) const;
    // The first rule with the data flag, or null.
    CParmFlg* FindDataFlag(int nDataFlag) const;
    CParmFlgArray& GetDataFlags() { return m_DataFlags; }
    const CParmFlgArray& GetDataFlags() const { return m_DataFlags; }
    CParmFlgArray& GetParmFlgArray() { return m_DataFlags; }

    // The latest sample of the live values; null while the parameter is not
    // bound to them.
    const CTimeStampData* GetLastRec() const;
    // The newest sample of the live values' ring, which the data storage
    // logs; a not-valid record while the parameter is not bound to them.
    CTimeStampData GetLatestSample() const;
    // Whether one of the parameter's alarms is active: of any level (the
    // run views' alarm colours), of level 0 (an alarm) or of level 1 (an
    // alert). A parameter not bound to its live values has none.
    BOOL IsInAlarm() const { return HasActiveAlarmOfLevel(kAnyAlarmLevel); }
    BOOL IsAlarmActive() const { return IsInAlarm(); }
    BOOL HasActiveAlarm() const { return HasActiveAlarmOfLevel(kAlarmLevel); }
    BOOL HasActiveAlert() const { return HasActiveAlarmOfLevel(kAlertLevel); }
    // The data source's consecutive-failure count while it is enabled; -1
    // when it is disabled or the parameter has no data source.
    int GetDataSrcFailCount() const;

    // The parameter's own display settings, made from the defaults on first
    // use. Nearly every parameter keeps the defaults, so a parameter read from
    // a file holds them only where they differ: a large project would
    // otherwise hold more than a kilobyte of identical settings per parameter.
    // Parameters read one after another with the same settings (other than
    // the defaults) share one copy until one of them is changed here.
    CDisplayProp& GetDisplayProp();
    const CDisplayProp& GetDisplayProp() const { return HeldDisplayProp(); }

    int GetPrecision() const { return m_nPrecision; }
    void SetPrecision(int nPrecision) { m_nPrecision = nPrecision; }
    BYTE GetHeaderCode() const { return m_byHeaderCode; }
    void SetHeaderCode(BYTE byCode) { m_byHeaderCode = byCode; }
    int GetViewFlags() const { return m_nViewFlags; }
    void SetViewFlags(int nFlags) { m_nViewFlags = nFlags; }
    BOOL CanCalibrate() const { return m_bCanCalibrate; }
    void SetCanCalibrate(BOOL bCan) { m_bCanCalibrate = bCan; }
    // 1 when the data source's last acquisition succeeded, 0 when it failed.
    int GetStatus() const { return m_nStatus; }
    void SetStatus(int nStatus) { m_nStatus = nStatus; }
    BOOL IsLastAcquisitionGood() const { return m_nStatus != 0; }
    CTime GetFirstTime() const { return m_FirstTime; }
    void SetFirstTime(CTime time) { m_FirstTime = time; }
    CTime GetPostTime() const { return m_PostTime; }
    void SetPostTime(CTime time) { m_PostTime = time; }
    // The post time kept aside while one document goes to the web data
    // service, and put back when that post fails.
    void SavePostTime() { m_SavedPostTime = m_PostTime; }
    void RestorePostTime() { m_PostTime = m_SavedPostTime; }

    BOOL IsCustomText() const { return m_bCustomText; }
    void SetCustomText(BOOL bCustom) { m_bCustomText = bCustom; }
    void SetLongName(const CString& text) { SetOwnText(&OwnTexts::longName, text); }
    void SetShortName(const CString& text) { SetOwnText(&OwnTexts::shortName, text); }
    void SetLongUnit(const CString& text) { SetOwnText(&OwnTexts::longUnit, text); }
    void SetShortUnit(const CString& text) { SetOwnText(&OwnTexts::shortUnit, text); }
    const CString& GetCustomLongName() const { return OwnText(&OwnTexts::longName); }
    const CString& GetCustomShortName() const { return OwnText(&OwnTexts::shortName); }
    const CString& GetCustomLongUnit() const { return OwnText(&OwnTexts::longUnit); }
    const CString& GetCustomShortUnit() const { return OwnText(&OwnTexts::shortUnit); }

    BOOL IsCustomColumn() const { return m_bCustomColumn; }
    void SetCustomColumn(BOOL bCustom) { m_bCustomColumn = bCustom; }
    // The column name as the user gave it, and as the database uses it.
    const CString& GetCustomColumnName() const { return OwnText(&OwnTexts::columnName); }
    CString GetColumnName() const;
    void SetColumnName(const CString& name) { SetOwnText(&OwnTexts::columnName, name); }

    void GetCoefficients(double& a, double& b) const
    {
        a = m_dA;
        b = m_dB;
    }
    void SetCoefficients(double a, double b)
    {
        m_dA = a;
        m_dB = b;
    }

    BOOL IsEnabled() const { return m_bEnabled; }
    void SetEnabled(BOOL bEnabled) { m_bEnabled = bEnabled; }
    int GetUniqueID() const { return m_nUniqueID; }
    void SetUniqueID(int nID) { m_nUniqueID = nID; }

    // Export texts, numbered 1 to 3; other numbers give an empty text and
    // change nothing.
    CString GetNDBCText(int n) const;
    void SetNDBCText(int n, const CString& text);
    CString GetCAPText(int n) const;
    void SetCAPText(int n, const CString& text);

private:
    static constexpr int kAnyAlarmLevel = -1;
    static constexpr int kAlarmLevel = 0;
    static constexpr int kAlertLevel = 1;
    BOOL HasActiveAlarmOfLevel(int nLevel) const;

    // The export texts, held only once one is set: nearly no parameter has
    // one, and six empty strings in each would be a fifth of its size.
    struct ExportTexts {
        CString ndbc[ExportTextCount];
        CString cap[ExportTextCount];
    };
    // The custom name and unit texts and the export column's name, held
    // only once one is not empty, for the same reason.
    struct OwnTexts {
        CString longName;
        CString shortName;
        CString longUnit;
        CString shortUnit;
        CString columnName;
    };
    // An empty text while none is held.
    const CString& OwnText(CString OwnTexts::*text) const;
    void SetOwnText(CString OwnTexts::*text, const CString& value);
    // Holds the texts, or none when all are empty.
    void HoldOwnTexts(OwnTexts texts);

    // Text n (1 to 3) of a set, made held when none were; null for another n.
    CString* WritableExportText(CString (ExportTexts::*set)[ExportTextCount], int n);

    void Store(CArchive& ar);
    // Reads a record; every item the stored version lacks gets its default,
    // whatever the object held before.
    void Load(CArchive& ar);
    CDisplayProp& HeldDisplayProp() const;
    void LoadDisplayProp(CArchive& ar);
    void LoadCustomTexts(CArchive& ar, int nVersion);
    void LoadExportTexts(CArchive& ar, int nVersion);

    CBaseDataSrc* m_pOwner = nullptr;
    CParmData* m_pParmData = nullptr;
    mutable std::shared_ptr<CDisplayProp> m_pDisplayProp;
    int m_nPos = -1;
    DWORD m_dwNID = 0;
    DWORD m_dwDispNID = 0;
    int m_nPrecision = DefaultPrecision;
    BYTE m_byHeaderCode = DefaultHeaderCode;
    int m_nViewFlags = 0;
    BOOL m_bCanCalibrate = FALSE;
    int m_nStatus = 0;
    CTime m_FirstTime;
    CTime m_PostTime;
    CTime m_SavedPostTime;
    BOOL m_bCustomText = FALSE;
    BOOL m_bCustomColumn = FALSE;
    std::unique_ptr<OwnTexts> m_pOwnTexts;
    double m_dA = 0.0;
    double m_dB = 1.0;
    BOOL m_bEnabled = TRUE;
    int m_nUniqueID = 0;
    CParmFlgArray m_DataFlags;
    DWORD m_dwSavedDispNID = 0;
    std::unique_ptr<ExportTexts> m_pExportTexts;
};
