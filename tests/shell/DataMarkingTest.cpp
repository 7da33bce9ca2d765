// The data-marking dialog over a real project document and real monthly
// data files: marks written into the month's file as status bits, read
// back by the tests' own reader; the questions that keep unsaved marks
// from being dropped by a change of parameter, of month or by Close;
// months that cannot be saved or read. Screenshot of the dialog for a
// person to look at.

#include "tests/support/ShellTest.h"

#include "datasrc/CDataFile.h"
#include "datasrc/CDataStorage.h"
#include "platform/ui/ScriptedResponder.h"
#include "project/CQuorixDoc.h"
#include "shell/CShellProjectServices.h"
#include "settings/CAppProfile.h"
#include "settings/CSettingsSet.h"
#include "settings/SettingsServices.h"
#include "shell/CDataMarkingDlg.h"
#include "tests/datasrc/StorageTestSupport.h"
#include "tests/project/PierSiteSupport.h"
#include "tests/support/Screenshot.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>
#include <QWidget>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// 1 May 2026 00:00 and 1 June 2026 00:00 UTC, well inside their months in
// any zone once a day is added.
constexpr time_t kMay = 1777593600 + 86400;
constexpr time_t kJune = 1780272000 + 86400;
constexpr DWORD kDeleted = 0x08;
constexpr DWORD kBad = 0x80;
constexpr DWORD kSuspect = 0x40;

// Statuses of the May file of parameter 0: marks of every kind and bits
// the dialog must leave alone.
const std::vector<DWORD> kMayStatuses = {0, 0x10, kSuspect, 0, kBad | 0x04, 0x01, kDeleted, 0};

class DataMarkingTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        SetSettingsServices(&settings);
        doc.SetPathName(project.Path().c_str(), FALSE);
        // The logger's sensor is read through the logger, with the third
        // parameter.
        source = &projecttest::AddPierSite(doc, "Lake Varn");
        WriteFiles();
    }

    // May and June of parameter 0, May of parameter 1.
    void WriteFiles()
    {
        std::vector<CTimeStampData> may;
        for (std::size_t k = 0; k < kMayStatuses.size(); ++k)
            may.push_back(Sample(kMay + 3600 * static_cast<time_t>(k), 10.0 + static_cast<double>(k) / 4, kMayStatuses[k]));
        mayFile = WriteMonth(0, kMay, may);
        juneFile = WriteMonth(0, kJune, {Sample(kJune, 1.5), Sample(kJune + 900, 1.75), Sample(kJune + 1800, 2.0)});
        WriteMonth(1, kMay, {Sample(kMay, 7.0), Sample(kMay + 900, 7.5)});
        WriteMonth(2, kMay, {Sample(kMay, 4.0), Sample(kMay + 900, 4.5), Sample(kMay + 1800, 5.0), Sample(kMay + 2700, 5.5)});
    }

    void TearDown() override
    {
        if (dialog != nullptr && dialog->m_hWnd != nullptr)
            dialog->DestroyWindow();
        dialog.reset();
        CDataStorage::SetFixMaws(FALSE);
        SetSettingsServices(nullptr);
        ShellTest::TearDown();
    }

    std::string WriteMonth(int nParm, time_t month, const std::vector<CTimeStampData>& records, const char* ext = "qdt")
    {
        const CTime time(static_cast<__time64_t>(month));
        const std::string folder = project.MonthFolder(time.GetYear(), time.GetMonth());
        std::filesystem::create_directories(folder);
        const CParmObj& parm = *source->GetParmObj(nParm);
        // The variant files of the fixmaws switch carry no parameter id.
        const DWORD parmID = std::string(ext) == "qdt2" ? 0 : static_cast<DWORD>(parm.GetUniqueID());
        const std::string path = CDataStorage::MakeDataFileName(folder.c_str(), static_cast<WORD>(source->GetDevUniqueID()),
                                                                parmID, parm.GetDevParmNID(), ext)
                                     .GetString();
        EXPECT_TRUE(CDataFile(path.c_str()).Create(*source, parm));
        CDataFile file(path.c_str());
        EXPECT_TRUE(file.OpenFile(CCryptoBaseFile::OpenWrite, TRUE));
        EXPECT_TRUE(file.WriteRecs(records.data(), static_cast<int>(records.size())));
        file.Close();
        return path;
    }

    // The dialog open on May with parameter nParm selected.
    CDataMarkingDlg& OpenOn(int nParm)
    {
        dialog = std::make_unique<CDataMarkingDlg>(&doc);
        EXPECT_TRUE(dialog->Create(CDataMarkingDlg::IDD));
        dialog->ShowWindow(SW_SHOW);
        ShowMonth(kMay);
        HTREEITEM item = dialog->FindParmItem(0, nParm);
        EXPECT_NE(item, nullptr);
        dialog->GetTree().SelectItem(item);
        return *dialog;
    }

    // The user picks the month of a time in the picker.
    void ShowMonth(time_t month)
    {
        auto* picker = qobject_cast<QDateTimeEdit*>(dialog->GetMonthPicker().m_hWnd);
        ASSERT_NE(picker, nullptr);
        picker->setDateTime(QDateTime::fromSecsSinceEpoch(static_cast<qint64>(month)));
    }

    CDataMarkingGrid& Grid() { return dialog->GetGrid(); }

    void Press(UINT nID) { CUserInput::Press(*dialog, static_cast<int>(nID)); }

    std::vector<DWORD> StoredStatuses(const std::string& path)
    {
        std::vector<DWORD> statuses;
        for (const StoredRecord& rec : ReadStoredRecords(path))
            statuses.push_back(rec.status);
        return statuses;
    }

    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        for (const CString& text : responder.MessageTexts())
            texts.emplace_back(text.GetString());
        return texts;
    }

    CCoreTestShell shell;
    CScriptedResponder responder;
    CSettingsSet settings;
    CTestProject project;
    CQuorixDoc doc;
    CBaseDataSrc* source = nullptr;
    std::string mayFile;
    std::string juneFile;
    std::unique_ptr<CDataMarkingDlg> dialog;
};

} // namespace

