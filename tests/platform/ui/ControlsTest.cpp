// List, tree and common controls: their items and the notifications their
// parent hears.

#include "UiTest.h"

#include "platform/afx/CTime.h"
#include "platform/ui/CCommonCtrls.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CImageList.h"
#include "platform/ui/CListCtrl.h"
#include "platform/ui/CTreeCtrl.h"
#include "platform/ui/ControlWidgets.h"

#include <QAction>
#include <QDateTimeEdit>
#include <QIcon>
#include <QImage>
#include <QMouseEvent>
#include <QSlider>
#include <QToolButton>
#include <QTreeWidget>

#include <string>
#include <vector>

namespace {

constexpr UINT IDD_CONTROLS = 102;
constexpr int IDC_LIST = 1301;
constexpr int IDC_TREE = 1302;
constexpr int IDC_COUNT = 1303;
constexpr int IDC_SPIN = 1304;
constexpr int IDC_BAR = 1305;
constexpr int IDC_SLIDER = 1306;
constexpr int IDC_TABS = 1307;
constexpr int IDC_WHEN = 1308;

class CControlsDlg : public CDialog {
public:
    CControlsDlg() : CDialog(IDD_CONTROLS) {}

    std::vector<std::string> log;
    HTREEITEM refuseSelection = nullptr;
    BOOL acceptLabels = TRUE;
    // When set, the tree is emptied and refilled with one item in answer
    // to a label edit, as an owner that rebuilds its tree does.
    CTreeCtrl* rebuildOnLabel = nullptr;
    BOOL refuseDelta = FALSE;

protected:
    void OnListChanged(NMHDR* pNMHDR, LRESULT*)
    {
        auto* change = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
        log.push_back("list " + std::to_string(change->iItem) + " " + std::to_string(change->uOldState) + ">" +
                      std::to_string(change->uNewState) + " data " + std::to_string(change->lParam));
    }
    void OnColumnClick(NMHDR* pNMHDR, LRESULT*)
    {
        log.push_back("column " + std::to_string(reinterpret_cast<NMLISTVIEW*>(pNMHDR)->iSubItem));
    }
    void OnSelChanging(NMHDR* pNMHDR, LRESULT* pResult)
    {
        auto* change = reinterpret_cast<NMTREEVIEW*>(pNMHDR);
        *pResult = change->itemNew.hItem == refuseSelection ? 1 : 0;
    }
    void OnSelChanged(NMHDR* pNMHDR, LRESULT*)
    {
        auto* change = reinterpret_cast<NMTREEVIEW*>(pNMHDR);
        log.push_back(std::string(change->action == TVC_BYMOUSE ? "user" : "program") + " selects " +
                      std::to_string(change->itemNew.lParam));
    }
    void OnDeleteItem(NMHDR* pNMHDR, LRESULT*)
    {
        log.push_back("delete " + std::to_string(reinterpret_cast<NMTREEVIEW*>(pNMHDR)->itemOld.lParam));
    }
    void OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult)
    {
        auto* info = reinterpret_cast<NMTVDISPINFO*>(pNMHDR);
        log.push_back(std::string("label ") + info->item.pszText);
        if (rebuildOnLabel != nullptr) {
            rebuildOnLabel->DeleteAllItems();
            rebuildOnLabel->InsertItem("Rebuilt");
        }
        *pResult = acceptLabels;
    }
    void OnDeltaPos(NMHDR* pNMHDR, LRESULT* pResult)
    {
        auto* change = reinterpret_cast<NMUPDOWN*>(pNMHDR);
        log.push_back("delta " + std::to_string(change->iPos) + "+" + std::to_string(change->iDelta));
        *pResult = refuseDelta;
    }
    void OnTabChange(NMHDR*, LRESULT*) { log.push_back("tab"); }
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
    {
        log.push_back("scroll " + std::to_string(nSBCode) + " " + std::to_string(nPos) + " from " +
                      std::to_string(pScrollBar->GetDlgCtrlID()));
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CControlsDlg, CDialog)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_LIST, OnListChanged)
    ON_NOTIFY(LVN_COLUMNCLICK, IDC_LIST, OnColumnClick)
    ON_NOTIFY(TVN_SELCHANGING, IDC_TREE, OnSelChanging)
    ON_NOTIFY(TVN_SELCHANGED, IDC_TREE, OnSelChanged)
    ON_NOTIFY(TVN_DELETEITEM, IDC_TREE, OnDeleteItem)
    ON_NOTIFY(TVN_ENDLABELEDIT, IDC_TREE, OnEndLabelEdit)
    ON_NOTIFY(UDN_DELTAPOS, IDC_SPIN, OnDeltaPos)
    ON_NOTIFY(TCN_SELCHANGE, IDC_TABS, OnTabChange)
    ON_WM_HSCROLL()
