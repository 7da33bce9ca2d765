// The project file: its first words, the rows of every schema laid out by
// hand from the file's table, old schemas read with the values they lack,
// damaged files refused with nothing on disk changed, and saves that either
// write a whole file or leave the previous one as it was.

#include "ProjectTestSupport.h"

#include "project/AlarmAction.h"

#include "alarms/CThresholdAlarmFactory.h"
#include "tools/sampleproject/SampleProject.h"

#include "datasrc/CBaseDataSrc.h"
#include "drivers/korvane/smartsensors/CQualSenseConfig.h"

#include "platform/afx/CException.h"
#include "platform/afx/CFile.h"
#include "platform/win/WinUser.h"
#include "tests/support/OdbcIniSandbox.h"
#include "tests/support/SecretFileModes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <tuple>

#include <sys/stat.h>

namespace {

using projecttest::Bytes;
using projecttest::Int;
using projecttest::ReadBytes;
using projecttest::RecordOf;
using projecttest::Str;
using projecttest::WriteBytes;

// The document-level rows of a project file of a schema, laid out from the
// file's table: rows a schema lacks are left out; the records of other
// classes are the records of the given document's members.
Bytes ProjectBytes(CQuorixDoc& doc, int nSchema, DWORD dwMagic2 = CQuorixDoc::kMagic2)
{
    Bytes out = Int(0x4B6F7276);
    projecttest::Append(out, Int(static_cast<int>(dwMagic2)));
    projecttest::Append(out, Int(nSchema));
    auto add = [&out](const Bytes& part) { projecttest::Append(out, part); };
    if (nSchema >= 32)
        add(Int(6)), add(Int(0)), add(Int(12));
    if (nSchema >= 33)
        add(Int(6)), add(Int(0)), add(Int(3));
    if (nSchema >= 34)
        add(Str("4f1c-uuid")), add(Str("carried A"));
    add(Str("Lake")), add(Int(7200)), add(Int(10)), add(Int(0));
    add(Int(0));                       // data sources
    add(Int(1));                       // one chart tab, no parameters
    if (nSchema >= 2)
        add(Str("Tab one"));
    add(Int(0));
    if (nSchema >= 4)
        add(Int(0));                   // custom views
    if (nSchema >= 5)
        add(Int(2)), add(Int(1)), add(Str("D")), add(Int(1)), add(Str("F"));
    if (nSchema >= 6)
        add(RecordOf(doc.m_WebDBSch));
    if (nSchema >= 7)
        add(RecordOf(doc.m_GroupArray));
    if (nSchema >= 8)
        add(Str("G"));
    if (nSchema >= 9)
        add(RecordOf(doc.m_DispProp));
    if (nSchema >= 10)
        add(Int(0));
    if (nSchema >= 11)
        add(RecordOf(doc.m_GroupIntrgArray));
    if (nSchema >= 12)
        add(Int(1));
    if (nSchema >= 21)
        add(RecordOf(doc.m_ODBC));
    else if (nSchema >= 13)
        add(Str("LakeDSN"));
    if (nSchema >= 14)
        add(Str("J")), add(Str("K")), add(Str("L"));
    if (nSchema >= 15)
        add(Str("M")), add(Int(0));
    if (nSchema >= 16 && nSchema <= 27)
        add(Int(0));                   // legacy tree: no roots
    if (nSchema >= 16)
        add(RecordOf(doc.m_SiteWebInfoArray));
    if (nSchema >= 17)
        add(Int(1)), add(Int(1));      // no area map, no site map
    if (nSchema >= 18)
        add(Int(14));
    if (nSchema >= 19)
        add(Int(-1));
    if (nSchema >= 20)
        add(Int(0)), add(Str("lakehost"));
    if (nSchema >= 22)
        add(RecordOf(doc.m_SysMonStatusSch));
    if (nSchema >= 23)
        add(RecordOf(doc.m_RTCSyncSch));
    if (nSchema >= 24)
        add(RecordOf(doc.m_SysMonAlertSch));
    if (nSchema >= 29)
        add(Int(1));
    if (nSchema >= 27)
        add(RecordOf(doc.m_SiteArray));
    if (nSchema >= 26)
        add(Str("P"));
    if (nSchema >= 29)
        add(Int(0x1));
    if (nSchema >= 30)
        add(Int(0));
    if (nSchema >= 31)
        add(RecordOf(doc.m_QLVAlarmSch)), add(Int(0)); // no expression alarms
    if (nSchema >= 36)
        add(Str("liveuser")), add(Str("s3cret-pass"));
    if (nSchema == 36)
        add(Str("dropped"));
    if (nSchema >= 37)
        add(Int(1));
    add(RecordOf(doc.m_DataBackup));
    return out;
}

// The bytes with the int at the position replaced by value.
Bytes WithInt(Bytes bytes, std::size_t at, int value)
{
    const Bytes v = Int(value);
    std::copy(v.begin(), v.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    return bytes;
}

// A document holding what ProjectBytes lays out.
void FillLikeTheLayout(CQuorixDoc& doc)
{
    doc.m_nSavedVer[0] = 6;
    doc.m_nCreatedVer[0] = 6;
    doc.m_nCreatedVer[2] = 3;
    doc.m_strProjectUUID = "4f1c-uuid";
    doc.m_Carried.strA = "carried A";
    doc.m_strProjectName = "Lake";
    doc.m_nDispDurationSec = 7200;
    doc.m_nDefSampleIntervalSec = 10;
    doc.m_bLiveChart = 0;
    auto* pTab = new CQPRViewProp;
    pTab->SetName("Tab one");
    doc.m_ViewPropArray.Add(pTab);
    doc.m_Carried.nB = 2;
    doc.m_Carried.strD = "D";
    doc.m_Carried.strF = "F";
    doc.m_Carried.strG = "G";
    doc.m_Carried.strJ = "J";
    doc.m_Carried.strK = "K";
    doc.m_Carried.strL = "L";
    doc.m_Carried.strM = "M";
    doc.m_nNextCustViewNo = 14;
    doc.m_strServerAddress = "lakehost";
    doc.m_Carried.strP = "P";
    doc.m_dwFlags = 1;
    doc.m_strFloxwebLIVEUser = "liveuser";
    doc.m_strFloxwebLIVEPassword = "s3cret-pass";
    doc.m_bFloxwebLIVEPosting = 1;
}

class ProjectFileTest : public projecttest::ProjectTest {};

TEST_F(ProjectFileTest, FileBeginsWithTheMagicWordsAndTheSchema)
{
    CQuorixDoc doc;
    projecttest::AddSite(doc, "North shore");
    ASSERT_TRUE(doc.OnSaveDocument(ProjectPath().c_str()));
    const Bytes bytes = ReadBytes(ProjectPath());
    const Bytes head = {0x76, 0x72, 0x6F, 0x4B, 0x31, 0x52, 0x50, 0x71, 37, 0, 0, 0};
    ASSERT_GE(bytes.size(), head.size());
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 12), head);
}

