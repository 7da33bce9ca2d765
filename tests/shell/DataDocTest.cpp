// A data file opened on its own: the chart's series against the file's
// records, the title and label from its headers, the value-axis range of
// "Graph Scale", and files that are missing, foreign, cut short or damaged,
// which give a message naming the file and change nothing. Screenshot of
// the chart for a person to look at.

#include "tests/support/ShellTest.h"

#include "datasrc/CDataFile.h"
#include "platform/ui/CDocTemplate.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/ScriptedResponder.h"
#include "shell/CDataDoc.h"
#include "shell/CDataView.h"
#include "shell/CGraphScaleDlg.h"
#include "shell/CQDTFrame.h"
#include "tests/datasrc/StorageTestSupport.h"
#include "tests/support/Screenshot.h"

#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QValueAxis>

#include <limits>
#include <memory>
#include <string>

namespace {

constexpr UINT IDR_DATAFILE = 139;
constexpr time_t kFirstTime = 1780000000;

class DataDocTest : public ShellTest {
public:
    void SetUp() override
    {
        ShellTest::SetUp();
        app = std::make_unique<CWinApp>("Quorix");
        dataFiles = new CMultiDocTemplate(IDR_DATAFILE, RUNTIME_CLASS(CDataDoc), RUNTIME_CLASS(CQDTFrame),
                                          RUNTIME_CLASS(CDataView));
        app->AddDocTemplate(dataFiles);
        mainFrame = new CMDIFrameWnd;
        ASSERT_TRUE(mainFrame->LoadFrame(0));
        app->m_pMainWnd = mainFrame;
        mainFrame->MoveWindow(CRect(0, 0, 900, 560));
        mainFrame->ShowWindow(SW_SHOW);
    }

protected:
    void TearDown() override
    {
        app->CloseAllDocuments(TRUE);
        if (app->m_pMainWnd != nullptr)
            app->m_pMainWnd->DestroyWindow();
        app.reset();
        ShellTest::TearDown();
    }

public:
    // A data file of the test source's first parameter with the records.
    std::string WriteDataFile(const char* name, const std::vector<CTimeStampData>& records)
    {
        const std::string path = project.Folder() + name;
        EXPECT_TRUE(CDataFile(path.c_str()).Create(source, source.Parm(0)));
        CDataFile file(path.c_str());
        EXPECT_TRUE(file.OpenFile(CCryptoBaseFile::OpenWrite, TRUE));
        if (!records.empty()) {
            EXPECT_TRUE(file.WriteRecs(records.data(), static_cast<int>(records.size())));
        }
        file.Close();
        return path;
    }

    // Bytes appended to the plain stream of an enciphered file.
    static void AppendPlain(const std::string& path, const std::string& bytes)
    {
        CCryptoBaseFile file(path.c_str());
        ASSERT_TRUE(file.OpenFile(CCryptoBaseFile::OpenWrite, TRUE));
        file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        file.Close();
    }

protected:
    static CDataView* ViewOf(CDocument* doc)
    {
        POSITION pos = doc->GetFirstViewPosition();
        return dynamic_cast<CDataView*>(doc->GetNextView(pos));
    }

    static QLineSeries* SeriesOf(CDataView* view)
    {
        return view != nullptr && view->GetChart() != nullptr && !view->GetChart()->series().isEmpty()
                   ? qobject_cast<QLineSeries*>(view->GetChart()->series().first())
                   : nullptr;
    }

    static QValueAxis* ValueAxisOf(CDataView* view)
    {
        const QList<QAbstractAxis*> axes = view->GetChart()->axes(Qt::Vertical);
        return axes.isEmpty() ? nullptr : qobject_cast<QValueAxis*>(axes.first());
    }

    CCoreTestShell shell;
    CScriptedResponder responder;
    CTestProject project;
    CStorageTestDataSrc source;
    std::unique_ptr<CWinApp> app;
    CMultiDocTemplate* dataFiles = nullptr;
    CMDIFrameWnd* mainFrame = nullptr;
};

} // namespace

