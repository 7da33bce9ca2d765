#include "shell/CRunCtrlView.h"

#include "project/CQuorixDoc.h"

#include "datasrc/CBaseDataSrc.h"
#include "platform/ui/CFrameWnd.h"

IMPLEMENT_DYNCREATE(CRunCtrlView, MySECBitmapFormView)

BEGIN_MESSAGE_MAP(CRunCtrlView, MySECBitmapFormView)
    ON_BN_CLICKED(CRunCtrlView::IDC_ADD, OnAdd)
    ON_BN_CLICKED(CRunCtrlView::IDC_REMOVE, OnRemove)
    ON_BN_CLICKED(CRunCtrlView::IDC_TOGGLE, OnToggle)
    ON_MESSAGE(CRunDevTree::WM_RUNTREE_RENAME_DEVICE, OnRenameDevice)
    ON_MESSAGE(CRunDevTree::WM_RUNTREE_SELECT_DEVICE, OnSelectDevice)
    ON_MESSAGE(CRunDevTree::WM_RUNTREE_RENAME_GROUP, OnRenameGroup)
    ON_MESSAGE(CRunDevTree::WM_RUNTREE_SELECT_GROUP, OnSelectGroup)
END_MESSAGE_MAP()

CRunCtrlView::CRunCtrlView() : MySECBitmapFormView(IDD)
{
}

CRunCtrlView::~CRunCtrlView() = default;

CQuorixDoc* CRunCtrlView::GetDocument() const
{
    return dynamic_cast<CQuorixDoc*>(m_pDocument);
}

void CRunCtrlView::OnInitialUpdate()
{
    MySECBitmapFormView::OnInitialUpdate();
    if (m_deviceTree.m_hWnd == nullptr)
        m_deviceTree.SubclassDlgItem(IDC_DEVICE_TREE, this);
    FillDeviceTree();
    UpdateToggleText();
    m_bInitialised = TRUE;
}

void CRunCtrlView::FillDeviceTree()
{
    CQuorixDoc* pDoc = GetDocument();
    if (pDoc != nullptr && m_deviceTree.m_hWnd != nullptr)
        m_deviceTree.FillTree(&pDoc->m_GroupArray);
}

void CRunCtrlView::OnUpdate(CView*, LPARAM lHint, CObject*)
{
    if (!m_bInitialised)
        return;
    switch (lHint) {
    case kHintSettingsSaved:
    case kHintSelectedDevice:
    case kHintDeviceEnabled:
        UpdateToggleText();
        break;
    case kHintDeviceAdded:
    case kHintDevicesRemoved:
        FillDeviceTree();
        break;
    default:
        break;
    }
}

void CRunCtrlView::UpdateToggleText()
{
    const CQuorixDoc* pDoc = GetDocument();
    const CBaseDataSrc* pDataSrc = pDoc != nullptr ? pDoc->GetCurDataSrc() : nullptr;
    CWnd* pButton = GetDlgItem(IDC_TOGGLE);
    if (pDataSrc != nullptr && pButton != nullptr)
        pButton->SetWindowText(pDataSrc->IsEnabled() ? "&Disable" : "&Enable");
}

// ---- Buttons

void CRunCtrlView::OnAdd()
{
    if (CFrameWnd* pFrame = GetParentFrame())
        pFrame->SendMessage(WM_COMMAND, ID_ADD_DEVICE, 0);
}

CBaseDataSrc* CRunCtrlView::CurrentDeviceOrSay()
{
    CQuorixDoc* pDoc = GetDocument();
    if (pDoc == nullptr || pDoc->GetDataSrcCount() == 0)
        return nullptr;
    CBaseDataSrc* pDataSrc = pDoc->GetCurDataSrc();
    if (pDataSrc == nullptr)
        pDoc->DocMessageBox(kNoDeviceSelected, MB_OK);
    return pDataSrc;
}

void CRunCtrlView::OnRemove()
{
    const CBaseDataSrc* pDataSrc = CurrentDeviceOrSay();
    if (pDataSrc == nullptr)
        return;
    CQuorixDoc* pDoc = GetDocument();
    CString question;
    question.Format("Removing device '%s'", static_cast<LPCTSTR>(pDataSrc->GetName()));
    if (pDoc->DocMessageBox(question, MB_YESNO | MB_ICONQUESTION) == IDYES)
        pDoc->RemoveDevice(pDoc->m_nCurDevIndex);
}

void CRunCtrlView::OnToggle()
{
    if (CurrentDeviceOrSay() == nullptr)
        return;
    CQuorixDoc* pDoc = GetDocument();
    pDoc->ToggleDevice(pDoc->m_nCurDevIndex);
}

// ---- Tree messages

LRESULT CRunCtrlView::OnRenameDevice(WPARAM wParam, LPARAM lParam)
{
    if (CQuorixDoc* pDoc = GetDocument())
        pDoc->RenameDataSrc(static_cast<int>(wParam), reinterpret_cast<LPCTSTR>(lParam));
    return 0;
}

LRESULT CRunCtrlView::OnSelectDevice(WPARAM wParam, LPARAM)
{
    CQuorixDoc* pDoc = GetDocument();
    if (pDoc == nullptr)
        return 0;
    // The document shows the new current device in every view.
    pDoc->SelectDevice(static_cast<int>(wParam));
    return 0;
}

LRESULT CRunCtrlView::OnRenameGroup(WPARAM wParam, LPARAM lParam)
{
    if (CQuorixDoc* pDoc = GetDocument())
        pDoc->RenameGroup(static_cast<int>(wParam), reinterpret_cast<LPCTSTR>(lParam));
    return 0;
}

LRESULT CRunCtrlView::OnSelectGroup(WPARAM wParam, LPARAM)
{
    if (CQuorixDoc* pDoc = GetDocument())
        pDoc->SetSelGroup(static_cast<int>(wParam));
    return 0;
}
