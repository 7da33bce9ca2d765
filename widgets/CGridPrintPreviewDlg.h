#pragma once
// The print preview of a grid view: the pages as the printer would get
// them, with Print (prints them and closes) and Close.

#include "platform/ui/CDialog.h"

#include <functional>

class QPrinter;
class QPrintPreviewWidget;

class CGridPrintPreviewDlg : public CDialog {
public:
    enum { IDD = 37960, IDC_PREVIEW_AREA = 37961 };

    // paint draws the pages onto the printer it is given.
    CGridPrintPreviewDlg(QPrinter& printer, std::function<void(QPrinter&)> paint, CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    QPrintPreviewWidget* GetPreview() const { return m_pPreview; }
    // The pages shown.
    int GetPageCount() const;
    // Prints the pages on the default printer; FALSE (after a message)
    // without one.
    BOOL PrintPages();

private:
    QPrinter& m_printer;
    std::function<void(QPrinter&)> m_paint;
    QPrintPreviewWidget* m_pPreview = nullptr;
};