// The program writes exactly the rows of the table, in order, and reads a
// file of each schema with the values the older schemas lack.
TEST_F(ProjectFileTest, StoredRowsFollowTheTable)
{
    CQuorixDoc doc;
    FillLikeTheLayout(doc);
    projecttest::AddSite(doc, "North shore");
    services.version = {6, 0, 12};
    ASSERT_TRUE(doc.OnSaveDocument(ProjectPath().c_str()));
    EXPECT_EQ(ReadBytes(ProjectPath()), ProjectBytes(doc, 37));
}

TEST_F(ProjectFileTest, OldSchemasLoadWithTheValuesTheyLack)
{
    CQuorixDoc layout;
    FillLikeTheLayout(layout);
    projecttest::AddSite(layout, "North shore");
    for (int nSchema : {0, 2, 5, 13, 20, 21, 26, 27, 29, 31, 34, 35, 36, 37}) {
        SCOPED_TRACE("schema " + std::to_string(nSchema));
        WriteBytes(ProjectPath(), ProjectBytes(layout, nSchema));
        shell.answers = {IDNO};
        CQuorixDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(ProjectPath().c_str())) << (responder.boxes.empty() ? "" : responder.boxes.back());
        EXPECT_EQ(doc.m_nDispDurationSec, 7200);
        EXPECT_EQ(doc.m_ViewPropArray.GetSize(), 1);
        EXPECT_EQ(doc.m_ViewPropArray.GetAt(0)->GetName(), nSchema >= 2 ? "Tab one" : "Lake");
        EXPECT_EQ(doc.m_Carried.nB, nSchema >= 5 ? 2 : 0);
        EXPECT_EQ(doc.m_Carried.nO, nSchema >= 19 ? -1 : 0);
        EXPECT_EQ(doc.m_nNextCustViewNo, nSchema >= 18 ? 14 : 10);
        EXPECT_EQ(doc.m_nSavedVer[2], nSchema >= 32 ? 12 : 1);
        EXPECT_EQ(doc.m_ODBC.GetConfig().GetDSN(), (nSchema >= 13 && nSchema <= 20) ? "LakeDSN" : "");
        EXPECT_EQ(doc.m_strFloxwebLIVEPassword, nSchema >= 36 ? "s3cret-pass" : "");
        EXPECT_EQ(doc.m_bFloxwebLIVEPosting, nSchema >= 37 ? 1 : 0);
        // Without a site tree the project is offered the conversion; this
        // one is declined and the project stays read-only.
        const bool bHasSites = nSchema >= 27;
        EXPECT_EQ(doc.m_bReadOnly, !bHasSites);
        EXPECT_EQ(doc.m_bNewFormat, bHasSites);
        // One default group holds every data source of a project without groups.
        ASSERT_EQ(doc.m_GroupArray.GetSize(), 1);
        EXPECT_TRUE(doc.m_GroupArray.GetAt(0)->IsDefaultSite());
    }
}

