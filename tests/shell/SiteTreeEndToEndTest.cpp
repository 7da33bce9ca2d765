// The navigation panel's site tree in the running program over the sample
// project, its simulated logger pair answering on COM1: the user renames
// a logger by editing its label, drags a sensor onto the other logger and
// a logger onto another site, and disables the sensor from the tree's
// command. A rename and a disable save the project at once, moves wait
// for File > Save; each step is read back by closing and opening the
// project again, and both loggers are still interrogated afterwards.
// Screenshots of the tree after each step for a person to look at.

#include "SampleProjectFixture.h"
#include "tests/widgets/SiteTreeTestSupport.h"

#include "tests/datasrc/DataFileReaders.h"

#include "datasrc/CBaseDataSrc.h"
#include "shell/CNavigatorBar.h"
#include "tests/support/Screenshot.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

constexpr const char* kOtherSite = "Outlet Weir";
// The sample's loggers each carry the probe and the battery sensor
// (tools/sampleproject); the probe logs the first two parameters.
constexpr const char* kSensorName = "Water quality probe";
constexpr int kSampleSensorCount = 2;
constexpr const char* kNewLoggerName = "North Inlet";

class SiteTreeEndToEndTest : public SampleProjectTest {
protected:
    // File > Close, then File > Open of the saved project.
    CQuorixDoc* Reopen()
    {
        app->CloseAllDocuments(TRUE);
        responder.ClearMessageBoxes();
        return dynamic_cast<CQuorixDoc*>(app->OpenDocumentFile(ProjectPath().c_str()));
    }

    CNavigatorBar* Panel() const
    {
        auto* frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
        return frame != nullptr ? dynamic_cast<CNavigatorBar*>(frame->GetPanel(CMainFrame::kPanelNavigation))
                                : nullptr;
    }
    CKiv2_SiteTreeCtrl& Tree() const { return Panel()->GetPanel().GetSiteTree(); }

    void ExpandBelow(HTREEITEM item)
    {
        Tree().Expand(item, TVE_EXPAND);
        for (HTREEITEM child = Tree().GetChildItem(item); child != nullptr; child = Tree().GetNextSiblingItem(child))
            ExpandBelow(child);
    }
    void ExpandAll()
    {
        for (HTREEITEM site = Tree().GetRootItem(); site != nullptr; site = Tree().GetNextSiblingItem(site))
            ExpandBelow(site);
    }

    // The item of a site (dev -1), a device (sensor -1) or a sensor.
    HTREEITEM FindAt(HTREEITEM item, int nSite, int nDev, int nSensor) const
    {
        for (; item != nullptr; item = Tree().GetNextSiblingItem(item)) {
            const CKiv2_SiteTreeAddr* addr = Tree().GetAddrOfItem(item);
            if (addr != nullptr && addr->m_nSiteIdx == nSite && addr->m_nDevIdx == nDev &&
                addr->m_nSensorIdx == nSensor && addr->m_nParmIdx < 0)
                return item;
            if (HTREEITEM below = FindAt(Tree().GetChildItem(item), nSite, nDev, nSensor))
                return below;
        }
        return nullptr;
    }
    HTREEITEM Find(int nSite, int nDev = -1, int nSensor = -1) const
    {
        return FindAt(Tree().GetRootItem(), nSite, nDev, nSensor);
    }

    void Screenshot(const char* file)
    {
        ExpandAll();
        quorix_test::SaveScreenshot(Panel()->m_hWnd, file);
    }