END_MESSAGE_MAP()

class ControlsTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        ASSERT_TRUE(dlg.Create(IDD_CONTROLS));
        dlg.ShowWindow(SW_SHOW);
        list = static_cast<CListCtrl*>(dlg.GetDlgItem(IDC_LIST));
        tree = static_cast<CTreeCtrl*>(dlg.GetDlgItem(IDC_TREE));
    }

    void TearDown() override
    {
        dlg.DestroyWindow();
        UiTest::TearDown();
    }

    CControlsDlg dlg;
    CListCtrl* list = nullptr;
    CTreeCtrl* tree = nullptr;
};

int CompareByDataDescending(LPARAM a, LPARAM b, LPARAM)
{
    return a < b ? 1 : a > b ? -1 : 0;
}

TEST_F(ControlsTest, ListColumnsItemsAndSortingKeepRowsTogether)
{
    EXPECT_EQ(list->InsertColumn(0, "Parameter"), 0);
    EXPECT_EQ(list->InsertColumn(1, "Site", LVCFMT_LEFT, 80), 1);
    EXPECT_EQ(list->InsertItem(0, "Temperature"), 0);
    list->SetItemText(0, 1, "Lake");
    EXPECT_EQ(list->InsertItem(5, "pH"), 1); // past the end appends
    list->SetItemText(1, 1, "River");
    list->SetItemData(0, 10);
    list->SetItemData(1, 20);
    // A column put in front moves every cell one column on.
    EXPECT_EQ(list->InsertColumn(0, "#", LVCFMT_RIGHT, 30), 0);
    EXPECT_STREQ(list->GetItemText(1, 1), "pH");
    EXPECT_STREQ(list->GetItemText(1, 2), "River");
    EXPECT_STREQ(list->GetItemText(1, 0), "");
    EXPECT_EQ(list->GetColumnCount(), 3);

    ASSERT_TRUE(list->SortItems(CompareByDataDescending, 0));
    EXPECT_EQ(list->GetItemData(0), 20u);
    EXPECT_STREQ(list->GetItemText(0, 2), "River");
    LVFINDINFO find;
    find.flags = LVFI_PARAM;
    find.lParam = 10;
    EXPECT_EQ(list->FindItem(&find), 1);
    EXPECT_TRUE(list->DeleteColumn(0));
    EXPECT_STREQ(list->GetItemText(0, 0), "pH");
    find.flags = LVFI_STRING | LVFI_PARTIAL;
    find.psz = "TEMP";
    EXPECT_EQ(list->FindItem(&find), 1);
    find.flags = LVFI_STRING;
    EXPECT_EQ(list->FindItem(&find), -1);
    EXPECT_FALSE(list->SetItemText(9, 0, "nothing"));
}