// The older second words load like the current one; the next save writes
// the current word and schema.
TEST_F(ProjectFileTest, OlderMagicWordsLoadAndSaveAsTheCurrentFormat)
{
    CQuorixDoc layout;
    FillLikeTheLayout(layout);
    projecttest::AddSite(layout, "North shore");
    for (DWORD dwMagic2 : {0x2D6E5131u, 0x2D465857u, 0x5A4E5431u}) {
        WriteBytes(ProjectPath(), ProjectBytes(layout, 37, dwMagic2));
        CQuorixDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(ProjectPath().c_str()));
        ASSERT_TRUE(doc.OnSaveDocument(ProjectPath().c_str()));
        const Bytes bytes = ReadBytes(ProjectPath());
        EXPECT_EQ(Bytes(bytes.begin() + 4, bytes.begin() + 12), Bytes({0x31, 0x52, 0x50, 0x71, 37, 0, 0, 0}));
    }
}

// A name of 255 characters or more takes the long length prefix.
TEST_F(ProjectFileTest, LongTextsTakeTheLongLengthPrefix)
{
    CQuorixDoc doc;
    projecttest::AddSite(doc, "North shore");
    doc.m_Carried.strA = CString(std::string(300, 'a').c_str());
    ASSERT_TRUE(doc.OnSaveDocument(ProjectPath().c_str()));
    const Bytes bytes = ReadBytes(ProjectPath());
    // magic, schema, two version rows, then the empty UUID and string A.
    const std::size_t at = 12 + 24 + 1;
    ASSERT_GT(bytes.size(), at + 3);
    EXPECT_EQ(Bytes(bytes.begin() + at, bytes.begin() + at + 3), Bytes({0xFF, 0x2C, 0x01}));

    CQuorixDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(ProjectPath().c_str()));
    EXPECT_EQ(reopened.m_Carried.strA.GetLength(), 300);
}

// A project opened and saved is the same file when opened and saved again,
// records of every kind included (the first open computes the schedules'
// next times); the created-with version stays, the saved-with one follows
// the program.
TEST_F(ProjectFileTest, SavedProjectReopensByteForByte)
{
    CQuorixDoc doc;
    FillLikeTheLayout(doc);
    projecttest::AddSite(doc, "North shore");
    projecttest::AddSite(doc, "South bay");
    doc.m_SysMonAlertSch.SetAddress("ops@lake.org");
    doc.m_SysMonAlertSch.SetEnabled(TRUE);
    auto pAlarm = std::make_unique<Alarm>();
    pAlarm->SetName("High level");
    pAlarm->SetAlarmExpression("[1:0] > 3.5");
    auto pAction = std::make_unique<AlarmActionEmail>();
    pAction->SetAddress("duty@lake.org");
    pAction->SetMessage("Level high");
    pAlarm->SetAlarmAction1(std::move(pAction));
    doc.m_AlarmModule.AddAlarm(std::move(pAlarm));
    doc.m_nCreatedVer[0] = 5;
    ASSERT_TRUE(doc.OnSaveDocument(ProjectPath().c_str()));

    auto reopenAndSave = [this]() {
        CQuorixDoc reopened;
        EXPECT_TRUE(reopened.OnOpenDocument(ProjectPath().c_str()));
        EXPECT_EQ(reopened.m_SiteArray.GetSize(), 2);
        EXPECT_EQ(reopened.m_AlarmModule.GetAlarmCount(), 1);
        EXPECT_EQ(reopened.m_nCreatedVer[0], 5);
        EXPECT_TRUE(reopened.OnSaveDocument(ProjectPath().c_str()));
        return ReadBytes(ProjectPath());
    };
    const Bytes first = reopenAndSave();
    services.version = {6, 1, 7};
    Bytes second = reopenAndSave();
    EXPECT_EQ(Bytes(second.begin() + 12, second.begin() + 24), projecttest::Join({Int(6), Int(1), Int(7)}));
    // Only the saved-with version differs.
    ASSERT_EQ(second.size(), first.size());
    std::copy(first.begin() + 12, first.begin() + 24, second.begin() + 12);
    EXPECT_EQ(second, first);
}

