#include "engine/assets/AssetDatabase.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <type_traits>

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kExtension = ".json";

// "line 3, column 7" of the character at `index`, both counted from 1.
std::string Position(const std::string& text, size_t index)
{
    index = std::min(index, text.size());
    size_t line = 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + index, '\n'));
    size_t lineStart = text.rfind('\n', index == 0 ? 0 : index - 1);
    size_t column = (lineStart == std::string::npos || index == 0) ? index + 1 : index - lineStart;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The parser's message without its "[json.exception.parse_error.101]" tag, and for
// syntax errors without the position, which the report states itself.
std::string ParseDetail(const nlohmann::json::exception& e)
{
    std::string what = e.what();
    if (what.starts_with("[json.exception.")) {
        size_t end = what.find("] ");
        if (end != std::string::npos) what.erase(0, end + 2);
    }
    if (what.starts_with("parse error")) {
        size_t colon = what.find(": ");
        if (colon != std::string::npos) what.erase(0, colon + 2);
    }
    return what;
}

// The parser's own tree builder, keeping where the first error was: a number too large
// for a double ("1e999") is reported as a range error that carries no position of its own.
struct PositionedTreeBuilder : nlohmann::detail::json_sax_dom_parser<nlohmann::json> {
    using json_sax_dom_parser::json_sax_dom_parser;
    size_t errorIndex = 0; ///< where the error is, counted from 0
    std::string error;
    template <class Exception>
    bool parse_error(std::size_t byte, const std::string& token, const Exception& e)
    {
        // `byte` counts the characters read: for a syntax error the offending one is the
        // last of them; a number out of range is pointed at from its first digit.
        if constexpr (std::is_same_v<Exception, nlohmann::json::out_of_range>)
            errorIndex = byte >= token.size() ? byte - token.size() : 0;
        else
            errorIndex = byte > 0 ? byte - 1 : 0;
        error = ParseDetail(e);
        return false;
    }
};

} // namespace

AssetDatabase::AssetDatabase(fs::path root) : root_(std::move(root)) {}

std::string AssetDatabase::CheckId(std::string_view id)
{
    if (id.empty()) return "an id cannot be empty";
    if (id.front() == '/') return "an id is relative to the content root, not absolute";
    if (id.find('\\') != std::string_view::npos) return "an id separates its parts with '/'";
    if (id.find('\0') != std::string_view::npos) return "an id cannot hold a NUL character";
    if (id.size() >= kExtension.size() && id.substr(id.size() - kExtension.size()) == kExtension)
        return "an id leaves out the \".json\" extension";
    size_t start = 0;
    while (start <= id.size()) {
        size_t end = std::min(id.find('/', start), id.size());
        std::string_view part = id.substr(start, end - start);
        if (part.empty()) return "an id cannot have an empty part";
        if (part == "." || part == "..") return "an id cannot have \".\" or \"..\" parts";
        start = end + 1;
    }
    return {};
}

std::string AssetDatabase::FileOf(std::string_view id) const
{
    if (!CheckId(id).empty()) return {};
    return (root_ / (std::string(id) + std::string(kExtension))).generic_string();
}

const nlohmann::json* AssetDatabase::Load(std::string_view id, ErrorReport& report)
{
    auto it = entries_.find(id);
    if (it == entries_.end()) {
        std::string why = CheckId(id);
        if (!why.empty()) {
            // Invalid ids are not cached: a stream of bad ids must not grow the cache.
            report.Add(std::string(id), "", "refused id: " + why);
            return nullptr;
        }
        it = entries_.emplace(std::string(id), Entry{}).first;
        Read(it->first, it->second);
    }
    if (it->second.tree) return it->second.tree.get();
    report.Append(it->second.errors);
    return nullptr;
}

const nlohmann::json* AssetDatabase::Reload(std::string_view id, ErrorReport& report)
{
    auto it = entries_.find(id);
    if (it == entries_.end()) return Load(id, report);
    Read(it->first, it->second);
    if (it->second.errors.Empty()) return it->second.tree.get();
    report.Append(it->second.errors);
    return nullptr;
}

JsonReader AssetDatabase::Reader(std::string_view id, ErrorReport& report)
{
    const nlohmann::json* tree = Load(id, report);
    return JsonReader(tree, tree ? FileOf(id) : std::string(id), report);
}

bool AssetDatabase::IsCached(std::string_view id) const
{
    auto it = entries_.find(id);
    return it != entries_.end() && it->second.tree;
}

void AssetDatabase::Clear()
{
    entries_.clear();
}

void AssetDatabase::Read(const std::string& id, Entry& entry) const
{
    const std::string file = FileOf(id);
    entry.errors = ErrorReport{};

    std::error_code ec;
    fs::file_status status = fs::status(file, ec);
    if (status.type() == fs::file_type::not_found) {
        entry.errors.Add(file, "", "no such content file");
        return;
    }
    if (fs::is_directory(status)) {
        entry.errors.Add(file, "", "is a folder, not a content file");
        return;
    }

    if (const std::uintmax_t size = fs::file_size(file, ec); !ec && size > kMaxFileBytes) {
        entry.errors.Add(file, "", "is " + std::to_string(size) + " bytes, more than the " +
                                       std::to_string(kMaxFileBytes >> 20) + " MiB a content file may have");
        return;
    }

    std::ifstream in(file, std::ios::binary);
    std::ostringstream buffer;
    if (in) buffer << in.rdbuf();
    if (!in || in.bad()) {
        entry.errors.Add(file, "", std::string("cannot be read: ") + std::strerror(errno));
        return;
    }
    std::string text = std::move(buffer).str();

    auto tree = std::make_unique<nlohmann::json>();
    PositionedTreeBuilder builder(*tree, false);
    if (!nlohmann::json::sax_parse(text, &builder) || !builder.error.empty()) {
        entry.errors.Add(file, "", "invalid JSON at " + Position(text, builder.errorIndex) + ": " + builder.error);
        return;
    }
    if (entry.tree) *entry.tree = std::move(*tree);
    else entry.tree = std::move(tree);
}

std::vector<std::string> AssetDatabase::ListIds(std::string_view folder) const
{
    std::vector<std::string> ids;
    if (!folder.empty() && !CheckId(folder).empty()) return ids;
    const fs::path start = folder.empty() ? root_ : root_ / std::string(folder);

    std::error_code ec;
    fs::recursive_directory_iterator it(start, fs::directory_options::skip_permission_denied, ec);
    for (fs::recursive_directory_iterator end; !ec && it != end; it.increment(ec)) {
        const fs::path& path = it->path();
        if (path.filename().string().starts_with(".")) {
            if (it->is_directory(ec)) it.disable_recursion_pending();
            ec.clear();
            continue;
        }
        std::error_code typeError;
        if (!it->is_regular_file(typeError) || path.extension() != kExtension) continue;
        std::string id = path.lexically_relative(root_).replace_extension().generic_string();
        if (CheckId(id).empty()) ids.push_back(std::move(id));
    }
    // Directory order is whatever the file system gives: sort for determinism.
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace engine
