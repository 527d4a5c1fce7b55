#pragma once
// The role part of a clip id ("fullAudioExtSelf", "pop2", "hit3"): looked up in a
// generator's table of names, or a numbered variant of one role ("pop" + digits).

#include <algorithm>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace vyr {

template <typename Role>
bool FindSoundRole(std::string_view name, std::span<const std::pair<std::string_view, Role>> names,
                   std::string_view numbered, Role numberedRole, Role& role, int& variant)
{
    variant = 1;
    for (const auto& [n, r] : names)
        if (name == n) {
            role = r;
            return true;
        }
    if (name.substr(0, numbered.size()) != numbered) return false;
    const std::string_view digits = name.substr(numbered.size());
    if (digits.size() > 2 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    role = numberedRole;
    if (!digits.empty()) variant = std::max(1, std::atoi(std::string(digits).c_str()));
    return true;
}

} // namespace vyr
