#pragma once
// The base of the run-mode MDI child frames (the project frame and the
// custom display frame). Its frames always open maximised, and while the
// project's own view is active the title reads
// "<document title>[:<window number>][:<what the view shows>]".

#include "platform/ui/CFrameWnd.h"

class CRuntimeClass;
class CView;

class CRunBaseFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CRunBaseFrame)
public:
    // The maximised show command, whatever the caller asks for.
    static constexpr int kShowMaximized = 3;
    // The project's menu, shown by a frame that has no menu of its own.
    static constexpr UINT kProjectMenuID = 119;

    CRunBaseFrame();
    ~CRunBaseFrame() override;

    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;
    void ActivateFrame(int nCmdShow = -1) override;
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;

    // The class of the project's own view: the one set here, else the
    // frame's default (null: no view of this frame is the project's).
    static void SetProjectViewClass(CRuntimeClass* pViewClass);
    CRuntimeClass* GetProjectViewClass() const;

    // The number of this window among the windows of its document; 0 or
    // less adds no number to the title.
    int m_nWindow = 0;

    // The title the project view would give: built from the document title
    // (the frame's own title without a document), the window number and the
    // view's caption.
    CString BuildProjectTitle(CDocument* pDoc, const CString& caption) const;

protected:
    // The project frame's own view class; the base frame has none.
    virtual CRuntimeClass* GetDefaultProjectViewClass() const { return nullptr; }

    // What the project view shows: the name of the document's current
    // device, empty when there is none.
    virtual CString GetViewCaption(CView* pView) const;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    BOOL IsProjectViewActive(CView*& pView, CDocument*& pDoc);
};
