#pragma once
// The all-devices live view of a project: for every enabled device a header
// line with its name, then one row per parameter with its label and latest
// value, arranged in columns; below the "Time" caption, the time stamp of
// the latest values. Rows are rebuilt as a whole when the devices change
// and refreshed in place when new values arrive.
//
// Each row is identified by a code: the data source's index in the high
// word, and in the low word the parameter's index or, for a header row,
// minus the header's number. The control ids of the row windows limit the
// view to 100 rows; a project that needs more gets no rows.

#include "shell/CParmDisp.h"
#include "widgets/MySECBitmapFormView.h"

#include "platform/afx/CPtrArray.h"
#include "settings/CColorProp.h"

#include <QFont>

class CBaseDataSrc;
class CCmdUI;
class CLabelWnd;
class CParmObj;
class CQuorixDoc;
class CTimeStampData;

class CRunDevAllView : public MySECBitmapFormView {
    DECLARE_DYNCREATE(CRunDevAllView)
public:
    enum { IDD = 23171 };

    // Prototype controls of the template (hidden) and the time labels.
    static constexpr int IDC_LABEL_PROTO = 1668;
    static constexpr int IDC_VALUE_PROTO = 1712;
    static constexpr int IDC_COLUMN_END_PROTO = 1639;
    static constexpr int IDC_HEADER_PROTO = 2385;
    static constexpr int IDC_HIDDEN_BUTTON = 1629;
    static constexpr int IDC_TIME_CAPTION = 1719;
    static constexpr int IDC_TIME_VALUE = 1674;

    // Ids of the row windows: base + row number.
    static constexpr int kLabelIdBase = 1600;
    static constexpr int kValueIdBase = 1700;
    static constexpr int kHeaderIdBase = 1900;
    static constexpr int kMaxRows = 100;

    enum : int {
        kHintSettingsSaved = 1,
        kHintNewData = 2,
        kHintDeviceEnabled = 12,
        kHintFailInterrogation = 13,
        kHintValueColors = 14,
        kHintReadoutsPerColumn = 15,
    };

    static constexpr UINT ID_FILE_PRINT = 57607;
    static constexpr UINT ID_FILE_PRINT_SETUP = 57606;
    static constexpr UINT ID_PAGE_LAYOUT = 32800;

    static constexpr COLORREF kLabelText = RGB(2, 15, 125);
    static constexpr COLORREF kTimeFlaggedText = RGB(255, 0, 0);
    static constexpr COLORREF kDisabledBack = RGB(205, 205, 205);
    static constexpr UINT kLabelFormat = DT_SINGLELINE | DT_VCENTER | DT_LEFT;
    static constexpr UINT kTimeValueFormat = DT_SINGLELINE | DT_VCENTER | DT_RIGHT;
    static constexpr const char* kNoActiveDevices = "No active QualSense";
    static constexpr const char* kNoTimeText = "--/--/---- --:--:--";
    static constexpr const char* kNoValueText = "------";

    // Record status bits that replace the value with a text.
    static constexpr DWORD kStatusEmpty = 1;
    static constexpr DWORD kStatusNoData = 2;
    static constexpr DWORD kStatusSampleError = 4;
    static constexpr DWORD kStatusNotSampled = 8;

    CRunDevAllView();
    ~CRunDevAllView() override;

    CQuorixDoc* GetDocument() const;

    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;

    // Row codes.
    static DWORD MakeParmCode(int nDataSrc, int nParm);
    static DWORD MakeHeaderCode(int nDataSrc, int nHeader);
    static BOOL IsHeaderCode(DWORD dwCode) { return (dwCode & 0x80) != 0 ? TRUE : FALSE; }
    static int DataSrcOfCode(DWORD dwCode) { return static_cast<int>(dwCode >> 16); }
    static int ParmOfCode(DWORD dwCode) { return static_cast<signed char>(dwCode & 0xFF); }

    // Columns for nRows rows with at most nPerColumn rows in a column (12
    // when 0), and the rows each column then holds.
    static void ColumnLayout(int nRows, int nPerColumn, int& nColumns, int& nRowsPerColumn);

    // The text a value window shows for a record of the parameter.
    static CString FormatValueText(const CParmObj& parm, const CTimeStampData& record);

    void BuildRows();
    void ShowValues();

    BOOL IsInitialised() const { return m_bInitialised; }
    const CDWordArray& GetRowCodes() const { return m_rowCodes; }
    const CParmDispPtrArray& GetRows() const { return m_rows; }
    CLabelWnd* GetTimeValue() const { return m_pTimeValue.get(); }
    CLabelWnd* GetTimeCaption() const { return m_pTimeCaption.get(); }
    const CString& GetTimeFormat() const { return m_strTimeFmt; }
    int GetRowsPerColumn() const { return m_nRowsPerColumn; }

protected:
    // The view works only on a project in run mode: one whose start-up
    // sequence has completed.
    virtual BOOL IsRunMode() const;
    // Bit 0 of the data source's flag word asks for the time in red; the
    // data sources keep no such word yet.
    virtual BOOL WantsRedTime(const CBaseDataSrc& dataSrc) const;
    // The project's value colours.
    virtual CColorProp GetValueColors() const;
    // Switches the main frame's instrument tool bar to a page, on this
    // view's project.
    virtual void SetCompanionBarPage(int nPage);

    afx_msg void OnUpdateDisabledWhileActive(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    void CreateFonts();
    void ReadTimeFormat();
    void CreateTimeLabels();
    void CollectRowCodes();
    BOOL CreateRow(int nRow);
    CRect RowRect(int nRow, const CRect& proto) const;
    void SetRowLabels();
    BOOL IsUpdateForShownDevices(LPARAM lHint, CObject* pHint) const;

    CDWordArray m_rowCodes;
    CParmDispPtrArray m_rows;
    QFont m_valueFont;
    QFont m_labelFont;
    QFont m_headerFont;
    CColorProp m_labelColors;
    CRect m_labelRect;
    CRect m_valueRect;
    CRect m_headerRect;
    int m_nColumnWidth = 0;
    int m_nRowHeight = 0;
    int m_nSpaceX = 2;
    int m_nSpaceY = 2;
    int m_nRowsPerColumn = 0;
    std::unique_ptr<CLabelWnd> m_pTimeCaption;
    std::unique_ptr<CLabelWnd> m_pTimeValue;
    CString m_strTimeFmt;
    BOOL m_bInitialised = FALSE;
};
