#pragma once
// The report grid view: a live report shown as one tall grid, with a header
// block (title, content, project, site and note), a chart block (the
// report's strip chart in one merged cell) and a data block (one column per
// report item, one row per record). The data block is virtual: the view
// answers each cell from the report when the grid asks for it and keeps
// nothing per record.
//
// The view also writes the report's outputs: CSV (the grid's texts),
// enhanced metafile (the grid's drawing), PDF and the data archive, for the
// user's commands (export, spreadsheet, send to) and for the automatic
// output message.
//
// The view reads the report's items through CReportPageSource: the report
// document's own columns unless a source was given (tests and benchmarks
// give fixed reports of their own).
//
// Grid layout with n items: row 1-2 the title, 3 content, 4 project, 5
// site, 6 note, 7 empty; 8-9 the "Graph" title, 10 to 5n + 10 the chart
// cell; from D = 5n + 11: the "Data" title (D, D + 1), the column headers
// (D + 2 to D + 5) and one row per record from D + 6. Column 1 the record
// number, 2 the time, 3 to n + 2 the items, n + 3 a note column.

#include "reports/document/ReportOutputDelivery.h"
#include "reports/model/CReportDoc.h"
#include "reports/output/CReportPageSource.h"
#include "widgets/CMyGXGridView.h"

#include <memory>
#include <vector>

class CCtrlSRChart;
class CMirelReportDoc;
class CPDFObj;
class CPrintInfo;
class CReptPdfLayout;
class QImage;

class CMirelReportView : public CMyGXGridView {
    DECLARE_DYNCREATE(CMirelReportView)
public:
    // Commands and the automatic output message of the view.
    static constexpr UINT ID_REPORT_PRINT_SETUP = 32800;
    static constexpr UINT ID_REPORT_EXPORT = 32803;
    static constexpr UINT ID_REPORT_DATA_FONT = 32804;
    static constexpr UINT ID_REPORT_SEND_MAIL = 32810;
    static constexpr UINT ID_REPORT_SEND_FTP = 32815;
    static constexpr UINT ID_REPORT_SEND_FOLDER = 36042;
    static constexpr UINT ID_REPORT_EXPORT_EXCEL = 35999;
    static constexpr UINT ID_FILE_PRINT_DIRECT = 57608;
    static constexpr UINT WM_REPORT_AUTO_OUTPUT = WM_USER + 140;
    // The chart cell's control.
    static constexpr WORD kChartControlId = 113;
    // The print properties' section of the profile.
    static constexpr const char* kPrintPropertiesSection = "Report Print Properties";
    // Layout.
    static constexpr int kHeaderRow = 1;
    static constexpr int kFirstItemColumn = 3;
    static constexpr int kExtraColumns = 3;
    static constexpr int kChartTitleOffset = 0;
    static constexpr int kChartCellOffset = 2;
    // Colours of section titles and column headers.
    static constexpr COLORREF kTitleInterior = RGB(152, 152, 152);
    static constexpr COLORREF kHeaderInterior = RGB(230, 230, 230);
    // The statistics kinds' item flags of the PDF statistics tables:
    // sample count, total, average, maximum, minimum, standard deviation.
    static constexpr int kStatColumnCount = 6;

    // Consecutive items that read one parameter.
    struct CItemGroup {
        int nFirst = 0;
        int nLast = 0;
    };

    CMirelReportView();
    ~CMirelReportView() override;

    CMirelReportDoc* GetDocument() const;
    // Reads the items from source instead of the document's columns; null
    // returns to the document's.
    void SetReportSource(std::unique_ptr<CReportPageSource> pSource);
    // The items as the view reads them; null without a document.
    const CReportPageSource* GetReportSource() const;
    int GetItemCount() const;
    const CReportPageColumn& GetItem(int nItem) const;
    std::vector<CItemGroup> GetItemGroups() const;
    // The largest record count over the items.
    int GetRecordCount() const;
    // 1 in statistics mode (the report shows interval statistics).
    BOOL IsStatMode() const;
    BOOL ShowsGraph() const;
    BOOL ShowsData() const;

    // ---- The view.
    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    void OnDraw(CDC* pDC) override;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;

    // ---- The grid.
    void PrepareGridDC(CDC* pDC, BOOL bPrinting) override;
    BOOL FillCellStyle(ROWCOL nRow, ROWCOL nCol, CGXStyle& style, int nType) const override;
    BOOL StoreCellStyle(ROWCOL nRow, ROWCOL nCol, const CGXStyle& style, int nType) override;
    ROWCOL GetGridRowCount() const override;
    BOOL IsGridRowShown(ROWCOL nRow) const override;
    BOOL IsItemColumn(ROWCOL nCol) const;
    BOOL IsRecordRow(ROWCOL nRow) const;

    void LoadPrintProperties();
    void LayoutSections();
    void BuildGrid();

    // ---- Layout, as computed.
    int GetFirstRecordRow() const { return m_nFirstRecordRow; }
    int GetLastFixedRow() const { return m_nLastFixedRow; }
    int GetChartRow() const { return m_nChartRow; }
    int GetDataRow() const { return m_nDataRow; }
    int GetChartLastOffset() const { return m_nChartLastOffset; }
    int GetChartRows() const { return m_nChartRows; }
    BOOL IsInitialised() const { return m_bInitialised; }
    CCtrlSRChart* GetChart() const { return m_pChart.get(); }
    // The shown text of a data block cell of record k; also what the CSV
    // output writes.
    CString GetRecordText(int nRecord, ROWCOL nCol) const;
    const CString& GetDateTimeFormatText() const { return m_strDateTimeFmt; }
    // "Samples", "Sum", "Avg", "Max", "Min" or "Std" for kinds 0 to 5.
    static CString GetStatKindText(int nKind);
    // The data block as delimited text, whether the grid shows it or not:
    // the statistic kinds' row in statistics mode, then one line a record,
    // from the time column to the note column.
    CString GetDataBlockText(LPCTSTR lpszSeparator) const;

