#pragma once
// The file import page: the file format, the date, time and hour layout of
// its records, the auto-import file and what happens to it afterwards, and
// the column map (Quick Add appends a fixed run of data columns; Load, for
// the laboratory formats, the compounds of the laboratory configuration).
// Finish checks that the map can give time stamps for the format.

#include "core/ui/CBrowseEdits.h"
#include "setup/CKiv2_SetupImportBasePg.h"
#include "setup/CKiv2_SetupImportShtOf.h"

#include <span>

class CKiv2_SetupImportPg : public CKiv2_SetupImportBasePg {
    DECLARE_DYNAMIC(CKiv2_SetupImportPg)
public:
    enum { IDD = 23219 };
    static constexpr UINT IDS_TITLE = 63028;
    static constexpr UINT IDS_SUBTITLE = 63029;
    static constexpr int IDC_FORMAT = 2555;
    static constexpr int IDC_AUTO_IMPORT_FILE = 2388;
    static constexpr int IDC_LEAVE_FILE = 2383;
    static constexpr int IDC_DATE_MDY = 2380;
    static constexpr int IDC_TIME_HMS = 2381;
    static constexpr int IDC_HOUR_AMPM = 2382;
    static constexpr int IDC_QUICK_ADD = 999;
    static constexpr int IDC_LOAD = 2602;
    static constexpr int kDateTimeControls[] = {2562, 2563, 2558, 2380, 1302, 1303, 1304, 2381, 1306, 1307, 2382, 1309};

    // The file formats in drop-down order.
    struct FileFormat {
        const char* text;
        int nCode;
        bool bDateTime; // the date, time and hour layouts apply
        bool bLoad;     // a laboratory format: Load is offered
    };
    static constexpr FileFormat kFormats[] = {
        {"Comma separated value format", 1, true, false}, {"CSI array base format", 2, false, false},
        {"Tab separated value format", 5, true, false},   {"Labnetix Chromeleon", 8, false, true},
        {"Labnetix CMS5000", 9, false, true},              {"Labnetix Agilent GCMS", 10, false, true},
    };
    // The laboratory configuration Load reads, in the Users folder.
    static constexpr const char* kLabConfigFile = "Labnetix_GCMS2_cfg.xml";

    // The Quick Add columns, in order: unit 0 of groups 500-531, 550-599
    // and 750-896.
    static int QuickAddNIDs(CDWordArray& nids);

    CKiv2_SetupImportPg();

protected:
    CKiv2_SetupImportPg(UINT nIDTemplate, UINT nIDHeaderTitle, UINT nIDHeaderSubTitle,
                        const CRuntimeClass* pSheetClass);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void InitPageControls() override;
    bool KeepsAddedGroups() const override;
    BOOL ValidatePageSettings() override;

    // The format list and the layout it enables; the profiler page has its
    // own.
    virtual std::span<const FileFormat> Formats() const { return kFormats; }
    // The browse dialog's filter and default extension of the auto-import
    // file.
    virtual const char* AutoImportFilter() const;
    virtual const char* AutoImportExt() const { return "csv"; }
    virtual void ApplyFormat();
    virtual void ApplyLibraryArgs();
    virtual void SetPageToolTips();
    // The format checks of Finish on the column map.
    virtual BOOL CheckFormatColumns();
    // FALSE when the user keeps automatic import wanted without a file.
    BOOL ConfirmAutoImportFile();
    void FillFormats();
    void SelectFormat(int nCode);
    const FileFormat* SelectedFormat() const;

    afx_msg void OnSelChangeFormat();
    afx_msg void OnQuickAdd();
    afx_msg void OnLoad();
    DECLARE_MESSAGE_MAP()

    CMyBrowserFileEdit m_autoImportEdit;
    int m_nFormatSel = -1;

private:
    BOOL CheckCSIColumns();
};

class CKiv2_SetupImportSht : public CKiv2_SetupImportShtOf<CKiv2_SetupImportPg> {
    DECLARE_DYNAMIC(CKiv2_SetupImportSht)
public:
    using CKiv2_SetupImportShtOf::CKiv2_SetupImportShtOf;
};
