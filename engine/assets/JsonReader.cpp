#include "engine/assets/JsonReader.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>

namespace engine {
namespace {

// "a number", "an object": how the messages name what was found.
std::string Described(const nlohmann::json& node)
{
    switch (node.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return "a boolean";
    case nlohmann::json::value_t::string: return "a string";
    case nlohmann::json::value_t::array: return "an array";
    case nlohmann::json::value_t::object: return "an object";
    default: return "a number";
    }
}

// Shortest form that reads back the same, in plain digits for everyday magnitudes
// ("100000", not "1e+05").
std::string FormatNumber(double v) { return FormatRangeNumber(v); }

// RFC 6901: '~' and '/' inside a name become "~0" and "~1".
std::string EscapePointer(std::string_view name)
{
    std::string s;
    s.reserve(name.size());
    for (char c : name) {
        if (c == '~') s += "~0";
        else if (c == '/') s += "~1";
        else s += c;
    }
    return s;
}

size_t EditDistance(std::string_view a, std::string_view b)
{
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            size_t above = row[j];
            bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                        std::tolower(static_cast<unsigned char>(b[j - 1]));
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

} // namespace

JsonReader::JsonReader(const nlohmann::json& node, std::string file, ErrorReport& report,
                       std::string path)
    : JsonReader(&node, std::move(file), report, std::move(path))
{
}

JsonReader::JsonReader(const nlohmann::json* node, std::string file, ErrorReport& report,
                       std::string path)
    : node_(node), file_(std::move(file)), report_(&report), path_(std::move(path))
{
}

bool JsonReader::Has(std::string_view name) const
{
    return node_ && node_->is_object() && node_->find(name) != node_->end();
}

std::string JsonReader::PathOf(std::string_view name) const
{
    return path_ + "/" + EscapePointer(name);
}

const nlohmann::json* JsonReader::Field(std::string_view name, Need need) const
{
    if (!node_) return nullptr;
    if (!node_->is_object()) {
        ReportNotObject();
        return nullptr;
    }
    auto it = node_->find(name);
    if (it != node_->end()) return &*it;
    if (need == Need::Required) report_->Add(file_, PathOf(name), "missing required field");
    return nullptr;
}

void JsonReader::ReportNotObject() const
{
    if (reportedNotObject_) return;
    reportedNotObject_ = true;
    ReportType(path_, "an object", *node_);
}

void JsonReader::ReportType(const std::string& path, std::string_view expected,
                            const nlohmann::json& found) const
{
    report_->Add(file_, path, "expected " + std::string(expected) + ", found " + Described(found));
}

void JsonReader::ReportNotOneOf(std::string_view name, const std::string& value,
                                const std::vector<std::string_view>& choices) const
{
    std::string list;
    for (auto choice : choices) list += (list.empty() ? "\"" : ", \"") + std::string(choice) + "\"";
    report_->Add(file_, PathOf(name), "expected one of " + list + ", found \"" + value + "\"");
}

JsonReader JsonReader::Child(std::string_view name) const
{
    return ChildOf(name, Need::Optional);
}

JsonReader JsonReader::RequiredChild(std::string_view name) const
{
    return ChildOf(name, Need::Required);
}

JsonReader JsonReader::ChildOf(std::string_view name, Need need) const
{
    const nlohmann::json* field = Field(name, need);
    if (field && !field->is_object()) {
        ReportType(PathOf(name), "an object", *field);
        field = nullptr;
    }
    return JsonReader(field, file_, *report_, PathOf(name));
}

std::vector<JsonReader> JsonReader::Elements(std::string_view name) const
{
    return ElementsOf(Field(name, Need::Optional), PathOf(name));
}

std::vector<JsonReader> JsonReader::RequiredElements(std::string_view name) const
{
    return ElementsOf(Field(name, Need::Required), PathOf(name));
}

std::vector<JsonReader> JsonReader::Elements() const
{
    return ElementsOf(node_, path_);
}

std::vector<JsonReader> JsonReader::ElementsOf(const nlohmann::json* array,
                                               const std::string& path) const
{
    std::vector<JsonReader> elements;
    if (!array) return elements;
    if (!array->is_array()) {
        ReportType(path, "an array", *array);
        return elements;
    }
    if (array->size() > kMaxContentArray) {
        report_->Add(file_, path, FieldRange::Count(kMaxContentArray).ExplainCount(array->size()));
        return elements;
    }
    elements.reserve(array->size());
    for (size_t i = 0; i < array->size(); ++i)
        elements.emplace_back(&(*array)[i], file_, *report_, path + "/" + std::to_string(i));
    return elements;
}

void JsonReader::ReportUnknownFields(std::initializer_list<std::string_view> known) const
{
    ReportUnknown(known);
}

void JsonReader::ReportUnknownFields(std::span<const std::string_view> known) const
{
    ReportUnknown(known);
}

void JsonReader::ReportUnknownFields(std::span<const std::string> known) const
{
    ReportUnknown(known);
}

template <class Names> void JsonReader::ReportUnknown(const Names& known) const
{
    if (!node_) return;
    if (!node_->is_object()) {
        ReportNotObject();
        return;
    }
    // A named variable, not a structured binding: clang 14 cannot capture those in a lambda.
    for (auto it = node_->begin(); it != node_->end(); ++it) {
        const std::string& name = it.key();
        bool isKnown = std::any_of(known.begin(), known.end(),
                                   [&](std::string_view k) { return k == name; });
        if (isKnown) continue;

        // A typo is the usual cause: name the closest known field when it is close.
        std::string_view closest;
        size_t best = std::max<size_t>(1, name.size() / 4) + 1;
        for (std::string_view k : known) {
            size_t d = EditDistance(name, k);
            if (d < best) {
                best = d;
                closest = k;
            }
        }
        std::string message = "unknown field";
        if (!closest.empty()) message += " (did you mean \"" + std::string(closest) + "\"?)";
        report_->Add(file_, PathOf(name), message);
    }
}

void JsonReader::Error(std::string_view name, std::string message) const
{
    report_->Add(file_, PathOf(name), std::move(message));
}

void JsonReader::Error(std::string message) const
{
    report_->Add(file_, path_, std::move(message));
}

bool JsonReader::Decode(const nlohmann::json& node, const std::string& path, bool& out) const
{
    if (!node.is_boolean()) {
        ReportType(path, "true or false", node);
        return false;
    }
    out = node.get<bool>();
    return true;
}

bool JsonReader::Decode(const nlohmann::json& node, const std::string& path, int& out) const
{
    if (node.is_number_unsigned()) {
        auto v = node.get<uint64_t>();
        if (v > static_cast<uint64_t>(INT_MAX)) {
            report_->Add(file_, path, "integer out of range: " + std::to_string(v));
            return false;
        }
        out = static_cast<int>(v);
        return true;
    }
    if (node.is_number_integer()) {
        auto v = node.get<int64_t>();
        if (v < INT_MIN || v > INT_MAX) {
            report_->Add(file_, path, "integer out of range: " + std::to_string(v));
            return false;
        }
        out = static_cast<int>(v);
        return true;
    }
    if (node.is_number_float()) {
        // Writers and hand edits produce "3.0" for whole numbers; accept those.
        double v = node.get<double>();
        if (v != std::trunc(v)) {
            report_->Add(file_, path, "expected an integer, found " + FormatNumber(v));
            return false;
        }
        if (v < INT_MIN || v > INT_MAX) {
            report_->Add(file_, path, "integer out of range: " + FormatNumber(v));
            return false;
        }
        out = static_cast<int>(v);
        return true;
    }
    ReportType(path, "an integer", node);
    return false;
}

bool JsonReader::Decode(const nlohmann::json& node, const std::string& path, float& out) const
{
    double v = 0.0;
    if (!Decode(node, path, v)) return false;
    if (std::abs(v) > FLT_MAX) {
        report_->Add(file_, path, "number out of float range: " + FormatNumber(v));
        return false;
    }
    out = static_cast<float>(v);
    return true;
}

bool JsonReader::Decode(const nlohmann::json& node, const std::string& path, double& out) const
{
    if (!node.is_number()) {
        ReportType(path, "a number", node);
        return false;
    }
    double v = node.get<double>();
    // The parser turns a literal such as 1e999 into infinity.
    if (!std::isfinite(v)) {
        report_->Add(file_, path, "number out of range");
        return false;
    }
    out = v;
    return true;
}

bool JsonReader::Decode(const nlohmann::json& node, const std::string& path,
                        std::string& out) const
{
    if (!node.is_string()) {
        ReportType(path, "a string", node);
        return false;
    }
    out = node.get<std::string>();
    return true;
}

} // namespace engine
