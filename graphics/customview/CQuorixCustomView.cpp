// The custom display page view: modes, the page file, the save prompt and
// the message map. Editing input is in CQuorixCustomViewInput.cpp, painting
// and the background picture in CQuorixCustomViewPaint.cpp, the live values
// in CQuorixCustomViewLive.cpp, the editing commands in
// CQuorixCustomViewCmds.cpp.

#include "graphics/customview/CQuorixCustomView.h"

#include "graphics/drawing/CDrawingObj.h"
#include "project/CProjectServices.h"
#include "project/CQuorixDoc.h"
#include "settings/CCustViewProfile.h"
#include "settings/SettingsServices.h"
#include "widgets/MainFrameLink.h"

#include "platform/afx/CArchive.h"
#include "platform/afx/CFile.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CCmdTarget.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CFrameWnd.h"

#include <QFont>
#include <QWidget>

IMPLEMENT_DYNCREATE(CQuorixCustomView, CView)

namespace {
constexpr UINT kCmdEditMode = 36250;
constexpr UINT kCmdFileSave = 57603;
constexpr UINT kCmdRemoveBasemap = 36252;
constexpr int kArchiveBufferSize = 4096;
} // namespace

BEGIN_MESSAGE_MAP(CQuorixCustomView, CView)
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_SIZE()
    ON_MESSAGE(WM_KEYDOWN, OnKeyDownMsg)
    ON_MESSAGE(WM_CHAR, OnCharMsg)
    ON_MESSAGE(WM_SETFOCUS, OnSetFocusMsg)
    ON_MESSAGE(WM_KILLFOCUS, OnKillFocusMsg)
    ON_MESSAGE(CQuorixCustomView::kMsgQueryNewPalette, OnQueryNewPalette)
    ON_MESSAGE(CQuorixCustomView::kMsgTextChanged, OnTextChanged)
    ON_MESSAGE(CQuorixCustomView::kMsgCompClicked, OnCompClicked)
    ON_MESSAGE(CQuorixCustomView::kMsgCompCommand, OnCompCommand)
    ON_MESSAGE(CQuorixCustomView::kMsgCompDblClicked, OnCompDblClicked)
    ON_MESSAGE(CQuorixCustomView::kMsgNewPage, OnNewPage)
    ON_MESSAGE(CQuorixCustomView::kMsgOpenPage, OnOpenPage)
    ON_MESSAGE(CQuorixCustomView::kMsgCompValueChanged, OnCompChanged)
    ON_MESSAGE(CQuorixCustomView::kMsgCompLookChanged, OnCompChanged)
    ON_MESSAGE(CQuorixCustomView::kMsgToolAttribute, OnToolAttribute)
    ON_MESSAGE(1143, OnNoEffect)
    ON_MESSAGE(1144, OnNoEffect)
    ON_MESSAGE(1145, OnNoEffect)
    ON_MESSAGE(1177, OnNoEffect)
    ON_COMMAND_RANGE(32825, 32825, OnSelectTool)
    ON_COMMAND_RANGE(32831, 32839, OnSelectTool)
    ON_COMMAND_RANGE(36317, 36317, OnSelectTool)
    ON_UPDATE_COMMAND_UI_RANGE(32825, 32825, OnUpdateSelectTool)
    ON_UPDATE_COMMAND_UI_RANGE(32831, 32837, OnUpdateSelectTool)
    ON_UPDATE_COMMAND_UI_RANGE(32839, 32839, OnUpdateSelectTool)
    ON_UPDATE_COMMAND_UI(32838, OnUpdateComponentTool)
    ON_UPDATE_COMMAND_UI(36317, OnUpdateWebLinkTool)
    ON_COMMAND(32830, OnRedraw)
    ON_COMMAND(32845, OnSendToBack)
    ON_COMMAND(32844, OnSendToFront)
    ON_COMMAND(32843, OnRotateCW)
    ON_COMMAND(32842, OnRotateCCW)
    ON_COMMAND(32841, OnMirrorHorz)
    ON_COMMAND(32840, OnMirrorVert)
    ON_COMMAND(32826, OnToggleGrid)
    ON_COMMAND(36143, OnGridProperty)
    ON_COMMAND(32846, OnChangeFont)
    ON_COMMAND(35986, OnGridProperty)
    ON_COMMAND(36301, OnObjectProperty)
    ON_COMMAND(35987, OnPageProperties)
    ON_COMMAND(36111, OnAddBackgroundImage)
    ON_COMMAND(36050, OnRemoveBackgroundImage)
    ON_UPDATE_COMMAND_UI(36111, OnUpdateEditModeOnly)
    ON_UPDATE_COMMAND_UI(36050, OnUpdateEditModeOnly)
    ON_UPDATE_COMMAND_UI(35986, OnUpdateEditModeOnly)
    ON_UPDATE_COMMAND_UI(35987, OnUpdateEditModeOnly)
    ON_COMMAND_RANGE(36115, 36120, OnAddDisplayComponent)
    ON_COMMAND_RANGE(36312, 36312, OnAddDisplayComponent)
    ON_COMMAND(kCmdEditMode, OnEditMode)
    ON_UPDATE_COMMAND_UI(kCmdEditMode, OnUpdateEditMode)
    ON_COMMAND(kCmdFileSave, OnFileSave)
    ON_COMMAND(kCmdRemoveBasemap, OnRemoveBasemap)