TEST_F(DataDocTest, TheSeriesHoldsEveryRecordInFileOrderWithTheDevicesTitle)
{
    // Times out of order on purpose: the chart shows the file as it is.
    std::vector<CTimeStampData> records;
    for (int k = 0; k < 1000; ++k) {
        const time_t t = kFirstTime + 900 * k - (k % 7 == 3 ? 5000 : 0);
        records.push_back(Sample(t, 20.0 + 15.0 * std::sin(k / 40.0), k % 50 == 0 ? 0x80 : 0));
    }
    const std::string path = WriteDataFile("Lake.qdt", records);
    const std::string before = ReadWholeFile(path);

    CDocument* doc = dataFiles->OpenDocumentFile(path.c_str());
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(responder.MessageTexts().empty());
    CDataView* view = ViewOf(doc);
    QLineSeries* series = SeriesOf(view);
    ASSERT_NE(series, nullptr);

    const std::vector<StoredRecord> stored = ReadStoredRecords(path);
    ASSERT_EQ(series->count(), static_cast<int>(stored.size()));
    for (int k = 0; k < series->count(); ++k) {
        EXPECT_EQ(series->at(k).x(), static_cast<double>(stored[k].time) * 1000.0) << k;
        EXPECT_EQ(series->at(k).y(), stored[k].value) << k;
    }
    EXPECT_EQ(view->GetChart()->title().toStdString(), "Lake Varn pier station [2587]");
    EXPECT_EQ(series->color(), QColor(0, 0, 255));
    // Readings of 5 to 35 fill the plot rather than a third of it.
    QValueAxis* axis = ValueAxisOf(view);
    for (const StoredRecord& record : stored) {
        EXPECT_GE(record.value, axis->min());
        EXPECT_LE(record.value, axis->max());
    }
    EXPECT_GT(axis->min(), 0.0);
    EXPECT_LT(axis->max(), 40.0);
    // Reading the file leaves it as it was.
    EXPECT_EQ(ReadWholeFile(path), before);

    CFrameWnd* frame = view->GetParentFrame();
    frame->m_hWnd->resize(860, 480);
    QCoreApplication::processEvents();
    quorix_test::SaveScreenshot(frame->m_hWnd, "DataDocChart.png");
}

TEST_F(DataDocTest, AFileOfHeadersAloneOpensAsAnEmptyChartTitledWithTheDevice)
{
    const std::string path = WriteDataFile("Empty.qdt", {});
    CDocument* doc = dataFiles->OpenDocumentFile(path.c_str());
    ASSERT_NE(doc, nullptr);
    CDataView* view = ViewOf(doc);
    ASSERT_NE(SeriesOf(view), nullptr);
    EXPECT_EQ(SeriesOf(view)->count(), 0);
    EXPECT_EQ(view->GetChart()->title().toStdString(), "Lake Varn pier station [2587]");
    // Nothing to fit: the default range.
    EXPECT_EQ(ValueAxisOf(view)->min(), CDataDoc::kDefaultGraphMin);
    EXPECT_EQ(ValueAxisOf(view)->max(), CDataDoc::kDefaultGraphMax);
}

// The axis runs from the lowest to the highest reading with a twentieth of
// their span beyond each; a flat series gets a twentieth of its value on
// either side (one unit at zero); readings that are no number count for
// nothing.
TEST_F(DataDocTest, TheValueAxisFitsTheReadingsWithASmallMargin)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<double> values;
        double min;
        double max;
    };
    const Case cases[] = {
        {"Full.qdt", {0.0, 42.5, 100.0}, -5.0, 105.0},
        {"Above.qdt", {12.0, 480.25, 75.0}, -11.4125, 503.6625},
        {"Below.qdt", {-12.5, 30.0}, -14.625, 32.125},
        {"Both.qdt", {1013.5, -40.0, nan, 20.0}, -92.675, 1066.175},
        {"Narrow.qdt", {11.0, 11.5, 12.0}, 10.95, 12.05},
        {"Flat.qdt", {12.5, 12.5}, 11.875, 13.125},
        {"FlatBelowZero.qdt", {-4.0, -4.0, nan}, -4.2, -3.8},
        {"FlatZero.qdt", {0.0}, -1.0, 1.0},
        {"NoNumber.qdt", {nan}, 0.0, 100.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CTimeStampData> records;
        for (std::size_t k = 0; k < c.values.size(); ++k)
            records.push_back(Sample(kFirstTime + 900 * static_cast<time_t>(k), c.values[k]));
        auto* doc = static_cast<CDataDoc*>(dataFiles->OpenDocumentFile(WriteDataFile(c.name, records).c_str()));
        ASSERT_NE(doc, nullptr);
        EXPECT_DOUBLE_EQ(doc->GetGraphMin(), c.min);
        EXPECT_DOUBLE_EQ(doc->GetGraphMax(), c.max);
        CDataView* view = ViewOf(doc);
        QValueAxis* axis = ValueAxisOf(view);
        ASSERT_NE(axis, nullptr);
        EXPECT_EQ(axis->min(), doc->GetGraphMin());
        EXPECT_EQ(axis->max(), doc->GetGraphMax());
        EXPECT_EQ(SeriesOf(view)->count(), static_cast<int>(c.values.size()));
    }
    EXPECT_TRUE(responder.MessageTexts().empty());
}

