// The data commands end to end, in the application without a screen: the
// sample project with its simulated logger pair on COM1, the inlet logger
// read over the pseudo-terminal, a CSV file imported into it through the
// Import Data dialog, and its device id changed through the input dialog
// (bad ids first). The logger's data files then carry the new id, no file
// keeps the old one, and the storage reads every record back.

#include "SampleProjectFixture.h"

#include "tests/datasrc/DataFileReaders.h"

#include "datasrc/CBaseDataSrc.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/win/WinUser.h"
#include "tests/support/Screenshot.h"

#include <algorithm>
#include <ctime>
#include <fstream>
#include <set>

namespace {

// The inlet logger's unique id, and the one it is given, as the data files'
// names spell them; on the bus it answers to its own id.
constexpr int kOldID = 1;
constexpr const char* kOldPrefix = "0001-";
constexpr int kNewID = 4700;
constexpr const char* kNewPrefix = "125c-";
constexpr int kBusID = 4660;
// The integer field of the input dialog.
constexpr int kIdField = 1862;

class DataCommandsEndToEnd : public SampleProjectTest {
protected:
    fs::path DataFolder() const { return UsersFolder() / "Sample1.Data"; }

    CQuorixDoc* OpenSample()
    {
        if (!Start({"/nodoc"}))
            return nullptr;
        return dynamic_cast<CQuorixDoc*>(app->OpenDocumentFile(ProjectPath().c_str()));
    }

    // The data files whose names begin with prefix.
    std::set<fs::path> DataFiles(const std::string& prefix) const { return FilesStartingWith(DataFolder(), prefix); }

    // The change of the device id with a typed text. Text that is not a
    // number keeps the dialog open (it says why): the user cancels then.
    void ChangeDeviceID(CQuorixDoc& doc, const char* typed, bool bNumber, bool bConfirm)
    {
        responder.AnswerMessageBox(IDYES);
        responder.ExpectWindow([this, typed, bNumber](CWnd& window) {
            CUserInput::Type(window, kIdField, typed);
            if (!screenshotSaved) {
                screenshotSaved = quorix_test::SaveScreenshot(window.m_hWnd, "ChangeDevUniqueID.png");
            }
            CUserInput::Press(window, IDOK);
            if (!bNumber)
                CUserInput::Press(window, IDCANCEL);
        });
        if (bConfirm)
            responder.AnswerMessageBox(IDYES);
        doc.OnCmdMsg(CQuorixDoc::kCmdChangeDevUniqueID, CN_COMMAND, nullptr, nullptr);
    }

    bool screenshotSaved = false;
};

TEST_F(DataCommandsEndToEnd, ImportedAndLoggedDataFollowANewDeviceIdAndStayReadable)
{
    CQuorixDoc* doc = OpenSample();
    ASSERT_NE(doc, nullptr);
    CBaseDataSrc* logger = doc->GetDataSrc(0);
    ASSERT_NE(logger, nullptr);
    ASSERT_EQ(logger->GetDevUniqueID(), kOldID);
    ASSERT_EQ(doc->InterrogateDevice(0, TRUE, FALSE), CQuorixDoc::kResultNewData) << DiagText();
    ASSERT_FALSE(DataFiles(kOldPrefix).empty());

    // Two readings of every parameter after the logger's last one.
    const LoggedValues logged = ReadLoggedValues(simFolder.Path() / "inlet.txt");
    ASSERT_FALSE(logged.empty());
    const long first = logged.rbegin()->first + 900;
    const long last = first + 900;
    const fs::path csv = home.Path() / "inlet.csv";
    std::ofstream(csv) << "m/d/y h:m:s,Temp,Cond,Batt\r\n"
                       << LocalTimeText(first) << ",11.5,0.25,12.5\r\n"
                       << LocalTimeText(last) << ",11.75,0.5,12.25\r\n";
    responder.ExpectCommonDialog([&csv](CCommonDialog& dialog) {
        auto& files = static_cast<CFileDialog&>(dialog);
        EXPECT_EQ(std::string(files.m_ofn.lpstrTitle), "Import Data");
        files.SetChosenPaths({CString(csv.c_str())});
        return static_cast<int>(IDOK);
    });
    responder.AnswerMessageBox(IDYES);
    doc->OnCmdMsg(CQuorixDoc::kFirstImportCmd, CN_COMMAND, nullptr, nullptr);
    ASSERT_TRUE(Contains(Messages().back(), "Successfully imported data file.")) << DiagText();

    // Text, a negative id and one beyond 16 bits rename nothing.
    const std::set<fs::path> before = DataFiles(kOldPrefix);
    responder.ClearMessageBoxes();
    ChangeDeviceID(*doc, "abc", false, false);
    ChangeDeviceID(*doc, "-1", true, false);
    ChangeDeviceID(*doc, "70000", true, false);
    const std::vector<std::string> refusals = Messages();
    EXPECT_TRUE(std::find(refusals.begin(), refusals.end(), "Negative unique ID is not allow.") != refusals.end());
    EXPECT_EQ(refusals.back(), "Unique ID greater than 65535 is not allowed.");
    EXPECT_EQ(DataFiles(kOldPrefix), before);
    EXPECT_EQ(logger->GetDevUniqueID(), kOldID);

    ChangeDeviceID(*doc, std::to_string(kNewID).c_str(), true, true);
    EXPECT_EQ(Messages().back(), "Done");
    EXPECT_EQ(logger->GetDevUniqueID(), kNewID);
    EXPECT_EQ(logger->GetDeviceID(), kBusID);
    EXPECT_TRUE(DataFiles(kOldPrefix).empty()) << "a file kept the old id";
    EXPECT_EQ(DataFiles(kNewPrefix).size(), before.size());
    EXPECT_TRUE(screenshotSaved);

    // The storage finds every parameter's files under the new id: the
    // imported readings are the last ones, and the logger's are there too.
    CDataStorage* storage = doc->GetStorage(0);
    ASSERT_TRUE(storage->LoadLastTimes(ProjectPath().c_str(), *logger));
    const double imported[] = {11.75, 0.5, 12.25};
    for (int i = 0; i < logger->GetParmObjCount(); ++i) {
        EXPECT_EQ(storage->GetLastTime(i), last) << i;
        const CTimeStampData rec = storage->FindParmLastLogData(ProjectPath().c_str(), *logger, i);
        EXPECT_NEAR(rec.GetValue(), imported[i], 1e-4) << i;
    }
    std::set<long> times;
    for (const fs::path& file : DataFiles(kNewPrefix)) {
        for (const StoredRecord& rec : ReadStoredRecords(file.string()))
            times.insert(rec.time);
    }
    EXPECT_TRUE(times.count(logged.rbegin()->first)) << "the logger's last reading";
    EXPECT_TRUE(times.count(first));
}

} // namespace
