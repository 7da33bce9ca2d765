#pragma once
// A second running copy of the quorix program at the far end of a serial
// cable, for tests of the links that talk to another copy's remote-access
// command port (the Sentex and Inficon DOREVOR sources).
//
// Start gives the copy a program folder of its own (QUORIX_HOME, with the
// shipped data), settings that open its remote-access port on a COM port
// mapped to one end of a pseudo-terminal pair, the Sentex files in its
// "Sentex" folder and the DOREVOR result files in its report folder; starts
// the built program without a screen and without a project; and returns
// once the port answers "ID". The other end of the pair is the test's:
// map a COM port of the test process to ClientPort() (CScopedComPort) and
// open a link on it. The copy is stopped (SIGTERM, then SIGKILL) by Stop or
// the destructor, and killed by the system if the test program dies first.
//
//     SRemoteCopySetup setup;
//     setup.sentexFiles["index.asc"] = "...";
//     CRemoteCopyProcess copy;
//     std::string error;
//     ASSERT_TRUE(copy.Start(setup, error)) << error << copy.Output();
//     CScopedComPort com(5, copy.ClientPort());
//     ... a CCommKorvane on COM5 at setup.nBaudRate sends "UPLOADSENTEXASCFILE\r"

#include "tests/support/ChildProcess.h"
#include "tests/support/ProgramRunner.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>

class CPtyPair;

struct SRemoteCopySetup {
    // The copy's COM port for remote access (its end of the cable is
    // mapped to it) and the baud rate of its port settings.
    int nComNumber = 2;
    int nBaudRate = 9600;
    // Files of the "Sentex" folder by name: "index.asc", "sentex.idx",
    // "sentex.log". The folder is made even when this is empty.
    std::map<std::string, std::string> sentexFiles;
    // Files of the DOREVOR report folder by name, such as
    // "LAB1_20240315_007.rql_sum".
    std::map<std::string, std::string> dorevorFiles;
    // Without the folder the copy answers UPLOADDOREVORRQLSUMFILE with
    // "ERR: default DOREVOR report folder '...' does not exist.".
    bool bMakeDorevorFolder = true;
};

class CRemoteCopyProcess {
public:
    // How long the copy may take to start and answer "ID".
    static constexpr int kStartDeadlineMs = 90000;
    // How long it may take to end after SIGTERM.
    static constexpr int kStopDeadlineMs = 30000;

    CRemoteCopyProcess();
    ~CRemoteCopyProcess();
    CRemoteCopyProcess(const CRemoteCopyProcess&) = delete;
    CRemoteCopyProcess& operator=(const CRemoteCopyProcess&) = delete;

    // False with the reason when the folder, the cable or the program could
    // not be set up, or the port did not answer "ID" in time (the copy is
    // then stopped). Start once per object.
    bool Start(const SRemoteCopySetup& setup, std::string& error);
    // Asks the copy to end and waits; kills it when it does not end in
    // time. True when it ended by itself with status 0.
    bool Stop();
    bool IsRunning();

    // The test's end of the cable: a terminal device path.
    std::string ClientPort() const;
    // The copy's answer to "ID", without CR LF: "OK: Quorix 1.02.003".
    const std::string& IdentityReply() const { return m_identity; }

    const std::filesystem::path& Home() const { return m_home; }
    std::filesystem::path SentexFolder() const { return m_home / "Sentex"; }
    std::filesystem::path DorevorFolder() const { return m_home / "Smart IQ"; }
    std::filesystem::path DorevorArchiveFolder() const { return DorevorFolder() / "Archive"; }
    // The copy's log file and its output streams, for a failure message.
    std::string Output() const;

private:
    bool PrepareHome(const SRemoteCopySetup& setup, std::string& error);
    bool WaitForIdentity(std::string& error);

    TestFolder m_folder;
    std::filesystem::path m_home;
    std::unique_ptr<CPtyPair> m_cable;
    CChildProcess m_program;
    bool m_bStarted = false;
    std::string m_identity;
};