// A day of readings between 11 and 12 fills the plot: the value axis holds
// every reading and is no wider than the readings and their margins.
TEST_F(DataDocTest, ADayOfReadingsBetweenElevenAndTwelveFillsThePlot)
{
    std::vector<CTimeStampData> records;
    for (int k = 0; k < 96; ++k)
        records.push_back(Sample(kFirstTime + 900 * k, 11.0 + 0.25 * (k % 5)));
    const std::string path = WriteDataFile("Pier.qdt", records);
    CDocument* doc = dataFiles->OpenDocumentFile(path.c_str());
    ASSERT_NE(doc, nullptr);
    CDataView* view = ViewOf(doc);
    QValueAxis* axis = ValueAxisOf(view);
    ASSERT_NE(axis, nullptr);
    ASSERT_EQ(SeriesOf(view)->count(), 96);
    for (int k = 0; k < SeriesOf(view)->count(); ++k) {
        EXPECT_GE(SeriesOf(view)->at(k).y(), axis->min()) << k;
        EXPECT_LE(SeriesOf(view)->at(k).y(), axis->max()) << k;
    }
    EXPECT_FALSE(axis->min() == 0.0 && axis->max() == 100.0);
    EXPECT_GT(axis->min(), 10.5);
    EXPECT_LT(axis->max(), 12.5);
    EXPECT_LT(axis->min(), 11.0);
    EXPECT_GT(axis->max(), 12.0);

    CFrameWnd* frame = view->GetParentFrame();
    frame->m_hWnd->resize(860, 480);
    QCoreApplication::processEvents();
    EXPECT_TRUE(quorix_test::SaveScreenshot(frame->m_hWnd, "DataDocNarrowReadings.png"));
}