END_MESSAGE_MAP()

CQuorixCustomView::CQuorixCustomView()
{
    // New pages start with the last drawing attributes the user chose.
    CDrawProfile& draw = GetCustViewProfile().GetDrawProfile();
    m_CurPen.lopnStyle = static_cast<UINT>(draw.m_dwPenStyle);
    m_CurPen.lopnWidth = draw.m_ptPenWidth;
    m_CurPen.lopnColor = draw.m_crPen;
    m_CurBrush.lbStyle = static_cast<UINT>(draw.m_dwBrushStyle);
    m_CurBrush.lbColor = draw.m_crBrush;
    m_CurBrush.lbHatch = draw.m_dwBrushHatch;
    m_CurFont = draw.m_Font;
    m_nGridWidth = static_cast<short>(draw.m_nGridWidth);
    m_nGridHeight = static_cast<short>(draw.m_nGridHeight);
    m_bGridOn = draw.m_bGridShown;
    // The snap flag is stored when changed but every page starts without.
    m_bSnapToGrid = 0;
}

CQuorixCustomView::~CQuorixCustomView() = default;

CQuorixDoc* CQuorixCustomView::GetProjectDocument() const
{
    return dynamic_cast<CQuorixDoc*>(GetDocument());
}

void CQuorixCustomView::MarkModified()
{
    m_CustomDoc.SetModifiedFlag(TRUE);
}

CString CQuorixCustomView::GetPageTitle() const
{
    CString title = m_pCurViewInfo != nullptr ? m_pCurViewInfo->GetName() : CString("Custom View");
    if (m_bEditMode)
        title += " [EDIT]";
    return title;
}

BOOL CQuorixCustomView::IsFloxwebMap() const
{
    return m_pCurViewInfo != nullptr && (m_pCurViewInfo->GetKind() == CCustViewInfo::kFloxwebAreaMap ||
                                         m_pCurViewInfo->GetKind() == CCustViewInfo::kFloxwebSiteMap);
}

void CQuorixCustomView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    m_CustomDoc.RestoreCompLayer(this);
    m_CustomDoc.RestoreTextLayer(this);
    // The mouse-move handler decides the cursor, so the view hears every
    // move, not only those with a button down.
    if (m_hWnd != nullptr)
        m_hWnd->setMouseTracking(true);
    CRect client;
    GetClientRect(&client);
    m_ClientSize = CSize(client.Width(), client.Height());
    m_bInitialised = 1;
    SendMessage(kMsgQueryNewPalette, 0, 0);
    if (m_pCurViewInfo != nullptr)
        m_bOpened = 1;
}

void CQuorixCustomView::SwitchEditMode(BOOL bEdit, BOOL bShowBar)
{
    m_bEditMode = bEdit ? 1 : 0;
    m_CustomDoc.SetLayersEditMode(m_bEditMode);
    CDC dc(nullptr);
    m_CustomDoc.DeselectAll(&dc);
    if (bShowBar) {
        if (CMainFrameLink* pMain = GetMainFrameLink())
            pMain->ShowBasemapBar(m_bEditMode);
    }
    if (CFrameWnd* pFrame = GetParentFrame())
        pFrame->SetWindowText(GetPageTitle());
    Invalidate();
}

