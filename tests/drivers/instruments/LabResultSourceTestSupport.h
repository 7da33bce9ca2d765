#pragma once
// The laboratory result-file sources (Inficon, Sentex): a program folder
// with its run-local files, a project beside it, the web-post queue read
// back, link timings that give up soon, and the keyword-port peer of
// tests/sim/keyword_peer.py on a COM port that the source opens itself.

#include "PolledSourceTestSupport.h"

#include "core/CWebpostFile.h"
#include "core/ProgramPaths.h"
#include "drivers/instruments/lab/CInficonParmSrc.h"
#include "drivers/instruments/lab/CSentexParmSrc.h"
#include "model/CCreateDevContext.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace labtest {

constexpr int kLabPeerCom = 71;
// The peer's reply and a file transfer, on a loaded machine.
constexpr int kLabReplyTimeoutMs = 4000;

inline std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// XMODEM carries no length: a received file is what was sent followed by
// the sender's padding (SUB) up to a whole block.
inline ::testing::AssertionResult HoldsSent(const std::string& path, const std::string& sent)
{
    const std::string received = ReadBytes(path);
    if (received.compare(0, sent.size(), sent) != 0 || received.size() < sent.size())
        return ::testing::AssertionFailure() << path << " holds '" << received << "'";
    for (size_t i = sent.size(); i < received.size(); ++i) {
        if (received[i] != '\x1A')
            return ::testing::AssertionFailure() << path << ": byte " << i << " after the sent bytes";
    }
    return ::testing::AssertionSuccess();
}

class LabResultSourceTest : public standalonetest::StandaloneTest {
protected:
    LabResultSourceTest()
    {
        for (int d = 0; d < CCommTimingTable::NumDevices; ++d) {
            for (int t = 0; t < CCommTimingTable::NumConnTypes; ++t)
                timing.timing.GetRecord(d, t)->SetValue(5, kLabReplyTimeoutMs);
        }
    }

    std::string ProjectPath() const { return home.Path() + "Lab.qpr"; }
    std::string MonthFolder(const CTime& time) const
    {
        return GetMonthlyDataFolder(ProjectPath().c_str(), time).GetString();
    }
    std::string DataFolder() const { return home.Path() + "Lab.Data"; }

    // A file of the program folder, as a run-local source finds it.
    void WriteProgramFile(const std::string& relative, const std::string& bytes) const
    {
        WriteBytes(home.Path() + relative, bytes);
    }

    // The interrogation's context: the project, no status window.
    CInterogateDevContext& Context()
    {
        context.m_pszProject = projectPath.c_str();
        return context;
    }

    // What detection leaves: the one placeholder parameter, built.
    static void UsePlaceholder(CLabResultParmSrc& source)
    {
        CDWordArray nids;
        nids.Add(CLabResultParmSrc::kPlaceholderNID);
        source.GetParmMap().SetDeviceNIDs(nids);
        ASSERT_TRUE(source.buildDeviceParmList(nids, 8));
    }

    // Every entry of the web-post queue, in order.
    static std::vector<CWebpostEntry> QueuedEntries()
    {
        std::vector<CWebpostEntry> entries;
        if (!::FileExists(CWebpostFile::GetQueuePath()))
            return entries;
        CWebpostFile queue;
        if (!queue.Open(FALSE))
            return entries;
        while (const CWebpostEntry* pEntry = queue.ReadEntry())
            entries.push_back(*pEntry);
        queue.Close();
        return entries;
    }

    // The folders the peer sends its files from: the Sentex files and the
    // DOREVOR reports.
    std::string SentexRoot() const { return home.Path() + "peer/sentex/"; }
    std::string DorevorRoot() const { return home.Path() + "peer/dorevor/"; }

    // Starts the peer with the arguments and its two folders, and points
    // the source's port at it.
    void StartPeer(CBaseParmSrc& source, std::vector<std::string> args)
    {
        com.reset();
        std::filesystem::create_directories(SentexRoot());
        std::filesystem::create_directories(DorevorRoot());
        args.insert(args.end(), {"--root", SentexRoot(), "--dorevor", DorevorRoot()});
        peer = std::make_unique<CSimProcess>();
        std::string error;
        ASSERT_TRUE(peer->Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/keyword_peer.py", args, error)) << error;
        com = std::make_unique<CScopedComPort>(kLabPeerCom, peer->PtyPath());
        PointAt(source, kLabPeerCom);
    }

    // Points the source's port at COM nCom.
    static void PointAt(CBaseParmSrc& source, int nCom)
    {
        CCommPortInfo info;
        info.SetDefaultsDataSrc(nCom - 1);
        source.CopyPortInfo(info);
        ASSERT_TRUE(source.initializeIODevice());
    }

    // How often the peer was sent the keyword.
    int Requests(const std::string& keyword) const { return peer->CountEvents("CMD " + keyword); }

    polledtest::CPolledTimingSettings timing;
    std::string projectPath = ProjectPath();
    CInterogateDevContext context;
    std::unique_ptr<CSimProcess> peer;
    std::unique_ptr<CScopedComPort> com;
};

} // namespace labtest