TEST_F(ControlsTest, ListSelectionAndChecksNotifyTheParent)
{
    list->InsertColumn(0, "Sensor");
    list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_CHECKBOXES);
    for (int i = 0; i < 3; ++i) {
        list->InsertItem(i, "sensor");
        list->SetItemData(i, static_cast<DWORD_PTR>(100 + i));
    }
    dlg.log.clear();
    list->SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    list->SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(list->GetSelectedCount(), 2u);
    std::vector<int> selected;
    POSITION pos = list->GetFirstSelectedItemPosition();
    while (pos != nullptr)
        selected.push_back(list->GetNextSelectedItem(pos));
    EXPECT_EQ(selected, (std::vector<int>{1, 2}));
    EXPECT_EQ(list->GetNextItem(-1, LVNI_SELECTED), 1);
    list->SetCheck(0, TRUE);
    EXPECT_TRUE(list->GetCheck(0));
    EXPECT_EQ(list->GetItemState(0, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2));
    EXPECT_EQ(dlg.log, (std::vector<std::string>{"list 1 0>2 data 101", "list 2 0>2 data 102",
                                                 "list 0 4096>8192 data 100"}));
    dlg.log.clear();
    static_cast<QTreeWidget*>(list->m_hWnd)->header()->sectionClicked(0);
    EXPECT_EQ(dlg.log, std::vector<std::string>{"column 0"});
}

TEST_F(ControlsTest, TreeInsertsInTheOrderAskedAndWalksItsItems)
{
    HTREEITEM site = tree->InsertItem(TVIF_TEXT | TVIF_PARAM, "Lake", 0, 0, 0, 0, 1, TVI_ROOT, TVI_LAST);
    HTREEITEM zeta = tree->InsertItem("Zeta", site, TVI_SORT);
    HTREEITEM alpha = tree->InsertItem("alpha", site, TVI_SORT);
    HTREEITEM first = tree->InsertItem("First", site, TVI_FIRST);
    HTREEITEM middle = tree->InsertItem("Middle", site, alpha);
    std::vector<CString> children;
    for (HTREEITEM child = tree->GetChildItem(site); child != nullptr; child = tree->GetNextSiblingItem(child))
        children.push_back(tree->GetItemText(child));
    EXPECT_EQ(children, (std::vector<CString>{"First", "alpha", "Middle", "Zeta"}));
    EXPECT_EQ(tree->GetParentItem(zeta), site);
    EXPECT_EQ(tree->GetPrevSiblingItem(middle), alpha);
    EXPECT_EQ(tree->GetNextItem(first, TVGN_NEXT), alpha);
    EXPECT_EQ(tree->GetCount(), 5u);
    EXPECT_TRUE(tree->ItemHasChildren(site));
    EXPECT_EQ(tree->InsertItem("orphan", reinterpret_cast<HTREEITEM>(0x1234), TVI_LAST), nullptr);

    tree->SetItemState(zeta, TVIS_BOLD, TVIS_BOLD);
    EXPECT_EQ(tree->GetItemState(zeta, TVIS_BOLD), TVIS_BOLD);
    EXPECT_TRUE(tree->SortChildren(site));
    EXPECT_STREQ(tree->GetItemText(tree->GetChildItem(site)), "alpha");
}

// Items that show the same text, as a parameter's name under every device
// does, each keep their own: a new text for one shows on it alone, however
// many other texts came between and after the tree was emptied.
TEST_F(ControlsTest, TreeItemsWithTheSameTextChangeApart)
{
    const char* kTemperature = "Temperature (\xC2\xB0"
                               "C)";
    for (int round = 0; round < 2; ++round) {
        std::vector<HTREEITEM> devices;
        std::vector<HTREEITEM> parms;
        for (int d = 0; d < 600; ++d) {
            const CString name = CString("Logger ") + std::to_string(d).c_str();
            devices.push_back(tree->InsertItem(name, TVI_ROOT, TVI_LAST));
            parms.push_back(tree->InsertItem(kTemperature, devices.back(), TVI_LAST));
        }
        ASSERT_TRUE(tree->SetItemText(parms[0], "Depth (m)"));
        ASSERT_TRUE(tree->SetItemText(devices[1], "Renamed"));
        for (int d = 0; d < 600; ++d) {
            const CString name = d == 1 ? CString("Renamed") : CString("Logger ") + std::to_string(d).c_str();
            EXPECT_EQ(tree->GetItemText(devices[d]), name) << round << " " << d;
            EXPECT_EQ(tree->GetItemText(parms[d]), d == 0 ? CString("Depth (m)") : CString(kTemperature))
                << round << " " << d;
        }
        EXPECT_TRUE(tree->DeleteAllItems());
    }
}

