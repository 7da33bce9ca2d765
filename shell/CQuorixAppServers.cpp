// The laboratory servers' document templates of the application: one for
// each server kind, each with its document, frame and form view.

#include "shell/CQuorixApp.h"

#include "modbusserver/ui/CServerDoc.h"
#include "modbusserver/ui/CServerView.h"
#include "modbusserver/ui/ServerPortGuard.h"
#include "comm/CCommPortInfo.h"
#include "datasrc/CBaseDataSrc.h"
#include "project/CQuorixDoc.h"
#include "shell/CMainFrame.h"
#include "shell/CMyMultiDocTemplate.h"

namespace {

struct ServerTemplateClasses {
    CRuntimeClass* pDoc;
    CRuntimeClass* pFrame;
    CRuntimeClass* pView;
};

// In server kind order, which the frame's document kinds follow from
// kDocDorevor on.
const ServerTemplateClasses kServerClasses[kServerKindCount] = {
    {RUNTIME_CLASS(CDorevorDoc), RUNTIME_CLASS(CDorevorFrame), RUNTIME_CLASS(CDorevorView)},
    {RUNTIME_CLASS(CBivioDoc), RUNTIME_CLASS(CBivioFrame), RUNTIME_CLASS(CBivioView)},
    {RUNTIME_CLASS(CTFisherDoc), RUNTIME_CLASS(CTFisherFrame), RUNTIME_CLASS(CTFisherView)},
    {RUNTIME_CLASS(CAgilentDoc), RUNTIME_CLASS(CAgilentFrame), RUNTIME_CLASS(CAgilentView)},
    {RUNTIME_CLASS(CThermoTracefinderDoc), RUNTIME_CLASS(CThermoTracefinderFrame),
     RUNTIME_CLASS(CThermoTracefinderView)},
    {RUNTIME_CLASS(CChromeleonDoc), RUNTIME_CLASS(CChromeleonFrame), RUNTIME_CLASS(CChromeleonView)},
};

// The serial ports of every open project's devices; a TCP link holds none.
std::vector<int> OpenProjectPorts()
{
    std::vector<int> ports;
    auto* pApp = dynamic_cast<CQuorixApp*>(AfxGetApp());
    CDocTemplate* pTemplate = pApp != nullptr ? pApp->GetProjectTemplate() : nullptr;
    if (pTemplate == nullptr)
        return ports;
    POSITION pos = pTemplate->GetFirstDocPosition();
    while (pos != nullptr) {
        auto* pDoc = dynamic_cast<CQuorixDoc*>(pTemplate->GetNextDoc(pos));
        if (pDoc == nullptr)
            continue;
        for (int i = 0; i < pDoc->GetDataSrcCount(); ++i) {
            CBaseDataSrc* pDataSrc = pDoc->GetDataSrc(i);
            const CCommPortInfo* pPort = pDataSrc != nullptr ? pDataSrc->GetPortInfo() : nullptr;
            if (pPort != nullptr && !pPort->IsTcp())
                ports.push_back(pPort->GetPortIndex());
        }
    }
    return ports;
}

} // namespace

void CQuorixApp::AddServerTemplates()
{
    SetProjectPortsSource(OpenProjectPorts);
    for (int nKind = 0; nKind < kServerKindCount; ++nKind) {
        const ServerTemplateClasses& classes = kServerClasses[nKind];
        m_pServerTemplates[nKind] = new CMyMultiDocTemplate(ServerKind(nKind).nTemplateId, classes.pDoc,
                                                            classes.pFrame, classes.pView);
        AddDocTemplate(m_pServerTemplates[nKind]);
    }
}

CDocTemplate* CQuorixApp::GetServerTemplate(int nDocKind) const
{
    const int nKind = nDocKind - CMainFrame::kDocDorevor;
    return nKind >= 0 && nKind < kServerKindCount ? m_pServerTemplates[nKind] : nullptr;
}
