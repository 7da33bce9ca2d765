#include "setup/CKiv2_ProjSetup_FinishPg.h"

#include "datasrc/CBaseDataSrc.h"
#include "model/CKiv2_SiteObj.h"
#include "platform/ui/AfxMessageBox.h"
#include "model/ProjTreeLinks.h"
#include "project/CQuorixDoc.h"

IMPLEMENT_DYNAMIC(CKiv2_ProjSetup_FinishPg, CKiv2_ProjSetup_BasePg)

BEGIN_MESSAGE_MAP(CKiv2_ProjSetup_FinishPg, CKiv2_ProjSetup_BasePg)
    ON_BN_CLICKED(CKiv2_ProjSetup_FinishPg::IDC_PROGRAM, OnProgram)
    ON_MESSAGE(WM_SITETREE_SELCHANGED, OnFinishTreeSelChanged)
END_MESSAGE_MAP()

namespace {

constexpr CKiv2_ProjSetup_BasePg::CItemToolTip kFinishToolTips[] = {
    {CKiv2_ProjSetup_BasePg::IDC_STEP_PICTURE, "Project guide - Step 6: finish setup, program the Pelk"},
    {CKiv2_ProjSetup_BasePg::IDC_PROJECT_MAP, "Project Map"},
    {CKiv2_ProjSetup_FinishPg::IDC_PROGRAM, "Program the selected Pelk in the Project Map with your settings"},
};

// The device ids the Finish check names the devices with; nothing else of
// the project is reached through it.
class CDeviceIDs : public CProjTreeDoc {
public:
    explicit CDeviceIDs(CQuorixDoc& doc) : m_doc(doc) {}
    CProjTreeDataSrc* GetDataSource(int nIndex) override
    {
        const CBaseDataSrc* pDataSrc = m_doc.GetDataSrc(nIndex);
        if (pDataSrc == nullptr)
            return nullptr;
        m_link.m_nDeviceID = pDataSrc->GetDeviceID();
        return &m_link;
    }
    CKiv2_SiteArray* GetSiteArray() override { return &m_doc.m_SiteArray; }

private:
    struct DeviceID : CProjTreeDataSrc {
        void SetEnabled(BOOL) override {}
        int GetDeviceID() const override { return m_nDeviceID; }
        CProjTreeParm* GetParmObj(int) override { return nullptr; }
        int m_nDeviceID = 0;
    };
    CQuorixDoc& m_doc;
    DeviceID m_link;
};

} // namespace

CString NodeNameWithID(CQuorixDoc& doc, const CKiv_DevNode& node)
{
    CDeviceIDs ids(doc);
    return node.GetNameWithID(&ids);
}

CKiv2_ProjSetup_FinishPg::CKiv2_ProjSetup_FinishPg() : CKiv2_ProjSetup_BasePg(kLook) {}

BOOL CKiv2_ProjSetup_FinishPg::OnInitDialog()
{
    CKiv2_ProjSetup_BasePg::OnInitDialog();
    SetItemToolTips(kFinishToolTips);
    return TRUE;
}

BOOL CKiv2_ProjSetup_FinishPg::OnSetActive()
{
    if (CPropertySheet* pSheet = GetSheet())
        pSheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT | PSWIZB_FINISH);
    if (!CKiv2_ProjSetup_BasePg::OnSetActive())
        return FALSE;
    if (SelectFirstPrimaryDevice()) {
        if (const CKiv2_SiteTreeAddr* pAddr = m_siteTree.GetSelItemAddr())
            EnableProgramFor(*pAddr);
    }
    return TRUE;
}