TEST_F(DataMarkingTest, MarksAreWrittenIntoTheMonthsFileAsStatusBitsAndNothingElseChanges)
{
    struct Case {
        const char* name;
        int column;
        UINT button;
        long firstRow;
        long lastRow;
        DWORD bit;
        bool set; // false: cleared
    };
    const Case cases[] = {
        {"bad rows 3 to 5", CDataMarkingGrid::COL_BAD, CDataMarkingDlg::IDC_MARK, 2, 4, kBad, true},
        {"deleted all", CDataMarkingGrid::COL_DELETE, CDataMarkingDlg::IDC_MARK, 0, 7, kDeleted, true},
        {"suspect cleared", CDataMarkingGrid::COL_SUSPECT, CDataMarkingDlg::IDC_UNMARK, 0, 7, kSuspect, false},
        {"bad cleared", CDataMarkingGrid::COL_BAD, CDataMarkingDlg::IDC_UNMARK, 4, 4, kBad, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(project.Folder() + "Site.Data");
        WriteFiles();
        responder.ClearMessageBoxes();
        const std::vector<StoredRecord> before = ReadStoredRecords(mayFile);
        CDataMarkingDlg& dlg = OpenOn(0);
        ASSERT_EQ(Grid().GetNumberRows(), static_cast<long>(kMayStatuses.size()));
        Grid().SelectRange(c.column, c.firstRow, c.column, c.lastRow);
        Press(c.button);
        EXPECT_TRUE(Grid().IsModified());

        responder.AnswerMessageBox(IDYES);
        Press(CDataMarkingDlg::IDC_SAVE);
        EXPECT_EQ(Messages(), (std::vector<std::string>{"Are you sure you want to save the marking data?  ",
                                                         "Successfully saved dataset."}));
        EXPECT_FALSE(Grid().IsModified());

        const std::vector<StoredRecord> after = ReadStoredRecords(mayFile);
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t k = 0; k < after.size(); ++k) {
            const bool inRange = static_cast<long>(k) >= c.firstRow && static_cast<long>(k) <= c.lastRow;
            DWORD expected = before[k].status;
            if (inRange)
                expected = c.set ? (expected | c.bit) : (expected & ~c.bit);
            EXPECT_EQ(after[k].status, expected) << k;
            EXPECT_EQ(after[k].time, before[k].time) << k;
            EXPECT_EQ(after[k].value, before[k].value) << k;
        }
        // The old file stays beside the new one.
        EXPECT_EQ(StoredStatuses(mayFile + ".000"), kMayStatuses);
        dlg.DestroyWindow();
        dialog.reset();
    }
}