// Damaged files are refused with the file's own message; the file on disk
// stays as it was and nothing else is written beside it.
TEST_F(ProjectFileTest, DamagedFilesAreRefusedWithTheirMessage)
{
    CQuorixDoc layout;
    FillLikeTheLayout(layout);
    projecttest::AddSite(layout, "North shore");
    const Bytes good = ProjectBytes(layout, 37);
    auto withInt = [&good](std::size_t at, int value) { return WithInt(good, at, value); };
    // The data-source count lies after the versions, UUID, string A, name
    // and three ints.
    const std::size_t countAt = 12 + 24 + 10 + 10 + 5 + 12;
    const struct {
        const char* name;
        Bytes bytes;
        const char* message;
    } cases[] = {
        {"first word", withInt(0, 0x4B6F7277), "Unknown file format."},
        {"second word", withInt(4, 0x71505232), "Unknown file format."},
        {"newer schema", withInt(8, 38), "File was created with a newer version of Quorix."},
        {"type code 0", projecttest::Splice(withInt(countAt, 1), countAt + 4, Int(0)), "Unknown data source."},
        {"type code 12", projecttest::Splice(withInt(countAt, 1), countAt + 4, Int(12)), "Unknown data source."},
        {"type code 51", projecttest::Splice(withInt(countAt, 1), countAt + 4, Int(51)), "Unknown data source."},
        {"negative count", withInt(countAt, -3), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(ProjectPath(), c.bytes);
        shell.boxes.clear();
        CQuorixDoc doc;
        EXPECT_FALSE(doc.OnOpenDocument(ProjectPath().c_str()));
        if (c.message != nullptr) {
            EXPECT_TRUE(shell.Showed(c.message));
        }
        EXPECT_FALSE(responder.boxes.empty());
        EXPECT_EQ(ReadBytes(ProjectPath()), c.bytes);
    }
    // Every cut of a good file is refused as well.
    for (std::size_t length = 0; length < good.size(); length += 7) {
        SCOPED_TRACE("cut to " + std::to_string(length));
        const Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length));
        WriteBytes(ProjectPath(), cut);
        CQuorixDoc doc;
        EXPECT_FALSE(doc.OnOpenDocument(ProjectPath().c_str()));
        EXPECT_EQ(ReadBytes(ProjectPath()), cut);
    }
    EXPECT_EQ(projecttest::FilesIn(Folder()), std::vector<std::string>({"Lake.qpr"}));
}

