#pragma once
// The file import source's page: the columns of the file (Edit...), their
// value filters (Filter...), how dates and times read, the file imported
// automatically and what happens to it afterwards. Next wants columns that
// give each record its time: the day, year, hhmm and array number of an
// array-based logger file, or any date or time column of a plain file.

#include "drivers/instruments/import/CGenImportConfig.h"
#include "platform/ui/SECBrowseFileEdit.h"
#include "setup/newdev/CNewDevWizDevPg.h"

class CNewDevWizImportPg : public CNewDevWizDevPg {
    DECLARE_DYNAMIC(CNewDevWizImportPg)
public:
    enum { IDD = 23173 };
    static constexpr int IDC_CSI_ARRAY = 2550;
    static constexpr int IDC_ARRAY_NO = 2549;
    static constexpr int IDC_PARM_LIST = 1021;
    static constexpr int IDC_EDIT_COLUMNS = 1270;
    static constexpr int IDC_FILTER = 1271;
    static constexpr int IDC_DATE_FORMAT = 2380;
    static constexpr int IDC_TIME_FORMAT = 2381;
    static constexpr int IDC_HOUR_FORMAT = 2382;
    static constexpr int IDC_AFTER_IMPORT = 2383;
    static constexpr int IDC_AUTO_IMPORT_FILE = 2388;

    // Columns an array-based logger file needs, and the file formats.
    static constexpr DWORD kNIDDay = 0x2B40000;
    static constexpr DWORD kNIDYear = 0x240003;
    static constexpr DWORD kNIDHourMinute = 0x20004;
    static constexpr DWORD kNIDArrayNo = 0x2B60000;
    static constexpr int kFormatPlain = 1;
    static constexpr int kFormatCSIArray = 2;

    CNewDevWizImportPg();

    CGenImportConfig& GetConfig() { return m_Config; }
    CObject* GetDevConfig() override { return &m_Config; }
    SECBrowseFileEdit& GetAutoImportEdit() { return m_AutoImportEdit; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void LoadPage() override;
    void UpdateLayout() override;
    BOOL CheckPage() override;
    void StorePage() override;
    afx_msg void OnEditColumns();
    afx_msg void OnFilter();

    DECLARE_MESSAGE_MAP()

private:
    void ColumnNIDs(CDWordArray& nids) const;
    // The first of the array file's time columns that is missing, as the
    // message that names it; null when all are there.
    const char* MissingCSIColumn() const;
    BOOL HasDateOrTimeColumn() const;

    CGenImportConfig m_Config;
    SECBrowseFileEdit m_AutoImportEdit;
    int m_bCSIArray = 0;
    int m_nDateLayout = 0;
    int m_nTimeLayout = 0;
    int m_nHourFormat = 0;
    int m_nAfterImport = 0;
    CString m_strAutoImportFile;
};
