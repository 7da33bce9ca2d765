// The sheet of calculated parameters the program computes, played as a user
// would over copies of the shipped library's entries and a logger's
// parameters: which inputs, file and coefficients each kind shows, the
// questions and refusals of Finish, what Finish writes into the working
// node (nothing when refused), and the file browser.

#include "platform/ui/CommonDialogs.h"
#include "setup/CKiv2_SetupQuorixCalcParmPg.h"
#include "tests/setup/CalcParmSheetTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace quorix_calc_parm_sheet_test {

using calc_parm_test::CalcParmSheetFixture;
using calc_parm_test::CopyShippedEntry;
using calc_parm_test::NodeValues;
using calc_parm_test::Shown;
using Pg = CKiv2_SetupQuorixCalcParmPg;
using sheet_test::Page;
using sheet_test::Text;
using calc_parm_test::ParmNID;

// The logger's parameters, by their index in its list.
enum Parm { kTdsGL, kTdsMgL, kVelX, kVelY, kVelZ, kTurbidity, kTemp, kPressure, kSalinity, kMilliVolt };
constexpr DWORD kParmNIDs[] = {ParmNID(7, 0),  ParmNID(7, 1), ParmNID(80, 0), ParmNID(81, 0), ParmNID(82, 0),
                               ParmNID(28, 0), ParmNID(3, 0), ParmNID(14, 0), ParmNID(8, 0),  ParmNID(126, 0)};

constexpr DWORD kBlend = 0x2F0100;
constexpr DWORD kVelocity2 = 0x2F0101;
constexpr DWORD kVelocity3 = 0x2F0102;
constexpr DWORD kPolynomial = 0x2F0103;
constexpr DWORD kAverage = 0x2F0104;
constexpr DWORD kCopy = 0x2F0105;
constexpr DWORD kOxygen = 0x2F0106;
constexpr DWORD kDarkTurbidity = 0x2F0107;
constexpr DWORD kDarkChlorophyll = 0x2F0108;


class QuorixCalcParmSheetTest : public CalcParmSheetFixture {
protected:
    void SetUp() override
    {
        CalcParmSheetFixture::SetUp();
        if (HasFatalFailure())
            return;
        MakeLogger(kParmNIDs);
        ASSERT_TRUE(folder.isValid());
        existing = CString(QDir(folder.path()).filePath("coeffs.xml").toUtf8().constData());
        QFile file(QString::fromUtf8(existing.GetString()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        missing = CString(QDir(folder.path()).filePath("gone.csv").toUtf8().constData());
    }

    INT_PTR RunQuorix(CKiv_DevLibNode& work, CScriptedResponder::WindowAction action)
    {
        return Run(SensorSheetKind::kQuorixCalcParm, work, std::move(action));
    }

    QTemporaryDir folder;
    CString existing;
    CString missing;
};

// ---- Opening

struct LayoutCase {
    DWORD dwKind;
    std::vector<bool> inputs;
    bool bFile;
    bool bCoefficients;
};

TEST_F(QuorixCalcParmSheetTest, EachKindShowsItsInputsFileAndCoefficients)
{
    const LayoutCase cases[] = {
        {kBlend, {true, true, false, false}, true, false},
        {kVelocity2, {true, true, false, false}, false, false},
        {kVelocity3, {true, true, true, false}, false, false},
        {kPolynomial, {true, false, false, false}, false, true},
        {kAverage, {true, true, false, false}, false, false},
        {kCopy, {true, false, false, false}, false, false},
        {kOxygen, {true, true, true, true}, true, false},
        {kDarkTurbidity, {true, false, false, false}, true, false},
        {kDarkChlorophyll, {true, false, false, false}, true, false},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.dwKind);
        CKiv_DevLibNode work;
        CopyShippedEntry(work, c.dwKind);
        work.GetArgList().GetAt(0)->m_fValue = kTemp;
        RunQuorix(work, [&](CWnd& window) {
            CWnd& page = Page(window);
            std::vector<bool> inputs;
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(Shown(page, Pg::kInputLabelIDs[i]), Shown(page, Pg::kInputIDs[i]));
                inputs.push_back(Shown(page, Pg::kInputIDs[i]));
            }
            EXPECT_EQ(inputs, c.inputs);
            EXPECT_EQ(Shown(page, Pg::IDC_FILE), c.bFile);
            EXPECT_EQ(Shown(page, Pg::IDC_BROWSE), c.bFile);
            EXPECT_EQ(Shown(page, Pg::kCoeffEditIDs[5]), c.bCoefficients);
            // Labels are the arguments' labels; input 1 shows argument 0.
            EXPECT_EQ(Text(page, Pg::kInputLabelIDs[0]), "Source A");
            EXPECT_EQ(Text(page, Pg::kInputIDs[0]), "Water Temperature (°C)");
            if (c.bFile) {
                EXPECT_EQ(Text(page, Pg::IDC_FILE_LABEL), "Calibration file");
            }
            if (c.bCoefficients) {
                EXPECT_EQ(Text(page, Pg::kCoeffLabelIDs[2]), "Coefficient 2");
                EXPECT_EQ(Text(page, Pg::kCoeffEditIDs[2]), "0.000000e+000");
            }
            if (c.dwKind == kOxygen || c.dwKind == kPolynomial) {
                quorix_test::SaveScreenshot(window.m_hWnd,
                                            c.dwKind == kOxygen ? "CKiv2_SetupQuorixCalcParmPg-oxygen.png"
                                                                : "CKiv2_SetupQuorixCalcParmPg-polynomial.png");
            }
            CUserInput::Press(window, IDCANCEL);
        });
    }
}

