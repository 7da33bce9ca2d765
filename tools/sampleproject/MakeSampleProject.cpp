// make_sample_project <path> [seconds [server|client=ADDRESS|
// interrogating-client=ADDRESS]]: writes the sample project to path (the
// build writes Users/Sample1.qpr beside the program); a test may ask for its
// loggers to be interrogated every so many seconds instead of every two
// minutes, and for the project of a server copy or of a client copy of the
// server at ADDRESS (SampleProject.h tells the two clients apart). It runs from the program
// folder of the build, whose shipped parameter library names the channels
// and whose device library holds the loggers' entry.

#include "tools/sampleproject/SampleProject.h"
#include "alarms/CThresholdAlarmFactory.h"

#include "core/ProgramPaths.h"
#include "drivers/base/CModbusOutputRecord.h"
#include "model/CParmDB.h"
#include "model/DevLibServices.h"
#include "model/ParmLibServices.h"
#include "modbusserver/CModbusOutput.h"
#include "platform/ui/ModalResponder.h"
#include "project/CQuorixDoc.h"
#include "settings/CSettingsSet.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

// A generator has no one to ask: a message box is an error, written to
// stderr and counted, and a window or a file dialog is refused.
class CStderrResponder : public CModalResponder {
public:
    CStderrResponder() { AfxSetModalResponder(this); }
    ~CStderrResponder() override { AfxSetModalResponder(nullptr); }
    CStderrResponder(const CStderrResponder&) = delete;
    CStderrResponder& operator=(const CStderrResponder&) = delete;

    void OnModalWindow(CWnd&) override { ++m_nMessages; }
    int OnMessageBox(const AfxMessageBoxRequest& request) override
    {
        std::fprintf(stderr, "make_sample_project: %s\n", static_cast<LPCTSTR>(request.text));
        ++m_nMessages;
        return IDOK;
    }
    int OnCommonDialog(CCommonDialog&) override
    {
        ++m_nMessages;
        return IDCANCEL;
    }
    UINT OnPopupMenu(CMenu&) override { return 0; }

    int MessageCount() const { return m_nMessages; }

private:
    int m_nMessages = 0;
};

// The settings and the services a project document takes from the
// program, for as long as the generator runs.
class CGeneratorServices {
public:
    CGeneratorServices()
    {
        m_settings.StartUp();
        SetModbusOutputMaker(&MakeModbusOutput);
    }
    ~CGeneratorServices()
    {
        SetModbusOutputMaker(nullptr);
        m_settings.ShutDown();
    }
    CGeneratorServices(const CGeneratorServices&) = delete;
    CGeneratorServices& operator=(const CGeneratorServices&) = delete;

private:
    CSettingsSet m_settings;
    CThresholdAlarmRegistration m_alarms;
};

bool ParseInterval(const char* text, int& seconds)
{
    constexpr long kMaxSeconds = 24L * 60 * 60;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || value < 1 || value > kMaxSeconds)
        return false;
    seconds = static_cast<int>(value);
    return true;
}

bool ParseMode(const std::string& text, sampleproject::SampleMode& mode)
{
    static const struct {
        std::string prefix;
        sampleproject::SampleMode::Kind kind;
    } kClientModes[] = {
        {"client=", sampleproject::SampleMode::Client},
        {"interrogating-client=", sampleproject::SampleMode::InterrogatingClient},
    };
    if (text == "server") {
        mode.kind = sampleproject::SampleMode::Server;
        return true;
    }
    for (const auto& client : kClientModes) {
        if (text.rfind(client.prefix, 0) == 0 && text.size() > client.prefix.size()) {
            mode.kind = client.kind;
            mode.serverAddress = text.substr(client.prefix.size());
            return true;
        }
    }
    return false;
}

int Fail(const std::string& message)
{
    std::fprintf(stderr, "make_sample_project: %s\n", message.c_str());
    return 1;
}

int MakeSample(const std::filesystem::path& made, const std::filesystem::path& target, int interrogateSeconds,
               const sampleproject::SampleMode& mode)
{
    std::error_code ec;

    // Saving writes through the program's temporary folder.
    std::filesystem::create_directories(static_cast<LPCTSTR>(GetTempFolder()), ec);
    if (ec)
        return Fail("cannot create the temporary folder: " + ec.message());

    CStderrResponder responder;
    CGeneratorServices services;
    if (!GetParmDB().Load())
        return Fail("cannot load the parameter library of the program folder");
    if (LoadDeviceLibraries() != DevLibLoadResult::Loaded)
        return Fail("cannot load the device library of the program folder");
    CQuorixDoc doc;
    std::string error;
    if (!sampleproject::BuildSampleProject(doc, made.string(), error, interrogateSeconds, mode))
        return Fail(error);
    if (responder.MessageCount() > 0)
        return Fail("the project was made with the errors above");
    std::filesystem::copy_file(made, target, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec)
        return Fail("cannot write " + target.string() + ": " + ec.message());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 4)
        return Fail("usage: make_sample_project <project file> [interrogation interval in seconds "
                    "[server|client=<server address>|interrogating-client=<server address>]]");
    int interrogateSeconds = sampleproject::kInterrogateSeconds;
    if (argc >= 3 && !ParseInterval(argv[2], interrogateSeconds))
        return Fail(std::string("not an interval of 1 to 86400 seconds: ") + argv[2]);
    sampleproject::SampleMode mode;
    if (argc == 4 && !ParseMode(argv[3], mode))
        return Fail(std::string("not server, client=<server address> or interrogating-client=<server address>: ") +
                        argv[3]);
    const std::filesystem::path target = std::filesystem::absolute(argv[1]);
    // The project is made in a scratch folder beside the target, where its
    // new project also makes its (empty) data files; only the project file
    // is kept, and the program makes the data files where the sample is
    // opened.
    const std::filesystem::path scratch = target.string() + ".making";
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
    std::filesystem::create_directories(scratch, ec);
    if (ec)
        return Fail("cannot create " + scratch.string() + ": " + ec.message());
    const int result = MakeSample(scratch / target.filename(), target, interrogateSeconds, mode);
    std::filesystem::remove_all(scratch, ec);
    return result;
}
