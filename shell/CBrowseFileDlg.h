#pragma once
// Asks for the file an import reads: a file name typed or chosen with the
// field's browse button among the import file kinds (CSV first). The
// caller may preset the name and reads it after IDOK.

#include "core/ImportFileChooser.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/SECBrowseFileEdit.h"

class CBrowseFileDlg : public CDialog {
    DECLARE_DYNAMIC(CBrowseFileDlg)
public:
    enum { IDD = 807 };
    enum { IDC_FILE_NAME = 1340 };
    static constexpr const char* kTitle = "Import File";
    static constexpr const char* kFilter =
        "Comma delimited files (*.csv)|*.csv|CSI data files (*.dat)|*.dat|YSI data files (*.dat)|*.dat|"
        "s::can finger print files (*.fp)|*.fp|Text files (*.txt)|*.txt|All Files (*.*)|*.*||";
    static constexpr const char* kDefaultExtension = "csv";

    explicit CBrowseFileDlg(CWnd* pParent = nullptr);

    CString m_strFileName;
    SECBrowseFileEdit m_FileEdit;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};

// The import-file chooser of a user-started file import: this dialog,
// preset with the path.
class CBrowseFileChooser : public CImportFileChooser {
public:
    BOOL ChooseImportFile(CString& path) override;
};