// Each tree keeps its own items, however calls to two trees alternate: a
// handle of one names nothing in the other, and a tree made after another
// was destroyed knows none of the old one's handles.
TEST_F(ControlsTest, TreesKeepTheirOwnItemsWhenCallsAlternate)
{
    constexpr UINT kOtherTreeId = 4301;
    auto other = std::make_unique<CTreeCtrl>();
    ASSERT_TRUE(other->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 120, 80), &dlg, kOtherTreeId));
    HTREEITEM mine = tree->InsertItem("Lake", TVI_ROOT, TVI_LAST);
    HTREEITEM theirs = other->InsertItem("River", TVI_ROOT, TVI_LAST);
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(theirs, nullptr);
    EXPECT_EQ(tree->InsertItem("under River", theirs, TVI_LAST), nullptr);
    EXPECT_EQ(other->InsertItem("under Lake", mine, TVI_LAST), nullptr);
    EXPECT_NE(tree->InsertItem("Buoy", mine, TVI_LAST), nullptr);
    EXPECT_NE(other->InsertItem("Weir", theirs, TVI_LAST), nullptr);
    EXPECT_EQ(tree->GetCount(), 2u);
    EXPECT_EQ(other->GetCount(), 2u);

    other->DestroyWindow();
    other = std::make_unique<CTreeCtrl>();
    ASSERT_TRUE(other->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 120, 80), &dlg, kOtherTreeId));
    EXPECT_EQ(other->InsertItem("under the old River", theirs, TVI_LAST), nullptr);
    EXPECT_EQ(other->GetCount(), 0u);
    EXPECT_NE(tree->InsertItem("Sonde", mine, TVI_LAST), nullptr);
    other->DestroyWindow();
}

TEST_F(ControlsTest, TreeFindsItemsByDataDepthFirstAndOpensTheWayToThem)
{
    HTREEITEM lake = tree->InsertItem(TVIF_TEXT | TVIF_PARAM, "Lake", 0, 0, 0, 0, 1, TVI_ROOT, TVI_LAST);
    HTREEITEM buoy = tree->InsertItem(TVIF_TEXT | TVIF_PARAM, "Buoy", 0, 0, 0, 0, 7, lake, TVI_LAST);
    HTREEITEM sonde = tree->InsertItem(TVIF_TEXT | TVIF_PARAM, "Sonde", 0, 0, 0, 0, 5, buoy, TVI_LAST);
    HTREEITEM river = tree->InsertItem(TVIF_TEXT | TVIF_PARAM, "River", 0, 0, 0, 0, 5, TVI_ROOT, TVI_LAST);
    std::vector<HTREEITEM> order;
    for (HTREEITEM item = tree->GetRootItem(); item != nullptr; item = tree->GetNextDepthFirstItem(item))
        order.push_back(item);
    EXPECT_EQ(order, (std::vector<HTREEITEM>{lake, buoy, sonde, river}));

    EXPECT_EQ(tree->FindItemByData(5), sonde) << "the nested item comes before the later root";
    EXPECT_EQ(tree->FindItemByData(1), lake);
    EXPECT_EQ(tree->FindItemByData(99), nullptr);

    tree->ExpandAncestors(sonde);
    EXPECT_EQ(tree->GetItemState(lake, TVIS_EXPANDED), TVIS_EXPANDED);
    EXPECT_EQ(tree->GetItemState(buoy, TVIS_EXPANDED), TVIS_EXPANDED);
    EXPECT_EQ(tree->GetItemState(river, TVIS_EXPANDED), 0u);
}