    // Types a label into the tree's editor and presses Return.
    void EditLabel(HTREEITEM item, const char* text)
    {
        Tree().EditLabel(item);
        auto* editor = qobject_cast<QTreeWidget*>(Tree().m_hWnd)->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->setText(text);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(editor, &press);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Drags one item onto another with the mouse and answers the question.
    void Drag(HTREEITEM from, HTREEITEM onto)
    {
        ASSERT_NE(from, nullptr);
        ASSERT_NE(onto, nullptr);
        TreeMouse mouse(Tree());
        responder.AnswerMessageBox(IDYES);
        mouse.StartDrag(from, mouse.LabelOf(onto));
        mouse.Release(mouse.LabelOf(onto));
    }

    // A second site, saved: the tree the user then works on.
    void AddSite(CQuorixDoc& doc)
    {
        auto* site = new CKiv2_SiteObj;
        site->SetName(kOtherSite);
        site->SetSiteID(doc.m_SiteArray.m_nNextSiteID++);
        doc.m_SiteArray.Add(site);
        ASSERT_TRUE(doc.OnSaveDocument(ProjectPath().c_str()));
        doc.RefreshSiteTree();
    }
};

TEST_F(SiteTreeEndToEndTest, RenameDragAndDisableAreKeptAndTheLoggersStillAnswer)
{
    CQuorixDoc* doc = OpenSample();
    ASSERT_NE(doc, nullptr) << DiagText();
    ASSERT_NE(Panel(), nullptr);
    AddSite(*doc);
    doc = Reopen();
    ASSERT_NE(doc, nullptr) << DiagText();
    ASSERT_EQ(doc->m_SiteArray.GetSize(), 2);
    ASSERT_EQ(doc->GetDataSrcCount(), 2);
    const CString outfallName = doc->GetDataSrc(1)->GetName();
    ExpandAll();
    Screenshot("SiteTreeEndToEnd-start.png");

    // Rename: the label edit names the logger and its data source, and
    // the project is saved at once.
    EditLabel(Find(0, 0), kNewLoggerName);
    EXPECT_EQ(doc->m_SiteArray.GetSiteAt(0)->GetDev(0)->GetName(), kNewLoggerName);
    EXPECT_EQ(doc->GetDataSrc(0)->GetName(), kNewLoggerName);
    Screenshot("SiteTreeEndToEnd-renamed.png");
    doc = Reopen();
    ASSERT_NE(doc, nullptr) << DiagText();
    EXPECT_EQ(doc->m_SiteArray.GetSiteAt(0)->GetDev(0)->GetName(), kNewLoggerName);
    EXPECT_EQ(doc->GetDataSrc(0)->GetName(), kNewLoggerName);

    // Drag the inlet's probe onto the outfall logger, then that logger onto
    // the other site; File > Save keeps both.
    ExpandAll();
    ASSERT_EQ(doc->m_SiteArray.GetSiteAt(0)->GetDev(0)->GetChild(0)->GetName(), kSensorName);
    Drag(Find(0, 0, 0), Find(0, 1));
    ASSERT_EQ(doc->m_SiteArray.GetSiteAt(0)->GetDev(0)->GetChildCount(), kSampleSensorCount - 1) << DiagText();
    ASSERT_EQ(doc->m_SiteArray.GetSiteAt(0)->GetDev(1)->GetChildCount(), kSampleSensorCount + 1);
    ExpandAll();
    Drag(Find(0, 1), Find(1));
    ASSERT_EQ(doc->m_SiteArray.GetSiteAt(0)->GetDevCount(), 1);
    ASSERT_EQ(doc->m_SiteArray.GetSiteAt(1)->GetDevCount(), 1);
    Screenshot("SiteTreeEndToEnd-moved.png");
    ASSERT_TRUE(doc->DoFileSave());
    doc = Reopen();
    ASSERT_NE(doc, nullptr) << DiagText();
    ASSERT_EQ(doc->m_SiteArray.GetSiteAt(0)->GetDevCount(), 1);
    ASSERT_EQ(doc->m_SiteArray.GetSiteAt(1)->GetDevCount(), 1);
    CKiv_DevNode* outfall = doc->m_SiteArray.GetSiteAt(1)->GetDev(0);
    EXPECT_EQ(outfall->GetDataSrcIdx(), 1);
    ASSERT_EQ(outfall->GetChildCount(), kSampleSensorCount + 1);
    int nMoved = -1;
    for (int i = 0; i < outfall->GetChildCount(); ++i) {
        if (outfall->GetChild(i)->GetName() == kSensorName && outfall->GetChild(i)->GetParmAddr(0)->m_nDataSrcIdx == 0)
            nMoved = i;
    }
    ASSERT_GE(nMoved, 0) << "the inlet's probe hangs under the outfall logger";
    CKiv_DevNode* sensor = outfall->GetChild(nMoved);
    ASSERT_EQ(sensor->GetParmAddrCount(), 2);
    EXPECT_EQ(sensor->GetParmAddr(0)->m_nDataSrcIdx, 0) << "its parameters stay with the logger that logs them";
    EXPECT_EQ(doc->GetDataSrc(1)->GetName(), outfallName);

    // Disable the sensor: chosen in the tree, then the tree's command; no
    // field note. The project is saved at once.
    ExpandAll();
    HTREEITEM sensorItem = Find(1, 0, nMoved);
    ASSERT_NE(sensorItem, nullptr);
    // The panel fits the tree to the rows it had; items opened since may
    // lie below its edge.
    Tree().EnsureVisible(sensorItem);
    TreeMouse(Tree()).Click(TreeMouse(Tree()).LabelOf(sensorItem));
    ASSERT_EQ(Tree().GetSelectedItem(), sensorItem);
    responder.AnswerMessageBox(IDNO);
    app->m_pMainWnd->SendMessage(WM_COMMAND, CKiv2_SiteTreeCtrl::ID_TREE_ENABLE_DISABLE, 0);
    EXPECT_FALSE(doc->m_SiteArray.GetSiteAt(1)->GetDev(0)->GetChild(nMoved)->IsEnabled()) << DiagText();
    Screenshot("SiteTreeEndToEnd-disabled.png");
    doc = Reopen();
    ASSERT_NE(doc, nullptr) << DiagText();
    EXPECT_FALSE(doc->m_SiteArray.GetSiteAt(1)->GetDev(0)->GetChild(nMoved)->IsEnabled());
    EXPECT_TRUE(doc->m_SiteArray.GetSiteAt(1)->GetDev(0)->IsEnabled()) << "the logger itself stays on";

    // Both loggers still answer and their readings are stored.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(doc->InterrogateDevice(i, TRUE, FALSE), CQuorixDoc::kResultNewData) << i << DiagText();
    EXPECT_FALSE(loggers.Events().empty());
}

} // namespace
