// The report template hands its pending report name to every report
// document it creates, until the name is replaced.

#include "tests/support/ShellTest.h"

#include "platform/ui/CDocument.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CView.h"
#include "shell/CMyMultiDocTemplate.h"

#include <memory>

namespace {

class CNamedReportDoc : public CDocument, public CReportNameTarget {
    DECLARE_DYNCREATE(CNamedReportDoc)
public:
    void SetReportName(LPCTSTR lpszName) override { m_reportName = lpszName; }
    CString m_reportName;
};
IMPLEMENT_DYNCREATE(CNamedReportDoc, CDocument)

class CPlainDoc : public CDocument {
    DECLARE_DYNCREATE(CPlainDoc)
};
IMPLEMENT_DYNCREATE(CPlainDoc, CDocument)

// Creates a document through the template and takes it back from it.
template <class Doc>
std::unique_ptr<Doc> NewDocument(CMyMultiDocTemplate& tmpl)
{
    CDocument* doc = tmpl.CreateNewDocument();
    tmpl.RemoveDocument(doc);
    return std::unique_ptr<Doc>(dynamic_cast<Doc*>(doc));
}

TEST(MyMultiDocTemplateTest, PendingNameReachesEveryNewReportUntilReplaced)
{
    CMyMultiDocTemplate reports(146, RUNTIME_CLASS(CNamedReportDoc), RUNTIME_CLASS(CMDIChildWnd),
                                RUNTIME_CLASS(CView));
    EXPECT_EQ(NewDocument<CNamedReportDoc>(reports)->m_reportName, "");
    reports.m_strPendingReportName = "Daily flows";
    EXPECT_EQ(NewDocument<CNamedReportDoc>(reports)->m_reportName, "Daily flows");
    EXPECT_EQ(NewDocument<CNamedReportDoc>(reports)->m_reportName, "Daily flows");
    reports.m_strPendingReportName = "Monthly rain";
    EXPECT_EQ(NewDocument<CNamedReportDoc>(reports)->m_reportName, "Monthly rain");
}

TEST(MyMultiDocTemplateTest, OtherDocumentsAreCreatedAsTheyAre)
{
    CMyMultiDocTemplate plain(146, RUNTIME_CLASS(CPlainDoc), RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(CView));
    plain.m_strPendingReportName = "Daily flows";
    EXPECT_NE(NewDocument<CPlainDoc>(plain), nullptr);
}

} // namespace