TEST_F(ControlsTest, TreeSelectionCanBeRefusedAndTellsWhoChoseIt)
{
    HTREEITEM lake = tree->InsertItem(TVIF_TEXT | TVIF_PARAM, "Lake", 0, 0, 0, 0, 1, TVI_ROOT, TVI_LAST);
    HTREEITEM river = tree->InsertItem(TVIF_TEXT | TVIF_PARAM, "River", 0, 0, 0, 0, 2, TVI_ROOT, TVI_LAST);
    HTREEITEM well = tree->InsertItem(TVIF_TEXT | TVIF_PARAM, "Well", 0, 0, 0, 0, 3, TVI_ROOT, TVI_LAST);
    dlg.log.clear();
    EXPECT_TRUE(tree->SelectItem(lake));
    auto* widget = static_cast<QTreeWidget*>(tree->m_hWnd);
    widget->setCurrentItem(reinterpret_cast<QTreeWidgetItem*>(river));
    dlg.refuseSelection = well;
    tree->SelectItem(well);
    EXPECT_EQ(tree->GetSelectedItem(), river);
    EXPECT_EQ(dlg.log, (std::vector<std::string>{"program selects 1", "user selects 2"}));
}

TEST_F(ControlsTest, TreeDeletionAnnouncesEveryItemChildrenFirst)
{
    HTREEITEM site = tree->InsertItem(TVIF_TEXT | TVIF_PARAM, "Site", 0, 0, 0, 0, 1, TVI_ROOT, TVI_LAST);
    HTREEITEM logger = tree->InsertItem(TVIF_TEXT | TVIF_PARAM, "Logger", 0, 0, 0, 0, 2, site, TVI_LAST);
    tree->InsertItem(TVIF_TEXT | TVIF_PARAM, "Sensor", 0, 0, 0, 0, 3, logger, TVI_LAST);
    tree->InsertItem(TVIF_TEXT | TVIF_PARAM, "Other", 0, 0, 0, 0, 4, TVI_ROOT, TVI_LAST);
    dlg.log.clear();
    EXPECT_TRUE(tree->DeleteItem(logger));
    EXPECT_EQ(dlg.log, (std::vector<std::string>{"delete 3", "delete 2"}));
    // A deleted item's handle names nothing any more.
    EXPECT_STREQ(tree->GetItemText(logger), "");
    EXPECT_FALSE(tree->SetItemData(logger, 9));
    dlg.log.clear();
    tree->DeleteAllItems();
    EXPECT_EQ(dlg.log, (std::vector<std::string>{"delete 1", "delete 4"}));
    EXPECT_EQ(tree->GetCount(), 0u);
}

TEST_F(ControlsTest, TreeLabelEditsStayOnlyWhenTheParentAcceptsThem)
{
    HTREEITEM item = tree->InsertItem("Logger 1");
    auto* widgetItem = reinterpret_cast<QTreeWidgetItem*>(item);
    widgetItem->setText(0, "North logger"); // what the in-place editor does
    EXPECT_STREQ(tree->GetItemText(item), "North logger");
    dlg.acceptLabels = FALSE;
    widgetItem->setText(0, "Bad name");
    EXPECT_STREQ(tree->GetItemText(item), "North logger");
    EXPECT_EQ(dlg.log, (std::vector<std::string>{"label North logger", "label Bad name"}));
}

// The item edited may be gone when the parent answers: nothing of the
// edit reaches the items that took its place.
TEST_F(ControlsTest, TreeLabelEditAnsweredByARebuildLeavesTheNewItemsAlone)
{
    for (const BOOL bAccept : {TRUE, FALSE}) {
        SCOPED_TRACE(bAccept ? "accepted" : "refused");
        tree->DeleteAllItems();
        HTREEITEM item = tree->InsertItem("Logger 1");
        dlg.acceptLabels = bAccept;
        dlg.rebuildOnLabel = tree;
        reinterpret_cast<QTreeWidgetItem*>(item)->setText(0, "North logger");
        dlg.rebuildOnLabel = nullptr;
        ASSERT_EQ(tree->GetCount(), 1u);
        HTREEITEM rebuilt = tree->GetRootItem();
        EXPECT_STREQ(tree->GetItemText(rebuilt), "Rebuilt");
        // The new item's accepted label is its own: an edit back to it is no change.
        dlg.log.clear();
        reinterpret_cast<QTreeWidgetItem*>(rebuilt)->setText(0, "Rebuilt");
        EXPECT_TRUE(dlg.log.empty());
    }
}

