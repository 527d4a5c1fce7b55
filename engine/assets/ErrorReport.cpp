#include "engine/assets/ErrorReport.h"

namespace engine {

std::string ContentError::ToString() const
{
    std::string s = file;
    if (!path.empty()) s += ":" + path;
    s += ": " + message;
    return s;
}

void ErrorReport::Add(std::string file, std::string path, std::string message)
{
    errors_.push_back({std::move(file), std::move(path), std::move(message)});
}

void ErrorReport::Append(const ErrorReport& other)
{
    errors_.insert(errors_.end(), other.errors_.begin(), other.errors_.end());
}

bool ErrorReport::Contains(const std::string& fragment) const
{
    for (const auto& e : errors_)
        if (e.ToString().find(fragment) != std::string::npos) return true;
    return false;
}

std::string ErrorReport::ToString() const
{
    std::string s;
    for (const auto& e : errors_) s += e.ToString() + "\n";
    return s;
}

std::string ErrorReport::ToLine() const
{
    std::string s;
    for (const auto& e : errors_) s += (s.empty() ? "" : "; ") + e.ToString();
    return s;
}

} // namespace engine