TEST_F(DataDocTest, GraphScaleSetsTheValueAxisOfEveryView)
{
    const std::string path = WriteDataFile("Scale.qdt", {Sample(kFirstTime, 12.5)});
    auto* doc = static_cast<CDataDoc*>(dataFiles->OpenDocumentFile(path.c_str()));
    ASSERT_NE(doc, nullptr);
    CFrameWnd* second = dataFiles->CreateNewFrame(doc, nullptr);
    ASSERT_NE(second, nullptr);
    dataFiles->InitialUpdateFrame(second, doc, TRUE);

    // Cancel changes nothing; a limit that is no number keeps the dialog
    // open; OK takes both limits.
    const double dFittedMax = doc->GetGraphMax();
    ASSERT_NE(dFittedMax, 80.0);
    responder.ExpectWindow([](CWnd& dialog) {
        CUserInput::Type(dialog, CGraphScaleDlg::IDC_HIGH_LIMIT, "80");
        CUserInput::Press(dialog, CGraphScaleDlg::IDC_SCALE_CANCEL);
    });
    doc->OnCmdMsg(CDataDoc::ID_GRAPH_SCALE, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(doc->GetGraphMax(), dFittedMax);
    responder.ExpectWindow([](CWnd& dialog) {
        CUserInput::Type(dialog, CGraphScaleDlg::IDC_HIGH_LIMIT, "fifty");
        CUserInput::Press(dialog, CGraphScaleDlg::IDC_SCALE_OK);
        EXPECT_TRUE(dialog.m_hWnd->isVisible());
        CUserInput::Type(dialog, CGraphScaleDlg::IDC_HIGH_LIMIT, "50");
        CUserInput::Type(dialog, CGraphScaleDlg::IDC_LOW_LIMIT, "-5");
        CUserInput::PressEnter(dialog);
        CUserInput::PressEscape(dialog);
        EXPECT_TRUE(dialog.m_hWnd->isVisible());
        CUserInput::Press(dialog, CGraphScaleDlg::IDC_SCALE_OK);
    });
    doc->OnCmdMsg(CDataDoc::ID_GRAPH_SCALE, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    EXPECT_EQ(responder.MessageTexts().size(), 1u);
    int views = 0;
    for (POSITION pos = doc->GetFirstViewPosition(); pos != nullptr;) {
        auto* view = dynamic_cast<CDataView*>(doc->GetNextView(pos));
        ASSERT_NE(view, nullptr);
        ++views;
        EXPECT_EQ(ValueAxisOf(view)->min(), -5.0);
        EXPECT_EQ(ValueAxisOf(view)->max(), 50.0);
        EXPECT_EQ(SeriesOf(view)->count(), 1);
    }
    EXPECT_EQ(views, 2);
}

TEST_F(DataDocTest, ARecordCutShortEndsTheReadingAndThePointsBeforeItStay)
{
    const std::string path = WriteDataFile("Torn.qdt", {Sample(kFirstTime, 1.0), Sample(kFirstTime + 900, 2.0)});
    AppendPlain(path, std::string(9, '\x01'));
    const std::string before = ReadWholeFile(path);

    CDocument* doc = dataFiles->OpenDocumentFile(path.c_str());
    ASSERT_NE(doc, nullptr);
    QLineSeries* series = SeriesOf(ViewOf(doc));
    ASSERT_EQ(series->count(), 2);
    EXPECT_EQ(series->at(1).y(), 2.0);
    ASSERT_FALSE(shell.status.empty());
    EXPECT_NE(shell.status.back().find("ends in a partial record"), std::string::npos) << shell.status.back();
    EXPECT_EQ(ReadWholeFile(path), before);
}

TEST_F(DataDocTest, FilesThatAreNotWholeDataFilesAreRefusedWithTheirCauseAndLeftAlone)
{
    struct Case {
        const char* name;
        std::function<void(DataDocTest&, const std::string&)> make; // null: no file
        const char* cause;
    };
    const Case cases[] = {
        {"Missing.qdt", nullptr, "The file does not exist."},
        {"Plain.qdt",
         [](DataDocTest&, const std::string& path) {
             std::ofstream(path, std::ios::binary) << "time,value\n2026-05-01 00:00,12.5\n";
         },
         "The file is not a Quorix data file, or it cannot be read."},
        {"HeaderCut.qdt",
         [](DataDocTest&, const std::string& path) {
             CCryptoBaseFile file(path.c_str());
             ASSERT_TRUE(file.OpenFile(CCryptoBaseFile::OpenWrite));
             const std::string part(60, '\0');
             file.Write(part.data(), static_cast<UINT>(part.size()));
             file.Close();
         },
         "The data file's headers are missing or damaged."},
        {"BadSum.qdt",
         [](DataDocTest& test, const std::string& path) {
             // A whole file whose file header no longer sums to zero.
             const std::string good = test.WriteDataFile("Source.qdt", {Sample(kFirstTime, 3.0)});
             std::string stream = ReadPlainStream(good);
             stream[10] = static_cast<char>(stream[10] + 1);
             CCryptoBaseFile file(path.c_str());
             ASSERT_TRUE(file.OpenFile(CCryptoBaseFile::OpenWrite));
             file.Write(stream.data(), static_cast<UINT>(stream.size()));
             file.Close();
         },
         "The data file's headers are missing or damaged."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = project.Folder() + c.name;
        if (c.make)
            c.make(*this, path);
        const std::string before = c.make ? ReadWholeFile(path) : std::string();
        responder.ClearMessageBoxes();

        EXPECT_EQ(dataFiles->OpenDocumentFile(path.c_str()), nullptr);
        EXPECT_EQ(dataFiles->GetDocumentCount(), 0);
        const std::vector<CString> texts = responder.MessageTexts();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(std::string(texts[0].GetString()), "Failed to open data file '" + path + "'.\n" + c.cause);
        if (c.make)
            EXPECT_EQ(ReadWholeFile(path), before);
        else
            EXPECT_FALSE(std::filesystem::exists(path));
    }
}
