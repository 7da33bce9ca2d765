#include "shell/CParmDisp.h"

#include "shell/CValWnd.h"

#include "platform/ui/CWnd.h"

IMPLEMENT_DYNAMIC(CParmDisp, CObject)

CParmDisp::CParmDisp() = default;

CParmDisp::~CParmDisp()
{
    m_pValue.reset();
    m_pLabel.reset();
}

void CParmDisp::SetLabelWnd(std::unique_ptr<CWnd> pLabel)
{
    m_pLabel = std::move(pLabel);
}

void CParmDisp::SetValueWnd(std::unique_ptr<CValWnd> pValue)
{
    m_pValue = std::move(pValue);
}

void CParmDisp::SetExtra(std::unique_ptr<CObject> pExtra)
{
    m_pExtra = std::move(pExtra);
}
