// One side of a network game on loopback, for the end-to-end test (which
// plays the client itself) or by hand in two terminals:
//   framework_netpeer server <discovery port>
//   framework_netpeer client <discovery port>
// Exits 0 when its side saw everything it should, 1 when not (each fault on
// stderr), 2 on bad arguments.
#include "tests/framework/netpeer/NetPeer.h"
#include "tests/support/NetworkTestEnvironment.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: framework_netpeer server|client <discovery port below 32768>\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return Usage();
    const std::string role = argv[1];
    char* end = nullptr;
    const long port = std::strtol(argv[2], &end, 10);
    if ((role != "server" && role != "client") || *end != '\0' || port <= 0 || port >= 32768)
        return Usage();
    const auto discoveryPort = static_cast<std::uint16_t>(port);

    KelTest::PrepareHeadlessGames();
    KelTest::NetworkTestEnvironment().SetUp();
    std::vector<std::string> failures;
    {
        const std::unique_ptr<KelTest::GameHarness> harness = KelTest::NetPeer::MakePeerHarness();
        if (role == "server")
            failures = KelTest::NetPeer::RunServer(*harness, discoveryPort);
        else if (KelTest::NetPeer::StartClient(*harness, discoveryPort))
            failures = KelTest::NetPeer::RunClient(*harness);
        else
            failures.push_back("cannot listen for sessions on port " + std::to_string(port));
    }
    for (const std::string& failure : failures)
        std::fprintf(stderr, "framework_netpeer %s: %s\n", role.c_str(), failure.c_str());
    return failures.empty() ? 0 : 1;
}