TEST_F(QuorixCalcParmSheetTest, ArgumentsThatDoNotFitTheKindStopTheLoading)
{
    const struct {
        const char* name;
        DWORD dwKind;
        std::function<void(CKiv_DevLibNode&)> spoil;
        const char* message;
    } cases[] = {
        {"four of five", kOxygen, [](CKiv_DevLibNode& n) { n.GetArgList().DeleteAt(4); },
         "Number of argument is less than 5."},
        {"six of seven", kPolynomial, [](CKiv_DevLibNode& n) { n.GetArgList().DeleteAt(6); },
         "Number of argument is less than 7."},
        {"file as number", kDarkTurbidity, [](CKiv_DevLibNode& n) { n.GetArgList().GetAt(1)->m_nType = ARG_NUMERIC; },
         "Bad argument type."},
        {"unknown kind", kCopy, [](CKiv_DevLibNode& n) { n.m_dwNID = 0x2F0109; }, "Unknown Quorix calculated parameter."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CKiv_DevLibNode work;
        CopyShippedEntry(work, c.dwKind);
        c.spoil(work);
        responder.ClearMessageBoxes();
        RunQuorix(work, [](CWnd& window) { CUserInput::Press(window, IDCANCEL); });
        EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{c.message});
    }
}

// ---- Finish

struct FinishCase {
    const char* name;
    DWORD dwKind;
    std::vector<int> inputs; // the shown inputs' choices, in order
    const char* file;        // nullptr: left as loaded; "existing", "missing" or a text
    std::vector<const char*> coefficients;
    std::vector<int> answers;
    std::vector<std::string> messages; // "<existing>" / "<missing>" stand for the paths
    bool bAccepted;
    std::vector<float> args;
};

