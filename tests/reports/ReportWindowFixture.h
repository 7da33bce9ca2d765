#pragma once
// What the report window tests share: a program folder of the test's own
// with a project of one site, an application with the report template (its
// view class chosen by the test), an MDI main frame on the report menu, and
// New Report on that project answered through the responder. The settings
// kept in the registry (the printed page's margins) go to a file of the
// test's own, so that no test sees what an earlier one stored.

#include "tests/core/CoreTestShell.h"
#include "tests/datasrc/DataSrcTestDoubles.h"
#include "tests/model/DevLibTestSupport.h"
#include "tests/platform/ui/TestApplication.h"
#include "tests/project/ProjectTestSupport.h"

#include "platform/ui/CDocTemplate.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CView.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/ResourceStore.h"
#include "platform/ui/ScriptedResponder.h"
#include "platform/win/RegistryStore.h"
#include "reports/document/CMirelReportDoc.h"
#include "reports/document/CMirelReportFrame.h"
#include "reports/document/ReportCommandIds.h"
#include "services/EmailSending.h"
#include "settings/CAppProfile.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace reportwindowtest {

class CReportWindowTestApp : public CWinApp {
public:
    CReportWindowTestApp() : CWinApp("Quorix") {}
};

class ReportWindowFixture : public ::testing::Test {
protected:
    // The view class of the report template.
    virtual CRuntimeClass* ReportViewClass() = 0;
    // Templates the test adds after the report template.
    virtual void AddTemplates() {}

    void SetUp() override
    {
        registry = std::make_unique<CRegistryStore>(home.Path() + "registry.ini");
        AfxSetRegistryStore(registry.get());
        TestApplication();
        CString errors;
        ASSERT_TRUE(AfxLoadResourceFolder(QUORIX_SOURCE_DIR "/resources", &errors)) << errors.GetString();
        services.version = {6, 2, 17};
        std::filesystem::create_directories(home.Path() + "site");
        CQuorixDoc project;
        projecttest::AddSite(project, "North shore");
        ASSERT_TRUE(project.OnSaveDocument(ProjectPath().c_str()));

        app = std::make_unique<CReportWindowTestApp>();
        CRuntimeClass* view = ReportViewClass();
        ASSERT_NE(view, nullptr);
        reports = new CMultiDocTemplate(ReportIds::IDR_REPORT, RUNTIME_CLASS(CMirelReportDoc),
                                        RUNTIME_CLASS(CMirelReportFrame), view);
        app->AddDocTemplate(reports);
        AddTemplates();
        frame = new CMDIFrameWnd;
        ASSERT_TRUE(frame->LoadFrame(ReportIds::IDR_REPORT));
        app->m_pMainWnd = frame;
        frame->ShowWindow(SW_SHOW);
    }

    void TearDown() override
    {
        SetMailTransferSettings({});
        app->CloseAllDocuments(TRUE);
        if (app->m_pMainWnd != nullptr)
            app->m_pMainWnd->DestroyWindow();
        app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AfxSetRegistryStore(nullptr);
    }

    std::string ProjectPath() const { return home.Path() + "site/Lake.qpr"; }

    // New Report, the project chosen in the project prompt.
    CMirelReportDoc* NewReport()
    {
        const std::string path = ProjectPath();
        responder.ExpectCommonDialog([path](CCommonDialog& dialog) {
            dynamic_cast<CFileDialog&>(dialog).SetChosenPaths({CString(path.c_str())});
            return IDOK;
        });
        return dynamic_cast<CMirelReportDoc*>(reports->OpenDocumentFile(nullptr));
    }

    // The report's first view, as the type the test made it.
    template <class TView>
    static TView* ViewOf(CMirelReportDoc* doc)
    {
        POSITION pos = doc->GetFirstViewPosition();
        return pos != nullptr ? dynamic_cast<TView*>(doc->GetNextView(pos)) : nullptr;
    }

    LRESULT Command(UINT nID) { return frame->SendMessage(WM_COMMAND, nID, 0); }

    // Mail goes by SMTP, without a log-in, to the test's server on nPort,
    // with short time limits.
    void SendMailThrough(int nPort)
    {
        CAppProfile& profile = ::GetAppProfile();
        profile.m_nEmailProtocol = mailsend::kProtocolSMTP;
        profile.m_strServer = "127.0.0.1";
        profile.m_nPort = nPort;
        profile.m_lAuthentication = 0;
        profile.m_strSenderEmail = "station@quorix.test";
        MailTransferSettings transfer;
        transfer.limits = inet::TransferLimits{5, 10, 5};
        SetMailTransferSettings(transfer);
    }

    devlibtest::CTempProgramFolder home;
    std::unique_ptr<CRegistryStore> registry;
    CScopedTimeZone zone{"UTC"};
    devlibtest::CDevLibTestShell shell;
    datasrctest::CTestAppSettings settings;
    projecttest::CTestProjectServices services;
    CScriptedResponder responder;
    std::unique_ptr<CReportWindowTestApp> app;
    CMultiDocTemplate* reports = nullptr;
    CMDIFrameWnd* frame = nullptr;
};

} // namespace reportwindowtest
