/*
 * Decides whether a file of one layer may read another, by where both lie under the source root
 * once links are resolved. The constructor resolves the root and orders the layer names so the
 * most specific name is tried first. Refusal resolves the included path, finds its layer through
 * LayerOf, and then either accepts it or builds one message. That message names the including
 * file, the path as given and as resolved, and the layers allowed.
 */
#include "tools/layercheck/LayerRule.h"

#include <algorithm>
#include <system_error>

namespace LayerCheck {

namespace {

std::filesystem::path RealPath(const std::filesystem::path& path)
{
    std::error_code error;
    // weakly_canonical resolves links through the part of the path that exists. If it reports an
    // error, the normalized absolute path is used instead, so every path still gets a comparable
    // form.
    std::filesystem::path real = std::filesystem::weakly_canonical(std::filesystem::absolute(path), error);
    return error ? std::filesystem::absolute(path).lexically_normal() : real;
}

// path relative to base, or empty when it lies outside base.
std::filesystem::path Inside(const std::filesystem::path& path, const std::filesystem::path& base)
{
    std::filesystem::path relative = path.lexically_relative(base);
    // lexically_relative gives an empty path when no relative form exists, and one starting with
    // ".." when path lies above or beside base. Both cases count as outside.
    return relative.empty() || *relative.begin() == ".." ? std::filesystem::path() : relative;
}

} // namespace

LayerRule::LayerRule(std::filesystem::path root, std::vector<std::string> layers, std::string layer,
                     std::vector<std::string> uses)
    : m_root(RealPath(root)), m_layers(std::move(layers)), m_layer(std::move(layer)), m_uses(std::move(uses))
{
    // Longest first, so game/race/Wheel.h belongs to game/race, not game.
    std::sort(m_layers.begin(), m_layers.end(), std::greater<>());
}

std::string LayerRule::LayerOf(const std::filesystem::path& real) const
{
    const std::string relative = Inside(real, m_root).generic_string();
    for (const std::string& layer : m_layers) {
        // The trailing slash keeps layer "game" from matching a folder "gamex". Because a string
        // sorts before every longer string it begins, descending order tries "game/race" before
        // "game".
        if (relative.starts_with(layer + "/"))
            return layer;
    }
    // A file outside the root has an empty relative path, matches no layer, and so is always
    // allowed.
    return "";
}

std::optional<std::string> LayerRule::Refusal(const std::string& file, const std::string& path) const
{
    const std::filesystem::path real = RealPath(path);
    const std::string layer = LayerOf(real);
    // Files in no layer, in the file's own layer, or in a layer it uses are allowed.
    if (layer.empty() || layer == m_layer || std::find(m_uses.begin(), m_uses.end(), layer) != m_uses.end())
        return std::nullopt;
    std::string where = Inside(RealPath(file), m_root).generic_string();
    // An including file outside the root is named as the caller passed it.
    if (where.empty())
        where = file;
    std::string read = path;
    // The resolved form is shown only when it differs from the text the compiler wrote.
    if (real.string() != path)
        read += " (" + real.string() + ")";
    std::string uses;
    for (const std::string& used : m_uses)
        uses += (uses.empty() ? "" : ", ") + used;
    return where + " includes " + read + " of layer '" + layer + "', but layer '" + m_layer +
           "' uses only itself and the layers below it that it depends on: " + uses;
}

} // namespace LayerCheck
