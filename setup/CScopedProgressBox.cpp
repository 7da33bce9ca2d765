#include "setup/CScopedProgressBox.h"

#include "comm/CCommPortInfo.h"
#include "widgets/CMsgDlg.h"
#include "widgets/CMsgDlgProgressBox.h"

CScopedProgressBox::CScopedProgressBox(CWnd* pParent, CCommPortInfo& portInfo)
    : m_portInfo(portInfo), m_pPrevious(portInfo.GetMsgDlg())
{
    auto* pBox = new CMsgDlg(pParent);
    if (!pBox->CreateDlg()) {
        delete pBox;
        return;
    }
    pBox->ShowWindow(SW_SHOW);
    m_pDisplay = std::make_unique<CMsgDlgProgressBox>(pBox);
    m_portInfo.SetMsgDlg(m_pDisplay.get());
}

CScopedProgressBox::~CScopedProgressBox()
{
    m_portInfo.SetMsgDlg(m_pPrevious);
}

CProgressDisplay* CScopedProgressBox::GetDisplay() const
{
    return m_pDisplay.get();
}

void CScopedProgressBox::SetCaption(const char* caption)
{
    if (m_pDisplay != nullptr && m_pDisplay->GetBox() != nullptr)
        m_pDisplay->GetBox()->SetWindowText(caption);
}