// The QualSense identity block inside a saved project: one of the first
// form (version 0: one byte for the record's head) opens, with the record's
// head left as a new sensor's; a damaged one (a form no build wrote) refuses
// the project with a message and leaves the file on disk as it was.
TEST_F(ProjectFileTest, QualSenseIdentityBlocksOfTheFirstFormOpenAndDamagedOnesAreRefused)
{
    const std::size_t kIDBlockLength = 4 + 36; // version, then bytes 0-35
    Bytes good;
    {
        CQuorixDoc doc;
        projecttest::AddSite(doc, "North shore");
        CBaseDataSrc* pDataSrc = projecttest::NewLoadedDataSrc(46);
        ASSERT_NE(pDataSrc, nullptr);
        pDataSrc->SetName("Inlet pH");
        doc.m_DataSrcArray.Add(pDataSrc);
        doc.m_GroupArray.ResetToDefault(doc.m_DataSrcArray);
        auto* pConfig = dynamic_cast<CQualSenseConfig*>(pDataSrc->GetDevConfig());
        ASSERT_NE(pConfig, nullptr);
        QualSenseIdentity& identity = pConfig->m_IDRecord;
        const char head[] = {'F', 'X', 'W', 2};
        std::copy(std::begin(head), std::end(head), identity.begin());
        for (int i = 4; i < 36; ++i)
            identity[static_cast<std::size_t>(i)] = static_cast<BYTE>(0x40 + i);
        ASSERT_TRUE(identity.IsValid());
        ASSERT_TRUE(doc.OnSaveDocument(ProjectPath().c_str())) << (responder.boxes.empty() ? "" : responder.boxes.back());
        good = ReadBytes(ProjectPath());
    }
    // The block as saved: version 2, then the record's bytes from "FXW".
    const Bytes savedBlock = projecttest::Join({Int(2), Bytes{'F', 'X', 'W', 2, 0x44, 0x45}});
    const auto found = std::search(good.begin(), good.end(), savedBlock.begin(), savedBlock.end());
    ASSERT_NE(found, good.end());
    const std::size_t blockAt = static_cast<std::size_t>(found - good.begin());
    auto withBlock = [&](const Bytes& block) {
        Bytes bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(blockAt));
        projecttest::Append(bytes, block);
        bytes.insert(bytes.end(), good.begin() + static_cast<std::ptrdiff_t>(blockAt + kIDBlockLength), good.end());
        return bytes;
    };
    // Bytes 4-35 of the record as saved.
    const Bytes tail(good.begin() + static_cast<std::ptrdiff_t>(blockAt + 8),
                     good.begin() + static_cast<std::ptrdiff_t>(blockAt + kIDBlockLength));

    // The first form: version 0, one byte, then bytes 4-35.
    WriteBytes(ProjectPath(), withBlock(projecttest::Join({Int(0), Bytes{0x99}, tail})));
    {
        CQuorixDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(ProjectPath().c_str())) << (responder.boxes.empty() ? "" : responder.boxes.back());
        ASSERT_EQ(doc.GetDataSrcCount(), 1);
        auto* pConfig = dynamic_cast<CQualSenseConfig*>(doc.GetDataSrc(0)->GetDevConfig());
        ASSERT_NE(pConfig, nullptr);
        const QualSenseIdentity& identity = pConfig->m_IDRecord;
        EXPECT_EQ(Bytes(identity.begin(), identity.begin() + 4), Bytes(4, 0)) << "the head is not in the block";
        EXPECT_FALSE(identity.IsValid());
        EXPECT_EQ(Bytes(identity.begin() + 4, identity.begin() + 36), tail);
        EXPECT_EQ(doc.GetDataSrc(0)->GetName(), "Inlet pH");
    }
    // The open that succeeded took its copy into the backup folder; the
    // refused ones below leave nothing at all.
    std::filesystem::remove_all(std::filesystem::path(Folder()) / "Lake.Backup");

    const struct {
        const char* name;
        int nVersion;
    } damaged[] = {{"form 3", 3}, {"form -1", -1}, {"form 0x7FFFFFFF", 0x7FFFFFFF}};
    for (const auto& c : damaged) {
        SCOPED_TRACE(c.name);
        const Bytes bytes = withBlock(projecttest::Join({Int(c.nVersion), Bytes{'F', 'X', 'W', 2}, tail}));
        WriteBytes(ProjectPath(), bytes);
        shell.boxes.clear();
        responder.boxes.clear();
        CQuorixDoc doc;
        EXPECT_FALSE(doc.OnOpenDocument(ProjectPath().c_str()));
        ASSERT_EQ(responder.boxes.size(), 1u);
        EXPECT_EQ(responder.boxes.front(),
                  "Failed to open document.\nThe file holds an object of an unsupported version: "
                  "'CQualSenseConfig: unknown version of the ID record'.");
        EXPECT_EQ(ReadBytes(ProjectPath()), bytes);
    }
    EXPECT_EQ(projecttest::FilesIn(Folder()), std::vector<std::string>({"Lake.qpr"}));
}

// A project holds log-ins (its database connection, its live posting):
// another user of the machine may not read them.
TEST_F(ProjectFileTest, ProjectFilesAreMadeForTheirOwnerAlone)
{
    CQuorixDoc doc;
    FillLikeTheLayout(doc);
    projecttest::AddSite(doc, "North shore");
    secretfiles::ExpectSecretFileModes(ProjectPath(), [&] { return doc.OnSaveDocument(ProjectPath().c_str()) != FALSE; });
}

// A data source whose record cannot be written, as on a full disk.
class CFailingDataSrc : public CBaseDataSrc {
public:
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            AfxThrowFileException(CFileException::diskFull);
        CBaseDataSrc::Serialize(ar);
    }
};

// A save that fails part way leaves the previous file whole; a save the
// guard refuses writes nothing and says so.
TEST_F(ProjectFileTest, FailedAndRefusedSavesLeaveThePreviousFile)
{
    CQuorixDoc doc;
    projecttest::AddSite(doc, "North shore");
    ASSERT_TRUE(doc.OnSaveDocument(ProjectPath().c_str()));
    const Bytes before = ReadBytes(ProjectPath());

    doc.m_bKeepStorages = FALSE;
    doc.m_DataSrcArray.Add(new CFailingDataSrc);
    EXPECT_FALSE(doc.OnSaveDocument(ProjectPath().c_str()));
    EXPECT_EQ(ReadBytes(ProjectPath()), before);
    EXPECT_EQ(projecttest::FilesIn(Folder()), std::vector<std::string>({"Lake.qpr"}));
    doc.m_DataSrcArray.DeleteAll();

    doc.m_bReadOnly = TRUE;
    doc.m_strProjectName = "Changed";
    EXPECT_FALSE(doc.OnSaveDocument(ProjectPath().c_str()));
    EXPECT_TRUE(shell.DiagHas("Project not saved: the project is read-only."));
    doc.m_bReadOnly = FALSE;
    doc.m_bNewFormat = FALSE;
    EXPECT_FALSE(doc.OnSaveDocument(ProjectPath().c_str()));
    doc.m_bSavingNewFormat = TRUE;
    EXPECT_TRUE(doc.OnSaveDocument(ProjectPath().c_str()));
    EXPECT_NE(ReadBytes(ProjectPath()), before);
}