TEST_F(DataMarkingTest, EachParameterItemLoadsItsOwnMonthFile)
{
    struct Case {
        int parm;
        long rows;
        const char* firstValue;
    };
    const Case cases[] = {{0, 8, "10.00"}, {1, 2, "7.00"}, {2, 4, "4.00"}};
    OpenOn(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parm);
        HTREEITEM item = dialog->FindParmItem(0, c.parm);
        ASSERT_NE(item, nullptr);
        dialog->GetTree().SelectItem(item);
        EXPECT_EQ(Grid().GetNumberRows(), c.rows);
        EXPECT_EQ(std::string(Grid().QuickGetText(CDataMarkingGrid::COL_DATA, 0).GetString()), c.firstValue);
    }
}

TEST_F(DataMarkingTest, ToggleOverTheDataAndDeleteColumnsChangesOnlyTheDeleteCells)
{
    OpenOn(0);
    // A click of the user in a check box is a change too.
    auto* table = qobject_cast<QTableWidget*>(Grid().m_hWnd);
    ASSERT_NE(table, nullptr);
    EXPECT_FALSE(Grid().IsModified());
    table->item(7, CDataMarkingGrid::COL_BAD)->setCheckState(Qt::Checked);
    EXPECT_TRUE(Grid().IsMarked(CDataMarkingGrid::COL_BAD, 7));
    EXPECT_TRUE(Grid().IsModified());
    EXPECT_EQ(table->horizontalHeaderItem(CDataMarkingGrid::COL_SUSPECT)->text().toStdString(), "Suspect");

    Grid().SelectRange(CDataMarkingGrid::COL_DATA, 5, CDataMarkingGrid::COL_DELETE, 6);
    const CString value = Grid().QuickGetText(CDataMarkingGrid::COL_DATA, 5);
    Press(CDataMarkingDlg::IDC_TOGGLE);
    EXPECT_TRUE(Grid().IsMarked(CDataMarkingGrid::COL_DELETE, 5));
    EXPECT_FALSE(Grid().IsMarked(CDataMarkingGrid::COL_DELETE, 6));
    EXPECT_EQ(Grid().QuickGetText(CDataMarkingGrid::COL_DATA, 5), value);
    EXPECT_EQ(std::string(value.GetString()), "11.25");

    // The cells' pop-up menu toggles the selection as the button does.
    responder.ChoosePopupCommand(CDataMarkingGrid::ID_MENU_TOGGLE);
    EXPECT_TRUE(Grid().ShowCellMenu(CDataMarkingGrid::COL_DELETE, 6));
    EXPECT_FALSE(Grid().IsMarked(CDataMarkingGrid::COL_DELETE, 5));
    EXPECT_TRUE(Grid().IsMarked(CDataMarkingGrid::COL_DELETE, 6));

    // A click on a mark column's heading takes the whole column.
    Grid().OnTH_LClicked(CDataMarkingGrid::COL_SUSPECT, -1, 0);
    Press(CDataMarkingDlg::IDC_MARK);
    for (long row = 0; row < Grid().GetNumberRows(); ++row)
        EXPECT_TRUE(Grid().IsMarked(CDataMarkingGrid::COL_SUSPECT, row)) << row;

    QWidget* window = dialog->m_hWnd;
    window->resize(900, 460);
    quorix_test::SaveScreenshot(window, "DataMarkingDialog.png");
}