// ---- The page file.

BOOL CQuorixCustomView::SaveViewFile()
{
    m_CustomDoc.SetProjectDoc(GetProjectDocument());
    if (!m_CustomDoc.WritePageFile())
        return FALSE;
    m_CustomDoc.SetModifiedFlag(FALSE);
    RefreshValues();
    return TRUE;
}

BOOL CQuorixCustomView::LoadViewFile()
{
    CFile file;
    if (!file.Open(m_CustomDoc.m_strPagePath, CFile::modeRead))
        return FALSE;
    {
        CArchive ar(&file, CArchive::load, kArchiveBufferSize);
        m_CustomDoc.SetProjectDoc(GetProjectDocument());
        // A broken page file raises here, leaving the page as it was.
        m_CustomDoc.Serialize(ar);
        ar.Close();
    }
    file.Close();
    m_CustomDoc.LoadBasemapImage();
    m_CustomDoc.RestoreCompLayer(this);
    m_CustomDoc.RestoreTextLayer(this);
    m_CustomDoc.RestoreReadoutLayer(this);
    RefreshValues();
    return TRUE;
}

int CQuorixCustomView::SaveModifiedView()
{
    if (!m_CustomDoc.IsModified())
        return IDNO;
    const CString question = "Do you want to save custom view " + m_CustomDoc.GetPage().strPageName + "?";
    const int nAnswer = AfxMessageBox(question, MB_ICONQUESTION | MB_YESNOCANCEL);
    if (nAnswer == IDYES) {
        if (!SaveViewFile()) {
            // Closing now would lose the edits: the user is told and the
            // close stops.
            CString message;
            message.Format("Fail saving custom view file '%s'.", static_cast<LPCTSTR>(m_CustomDoc.m_strPagePath));
            AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
            return IDCANCEL;
        }
    } else if (nAnswer == IDNO) {
        m_CustomDoc.SetModifiedFlag(FALSE);
    }
    return nAnswer;
}

LRESULT CQuorixCustomView::OnNewPage(WPARAM, LPARAM lParam)
{
    auto* pInfo = reinterpret_cast<CCustViewInfo*>(lParam);
    if (pInfo == nullptr)
        return 0;
    m_pCurViewInfo = pInfo;
    m_CustomDoc.m_strPagePath = pInfo->GetFilePath();
    m_CustomDoc.SetPageName(pInfo->GetName());
    m_CustomDoc.SetAutoOpen(pInfo->GetAutoOpen());
    MarkModified();
    SwitchEditMode(TRUE, TRUE);
    if (SaveViewFile()) {
        m_WorkingInfo.CopyFrom(*pInfo);
        m_pProjViewInfo = pInfo;
        m_pCurViewInfo = &m_WorkingInfo;
        m_bOpened = 1;
    }
    return 0;
}

LRESULT CQuorixCustomView::OnOpenPage(WPARAM, LPARAM lParam)
{
    auto* pInfo = reinterpret_cast<CCustViewInfo*>(lParam);
    if (pInfo == nullptr)
        return 0;
    m_pCurViewInfo = pInfo;
    m_CustomDoc.m_strPagePath = pInfo->GetFilePath();
    try {
        if (!LoadViewFile())
            return 0;
    } catch (CException* e) {
        // The page file is broken: the page stays empty and not opened. A
        // file of another kind or a newer version has been reported while
        // it was read; a damaged one is reported here.
        auto* pArchiveError = dynamic_cast<CArchiveException*>(e);
        const bool bReported = pArchiveError != nullptr && (pArchiveError->m_cause == CQuorixCustomDoc::kCauseBadMagic ||
                                                            pArchiveError->m_cause == CQuorixCustomDoc::kCauseBadVersion);
        e->Delete();
        if (!bReported) {
            CString message;
            message.Format("The custom view file '%s' is damaged and cannot be opened.",
                           static_cast<LPCTSTR>(m_CustomDoc.m_strPagePath));
            AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
        }
        m_pCurViewInfo = nullptr;
        return 0;
    }
    m_CustomDoc.SetPageName(pInfo->GetName());
    m_CustomDoc.SetAutoOpen(pInfo->GetAutoOpen());
    SwitchEditMode(FALSE, TRUE);
    m_pProjViewInfo = m_pCurViewInfo;
    m_bOpened = 1;
    if (m_ClientSize.cx != 0 && m_ClientSize.cy != 0)
        m_CustomDoc.SetLayersViewSize(m_ClientSize.cx, m_ClientSize.cy);
    return 0;
}

