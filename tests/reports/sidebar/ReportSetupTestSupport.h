#pragma once
// The report setup windows' tests run over a report document made as the
// report template makes it, in one QApplication with the program's own
// dialog templates.

#include "tests/reports/document/ReportDocTestSupport.h"

#include "tests/platform/ui/TestApplication.h"

#include "platform/ui/ResourceStore.h"
#include "reports/sidebar/CReptOtherSetupSht.h"

#include <QCoreApplication>

#include <functional>

namespace reportsetuptest {

class ReportSetupTest : public reportdoctest::ReportDocTest {
protected:
    void SetUp() override
    {
        TestApplication();
        CString errors;
        ASSERT_TRUE(AfxLoadResourceFolder(QUORIX_SOURCE_DIR "/resources", &errors)) << errors.GetString();
    }

    void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // "Report Other Setup" on the document, the user's steps run on it once
    // shown.
    INT_PTR RunSheet(CMirelReportDoc* pDoc, const std::function<void(CReptOtherSetupSht&)>& user)
    {
        CReptOtherSetupSht sheet(pDoc);
        responder.ExpectWindow([&user](CWnd& window) { user(static_cast<CReptOtherSetupSht&>(window)); });
        const INT_PTR nResult = sheet.DoModal();
        EXPECT_EQ(responder.PendingWindowActions(), 0);
        return nResult;
    }
};

} // namespace reportsetuptest