    // ---- File outputs.
    // Writes the report's output format to its automatic output path; the
    // path written, or empty.
    CString WriteReportOutput(BOOL bAutomatic);
    BOOL WriteCsvFile(LPCTSTR lpszPath, BOOL bInteractive);
    BOOL WriteEmfFile(LPCTSTR lpszPath, BOOL bInteractive);
    BOOL PackQDBArchive(LPCTSTR lpszPath, BOOL bInteractive);
    // 1 written, 0 when the writer cannot begin the file.
    int OutputToPDFFile(LPCTSTR lpszPath, CMirelReportDoc* pDoc, BOOL bInteractive);

    // ---- PDF sections.
    void WritePdfSummaryHead(CPDFObj& pdf, CReptPdfLayout& layout);
    void WritePdfStatistics(CPDFObj& pdf, CReptPdfLayout& layout);
    // The number of columns of the statistics tables.
    int WritePdfStatisticsHeader(CPDFObj& pdf, CReptPdfLayout& layout);
    // 0 when a graph had no data.
    int WritePdfGraphs(CPDFObj& pdf, CReptPdfLayout& layout);
    void WritePdfDataTable(CPDFObj& pdf, CReptPdfLayout& layout);
    void WritePdfDataTableHeader(CPDFObj& pdf, CReptPdfLayout& layout);
    void WritePdfItemHeaders(CPDFObj& pdf, CReptPdfLayout& layout);
    void WritePdfFooters(CPDFObj& pdf, CReptPdfLayout& layout);
    CString ExpandPdfFooterTokens(const CString& text, int nPage, int nPageCount) const;
    void DrawPdfPageFrame(CPDFObj& pdf, CReptPdfLayout& layout);

    // The statistics columns of the PDF statistics tables.
    BOOL GetStatColumn(int nKind) const { return m_bStatColumns[nKind]; }
    void SetStatColumn(int nKind, BOOL bShow) { m_bStatColumns[nKind] = bShow; }

    // ---- Commands.
    void OnPrintSetup();
    void OnDataFont();
    void OnExport();
    void OnExportToExcel();
    void OnSendToMail();
    void OnSendToFtp();
    void OnSendToFolder();
    LRESULT OnAutoSendToFolder(WPARAM wParam, LPARAM lParam);

protected:
    DECLARE_MESSAGE_MAP()

private:
    // The cell looks of the three blocks.
    void FillHeaderCell(ROWCOL nRow, ROWCOL nCol, CGXStyle& style) const;
    void FillChartCell(ROWCOL nRow, ROWCOL nCol, CGXStyle& style) const;
    void FillDataCell(ROWCOL nRow, ROWCOL nCol, CGXStyle& style) const;
    void StyleHeaderBlock();
    void StyleChartBlock();
    void StyleDataBlock();
    void ShowChartBlock(BOOL bShow);
    void ShowDataBlock(BOOL bShow);
    void MakeChart();
    void BuildFormatTexts();
    void ApplyReportFont(BOOL bWithColor);
    // The document's columns, made again after the report changed.
    void RefreshDocSource();
    void FillChartReport();
    // Writes the report's output and delivers the file; FALSE when either
    // failed.
    BOOL WriteAndDeliver(BOOL bAutomatic, ReportDestination destination);
    // Draws the whole table (nWidth by nHeight pixels) from the device's
    // top left, with its frame when the print properties want one.
    void DrawGridPicture(CDC* pDC, int nWidth, int nHeight);
    // A picture of the table, scaled down when very large.
    QImage RenderGridPicture(int nWidth, int nHeight);

    std::unique_ptr<CCtrlSRChart> m_pChart;
    // The report's grid parameters, held while the view uses them.
    std::shared_ptr<CGXGridParam> m_pSharedParam;
    std::unique_ptr<CReportPageSource> m_pGivenSource;
    std::unique_ptr<CReportPageSource> m_pDocSource;
    // The live report as the chart reads it (items over the report's own
    // parameters).
    CReportDoc m_chartReport;
    int m_nFirstRecordRow = -1;
    int m_nFirstItemColumn = kFirstItemColumn;
    int m_nLastFixedRow = 0;
    int m_nExtraColumns = kExtraColumns;
    int m_nHeaderRow = kHeaderRow;
    int m_nStatRow = -1;
    int m_nChartRow = 0;
    int m_nDataRow = -1;
    BOOL m_bStatColumns[kStatColumnCount] = {FALSE, FALSE, FALSE, FALSE, FALSE, FALSE};
    BOOL m_bInitialised = FALSE;
    int m_nChartTitleOffset = kChartTitleOffset;
    int m_nChartCellOffset = kChartCellOffset;
    int m_nChartLastOffset = 521;
    int m_nChartRows = 522;
    CString m_strDateFmt;
    CString m_strTimeFmt;
    CString m_strDateTimeFmt;
    // Highlight of values at the item's minimum and maximum.
    BOOL m_bHighlight = FALSE;
    COLORREF m_crHighlight[3] = {RGB(225, 234, 255), RGB(255, 255, 255), RGB(244, 205, 206)};
};