void CQuorixCustomView::ToggleEditMode()
{
    if (!GetProjectServices().ConfirmSupervisor())
        return;
    const BOOL bWebMap = IsFloxwebMap();
    if (m_bEditMode) {
        const int nAnswer = SaveModifiedView();
        if (nAnswer == IDCANCEL)
            return;
        if (nAnswer == IDNO) {
            BOOL bLoaded = FALSE;
            try {
                bLoaded = LoadViewFile();
            } catch (CException* e) {
                e->Delete();
            }
            if (!bLoaded)
                return;
            m_pCurViewInfo = m_pProjViewInfo;
        } else {
            if (m_pProjViewInfo != nullptr)
                m_pProjViewInfo->CopyFrom(m_WorkingInfo);
            m_pCurViewInfo = m_pProjViewInfo;
        }
    } else {
        m_pProjViewInfo = m_pCurViewInfo;
        if (m_pProjViewInfo != nullptr) {
            m_WorkingInfo.CopyFrom(*m_pProjViewInfo);
            m_pCurViewInfo = &m_WorkingInfo;
        }
    }
    if (m_bEditMode && bWebMap) {
        SwitchEditMode(FALSE, FALSE);
        const int nAnswer =
            AfxMessageBox("Would you like to update Floxweb website with the new map?", MB_ICONQUESTION | MB_YESNO);
        if (nAnswer != IDYES) {
            if (CFrameWnd* pFrame = GetParentFrame())
                pFrame->PostMessage(WM_CLOSE);
        }
        return;
    }
    SwitchEditMode(!m_bEditMode, TRUE);
    if (m_bEditMode)
        GetProjectServices().ShowHelpPage("14basemap_basemaptools.mht");
}

void CQuorixCustomView::OnEditMode()
{
    ToggleEditMode();
}

void CQuorixCustomView::OnUpdateEditMode(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_bEditMode);
}

void CQuorixCustomView::SavePageCommand()
{
    if (m_CustomDoc.WritePageFile()) {
        m_CustomDoc.SetModifiedFlag(FALSE);
        return;
    }
    // The page stays modified; the user must know it is not on disk.
    CString message;
    message.Format("Fail saving custom view file '%s'.", static_cast<LPCTSTR>(m_CustomDoc.m_strPagePath));
    AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
}

void CQuorixCustomView::OnFileSave()
{
    SavePageCommand();
}

void CQuorixCustomView::RemoveBasemap()
{
    CQuorixDoc* pDoc = GetProjectDocument();
    if (pDoc == nullptr)
        return;
    if (IsFloxwebMap()) {
        CString question;
        question.Format("Do you want to remove '%s'?", static_cast<LPCTSTR>(m_pCurViewInfo->GetName()));
        if (AfxMessageBox(question, MB_ICONQUESTION | MB_YESNO) == IDYES) {
            const UINT nCmd = m_pCurViewInfo->GetKind() == CCustViewInfo::kFloxwebAreaMap
                                  ? CQuorixDoc::kCmdRemoveAreaMap
                                  : CQuorixDoc::kCmdRemoveSiteMap;
            pDoc->OnCmdMsg(nCmd, CN_COMMAND, nullptr, nullptr);
        }
        return;
    }
    const int nIndex = GetProjectServices().GetSelectedCustView(*pDoc);
    if (nIndex < 0 || nIndex >= pDoc->m_CustViewArray.GetSize()) {
        AfxMessageBox("Please select the basemap to be removed.", MB_OK);
        return;
    }
    CString question;
    question.Format("Do you want to remove '%s'?",
                    static_cast<LPCTSTR>(pDoc->m_CustViewArray.GetAt(nIndex)->GetName()));
    if (AfxMessageBox(question, MB_ICONQUESTION | MB_YESNO) == IDYES)
        pDoc->RemoveCustView(nIndex);
}

void CQuorixCustomView::OnRemoveBasemap()
{
    RemoveBasemap();
}
