#pragma once
// The progress box of a recorder-file copy (protocols/CDownloadProgress.h):
// the shell's progress box with the copy's caption, over the main window.

#include "protocols/CDownloadProgress.h"
#include "shell/CProgressDlg.h"

#include <memory>

class CWnd;

class CDownloadProgressBox : public CDownloadProgress {
public:
    CDownloadProgressBox(LPCTSTR caption, CWnd* pParent);
    ~CDownloadProgressBox() override;
    CDownloadProgressBox(const CDownloadProgressBox&) = delete;
    CDownloadProgressBox& operator=(const CDownloadProgressBox&) = delete;

    bool IsCreated() const { return m_bCreated; }
    CProgressDlg& GetDlg() { return m_box; }

    void SetPos(int nPercent) override { m_box.SetPos(nPercent); }
    BOOL CheckCancel() override { return m_box.CheckCancel(); }

private:
    CProgressDlg m_box;
    bool m_bCreated;
};

// The maker the shell registers: a box over the main window, or null when
// it cannot be created.
std::unique_ptr<CDownloadProgress> MakeDownloadProgressBox(LPCTSTR caption);