// A save whose bytes are the file's already leaves the file alone (same
// inode and time, nothing beside it); a change, or a file altered on disk
// meanwhile, is written through the replacing save (a new inode).
TEST_F(ProjectFileTest, AnUnchangedSaveDoesNotRewriteTheFile)
{
    // The file's inode and the time of its last write, to the nanosecond.
    auto identity = [this] {
        struct stat st {};
        EXPECT_EQ(::stat(ProjectPath().c_str(), &st), 0);
        return std::make_tuple(st.st_ino, st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
    };
    CQuorixDoc doc;
    projecttest::AddSite(doc, "North shore");
    ASSERT_TRUE(doc.OnSaveDocument(ProjectPath().c_str()));
    const Bytes first = ReadBytes(ProjectPath());
    const auto saved = identity();

    doc.SetModifiedFlag(TRUE);
    EXPECT_TRUE(doc.OnSaveDocument(ProjectPath().c_str()));
    EXPECT_EQ(identity(), saved);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(projecttest::FilesIn(Folder()), std::vector<std::string>({"Lake.qpr"}));

    doc.m_strProjectName = "Changed";
    EXPECT_TRUE(doc.OnSaveDocument(ProjectPath().c_str()));
    const auto changed = identity();
    EXPECT_NE(std::get<0>(changed), std::get<0>(saved));
    const Bytes second = ReadBytes(ProjectPath());
    EXPECT_NE(second, first);

    // Someone else's bytes in the file: the same document is written again.
    WriteBytes(ProjectPath(), first);
    const auto altered = identity();
    EXPECT_TRUE(doc.OnSaveDocument(ProjectPath().c_str()));
    EXPECT_NE(std::get<0>(identity()), std::get<0>(altered));
    EXPECT_EQ(ReadBytes(ProjectPath()), second);
}

// The live web service's password is kept in the file as it always was,
// and never reaches the diagnostic output or the log.
TEST_F(ProjectFileTest, LivePasswordStaysOutOfTheDiagnosticOutput)
{
    CQuorixDoc doc;
    FillLikeTheLayout(doc);
    projecttest::AddSite(doc, "North shore");
    ASSERT_TRUE(doc.OnSaveDocument(ProjectPath().c_str()));
    CQuorixDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(ProjectPath().c_str()));
    EXPECT_EQ(reopened.m_strFloxwebLIVEPassword, "s3cret-pass");
    EXPECT_TRUE(shell.DiagHas("Project created with Quorix V6.00.003; saved with Quorix V6.00.000."));
    EXPECT_FALSE(shell.DiagHas("s3cret-pass"));
}

} // namespace