// A tree without the check-box style shows the boxes the program sets and
// never toggles them itself; hit tests tell the box from the label; a drag
// across the items leaves the selection where the press put it.
TEST_F(ControlsTest, TreeStateImagesOverlaysAndDragsAcrossItems)
{
    HTREEITEM lake = tree->InsertItem("Lake");
    HTREEITEM river = tree->InsertItem("River");
    HTREEITEM well = tree->InsertItem("Well");
    EXPECT_EQ(tree->GetItemState(lake, TVIS_STATEIMAGEMASK), 0u) << "no box until one is set";
    tree->SetItemState(river, INDEXTOSTATEIMAGEMASK(1), TVIS_STATEIMAGEMASK);
    tree->SetItemState(river, INDEXTOOVERLAYMASK(1), TVIS_OVERLAYMASK);
    EXPECT_EQ(tree->GetItemState(river, TVIS_STATEIMAGEMASK | TVIS_OVERLAYMASK),
              INDEXTOSTATEIMAGEMASK(1) | INDEXTOOVERLAYMASK(1));

    CRect rect;
    tree->GetItemRect(river, &rect, TRUE);
    CPoint box(-1, -1);
    for (int x = rect.left; x < rect.right && box.x < 0; ++x) {
        UINT flags = 0;
        if (tree->HitTest(CPoint(x, rect.CenterPoint().y), &flags) == river && flags == TVHT_ONITEMSTATEICON)
            box = CPoint(x + 3, rect.CenterPoint().y);
    }
    ASSERT_GE(box.x, 0);
    UINT flags = 0;
    EXPECT_EQ(tree->HitTest(CPoint(rect.right - 4, rect.CenterPoint().y), &flags), river);
    EXPECT_EQ(flags, TVHT_ONITEMLABEL);

    QWidget* viewport = static_cast<QTreeWidget*>(tree->m_hWnd)->viewport();
    auto send = [viewport](QEvent::Type type, CPoint at, Qt::MouseButtons buttons) {
        const QPointF local(at.x, at.y);
        QMouseEvent event(type, local, viewport->mapToGlobal(local), Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &event);
    };
    send(QEvent::MouseButtonPress, box, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, box, Qt::NoButton);
    EXPECT_FALSE(tree->GetCheck(river)) << "the program toggles such boxes, not the tree";

    CRect wellRect;
    tree->GetItemRect(well, &wellRect, TRUE);
    tree->GetItemRect(lake, &rect, TRUE);
    send(QEvent::MouseButtonPress, rect.CenterPoint(), Qt::LeftButton);
    send(QEvent::MouseMove, wellRect.CenterPoint(), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, wellRect.CenterPoint(), Qt::NoButton);
    EXPECT_EQ(tree->GetSelectedItem(), lake);
}

// An item shows its image from the moment it is inserted, and its selected
// image only while it is the current item; an item inserted while another
// is current shows its own image.
TEST_F(ControlsTest, TreeItemsShowTheirImageAndTheSelectedOneWhileCurrent)
{
    const QRgb colours[] = {qRgb(200, 0, 0), qRgb(0, 200, 0), qRgb(0, 0, 200)};
    QImage strip(16 * 3, 16, QImage::Format_RGB32);
    for (int i = 0; i < 3; ++i)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                strip.setPixel(i * 16 + x, y, colours[i]);
    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR32, 3, 0));
    ASSERT_EQ(images.AddImage(strip, RGB(255, 0, 255)), 0);
    // The picture shown, by the image it was cut from; -1 for none.
    auto shown = [&colours](HTREEITEM hItem) {
        const QIcon icon = reinterpret_cast<QTreeWidgetItem*>(hItem)->icon(0);
        if (icon.isNull())
            return -1;
        const QRgb centre = icon.pixmap(16, 16).toImage().pixel(8, 8);
        for (int i = 0; i < 3; ++i)
            if (qRed(centre) == qRed(colours[i]) && qGreen(centre) == qGreen(colours[i]) &&
                qBlue(centre) == qBlue(colours[i]))
                return i;
        return -2;
    };

    HTREEITEM early = tree->InsertItem("Early", 2, 1);
    EXPECT_EQ(shown(early), -1) << "no picture without an image list";
    tree->SetImageList(&images, TVSIL_NORMAL);
    EXPECT_EQ(shown(early), 2);

    HTREEITEM lake = tree->InsertItem("Lake", 0, 1);
    HTREEITEM river = tree->InsertItem("River", 2, 1);
    HTREEITEM plain = tree->InsertItem("Plain");
    EXPECT_EQ(shown(lake), 0);
    EXPECT_EQ(shown(river), 2);
    EXPECT_EQ(shown(plain), 0) << "an item without images shows the first";

    ASSERT_TRUE(tree->SelectItem(lake));
    EXPECT_EQ(shown(lake), 1);
    HTREEITEM well = tree->InsertItem("Well", 2, 1, lake, TVI_FIRST);
    HTREEITEM spring = tree->InsertItem("Spring", 0, 1, TVI_ROOT, lake);
    EXPECT_EQ(tree->GetSelectedItem(), lake);
    EXPECT_EQ(shown(well), 2);
    EXPECT_EQ(shown(spring), 0);

    ASSERT_TRUE(tree->SelectItem(well));
    EXPECT_EQ(shown(well), 1);
    EXPECT_EQ(shown(lake), 0);
    tree->SetImageList(nullptr, TVSIL_NORMAL);
}