LRESULT CKiv2_ProjSetup_FinishPg::EnableProgramFor(const CKiv2_SiteTreeAddr& addr)
{
    CQuorixDoc* pDoc = GetDocument();
    if (pDoc == nullptr)
        return -1;
    if (!addr.IsDeviceItemAddr()) {
        EnableItem(IDC_PROGRAM, false);
        return 0;
    }
    const CKiv2_SiteObj* pSite = pDoc->m_SiteArray.GetSiteAt(addr.m_nSiteIdx);
    if (pSite == nullptr) {
        ReportInconsistency("No site defined.", __FILE__, __LINE__);
        return -1;
    }
    const CKiv_DevNode* pNode = pSite->GetDev(addr.m_nDevIdx);
    if (pNode == nullptr) {
        ReportInconsistency("No primary device defined.", __FILE__, __LINE__);
        return -1;
    }
    EnableItem(IDC_PROGRAM, IsLoggerNID(pNode->GetLibNode().GetDevNID()));
    return 0;
}

LRESULT CKiv2_ProjSetup_FinishPg::OnFinishTreeSelChanged(WPARAM, LPARAM lParam)
{
    const auto* pNotify = reinterpret_cast<const CKiv2_SiteTreeNotify*>(lParam);
    if (pNotify == nullptr)
        return 0;
    return EnableProgramFor(pNotify->m_addr);
}

// ---- Finish

BOOL CKiv2_ProjSetup_FinishPg::CollectUnprogrammed(CString& names)
{
    CQuorixDoc& doc = *GetDocument();
    CString text;
    for (int s = 0; s < doc.m_SiteArray.GetSize(); ++s) {
        const CKiv2_SiteObj* pSite = doc.m_SiteArray.GetSiteAt(s);
        if (pSite == nullptr) {
            text.Format("Null site at index '%d'", s);
            ReportInconsistency(text, __FILE__, __LINE__);
            return FALSE;
        }
        for (int d = 0; d < pSite->GetDevCount(); ++d) {
            const CKiv_DevNode* pNode = pSite->GetDev(d);
            if (pNode == nullptr) {
                text.Format("Null primary dev at index '%d', site '%s'", d, pSite->GetName().GetString());
                ReportInconsistency(text, __FILE__, __LINE__);
                return FALSE;
            }
            if (pNode->GetDataSrcIdx() < 0)
                continue;
            const CBaseDataSrc* pDataSrc = doc.GetDataSrc(pNode->GetDataSrcIdx());
            if (pDataSrc == nullptr) {
                text.Format("Null data src obj at index '%d', site '%s'", pNode->GetDataSrcIdx(),
                            pSite->GetName().GetString());
                ReportInconsistency(text, __FILE__, __LINE__);
                return FALSE;
            }
            if (!pDataSrc->IsReprogramRequired())
                continue;
            if (!names.IsEmpty())
                names += "; ";
            names += NodeNameWithID(doc, *pNode);
        }
    }
    return TRUE;
}

BOOL CKiv2_ProjSetup_FinishPg::OnWizardFinish()
{
    UpdateData(TRUE);
    CQuorixDoc* pDoc = GetDocument();
    if (pDoc == nullptr || GetSheet() == nullptr)
        return FALSE;
    if (pDoc->m_SiteArray.GetSize() == 0) {
        GetSheet()->EndDialog(IDCANCEL);
        return FALSE;
    }
    CString names;
    if (!CollectUnprogrammed(names))
        return FALSE;
    if (!names.IsEmpty()) {
        CString text;
        if (names.Find("; ") < 0)
            text.Format("Device '%s' has not been programmed.\n\nData collection will not begin until it is "
                        "programmed.  Do you want to go back and program the data logger?",
                        names.GetString());
        else
            text.Format("The following devices have not been programmed: %s.\n\nData collection will not begin "
                        "until they are programmed.  Do you want go back and program the data logger?",
                        names.GetString());
        if (AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION) == IDYES)
            return FALSE;
    }
    return CKiv2_ProjSetup_BasePg::OnWizardFinish();
}

void CKiv2_ProjSetup_FinishPg::OnProgram()
{
    ProgramSelectedLogger();
}