// The Time column shows the whole time of every row, whichever date and
// time format the settings hold, measured in the font the grid draws with.
TEST_F(DataMarkingTest, TheTimeColumnIsAsWideAsItsLongestTime)
{
    const CString formats[] = {GetAppProfile().m_strDateTimeFmtLong, "%A, %B %d, %Y %I:%M:%S %p"};
    for (const CString& format : formats) {
        GetAppProfile().m_strDateTimeFmtLong = format;
        if (dialog != nullptr)
            dialog->DestroyWindow();
        OpenOn(0);
        auto* table = qobject_cast<QTableWidget*>(Grid().m_hWnd);
        ASSERT_NE(table, nullptr);
        ASSERT_EQ(table->rowCount(), static_cast<int>(kMayStatuses.size()));
        const QFontMetrics metrics(table->font());
        int widest = 0;
        for (int row = 0; row < table->rowCount(); ++row)
            widest = std::max(widest, metrics.horizontalAdvance(table->item(row, CDataMarkingGrid::COL_TIME)->text()));
        EXPECT_GT(widest, 0) << format.GetString();
        EXPECT_GE(table->columnWidth(CDataMarkingGrid::COL_TIME), widest) << format.GetString();
        EXPECT_EQ(Grid().GetColWidth(CDataMarkingGrid::COL_TIME), table->columnWidth(CDataMarkingGrid::COL_TIME));
    }
    QWidget* window = dialog->m_hWnd;
    window->resize(1000, 460);
    quorix_test::SaveScreenshot(window, "DataMarkingTimeColumn.png");
}

TEST_F(DataMarkingTest, UnsavedMarksAreKeptUnlessTheUserLetsThemGo)
{
    OpenOn(0);
    Grid().SelectRange(CDataMarkingGrid::COL_BAD, 0, CDataMarkingGrid::COL_BAD, 0);
    Press(CDataMarkingDlg::IDC_MARK);
    ASSERT_TRUE(Grid().IsModified());
    const std::string question = CDataMarkingDlg::kUnsavedQuestion;

    // Another month: No keeps May and its marks on screen.
    responder.AnswerMessageBox(IDNO);
    ShowMonth(kJune);
    EXPECT_EQ(Messages(), std::vector<std::string>{question});
    EXPECT_EQ(Grid().GetNumberRows(), static_cast<long>(kMayStatuses.size()));
    EXPECT_TRUE(Grid().IsMarked(CDataMarkingGrid::COL_BAD, 0));
    CTime shown;
    dialog->GetMonthPicker().GetTime(shown);
    EXPECT_EQ(shown.GetMonth(), CTime(static_cast<__time64_t>(kMay)).GetMonth());

    // Another parameter: No keeps the selection.
    responder.ClearMessageBoxes();
    responder.AnswerMessageBox(IDNO);
    dialog->GetTree().SelectItem(dialog->FindParmItem(0, 1));
    EXPECT_EQ(Messages(), std::vector<std::string>{question});
    EXPECT_EQ(dialog->GetTree().GetSelectedItem(), dialog->FindParmItem(0, 0));
    EXPECT_TRUE(Grid().IsMarked(CDataMarkingGrid::COL_BAD, 0));

    // Close: No leaves the dialog open.
    responder.ClearMessageBoxes();
    responder.AnswerMessageBox(IDNO);
    Press(CDataMarkingDlg::IDC_CLOSE);
    EXPECT_TRUE(dialog->m_hWnd != nullptr && dialog->m_hWnd->isVisible());
    // Enter and Esc never end it.
    dialog->GotoDlgCtrl(&dialog->GetTree());
    CUserInput::PressEnter(*dialog);
    CUserInput::PressEscape(*dialog);
    EXPECT_TRUE(dialog->m_hWnd->isVisible());

    // Yes drops the marks and shows June; the file of May is untouched.
    responder.ClearMessageBoxes();
    responder.AnswerMessageBox(IDYES);
    ShowMonth(kJune);
    EXPECT_EQ(Messages(), std::vector<std::string>{question});
    EXPECT_EQ(Grid().GetNumberRows(), 3);
    EXPECT_FALSE(Grid().IsModified());
    EXPECT_EQ(StoredStatuses(mayFile), kMayStatuses);
    EXPECT_FALSE(std::filesystem::exists(mayFile + ".000"));
}

