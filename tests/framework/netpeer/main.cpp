// One side of a network game on loopback, for the end-to-end test (which
// plays the client itself) or by hand in two terminals:
//   framework_netpeer server <discovery port> [networked sprites]
//   framework_netpeer client <discovery port>
// The server prints how long its frames took while its sprites were
// synchronised to the client.
// Exits 0 when its side saw everything it should, 1 when not (each fault on
// stderr), 2 on bad arguments.
#include "tests/framework/netpeer/NetPeer.h"
#include "tests/support/NetworkTestEnvironment.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr long kMostSprites = 1000;

// The decimal number, or -1.
long Number(const char* text)
{
    char* end = nullptr;
    const long number = std::strtol(text, &end, 10);
    return *text != '\0' && *end == '\0' ? number : -1;
}

int Usage()
{
    std::fprintf(stderr, "usage: framework_netpeer server|client <discovery port below 32768> [sprites, server]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4)
        return Usage();
    const std::string role = argv[1];
    const long port = Number(argv[2]);
    const long sprites = argc == 4 ? Number(argv[3]) : 1;
    if ((role != "server" && role != "client") || port <= 0 || port >= 32768 || sprites < 1
        || sprites > kMostSprites || (role == "client" && argc == 4))
        return Usage();
    const auto discoveryPort = static_cast<std::uint16_t>(port);

    KelTest::PrepareHeadlessGames();
    KelTest::NetworkTestEnvironment().SetUp();
    std::vector<std::string> failures;
    {
        const std::unique_ptr<KelTest::GameHarness> harness = KelTest::NetPeer::MakePeerHarness();
        if (role == "server")
            failures = KelTest::NetPeer::RunServer(*harness, discoveryPort, static_cast<int>(sprites));
        else if (KelTest::NetPeer::StartClient(*harness, discoveryPort))
            failures = KelTest::NetPeer::RunClient(*harness);
        else
            failures.push_back("cannot listen for sessions on port " + std::to_string(port));
    }
    for (const std::string& failure : failures)
        std::fprintf(stderr, "framework_netpeer %s: %s\n", role.c_str(), failure.c_str());
    return failures.empty() ? 0 : 1;
}
