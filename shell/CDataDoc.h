#pragma once
// A single monthly data file opened on its own: a read-only document that
// reads every record of the file and offers them as chart points, value
// against time, in file order. Nothing of the document is ever saved and
// an empty one cannot be made. The value axis spans the readings from the
// lowest to the highest with a small margin (a flat series a small band
// around its value); a file without readings keeps 0 to 100.
//
// A file that cannot be opened or whose headers do not check out is not
// shown: the open fails with a message that names the file and the cause.
// A record cut short at the end of the file ends the reading; the points
// before it stay and the status bar says the tail was left out.

#include "platform/afx/CTime.h"
#include "platform/ui/CDocument.h"

#include <memory>
#include <vector>

class CDataFile;

class CDataDoc : public CDocument {
    DECLARE_DYNCREATE(CDataDoc)
public:
    // The document's "Graph Scale" command.
    static constexpr UINT ID_GRAPH_SCALE = 32861;
    static constexpr double kDefaultGraphMax = 100.0;
    static constexpr double kDefaultGraphMin = 0.0;
    // The colour of the title, the label and the series: blue.
    static constexpr COLORREF kChartColor = RGB(0, 0, 255);

    struct ChartPoint {
        LONG time;   // seconds since 1970
        double value;
    };

    CDataDoc();
    ~CDataDoc() override;

    BOOL OnNewDocument() override;
    BOOL OnOpenDocument(LPCTSTR lpszPathName) override;
    void Serialize(CArchive& ar) override;

    const std::vector<ChartPoint>& GetPoints() const { return m_points; }
    // "%s [%d]": the device name and the 16-bit device id of the file.
    const CString& GetChartTitle() const { return m_strChartTitle; }
    // The parameter library's label of the file's parameter NID.
    const CString& GetParmLabel() const { return m_strParmLabel; }
    double GetGraphMax() const { return m_dGraphMax; }
    double GetGraphMin() const { return m_dGraphMin; }
    // The value axis of every view becomes min to max.
    void SetGraphScale(double dMax, double dMin);
    // "Graph Scale": the range dialog over the current limits; OK applies it.
    afx_msg void OnGraphScale();
    // The watermark of the chart's plot area; empty when there is none.
    const CString& GetWatermarkPath() const { return m_strWatermark; }

protected:
    DECLARE_MESSAGE_MAP()

private:
    // The failure's cause for the message, or empty when the file opened.
    CString ReadDataFile(LPCTSTR lpszPathName);
    void ReadRecords();
    void FitGraphScaleToPoints();
    void BuildChartTexts();
    void ReportOpenFailure(LPCTSTR lpszPathName, const CString& cause);

    std::unique_ptr<CDataFile> m_pDataFile;
    double m_dGraphMax = kDefaultGraphMax;
    double m_dGraphMin = kDefaultGraphMin;
    std::vector<ChartPoint> m_points;
    CString m_strChartTitle;
    CString m_strParmLabel;
    CString m_strWatermark;
};
