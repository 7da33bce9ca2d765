#include "shell/CDownloadProgressBox.h"

#include "platform/ui/CWinApp.h"

CDownloadProgressBox::CDownloadProgressBox(LPCTSTR caption, CWnd* pParent) : m_bCreated(m_box.Create(pParent) != FALSE)
{
    if (m_bCreated)
        m_box.SetWindowText(caption);
}

CDownloadProgressBox::~CDownloadProgressBox()
{
    if (m_bCreated)
        m_box.DestroyWindow();
}

std::unique_ptr<CDownloadProgress> MakeDownloadProgressBox(LPCTSTR caption)
{
    auto pBox = std::make_unique<CDownloadProgressBox>(caption, AfxGetMainWnd());
    if (!pBox->IsCreated())
        return nullptr;
    return pBox;
}
