// The serial camera's byte commands against a hand-played camera on a socat
// pseudo-terminal pair.

#include "comm/CCommOption.h"
#include "comm/CCommOrra.h"
#include "comm/CommChain.h"
#include "platform/afx/AtomicReplace.h"
#include "tests/comm/KorvaneTestRig.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kComNumber = 65;

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(m_pair.Start(error)) << error;
        ASSERT_TRUE(m_camera.Open(m_pair.EndB(), error)) << error;
        m_port = std::make_unique<CScopedComPort>(kComNumber, m_pair.EndA());
        CCommPortInfo info;
        info.SetPortIndex(kComNumber - 1);
        info.SetBaudRate(38400);
        ASSERT_TRUE(OpenCommLink(&m_comm, &m_chain, info, nullptr));
    }

    // The camera reads one command of the given size and answers.
    std::thread Answer(size_t commandSize, std::string reply, std::string* pCommand)
    {
        return std::thread([this, commandSize, reply, pCommand] {
            *pCommand = m_camera.Read(commandSize, 2000);
            if (!reply.empty())
                m_camera.Write(reply);
        });
    }

    CKorvaneTestShell m_shell;
    CPtyPair m_pair;
    CPtyPeer m_camera;
    std::unique_ptr<CScopedComPort> m_port;
    CCommOption m_chain;
    CCommOrra m_comm;
};

TEST_F(CameraTest, FixedCommandsAndTheirReplies)
{
    struct Case {
        const char* name;
        BOOL (CCommOrra::*op)();
        std::string command;
        std::string reply;
        bool ok;
    } const cases[] = {
        {"reset", &CCommOrra::CameraReset, std::string("\x56\x00\x26\x00\x76", 5), std::string("\x76\x00\x26\x00", 4),
         true},
        {"stop", &CCommOrra::CameraStopFrame, std::string("\x56\x00\x36\x01\x00", 5),
         std::string("\x76\x00\x36\x00\x00", 5), true},
        {"resume", &CCommOrra::CameraResumeFrame, std::string("\x56\x00\x36\x01\x03", 5),
         std::string("\x76\x00\x36\x00\x00", 5), true},
        {"stop, other reply", &CCommOrra::CameraStopFrame, std::string("\x56\x00\x36\x01\x00", 5),
         std::string("\x76\x00\x36\x00\x01", 5), false},
        {"stop, no reply", &CCommOrra::CameraStopFrame, std::string("\x56\x00\x36\x01\x00", 5), "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string command;
        std::thread camera = Answer(c.command.size(), c.reply, &command);
        EXPECT_EQ(c.ok, (m_comm.*c.op)() == TRUE);
        camera.join();
        EXPECT_EQ(c.command, command);
    }
}

TEST_F(CameraTest, ImageLengthAndImage)
{
    std::string command;
    std::thread camera = Answer(5, std::string("\x76\x00\x34\x00\x04\x00\x00\x03\xE8", 9), &command);
    DWORD length = 0;
    ASSERT_TRUE(m_comm.CameraGetImageLength(length));
    camera.join();
    EXPECT_EQ(1000u, length);

    std::string image;
    for (int i = 0; i < 1000; ++i)
        image += static_cast<char>(i * 7);
    const std::string path = std::string(::testing::TempDir()) + "camera-image.jpg";
    camera = Answer(16, std::string("\x76\x00\x32\x00\x00", 5) + image, &command);
    ASSERT_TRUE(m_comm.CameraReadImage(path.c_str(), 1000));
    camera.join();
    EXPECT_EQ(std::string("\x56\x00\x32\x0C\x00\x0A\x00\x00\x00\x00\x00\x00\x03\xE8\x00\xFF", 16), command);
    std::ifstream file(path, std::ios::binary);
    EXPECT_EQ(image, std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()));

    // A camera that stops sending before the length is reached fails the image.
    camera = Answer(16, std::string("\x76\x00\x32\x00\x00", 5) + image.substr(0, 600), &command);
    EXPECT_FALSE(m_comm.CameraReadImage(path.c_str(), 1000));
    camera.join();
    std::remove(path.c_str());

    EXPECT_FALSE(m_comm.CameraReadImage("/nonexistent-folder/image.jpg", 10));
    EXPECT_TRUE(m_shell.DiagHas("Fail to open file '/nonexistent-folder/image.jpg'."));
}

// What downloads of earlier photos left when they were killed: each photo
// has a name of its own, so the next download clears them all, and leaves
// the download still running, other kinds of file and the photos alone.
TEST_F(CameraTest, ADownloadClearsWhatKilledDownloadsOfEarlierPhotosLeft)
{
    const std::string folder = std::string(::testing::TempDir()) + "camera-photos";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto plant = [&](const std::string& name) { std::ofstream(folder + "/" + name) << "cut"; };
    const std::vector<std::string> gone = {".photo_0901.jpg.~Ab12Cd", "photo_0902.jpg.part"};
    const std::vector<std::string> kept = {"photo_0900.jpg", ".notes.txt.~Ab12Cd", ".photo_0903.png.~Ab12Cd"};
    for (const std::string& name : gone)
        plant(name);
    for (const std::string& name : kept)
        plant(name);
    CAtomicReplace running(folder + "/photo_0904.jpg");
    ASSERT_TRUE(running.Begin());

    const std::string image(10, 'i');
    std::string command;
    std::thread camera = Answer(16, std::string("\x76\x00\x32\x00\x00", 5) + image, &command);
    ASSERT_TRUE(m_comm.CameraReadImage((folder + "/photo_1000.jpg").c_str(), 10));
    camera.join();

    for (const std::string& name : gone)
        EXPECT_FALSE(std::filesystem::exists(folder + "/" + name)) << name;
    for (const std::string& name : kept)
        EXPECT_TRUE(std::filesystem::exists(folder + "/" + name)) << name;
    EXPECT_TRUE(std::filesystem::exists(running.TemporaryPath()));
    EXPECT_TRUE(std::filesystem::exists(folder + "/photo_1000.jpg"));
}

} // namespace
