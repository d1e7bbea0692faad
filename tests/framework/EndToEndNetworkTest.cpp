// A network game across two processes on loopback: this test plays the
// client in its own game and runs the server in framework_netpeer.
#include "tests/framework/LoopbackPorts.h"
#include "tests/framework/netpeer/NetPeer.h"
#include "tests/support/WaitUntil.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

using namespace std::chrono_literals;

// A program started beside this one, killed when it outlives its test.
class SpawnedProgram
{
public:
    SpawnedProgram(const std::string& name, std::vector<std::string> arguments)
    {
        const std::string path = (std::filesystem::read_symlink("/proc/self/exe").parent_path() / name).string();
        arguments.insert(arguments.begin(), path);
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, path.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
            pid_ = 0;
    }
    ~SpawnedProgram()
    {
        if (pid_ == 0 || exitStatus_)
            return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    SpawnedProgram(const SpawnedProgram&) = delete;
    SpawnedProgram& operator=(const SpawnedProgram&) = delete;

    bool Started() const { return pid_ != 0; }

    // The exit code once the program ended within limit; none when it ended
    // by a signal or did not end (the destructor kills it then).
    std::optional<int> WaitForExit(std::chrono::milliseconds limit)
    {
        KelTest::WaitUntil(
            [&] {
                int status = 0;
                if (waitpid(pid_, &status, WNOHANG) == pid_)
                    exitStatus_ = status;
                return exitStatus_.has_value();
            },
            limit, 5ms);
        if (!exitStatus_ || !WIFEXITED(*exitStatus_))
            return std::nullopt;
        return WEXITSTATUS(*exitStatus_);
    }

private:
    pid_t pid_ = 0;
    std::optional<int> exitStatus_;
};

TEST(EndToEndNetwork, ClientJoinsServerOfAnotherProcessAndOutlivesItsSession)
{
    namespace NetPeer = KelTest::NetPeer;
    const std::unique_ptr<KelTest::GameHarness> harness = NetPeer::MakePeerHarness();
    const std::uint16_t discoveryPort = NetPeer::ProbeLowPort(
        [&](std::uint16_t port) { return KelTest::ProbeDatagramPort(port) && NetPeer::StartClient(*harness, port); });
    ASSERT_NE(discoveryPort, 0);

    // A few sprites: the client follows the first among the others.
    SpawnedProgram server("framework_netpeer", {"server", std::to_string(discoveryPort), "3"});
    ASSERT_TRUE(server.Started());
    EXPECT_THAT(NetPeer::RunClient(*harness), ::testing::IsEmpty());
    EXPECT_EQ(server.WaitForExit(60s), 0);
}

} // namespace