TEST_F(QuorixCalcParmSheetTest, FinishAsksChecksAndWritesTheArguments)
{
    const FinishCase cases[] = {
        {"velocity from two components", kVelocity2, {kVelX, kVelY}, nullptr, {}, {}, {}, true, {kVelX, kVelY}},
        {"the same component twice", kVelocity2, {kVelX, kVelX}, nullptr, {}, {IDYES, IDNO},
         {"Y-component is neither Vel.y nor Vel.N.  Do you want to select 'Velocity X' as y component parameter?",
          "X and Y-components are the same.  Do you want to select 'Velocity X' and 'Velocity X' as input parameters?"},
         false, {}},
        {"three components, z is x", kVelocity3, {kVelX, kVelY, kVelX}, nullptr, {}, {IDYES, IDYES},
         {"Z-component is neither Vel.z nor Vel.U.  Do you want to select 'Velocity X' as z component parameter?",
          "X, Y, and Z-components are the same.  Do you want to select 'Velocity X', 'Velocity Y', and 'Velocity X' "
          "as input parameters?"},
         true, {kVelX, kVelY, kVelX}},
        {"average of one parameter with itself", kAverage, {kTemp, kTemp}, nullptr, {}, {IDYES},
         {"Parameter 1 and parameter 2 are identical. Do you want to average 'Water Temperature' to itself?"}, true,
         {kTemp, kTemp}},
        {"average of two units", kAverage, {kTdsGL, kTdsMgL}, nullptr, {}, {IDNO},
         {"Parameter1 and parameter2 are different type.  Do you want to average 'Total Dissolved Solids' and 'Total "
          "Dissolved Solids'?"},
         false, {}},
        {"copy", kCopy, {kPressure}, nullptr, {}, {}, {}, true, {kPressure}},
        {"polynomial", kPolynomial, {kTurbidity}, nullptr, {"1", "2.5", "-3", "0", "0", "1e-3"}, {}, {}, true,
         {kTurbidity, 1.0f, 2.5f, -3.0f, 0.0f, 0.0f, 0.001f}},
        {"polynomial with letters", kPolynomial, {kTurbidity}, nullptr, {"1", "abc", "0", "0", "0", "0"}, {},
         {"Invalid numberic input."}, false, {}},
        {"polynomial beyond a float", kPolynomial, {kTurbidity}, nullptr, {"1", "0", "0", "1e50", "0", "0"}, {},
         {"Invalid numberic input."}, false, {}},
        {"polynomial with more after a number", kPolynomial, {kTurbidity}, nullptr, {"1", "2.5x", "0", "0", "0", "0"},
         {}, {"Invalid numberic input."}, false, {}},
        {"polynomial with a blank coefficient", kPolynomial, {kTurbidity}, nullptr, {"1", " ", "0", "0", "0", "0"},
         {}, {"Invalid numberic input."}, false, {}},
        {"polynomial of a temperature", kPolynomial, {kTemp}, nullptr, {}, {IDNO},
         {"Turbidity parameter ID indicates that this parameter is NOT turbidity.  Do you want to select 'Water "
          "Temperature' as turbidity parameter?"},
         false, {}},
        {"blend without a file", kBlend, {kTdsGL, kTdsMgL}, "  ", {}, {},
         {"Missing flow file.  Please specify the file that contains flow rate and duration."}, false, {}},
        {"blend from a missing file", kBlend, {kTdsGL, kTdsMgL}, "missing", {}, {}, {"Flow file does not exist."},
         false, {}},
        {"blend", kBlend, {kTdsGL, kTdsMgL}, "existing", {}, {}, {}, true, {kTdsGL, kTdsMgL, 0.0f}},
        {"blend of a temperature", kBlend, {kTemp, kTdsMgL}, "existing", {}, {IDYES},
         {"One or more input parameter is not TDS.  Do you want to select 'Water Temperature' and 'Total Dissolved "
          "Solids' as input parameters?"},
         true, {kTemp, kTdsMgL, 0.0f}},
        {"dark counts from a missing file", kDarkChlorophyll, {kTurbidity}, "missing", {}, {},
         {"Dark count and scale CSV file does not exist."}, false, {}},
        {"oxygen", kOxygen, {kTemp, kPressure, kSalinity, kMilliVolt}, "existing", {}, {}, {}, true,
         {kTemp, kPressure, kSalinity, kMilliVolt, 0.0f}},
        {"oxygen with the temperature as salinity", kOxygen, {kTemp, kPressure, kTemp, kMilliVolt}, "existing", {},
         {IDYES, IDYES},
         {"Salinity parm is not salinity.  Do you want to select 'Water Temperature' as salinity parameter?",
          "One or more parameters are the same.  Do you want to select 'Water Temperature', 'Pressure', 'Water "
          "Temperature', and 'Generic mV' as input parameters?"},
         true, {kTemp, kPressure, kTemp, kMilliVolt, 0.0f}},
        {"oxygen from a missing file", kOxygen, {kTemp, kPressure, kSalinity, kMilliVolt}, "missing", {}, {},
         {"File '<missing>' does not exist"}, false, {}},
    };
    for (const FinishCase& c : cases) {
        SCOPED_TRACE(c.name);
        CKiv_DevLibNode work;
        CopyShippedEntry(work, c.dwKind);
        work.SetDevAddr(1);
        const NodeValues before(work);
        const std::map<std::string, CString> paths = {{"existing", existing}, {"missing", missing}};
        const CString file = c.file == nullptr ? CString()
                             : paths.count(c.file) != 0 ? paths.at(c.file)
                                                        : CString(c.file);
        responder.ClearMessageBoxes();
        for (int nAnswer : c.answers)
            responder.AnswerMessageBox(nAnswer);
        const INT_PTR nResult = RunQuorix(work, [&](CWnd& window) {
            CWnd& page = Page(window);
            size_t nNext = 0;
            for (int i = 0; i < 4 && nNext < c.inputs.size(); ++i) {
                if (Shown(page, Pg::kInputIDs[i]))
                    CUserInput::Choose(page, Pg::kInputIDs[i], c.inputs[nNext++]);
            }
            if (c.file != nullptr)
                CUserInput::Type(page, Pg::IDC_FILE, file);
            for (size_t i = 0; i < c.coefficients.size(); ++i)
                CUserInput::Type(page, Pg::kCoeffEditIDs[i], c.coefficients[i]);
            CUserInput::Press(window, ID_WIZFINISH);
            if (!c.bAccepted)
                CUserInput::Press(window, IDCANCEL);
        });
        std::vector<CString> messages;
        for (std::string text : c.messages) {
            if (const size_t at = text.find("<missing>"); at != std::string::npos)
                text.replace(at, 9, missing.GetString());
            messages.emplace_back(text.c_str());
        }
        EXPECT_EQ(responder.MessageTexts(), messages);
        EXPECT_EQ(nResult == ID_WIZFINISH, c.bAccepted);
        const NodeValues after(work);
        if (!c.bAccepted) {
            EXPECT_TRUE(after == before);
            continue;
        }
        std::vector<float> values = after.args;
        for (size_t i = 0; i < values.size(); ++i) {
            if (work.GetArgList().GetAt(static_cast<int>(i))->m_nType == ARG_FILE) {
                EXPECT_EQ(after.argTexts[i], file);
                values[i] = 0.0f;
            }
        }
        EXPECT_EQ(values, c.args);
        EXPECT_EQ(after.nDevAddr, 0);
    }
}

