// The layer check of one compile, as the compiler launcher of a layer's
// library: runs the compile command as given, then reads the depfile it
// wrote, which names every file the compiler opened, and refuses (removing
// the object) any that the file's layer may not read. With --preprocess the
// compiler only preprocesses the file (a header, or a source the library
// leaves out) and the object is left empty, for the build to see it done.
//   layercheck --layer=<layer> --uses=<layers> --layers=<every layer> --root=<source folder>
//              [--preprocess] -- <compile command>...
// with each list of layers written with commas.

#include "tools/layercheck/DepFile.h"
#include "tools/layercheck/LayerRule.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

std::vector<std::string> SplitCommas(std::string_view text)
{
    std::vector<std::string> items;
    while (!text.empty()) {
        const size_t comma = text.find(',');
        items.emplace_back(text.substr(0, comma));
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    }
    return items;
}

// The value after option in the command, or "".
std::string OptionValue(const std::vector<std::string>& command, std::string_view option)
{
    for (size_t at = 0; at + 1 < command.size(); ++at) {
        if (command[at] == option)
            return command[at + 1];
    }
    return "";
}

bool IsSource(std::string_view path)
{
    for (std::string_view extension : {".c", ".cc", ".cpp", ".cxx"}) {
        if (path.ends_with(extension))
            return true;
    }
    return false;
}

// The exit status of the command, or 128 and the signal that ended it.
int Run(const std::vector<std::string>& command)
{
    std::vector<char*> argv;
    for (const std::string& word : command)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        std::cerr << "layercheck: cannot run " << command[0] << "\n";
        return 127;
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return 127;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace

int main(int argc, char** argv)
{
    std::string layer, uses, layers, root;
    bool preprocess = false;
    int at = 1;
    for (; at < argc && std::string_view(argv[at]) != "--"; ++at) {
        const std::string_view arg = argv[at];
        const std::string value(arg.substr(arg.find('=') + 1));
        if (arg.starts_with("--layer="))
            layer = value;
        else if (arg.starts_with("--uses="))
            uses = value;
        else if (arg.starts_with("--layers="))
            layers = value;
        else if (arg.starts_with("--root="))
            root = value;
        else if (arg == "--preprocess")
            preprocess = true;
    }
    std::vector<std::string> command(argv + std::min(at + 1, argc), argv + argc);
    if (layer.empty() || root.empty() || command.empty()) {
        std::cerr << "usage: layercheck --layer=<layer> --uses=<layers> --layers=<layers> --root=<folder> "
                     "[--preprocess] -- <compile command>...\n";
        return 2;
    }
    const std::string object = OptionValue(command, "-o");
    const std::string source = OptionValue(command, "-c");
    const std::string depFile = OptionValue(command, "-MF");
    const std::string target = OptionValue(command, "-MT");
    if (object.empty() || source.empty() || depFile.empty() || target.empty()) {
        std::cerr << "layercheck: the compile command names no -o, -c, -MF or -MT\n";
        return 2;
    }
    if (preprocess) {
        // Only the list of files read is wanted: no text, no warnings.
        *(std::find(command.begin(), command.end(), "-o") + 1) = "/dev/null";
        const auto compile = std::find(command.begin(), command.end(), "-c");
        command.insert(command.erase(compile), {"-w", "-E", "-x", "c++"});
    }
    const int status = Run(command);
    if (status != 0)
        return status;

    std::ifstream in(depFile, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const auto files = LayerCheck::DepFileFiles(text.str(), target);
    int result = 0;
    if (!in || !files) {
        std::cerr << "layercheck: cannot read the files " << source << " includes from " << depFile << "\n";
        result = 1;
    } else {
        const LayerCheck::LayerRule rule(root, SplitCommas(layers), layer, SplitCommas(uses));
        // The compiler names each file as it first opens it, so the source
        // last named before a file is the one of a unity batch that read it.
        std::string includer = source;
        for (const std::string& path : *files) {
            if (IsSource(path))
                includer = path;
            if (const auto refusal = rule.Refusal(includer, path)) {
                std::cerr << *refusal << "\n";
                result = 1;
                break;
            }
        }
    }
    if (result != 0)
        std::remove(object.c_str());
    else if (preprocess)
        std::ofstream(object, std::ios::trunc);
    return result;
}