TEST_F(DataMarkingTest, MonthsThatCannotBeSavedOrReadSayWhyAndLeaveTheFilesAlone)
{
    // Two files for the month (the variant files of the fixmaws switch).
    CDataStorage::SetFixMaws(TRUE);
    const std::string variant = WriteMonth(0, kMay, {Sample(kMay + 100, 3.0)}, "qdt2");
    OpenOn(0);
    EXPECT_EQ(dialog->GetDataFiles().size(), 2u);
    EXPECT_EQ(Grid().GetNumberRows(), static_cast<long>(kMayStatuses.size()) + 1);
    Grid().SelectRange(CDataMarkingGrid::COL_BAD, 0, CDataMarkingGrid::COL_BAD, 1);
    Press(CDataMarkingDlg::IDC_MARK);
    responder.AnswerMessageBox(IDYES);
    Press(CDataMarkingDlg::IDC_SAVE);
    EXPECT_EQ(Messages().back(), "Only single parameter can be saved.");
    EXPECT_EQ(StoredStatuses(mayFile), kMayStatuses);
    EXPECT_EQ(StoredStatuses(variant), std::vector<DWORD>{0});
    dialog->DestroyWindow();
    dialog.reset();
    CDataStorage::SetFixMaws(FALSE);

    // A file whose header is damaged: a message names it and nothing loads.
    std::string stream = ReadPlainStream(juneFile);
    stream[12] = static_cast<char>(stream[12] + 1);
    {
        CCryptoBaseFile file(juneFile.c_str());
        ASSERT_TRUE(file.OpenFile(CCryptoBaseFile::OpenWrite));
        file.Write(stream.data(), static_cast<UINT>(stream.size()));
        file.Close();
    }
    const std::string damaged = ReadWholeFile(juneFile);
    responder.ClearMessageBoxes();
    OpenOn(0);
    ShowMonth(kJune);
    EXPECT_EQ(Messages().back(), "Bad headers in data file '" + juneFile + "'.");
    EXPECT_EQ(Grid().GetNumberRows(), 0);
    responder.ClearMessageBoxes();
    Press(CDataMarkingDlg::IDC_SAVE);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(ReadWholeFile(juneFile), damaged);
}

TEST_F(DataMarkingTest, TheProjectCommandShowsDataNIDsAndPausesInterrogationWhileTheDialogIsOpen)
{
    CParmObj& parm = *source->GetParmObj(0);
    parm.SetParmNID(0x30002);
    doc.m_bPauseAutoInterrogation = FALSE;
    CShellProjectServices services;
    SetProjectServices(&services);

    DWORD shownNID = 0;
    BOOL bPaused = FALSE;
    long rows = -1;
    responder.ExpectWindow([&](CWnd& window) {
        auto& dlg = dynamic_cast<CDataMarkingDlg&>(window);
        shownNID = parm.GetParmNID();
        bPaused = doc.m_bPauseAutoInterrogation;
        rows = dlg.GetGrid().GetNumberRows();
        CUserInput::Press(window, CDataMarkingDlg::IDC_CLOSE);
    });
    doc.OnCmdMsg(CQuorixDoc::kCmdDataMarking, CN_COMMAND, nullptr, nullptr);
    SetProjectServices(nullptr);

    EXPECT_EQ(responder.PendingWindowActions(), 0);
    EXPECT_EQ(shownNID, parm.GetDevParmNID());
    EXPECT_TRUE(bPaused);
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(parm.GetParmNID(), 0x30002u);
    EXPECT_FALSE(doc.m_bPauseAutoInterrogation);
}

// At the size it opens with, the dialog shows every column whole: each
// heading fits its column, and the grid needs no horizontal scroll bar.
TEST_F(DataMarkingTest, AtItsOpeningSizeEveryColumnAndHeadingShows)
{
    OpenOn(0);
    auto* table = qobject_cast<QTableWidget*>(Grid().m_hWnd);
    ASSERT_NE(table, nullptr);
    QWidget* window = dialog->m_hWnd;
    QApplication::processEvents();
    quorix_test::SaveScreenshot(window, "DataMarkingOpeningSize.png");
    const QFontMetrics metrics(table->horizontalHeader()->font());
    for (int col = 0; col < CDataMarkingGrid::NUM_COLS; ++col) {
        const QString heading = table->horizontalHeaderItem(col) != nullptr ? table->horizontalHeaderItem(col)->text()
                                                                             : QString();
        SCOPED_TRACE(heading.toStdString());
        EXPECT_FALSE(heading.isEmpty());
        EXPECT_GE(table->columnWidth(col), metrics.horizontalAdvance(heading));
    }
    EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0) << "columns hidden behind the scroll bar";
    const int right = table->columnViewportPosition(CDataMarkingGrid::NUM_COLS - 1) +
                      table->columnWidth(CDataMarkingGrid::NUM_COLS - 1);
    EXPECT_LE(right, table->viewport()->width()) << "the last column is cut";
}