// ---- Browse

TEST_F(QuorixCalcParmSheetTest, BrowseOffersCsvOrXmlByTheFileText)
{
    const struct {
        const char* text;
        const char* defExt;
        bool bChooseExisting;
        bool bToldMissing;
    } cases[] = {{"counts.csv", "csv", false, true}, {"", "xml", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CKiv_DevLibNode work;
        CopyShippedEntry(work, kDarkTurbidity);
        responder.ClearMessageBoxes();
        CString defExt;
        CString initial;
        CString shown;
        const CString chosen = c.bChooseExisting ? existing : missing;
        RunQuorix(work, [&](CWnd& window) {
            CWnd& page = Page(window);
            CUserInput::Type(page, Pg::IDC_FILE, c.text);
            responder.ExpectCommonDialog([&](CCommonDialog& dialog) {
                auto& files = static_cast<CFileDialog&>(dialog);
                defExt = files.GetDefExt();
                initial = files.GetInitialFileName();
                files.SetChosenPaths({chosen});
                return IDOK;
            });
            CUserInput::Press(page, Pg::IDC_BROWSE);
            shown = Text(page, Pg::IDC_FILE);
            CUserInput::Press(window, IDCANCEL);
        });
        EXPECT_EQ(defExt, c.defExt);
        EXPECT_EQ(initial, c.text);
        EXPECT_EQ(shown, chosen);
        const std::vector<CString> told =
            c.bToldMissing ? std::vector<CString>{"File '" + missing + "' does not exist"} : std::vector<CString>{};
        EXPECT_EQ(responder.MessageTexts(), told);
    }
}

// ---- Through the device library

TEST_F(QuorixCalcParmSheetTest, AFinishedParameterComesBackFromTheStoredNode)
{
    CKiv_DevLibNode work;
    CopyShippedEntry(work, kOxygen);
    ASSERT_EQ(RunQuorix(work,
                        [&](CWnd& window) {
                            CWnd& page = Page(window);
                            const int choices[] = {kTemp, kPressure, kSalinity, kMilliVolt};
                            for (int i = 0; i < 4; ++i)
                                CUserInput::Choose(page, Pg::kInputIDs[i], choices[i]);
                            CUserInput::Type(page, Pg::IDC_FILE, existing);
                            CUserInput::Press(window, ID_WIZFINISH);
                        }),
              ID_WIZFINISH);
    const std::unique_ptr<CKiv_DevLibNode> pRead = calc_parm_test::StoredAndRead(work);
    EXPECT_TRUE(NodeValues(*pRead) == NodeValues(work));
    EXPECT_EQ(pRead->GetDevNID(), kOxygen);
    EXPECT_EQ(NodeValues(*pRead).argTexts.back(), existing);
    EXPECT_EQ(NodeValues(*pRead).args[2], static_cast<float>(kSalinity));
}

} // namespace quorix_calc_parm_sheet_test