// What a new item gets follows the style the tree has when it is inserted,
// however often the style changed: an editable label under TVS_EDITLABELS,
// a box the user toggles under TVS_CHECKBOXES.
TEST_F(ControlsTest, TreeItemsFollowTheStyleOfTheTreeWhenInserted)
{
    auto flagsOf = [](HTREEITEM hItem) { return reinterpret_cast<QTreeWidgetItem*>(hItem)->flags(); };
    HTREEITEM editable = tree->InsertItem("Editable");
    ASSERT_TRUE(tree->ModifyStyle(TVS_EDITLABELS, TVS_CHECKBOXES));
    HTREEITEM boxed = tree->InsertItem("Boxed");
    ASSERT_TRUE(tree->ModifyStyle(TVS_CHECKBOXES, 0));
    HTREEITEM plain = tree->InsertItem("Plain");
    tree->SetItemState(plain, INDEXTOSTATEIMAGEMASK(2), TVIS_STATEIMAGEMASK);

    EXPECT_TRUE(flagsOf(editable) & Qt::ItemIsEditable);
    EXPECT_EQ(tree->GetItemState(editable, TVIS_STATEIMAGEMASK), 0u);
    EXPECT_FALSE(flagsOf(boxed) & Qt::ItemIsEditable);
    EXPECT_TRUE(flagsOf(boxed) & Qt::ItemIsUserCheckable);
    EXPECT_EQ(tree->GetItemState(boxed, TVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1));
    EXPECT_FALSE(flagsOf(plain) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable))
        << "a box the program sets on a tree without the style is not the user's";
    EXPECT_TRUE(tree->GetCheck(plain));
}

TEST_F(ControlsTest, SpinStepsItsBuddyWithinTheRangeUnlessRefused)
{
    auto* spin = static_cast<CSpinButtonCtrl*>(dlg.GetDlgItem(IDC_SPIN));
    spin->SetRange(0, 3);
    spin->SetPos(2);
    EXPECT_STREQ([&] { CString t; dlg.GetDlgItemText(IDC_COUNT, t); return t; }(), "2");
    auto arrows = spin->m_hWnd->findChildren<QToolButton*>();
    ASSERT_EQ(arrows.size(), 2);
    QToolButton* up = arrows[0]->arrowType() == Qt::UpArrow ? arrows[0] : arrows[1];
    up->click();
    up->click(); // stops at the upper bound
    EXPECT_EQ(spin->GetPos(), 3);
    dlg.SetDlgItemText(IDC_COUNT, "1");
    dlg.refuseDelta = TRUE;
    up->click();
    EXPECT_EQ(spin->GetPos(), 1);
    EXPECT_EQ(dlg.log, (std::vector<std::string>{"delta 2+1", "delta 3+1", "delta 1+1"}));
}