namespace {

using projecttest::NewLoadedDataSrc;

// Projects holding every kind of data source, with their storages, open
// and save to the same file; the simulated kinds open only in simulation
// mode, the real ones only outside it.
TEST_F(ProjectFileTest, EveryDataSourceKindReopensByteForByte)
{
    for (BOOL bSimulation : {FALSE, TRUE}) {
        SCOPED_TRACE(bSimulation ? "simulated kinds" : "real kinds");
        services.simulation = bSimulation;
        CQuorixDoc doc;
        projecttest::AddSite(doc, "North shore");
        for (int nCode = 1; nCode <= 49; ++nCode) {
            // Code 14 is a simulator without a class: refused in both modes.
            // An ASOS Pluvio loads only with the 15 parameters its set-up
            // gives it, which a bare one has not.
            const bool bSimulatedKind = nCode == 3 || nCode == 4 || nCode == 6 || nCode == 8 || nCode == 10;
            if (nCode == 14 || nCode == 27 || bSimulatedKind != static_cast<bool>(bSimulation))
                continue;
            CBaseDataSrc* pDataSrc = NewLoadedDataSrc(nCode);
            if (pDataSrc == nullptr)
                continue;
            pDataSrc->SetName(("Device " + std::to_string(nCode)).c_str());
            doc.m_DataSrcArray.Add(pDataSrc);
        }
        EXPECT_EQ(doc.GetDataSrcCount(), bSimulation ? 5 : 39);
        doc.m_GroupArray.ResetToDefault(doc.m_DataSrcArray);
        ASSERT_TRUE(doc.OnSaveDocument(ProjectPath().c_str())) << (responder.boxes.empty() ? "" : responder.boxes.back());

        Bytes saved[2];
        for (Bytes& bytes : saved) {
            CQuorixDoc reopened;
            ASSERT_TRUE(reopened.OnOpenDocument(ProjectPath().c_str())) << (responder.boxes.empty() ? "" : responder.boxes.back());
            ASSERT_EQ(reopened.GetDataSrcCount(), doc.GetDataSrcCount());
            ASSERT_EQ(reopened.m_StorageArray.GetSize(), doc.GetDataSrcCount());
            for (int i = 0; i < doc.GetDataSrcCount(); ++i) {
                EXPECT_EQ(CQuorixDoc::GetDataSrcTypeCode(*reopened.GetDataSrc(i)), CQuorixDoc::GetDataSrcTypeCode(*doc.GetDataSrc(i)));
                EXPECT_EQ(reopened.GetDataSrc(i)->GetName(), doc.GetDataSrc(i)->GetName());
            }
            ASSERT_TRUE(reopened.OnSaveDocument(ProjectPath().c_str()));
            bytes = ReadBytes(ProjectPath());
        }
        EXPECT_EQ(saved[1], saved[0]);

        // The other mode refuses the file with the mode to restart in.
        services.simulation = !bSimulation;
        shell.boxes.clear();
        CQuorixDoc wrongMode;
        EXPECT_FALSE(wrongMode.OnOpenDocument(ProjectPath().c_str()));
        EXPECT_TRUE(shell.Showed(bSimulation
                ? "This file can not be opened in standard operating mode (non-simulation).  Please select a "
                  "non-simulated file or restart Quorix in simulation mode."
                : "This file can not be opened in simulation mode.  Please select a simulated file or restart "
                  "Quorix in standard operating mode."));
    }
}

// Everything the project's storages made below its ".Data" folder: the
// month folders and the data files in them.
std::vector<std::string> DataFilesOf(const std::string& projectPath)
{
    std::vector<std::string> files;
    const std::filesystem::path folder = std::filesystem::path(projectPath).replace_extension(".Data");
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        files.push_back(it->path().string());
    return files;
}

// The sample project the program made, with its two Pelk loggers and their
// parameters, copied in as the project; opening it registers its database
// in the test's own ODBC files.
class RefusedProjectTest : public ProjectFileTest {
protected:
    // Leaves the project folder holding the project file alone.
    void EmptyFolderButTheProject() const
    {
        for (const auto& entry : std::filesystem::directory_iterator(Folder())) {
            if (entry.path() != ProjectPath())
                std::filesystem::remove_all(entry.path());
        }
    }

    // The boxes shown so far: the document's and the framework's.
    std::vector<std::string> Shown() const
    {
        std::vector<std::string> shown = shell.boxes;
        shown.insert(shown.end(), responder.boxes.begin(), responder.boxes.end());
        return shown;
    }

