#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace LayerCheck {

// The files of the rule for target in a depfile as GCC and Clang write it
// (-MD -MT target -MF file): the target, a colon, then paths parted by
// blanks, lines joined by a backslash before the newline. In a path "\ "
// stands for a blank ("\\\ " for a backslash and a blank), "\#" for a hash
// and "$$" for a dollar; a colon is part of the path. The rule ends at the
// first newline not escaped: the rules after it (-MP) name no other file.
// Nothing when the text does not start with the target's rule.
std::optional<std::vector<std::string>> DepFileFiles(std::string_view text, std::string_view target);

} // namespace LayerCheck