TEST_F(ControlsTest, ProgressSliderTabsAndDatePickerKeepTheirValues)
{
    auto* bar = static_cast<CProgressCtrl*>(dlg.GetDlgItem(IDC_BAR));
    bar->SetRange32(0, 50);
    EXPECT_EQ(bar->SetPos(80), 0);
    EXPECT_EQ(bar->GetPos(), 50); // kept within the range
    bar->SetPos(45);
    bar->SetStep(10);
    EXPECT_EQ(bar->StepIt(), 45);
    EXPECT_EQ(bar->GetPos(), 5); // starts over past the upper bound

    auto* slider = static_cast<CSliderCtrl*>(dlg.GetDlgItem(IDC_SLIDER));
    slider->SetRange(10, 20);
    slider->SetPos(15);
    EXPECT_TRUE(dlg.log.empty()); // the program's moves are not reported
    static_cast<QSlider*>(slider->m_hWnd)->setValue(17);
    EXPECT_EQ(dlg.log, std::vector<std::string>{"scroll 4 17 from 1306"});

    auto* tabs = static_cast<CTabCtrl*>(dlg.GetDlgItem(IDC_TABS));
    tabs->InsertItem(0, " General ");
    tabs->InsertItem(TCIF_TEXT | TCIF_PARAM, 1, " Alarms ", -1, 77);
    tabs->SetCurSel(1);
    dlg.log.clear();
    dynamic_cast<CAfxTabWidget*>(tabs->m_hWnd)->bar->setCurrentIndex(0);
    EXPECT_EQ(dlg.log, std::vector<std::string>{"tab"});
    TCITEM item;
    item.mask = TCIF_PARAM;
    ASSERT_TRUE(tabs->GetItem(1, &item));
    EXPECT_EQ(item.lParam, 77);

    auto* when = static_cast<CDateTimeCtrl*>(dlg.GetDlgItem(IDC_WHEN));
    const CTime noon(2024, 3, 9, 12, 30, 5);
    EXPECT_TRUE(when->SetTime(&noon));
    EXPECT_TRUE(when->SetFormat("yyyy'-'MM'-'dd hh':'mm tt"));
    EXPECT_EQ(static_cast<QDateTimeEdit*>(when->m_hWnd)->text(), "2024-03-09 12:30 PM");
    CTime back;
    EXPECT_EQ(when->GetTime(back), GDT_VALID);
    EXPECT_EQ(back, noon);
}

} // namespace

namespace {

// A picker with a none state: the program and the user enter and leave it;
// a picker without one refuses to enter it.
TEST_F(ControlsTest, APickerMadeWithShowNoneHasANoneStateThatTheUserCanLeave)
{
    CDateTimeCtrl optional;
    ASSERT_TRUE(optional.Create(WS_CHILD | WS_VISIBLE | DTS_TIMEFORMAT | DTS_SHOWNONE, CRect(0, 0, 120, 24), &dlg, 4001));
    auto* edit = static_cast<QDateTimeEdit*>(optional.m_hWnd);
    auto* set = edit->findChild<QAction*>();
    ASSERT_NE(set, nullptr);
    const CTime six(2024, 3, 9, 6, 0, 0);
    CTime back;
    ASSERT_TRUE(optional.SetTime(&six));
    EXPECT_EQ(optional.GetTime(back), GDT_VALID);
    EXPECT_TRUE(optional.SetTime(nullptr));
    EXPECT_EQ(optional.GetTime(back), GDT_NONE);
    set->trigger(); // the user checks the field
    EXPECT_EQ(optional.GetTime(back), GDT_VALID);
    EXPECT_EQ(back, six);
    set->trigger();
    EXPECT_EQ(optional.GetTime(back), GDT_NONE);
    edit->setTime(QTime(7, 15, 0)); // the user types a time
    EXPECT_EQ(optional.GetTime(back), GDT_VALID);
    EXPECT_EQ(back, CTime(2024, 3, 9, 7, 15, 0));

    auto* plain = static_cast<CDateTimeCtrl*>(dlg.GetDlgItem(IDC_WHEN));
    EXPECT_FALSE(plain->SetTime(nullptr));
    EXPECT_EQ(plain->GetTime(back), GDT_VALID);
}

} // namespace
