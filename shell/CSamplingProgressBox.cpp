#include "shell/CSamplingProgressBox.h"

#include "widgets/CMsgDlg.h"

CSamplingProgressBox::CSamplingProgressBox() : m_pBox(new CMsgDlg())
{
    if (!m_pBox->CreateDlg()) {
        delete m_pBox;
        m_pBox = nullptr;
        return;
    }
    m_pBox->SetMsg(0, "Sampling");
    m_pBox->SetMsg(1, "...");
    m_pBox->SetMsg(2, "Collecting sample.");
    m_pBox->ShowWindow(SW_SHOW);
}

CSamplingProgressBox::~CSamplingProgressBox()
{
    // The box deletes itself with its window.
    if (m_pBox != nullptr)
        m_pBox->DestroyWindow();
}
