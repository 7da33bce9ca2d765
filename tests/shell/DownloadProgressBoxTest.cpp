// The box a recorder-file copy opens through what start-up registers: its
// caption, its percentage and its Cancel.

#include "tests/support/ShellTest.h"

#include "protocols/CDownloadProgress.h"
#include "shell/AppStartup.h"
#include "shell/CDownloadProgressBox.h"
#include "tests/support/Screenshot.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMetaObject>

#include <memory>

namespace {

class DownloadProgressBoxTest : public ShellTest {};

TEST_F(DownloadProgressBoxTest, CopyGetsAProgressBoxWithItsCaption)
{
    RegisterSubsystemServices();
    {
        std::unique_ptr<CDownloadProgress> progress = CreateDownloadProgress("Downloading Argonaut data file...");
        ASSERT_NE(progress, nullptr);
        auto* box = dynamic_cast<CDownloadProgressBox*>(progress.get());
        ASSERT_NE(box, nullptr);
        CProgressDlg& dlg = box->GetDlg();
        EXPECT_EQ(dlg.m_hWnd->windowTitle(), "Downloading Argonaut data file...");
        EXPECT_TRUE(dlg.IsWindowVisible());
        progress->SetPos(42);
        CString percent;
        dlg.GetDlgItemText(CProgressDlg::IDC_PERCENT, percent);
        EXPECT_STREQ(percent, "42%");
        EXPECT_TRUE(quorix_test::SaveScreenshot(dlg.m_hWnd, "sontek-download-progress.png"));

        EXPECT_FALSE(progress->CheckCancel());
        auto* button = qobject_cast<QAbstractButton*>(dlg.GetDlgItem(IDCANCEL)->m_hWnd);
        ASSERT_NE(button, nullptr);
        QMetaObject::invokeMethod(button, [button] { button->click(); }, Qt::QueuedConnection);
        EXPECT_TRUE(progress->CheckCancel());
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_FALSE(widget->isVisible() && widget->windowTitle() == "Downloading Argonaut data file...");
    UnregisterSubsystemServices();
    EXPECT_EQ(CreateDownloadProgress("x"), nullptr);
}

} // namespace
