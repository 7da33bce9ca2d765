#pragma once
// Asks where and how much of a Pelk logger's flash memory to upload into a
// file. The caller fills the fields (the total page count above all) before
// DoModal and reads them after IDOK: OK refuses an empty file name and, for
// a partial upload, a first page or a page count outside the flash; a full
// upload always comes back as first page 0 and the total.

#include "platform/afx/CString.h"
#include "platform/ui/CDialog.h"

class CUploadFlsDlg : public CDialog {
    DECLARE_DYNAMIC(CUploadFlsDlg)
public:
    enum { IDD = 825 };
    enum {
        IDC_FIRST_PAGE = 1685,
        IDC_NUM_PAGES = 1686,
        IDC_FILE_NAME = 2630,
        IDC_OVERWRITE = 2631, // first of the output radio group
        IDC_APPEND = 1104,
        IDC_FULL = 2632, // first of the range radio group
        IDC_PARTIAL = 1301,
        IDC_BROWSE = 2633,
    };
    enum OutputMode { kOverwrite = 0, kAppend = 1 };
    enum Range { kFull = 0, kPartial = 1 };

    static constexpr const char* kEmptyFileNameText = "Empty file name.";
    static constexpr const char* kBadFirstPageText = "Bad 1st page number";
    static constexpr const char* kBadNumPagesText = "Bad number of pages";

    explicit CUploadFlsDlg(CWnd* pParent = nullptr);

    int m_nFirstPage = 0;
    int m_nNumPages = 0;
    int m_nOutputMode = kOverwrite;
    int m_nRange = kFull;
    CString m_strFileName;
    int m_nTotalPages = 0; // the flash's size in pages; not shown

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    void OnRangeChange();
    void OnBrowseFile();

private:
    // The message that refuses the partial range, or null when it fits.
    const char* CheckPartialRange() const;

    DECLARE_MESSAGE_MAP()
};
