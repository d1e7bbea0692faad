#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace LayerCheck {

// Which files a file of one layer may read: those of its own layer, of the
// layers it depends on, and those outside every layer, where a file lies
// once symbolic links are resolved.
class LayerRule {
public:
    LayerRule(std::filesystem::path root, std::vector<std::string> layers, std::string layer,
              std::vector<std::string> uses);

    // Why file may not read path, or nothing when it may. Relative paths are
    // taken from the current folder, as the compiler took them.
    std::optional<std::string> Refusal(const std::string& file, const std::string& path) const;

private:
    // The layer a real path lies in, or "" outside every layer.
    std::string LayerOf(const std::filesystem::path& real) const;

    std::filesystem::path m_root;
    std::vector<std::string> m_layers;
    std::string m_layer;
    std::vector<std::string> m_uses;
};

} // namespace LayerCheck
