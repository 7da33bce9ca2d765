#pragma once
// The current-profiler import page: the file format (Aquadopp velocity or
// RDI PD0 files), the auto-import file, and the number of cells, from which
// the column map follows the profiler's fixed record layout: nine header
// parameters, then six for each cell, and on request the magnitude and
// direction of a single integrated cell. The user picks no parameters.

#include "setup/CKiv2_SetupImportPg.h"

class CKiv2_SetupAquadoppImportPg : public CKiv2_SetupImportPg {
    DECLARE_DYNAMIC(CKiv2_SetupAquadoppImportPg)
public:
    enum { IDD = 23261 };
    static constexpr UINT IDS_TITLE = 63081;
    static constexpr UINT IDS_SUBTITLE = 63082;
    static constexpr int IDC_CELLS = 2791;
    static constexpr int IDC_MAGNITUDE_DIRECTION = 2937;
    static constexpr int kDeviceSpecificControls[] = {2792, 2793, 2791};
    static constexpr FileFormat kProfilerFormats[] = {
        {"Nortek Aquadopp profiler velocity binary format", 6, false, false},
        {"RDI PD0 binary format", 7, false, false},
    };
    // The most cells a record of either profiler holds; a larger count is
    // refused rather than building a map of that many columns.
    static constexpr int kMaxCells = 128;

    // The column map's NIDs for that number of cells: the header, then
    // each cell's six.
    static void LayoutNIDs(int nCells, CDWordArray& nids);

    CKiv2_SetupAquadoppImportPg();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void InitPageControls() override;
    std::span<const FileFormat> Formats() const override { return kProfilerFormats; }
    const char* AutoImportFilter() const override;
    const char* AutoImportExt() const override { return "apv"; }
    void ApplyFormat() override;
    void ApplyLibraryArgs() override;
    void SetPageToolTips() override;
    BOOL CheckFormatColumns() override { return TRUE; }

    afx_msg void OnChangeCells();
    afx_msg void OnMagnitudeDirection();
    DECLARE_MESSAGE_MAP()

private:
    // The cell count as last shown or taken: a change of the field's text
    // to anything else is the user's.
    CString m_strCellsShown;
};

class CKiv2_SetupAquadoppImportSht : public CKiv2_SetupImportShtOf<CKiv2_SetupAquadoppImportPg> {
    DECLARE_DYNAMIC(CKiv2_SetupAquadoppImportSht)
public:
    using CKiv2_SetupImportShtOf::CKiv2_SetupImportShtOf;
};
