#pragma once
// The report setup windows' tests run over a report document made as the
// report template makes it, in one QApplication with the program's own
// dialog templates.

#include "tests/reports/document/ReportDocTestSupport.h"

#include "tests/platform/ui/TestApplication.h"

#include "platform/ui/ResourceStore.h"

#include <QCoreApplication>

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
};

} // namespace reportsetuptest
