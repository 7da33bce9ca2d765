// The device picker ("Select Device") run modally through the scripted
// responder: the catalogue's makers and devices in the tree, OK answering
// the chosen device's NID and the skip flag, a maker alone (or an empty
// catalogue) refused with a message, one maker expanded at a time, the
// layout kept while resizing; and the picture list it holds, whose items
// own their pictures. Screenshot of the picker for a person to look at.

#include "tests/support/ShellTest.h"
#include "tests/widgets/SiteTreeTestSupport.h"

#include "platform/ui/ScriptedResponder.h"
#include "settings/CSettingsSet.h"
#include "settings/SettingsServices.h"
#include "shell/CAppDevLibs.h"
#include "shell/CFDeviceDlg.h"
#include "tests/model/DevLibTestSupport.h"
#include "tests/support/Screenshot.h"
#include "widgets/CImageListBox.h"

#include <QDir>
#include <QLayout>
#include <QTreeWidget>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <string>
#include <vector>

namespace {

using DevicePickerTexts = std::vector<std::string>;

const char* const kCatalogue =
    "[Version]=1\r\n"
    "[Device Library]\r\nManufacturer=\"Korvane\"\r\nDir=\"DEVLIB/Korvane\"\r\n"
    "Dev=0x00010001 (64,64) 0 \"Korvane K1 sonde\" \"k1.bmp\" \"Sonde\"\r\n"
    "Dev=0x00010002 (64,64) 0 \"Korvane K2 probe\" \"k2.bmp\" \"Probe\"\r\n"
    "%endlib\r\n"
    "[Device Library]\r\nManufacturer=\"Tallis\"\r\nDir=\"DEVLIB/Tallis\"\r\n"
    "Dev=0x00020007 (64,64) 0 \"Tallis rain gauge\" \"rain.bmp\" \"Rain\"\r\n"
    "%endlib\r\n";

class DevicePickerTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        SetSettingsServices(&settings);
        SetDevLibServices(&libs);
    }

    void TearDown() override
    {
        SetDevLibServices(nullptr);
        SetSettingsServices(nullptr);
        ShellTest::TearDown();
    }

    void LoadCatalogue(const std::string& text)
    {
        home.Write("DEVLIB/_DEVLIB.DES", text);
        ASSERT_TRUE(libs.GetDevLibDB().Load());
    }

    INT_PTR Run(const CScriptedResponder::WindowAction& action)
    {
        responder.ExpectWindow(action);
        const INT_PTR result = dialog.DoModal();
        EXPECT_EQ(responder.PendingWindowActions(), 0);
        return result;
    }

    static CTreeCtrl& Tree(CWnd& window) { return *static_cast<CTreeCtrl*>(window.GetDlgItem(CFDeviceDlg::IDC_MAKER_TREE)); }

    static HTREEITEM Find(CTreeCtrl& tree, const char* text)
    {
        for (HTREEITEM maker = tree.GetRootItem(); maker != nullptr; maker = tree.GetNextSiblingItem(maker)) {
            if (tree.GetItemText(maker) == text)
                return maker;
            for (HTREEITEM device = tree.GetChildItem(maker); device != nullptr;
                 device = tree.GetNextSiblingItem(device)) {
                if (tree.GetItemText(device) == text)
                    return device;
            }
        }
        return nullptr;
    }

    // Expands or collapses an item as the user's click on its button does.
    static void UserExpand(CTreeCtrl& tree, const char* text, bool expand)
    {
        auto* widget = qobject_cast<QTreeWidget*>(tree.m_hWnd);
        auto* item = reinterpret_cast<QTreeWidgetItem*>(Find(tree, text));
        if (expand)
            widget->expandItem(item);
        else
            widget->collapseItem(item);
    }

    static BOOL Expanded(CTreeCtrl& tree, const char* text)
    {
        return (tree.GetItemState(Find(tree, text), TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
    }

    static CRect RectOf(CWnd& window, int nID)
    {
        CRect rect;
        window.GetDlgItem(nID)->GetWindowRect(&rect);
        window.ScreenToClient(&rect);
        return rect;
    }

    DevicePickerTexts Messages() const
    {
        DevicePickerTexts texts;
        for (const CString& text : responder.MessageTexts())
            texts.emplace_back(text.GetString());
        return texts;
    }

    devlibtest::CTempProgramFolder home;
    CCoreTestShell shell;
    CSettingsSet settings;
    CAppDevLibs libs;
    CScriptedResponder responder;
    CFDeviceDlg dialog;
};

TEST_F(DevicePickerTest, ShowsTheCatalogueAndOKAnswersTheSelectedDevice)
{
    LoadCatalogue(kCatalogue);
    const INT_PTR result = Run([&](CWnd& window) {
        CString title;
        window.GetWindowText(title);
        EXPECT_STREQ(title, "Select Device");
        CTreeCtrl& tree = Tree(window);
        DevicePickerTexts makers;
        for (HTREEITEM maker = tree.GetRootItem(); maker != nullptr; maker = tree.GetNextSiblingItem(maker))
            makers.emplace_back(tree.GetItemText(maker).GetString());
        EXPECT_EQ(makers, (DevicePickerTexts{"Korvane", "Tallis"}));
        // Makers hold the complement of their index, devices maker * 65536 + device.
        EXPECT_EQ(tree.GetItemData(Find(tree, "Tallis")), CFDeviceDlg::MakerItemData(1));
        EXPECT_EQ(static_cast<LONG_PTR>(CFDeviceDlg::MakerItemData(1)), -2);
        EXPECT_EQ(tree.GetItemData(Find(tree, "Korvane K2 probe")), 1u);
        EXPECT_EQ(tree.GetItemData(Find(tree, "Tallis rain gauge")), 65536u);
        EXPECT_EQ(window.IsDlgButtonChecked(CFDeviceDlg::IDC_SKIP_AUTODETECT), static_cast<UINT>(BST_CHECKED));
        EXPECT_FALSE(window.GetDlgItem(CFDeviceDlg::IDC_UNUSED)->IsWindowVisible());

        UserExpand(tree, "Korvane", true);
        tree.SelectItem(Find(tree, "Korvane K2 probe"));
        CUserInput::SetCheck(window, CFDeviceDlg::IDC_SKIP_AUTODETECT, BST_UNCHECKED);
        quorix_test::SaveScreenshot(window.m_hWnd, "device-picker.png");
        CUserInput::Press(window, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.m_nDeviceNID, 0x00010002);
    EXPECT_EQ(dialog.m_bSkipAutoDetect, 0);
    EXPECT_TRUE(Messages().empty());
}

// Nothing to choose keeps the dialog open with a message; Cancel then
// answers no device.
TEST_F(DevicePickerTest, OKWithoutADeviceShowsTheMessageAndStaysOpen)
{
    const struct {
        const char* what;
        const char* catalogue;
        const char* select; // null: as the dialog opens
    } cases[] = {
        {"a maker alone, no picture", kCatalogue, "Tallis"},
        {"as opened", kCatalogue, nullptr},
        {"empty catalogue", "[Version]=1\r\n", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        responder.ClearMessageBoxes();
        LoadCatalogue(c.catalogue);
        CFDeviceDlg picker;
        responder.ExpectWindow([&](CWnd& window) {
            CTreeCtrl& tree = Tree(window);
            if (c.select != nullptr)
                tree.SelectItem(Find(tree, c.select));
            CUserInput::Press(window, IDOK);
            EXPECT_TRUE(window.IsWindowVisible());
            CUserInput::Press(window, IDCANCEL);
        });
        EXPECT_EQ(picker.DoModal(), IDCANCEL);
        EXPECT_EQ(Messages(), (DevicePickerTexts{CFDeviceDlg::kNoDeviceMessage}));
        EXPECT_EQ(picker.m_nDeviceNID, -1);
    }
}

TEST_F(DevicePickerTest, ExpandingAMakerCollapsesTheOtherAndMakesItCurrent)
{
    LoadCatalogue(kCatalogue);
    Run([&](CWnd& window) {
        CTreeCtrl& tree = Tree(window);
        UserExpand(tree, "Korvane", true);
        EXPECT_EQ(tree.GetSelectedItem(), Find(tree, "Korvane"));
        UserExpand(tree, "Tallis", true);
        EXPECT_FALSE(Expanded(tree, "Korvane"));
        EXPECT_TRUE(Expanded(tree, "Tallis"));
        EXPECT_EQ(tree.GetSelectedItem(), Find(tree, "Tallis"));

        // Selecting the other maker closes the expanded one.
        tree.SelectItem(Find(tree, "Korvane"));
        EXPECT_FALSE(Expanded(tree, "Tallis"));

        // Collapsing forgets the maker: selecting another leaves it alone.
        UserExpand(tree, "Korvane", true);
        UserExpand(tree, "Korvane", false);
        UserExpand(tree, "Tallis", true);
        EXPECT_FALSE(Expanded(tree, "Korvane"));

        // A device of the expanded maker is chosen by a double click.
        HTREEITEM gauge = Find(tree, "Tallis rain gauge");
        tree.SelectItem(gauge);
        TreeMouse mouse(tree);
        mouse.Send(QEvent::MouseButtonDblClick, mouse.LabelOf(gauge), Qt::LeftButton, Qt::LeftButton);
    });
    EXPECT_EQ(dialog.m_nDeviceNID, 0x00020007);
}

TEST_F(DevicePickerTest, ResizingKeepsTheMarginsAndStopsAtTheMinimumSize)
{
    LoadCatalogue(kCatalogue);
    Run([&](CWnd& window) {
        CRect client;
        window.GetClientRect(&client);
        const CRect tree = RectOf(window, CFDeviceDlg::IDC_MAKER_TREE);
        const CRect cancel = RectOf(window, IDCANCEL);
        const CRect list = RectOf(window, CFDeviceDlg::IDC_PICTURES);
        EXPECT_GT(dialog.GetMinSize().cx, tree.Width());
        EXPECT_EQ(window.m_hWnd->minimumSize(), QSize(dialog.GetMinSize().cx, dialog.GetMinSize().cy));

        window.m_hWnd->resize(client.Width() + 120, client.Height() + 80);
        window.m_hWnd->layout()->activate();
        CRect grown;
        window.GetClientRect(&grown);
        ASSERT_EQ(grown.Height(), client.Height() + 80);
        const CRect treeAfter = RectOf(window, CFDeviceDlg::IDC_MAKER_TREE);
        EXPECT_EQ(grown.bottom - treeAfter.bottom, client.bottom - tree.bottom);
        EXPECT_EQ(RectOf(window, CFDeviceDlg::IDC_PICTURES).bottom, treeAfter.bottom);
        EXPECT_EQ(grown.right - RectOf(window, IDCANCEL).right, client.right - cancel.right);
        EXPECT_EQ(grown.bottom - RectOf(window, IDCANCEL).bottom, client.bottom - cancel.bottom);
        EXPECT_GT(RectOf(window, CFDeviceDlg::IDC_PICTURES).Width(), list.Width());

        window.m_hWnd->resize(10, 10);
        EXPECT_GE(window.m_hWnd->width(), dialog.GetMinSize().cx);
        CUserInput::Press(window, IDCANCEL);
    });
}

// ---- The picture list

// A picture painted as one colour, counting the pictures alive.
class CSolidPicture : public CListPicture {
public:
    explicit CSolidPicture(int& alive) : m_alive(alive) { ++m_alive; }
    ~CSolidPicture() override { --m_alive; }
    void Draw(QPainter& painter, const QRect& rect) const override { painter.fillRect(rect, Qt::green); }

private:
    int& m_alive;
};

class CSolidImageListBox : public CImageListBox {
public:
    int alive = 0;
    std::vector<std::string> asked;

protected:
    std::unique_ptr<CListPicture> LoadPicture(LPCTSTR lpszPath, BOOL bBitmap) override
    {
        asked.emplace_back(std::string(bBitmap ? "bitmap " : "metafile ") + lpszPath);
        if (std::string(lpszPath).find("missing") != std::string::npos)
            return nullptr;
        return std::make_unique<CSolidPicture>(alive);
    }
};

class ImageListBoxTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(host.Create(nullptr, "Pictures", WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
        // A list box of the window, as a dialog holds one.
        CListBox list;
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY, CRect(0, 0, 300, 200), &host, 963));
        list.Detach();
    }

    void TearDown() override
    {
        host.DestroyWindow();
        ShellTest::TearDown();
    }

    CWnd host;
};

TEST_F(ImageListBoxTest, PicturesThatDoNotLoadAnswerMinusTwoAndAddNothing)
{
    CImageListBox pictures;
    ASSERT_TRUE(pictures.AttachToDialog(963, &host, CThumbnailDim{}, TRUE));
    EXPECT_EQ(pictures.AddPicture("/devlib/k1.bmp"), CImageListBox::kPictureNotLoaded);
    EXPECT_EQ(pictures.GetCount(), 0);
    EXPECT_FALSE(pictures.AttachToDialog(999, &host, CThumbnailDim{}, TRUE));
}

TEST_F(ImageListBoxTest, ItemsOwnTheirPicturesAndDrawThemInsideAFrame)
{
    CSolidImageListBox pictures;
    const CThumbnailDim dim{20, 10, 3, 2};
    ASSERT_TRUE(pictures.AttachToDialog(963, &host, dim, FALSE));
    EXPECT_EQ(pictures.AddPicture("a.wmf"), 0);
    EXPECT_EQ(pictures.AddPicture("missing.wmf"), CImageListBox::kPictureNotLoaded);
    EXPECT_EQ(pictures.AddPicture("b.wmf"), 1);
    EXPECT_EQ(pictures.asked, (std::vector<std::string>{"metafile a.wmf", "metafile missing.wmf", "metafile b.wmf"}));
    EXPECT_EQ(pictures.alive, 2);
    EXPECT_EQ(pictures.GetItemDataPtr(1), pictures.GetPicture(1));

    for (const BOOL bSelected : {TRUE, FALSE}) {
        SCOPED_TRACE(bSelected);
        QImage image(dim.ItemWidth(), dim.ItemHeight(), QImage::Format_RGB32);
        image.fill(Qt::red);
        QPainter painter(&image);
        pictures.DrawPicture(painter, 0, QRect(0, 0, dim.ItemWidth(), dim.ItemHeight()), bSelected);
        painter.end();
        const QColor frame = bSelected ? Qt::black : Qt::white;
        EXPECT_EQ(image.pixelColor(0, 0), frame);
        EXPECT_EQ(image.pixelColor(dim.ItemWidth() - 1, dim.ItemHeight() - 1), frame);
        // The picture fills the item less the margins.
        EXPECT_EQ(image.pixelColor(dim.nMarginX, dim.nMarginY), QColor(Qt::green));
        EXPECT_EQ(image.pixelColor(dim.nMarginX + dim.nWidth - 1, dim.nMarginY + dim.nHeight - 1), QColor(Qt::green));
        EXPECT_EQ(image.pixelColor(dim.nMarginX - 1, dim.nMarginY + 1), QColor(Qt::red));
    }

    EXPECT_EQ(pictures.DeletePicture(0), 1);
    EXPECT_EQ(pictures.alive, 1);
    EXPECT_EQ(pictures.DeletePicture(5), LB_ERR);
    pictures.DeleteAllPictures();
    EXPECT_EQ(pictures.alive, 0);
    EXPECT_EQ(pictures.GetCount(), 0);
}

} // namespace