    COdbcIniSandbox odbcFiles;
    CThresholdAlarmRegistration alarms;
};

// Where the records of a saved project lie, told by the document that
// saved it: its data-source count, each data source's type code, and the
// count of chart tabs that follows the data sources.
struct ProjectLayout {
    std::size_t countAt = 0;
    std::vector<std::size_t> typeCodeAt;
    std::size_t afterDataSrcsAt = 0;
};

ProjectLayout LayoutOf(CQuorixDoc& doc)
{
    ProjectLayout layout;
    const Bytes names = archivebytes::Store([&doc](CArchive& ar) {
        ar << doc.m_strProjectUUID << doc.m_Carried.strA << doc.m_strProjectName;
    });
    // Magic words and schema, the two version rows, the texts, three ints.
    layout.countAt = 12 + 24 + names.size() + 12;
    std::size_t at = layout.countAt + 4;
    for (int i = 0; i < doc.GetDataSrcCount(); ++i) {
        layout.typeCodeAt.push_back(at);
        at += 4 + RecordOf(*doc.GetDataSrc(i)).size() + RecordOf(*doc.GetStorage(i)).size();
    }
    layout.afterDataSrcsAt = at;
    return layout;
}

// A project refused part way, after its devices were read, or refused whole
// in the other operating mode, leaves no data files beside it: the storages
// make theirs only once the whole file has loaded. The same project whole
// opens and makes them.
TEST_F(RefusedProjectTest, ARefusedProjectLeavesNoDataFiles)
{
    ASSERT_TRUE(odbcFiles.IsReady()) << odbcFiles.Failure();
    std::filesystem::copy_file(QUORIX_SAMPLE_PROJECT, ProjectPath());
    Bytes good;
    ProjectLayout layout;
    int nChartTabs = -1;
    Bytes odbc;
    {
        // Saved again by the program, so that the records the document
        // writes now are the file's.
        CQuorixDoc saved;
        ASSERT_TRUE(saved.OnOpenDocument(ProjectPath().c_str()))
            << (responder.boxes.empty() ? "" : responder.boxes.back());
        ASSERT_EQ(saved.GetDataSrcCount(), sampleproject::kLoggerCount);
        ASSERT_TRUE(saved.OnSaveDocument(ProjectPath().c_str()));
        good = ReadBytes(ProjectPath());
        layout = LayoutOf(saved);
        nChartTabs = static_cast<int>(saved.m_ViewPropArray.GetSize());
        odbc = RecordOf(saved.m_ODBC.GetConfig());
    }
    ASSERT_EQ(layout.typeCodeAt.size(), 2u);
    const auto intAt = [&good](std::size_t at) { return Bytes(good.begin() + at, good.begin() + at + 4); };
    ASSERT_EQ(intAt(layout.countAt), Int(2));
    for (std::size_t at : layout.typeCodeAt)
        ASSERT_EQ(intAt(at), Int(sampleproject::kPelkTypeCode));
    ASSERT_EQ(intAt(layout.afterDataSrcsAt), Int(nChartTabs));
    // The database settings' record, its version word first, lies after
    // the data sources.
    const auto odbcIt = std::search(good.begin() + static_cast<std::ptrdiff_t>(layout.afterDataSrcsAt), good.end(),
                                    odbc.begin(), odbc.end());
    ASSERT_NE(odbcIt, good.end());
    const std::size_t odbcAt = static_cast<std::size_t>(odbcIt - good.begin());

    const std::size_t secondAt = layout.typeCodeAt[1];
    struct Case {
        std::string what;
        Bytes bytes;
        const char* message;
        BOOL simulation = FALSE;
    };
    std::vector<Case> cases = {
        {"second device of type code 0", WithInt(good, secondAt, 0), "Unknown data source."},
        {"second device of type code 12", WithInt(good, secondAt, 12), "Unknown data source."},
        {"second device of type code 51", WithInt(good, secondAt, 51), "Unknown data source."},
        {"negative chart tab count", WithInt(good, layout.afterDataSrcsAt, -3),
         "The file holds an invalid object or class reference"},
        {"database settings of an unknown version", WithInt(good, odbcAt, 99),
         "The file holds an object of an unsupported version"},
        {"cut after the first device", Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(secondAt)),
         "Unexpected end of file"},
        {"cut after the devices",
         Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(layout.afterDataSrcsAt)),
         "Unexpected end of file"},
        {"other operating mode", good,
         "This file can not be opened in simulation mode.  Please select a simulated file or restart Quorix in "
         "standard operating mode.",
         TRUE},
    };
    for (std::size_t length = 0; length < good.size(); length += good.size() / 40 + 1)
        cases.push_back({"cut to " + std::to_string(length),
                         Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length)), nullptr});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EmptyFolderButTheProject();
        WriteBytes(ProjectPath(), c.bytes);
        services.simulation = c.simulation;
        shell.boxes.clear();
        responder.boxes.clear();
        CQuorixDoc refused;
        EXPECT_FALSE(refused.OnOpenDocument(ProjectPath().c_str()));
        // Refused with its own message; a cut file with whatever part it
        // was cut in.
        const std::vector<std::string> shown = Shown();
        EXPECT_TRUE(c.message == nullptr ? !shown.empty()
                                         : std::any_of(shown.begin(), shown.end(), [&c](const std::string& box) {
                                               return box.find(c.message) != std::string::npos;
                                           }))
            << ::testing::PrintToString(shown);
        EXPECT_EQ(projecttest::FilesIn(Folder()), std::vector<std::string>({"Lake.qpr"}));
        EXPECT_EQ(ReadBytes(ProjectPath()), c.bytes);
    }

    services.simulation = FALSE;
    EmptyFolderButTheProject();
    WriteBytes(ProjectPath(), good);
    CQuorixDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(ProjectPath().c_str()));
    const std::vector<std::string> made = DataFilesOf(ProjectPath());
    EXPECT_TRUE(std::any_of(made.begin(), made.end(),
                            [](const std::string& path) { return std::filesystem::path(path).extension() == ".qdt"; }))
        << ::testing::PrintToString(made);
}

} // namespace
