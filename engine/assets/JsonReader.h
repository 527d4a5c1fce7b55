#pragma once
// Reading typed fields out of a content JSON object. Every problem is reported to an
// ErrorReport with the file and the JSON pointer of the field ("/engine/power"), and
// the caller's variable keeps its default; nothing throws.
//
//     JsonReader r(json, file, report);
//     r.Required("emptyMass", emptyMass);      // reports a missing field too
//     r.Read("span", span);                    // optional: absent leaves the default
//     JsonReader engine = r.Child("engine");   // paths continue: "/engine/..."
//     engine.Read("power", power);
//     for (JsonReader part : r.Elements("parts")) part.Read("mass", mass);  // "/parts/3/mass"
//     r.ReportUnknownFields({"emptyMass", "span", "engine", "parts"});
//
// A reader without a node (a missing optional child, or one of the wrong type, which
// was reported once already) reads nothing and reports nothing, so a broken subtree
// gives one error, not one per field.
//
// Types: bool, int (an integral number in range; 3.0 counts), float (any number in
// float range), double, std::string, glm vectors of floats written [x, y, z], and
// std::vector of any of these (all elements valid, or the default stays). Numbers
// are read against their field's stated range (FieldRange); arrays longer than
// kMaxContentArray elements are refused whatever their field.

#include "engine/assets/ErrorReport.h"
#include "engine/assets/FieldRange.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class JsonReader {
public:
    /// Reads `node`, reporting to `report` under `file`; `path` is the JSON pointer
    /// of `node` in its file ("" for the root). The node and report must outlive the reader.
    JsonReader(const nlohmann::json& node, std::string file, ErrorReport& report,
               std::string path = {});
    /// As above; a null `node` gives a reader that reads nothing.
    JsonReader(const nlohmann::json* node, std::string file, ErrorReport& report,
               std::string path = {});

    /// False for a reader that reads nothing (see the banner).
    bool Present() const { return node_ != nullptr; }
    /// The field exists (whatever its type).
    bool Has(std::string_view name) const;

    const nlohmann::json* Node() const { return node_; }
    const std::string& File() const { return file_; }
    const std::string& Path() const { return path_; }
    /// The JSON pointer of field `name` of this node ('~' and '/' escaped).
    std::string PathOf(std::string_view name) const;
    ErrorReport& Report() const { return *report_; }

    /// Reads field `name` into `out`. True when it was there and valid; a missing
    /// field is not an error; a wrong one is reported. `out` changes only on true.
    template <class T> bool Read(std::string_view name, T& out) const;
    /// Read() that also reports a missing field.
    template <class T> bool Required(std::string_view name, T& out) const;
    /// Reads this reader's own node (an element of an array of values).
    template <class T> bool ReadValue(T& out) const;

    /// Read() of a value whose numbers (and array count) must lie in `range`; a value
    /// outside is reported and `out` keeps its default.
    template <class T> bool Read(std::string_view name, T& out, const FieldRange& range) const;
    template <class T> bool Required(std::string_view name, T& out, const FieldRange& range) const;
    template <class T> bool ReadValue(T& out, const FieldRange& range) const;

    /// Read() of a number that must lie in [min, max]; a value outside is reported.
    template <class T> bool ReadInRange(std::string_view name, T& out, T min, T max) const;

    /// Read() of a string naming one of `choices`, stored as its value:
    ///     r.ReadEnum("kind", kind, {{"inline", Kind::Inline}, {"radial", Kind::Radial}});
    template <class E>
    bool ReadEnum(std::string_view name, E& out,
                  std::initializer_list<std::pair<std::string_view, E>> choices) const;

    /// The object in field `name`; a reader of nothing when it is missing or (reported)
    /// not an object.
    JsonReader Child(std::string_view name) const;
    /// Child() that also reports a missing field.
    JsonReader RequiredChild(std::string_view name) const;

    /// Readers of each element of the array in field `name`; none when it is missing
    /// or (reported) not an array.
    std::vector<JsonReader> Elements(std::string_view name) const;
    /// Elements() that also reports a missing field.
    std::vector<JsonReader> RequiredElements(std::string_view name) const;
    /// Readers of each element of this node, which must be an array.
    std::vector<JsonReader> Elements() const;

    /// Reports every field of this object whose name is not in `known`, suggesting
    /// a close known name when there is one.
    void ReportUnknownFields(std::initializer_list<std::string_view> known) const;
    void ReportUnknownFields(std::span<const std::string_view> known) const;
    void ReportUnknownFields(std::span<const std::string> known) const;

    /// Reports a problem the caller found with field `name` (a range, a reference).
    void Error(std::string_view name, std::string message) const;
    /// Reports a problem with this node as a whole.
    void Error(std::string message) const;

private:
    enum class Need { Optional, Required };

    /// The field, or null: missing (reported when required) or this node is not an
    /// object (reported once per reader).
    const nlohmann::json* Field(std::string_view name, Need need) const;
    void ReportNotObject() const;
    void ReportType(const std::string& path, std::string_view expected,
                    const nlohmann::json& found) const;
    void ReportNotOneOf(std::string_view name, const std::string& value,
                        const std::vector<std::string_view>& choices) const;
    JsonReader ChildOf(std::string_view name, Need need) const;
    std::vector<JsonReader> ElementsOf(const nlohmann::json* array, const std::string& path) const;
    template <class Names> void ReportUnknown(const Names& known) const;
    /// Moves `value` to `out` when it lies in `range`; else reports it at field `name`
    /// (this node for null).
    template <class T>
    bool Accept(T& value, T& out, const FieldRange& range, const std::string_view* name) const;

    // Each decoder reports at `path` and returns false on a mismatch, leaving `out`.
    bool Decode(const nlohmann::json& node, const std::string& path, bool& out) const;
    bool Decode(const nlohmann::json& node, const std::string& path, int& out) const;
    bool Decode(const nlohmann::json& node, const std::string& path, float& out) const;
    bool Decode(const nlohmann::json& node, const std::string& path, double& out) const;
    bool Decode(const nlohmann::json& node, const std::string& path, std::string& out) const;
    template <glm::length_t L, glm::qualifier Q>
    bool Decode(const nlohmann::json& node, const std::string& path,
                glm::vec<L, float, Q>& out) const;
    template <class T>
    bool Decode(const nlohmann::json& node, const std::string& path, std::vector<T>& out) const;

    const nlohmann::json* node_;
    std::string file_;
    ErrorReport* report_;
    std::string path_;
    mutable bool reportedNotObject_ = false;
};

template <class T> bool JsonReader::Read(std::string_view name, T& out) const
{
    const nlohmann::json* field = Field(name, Need::Optional);
    return field && Decode(*field, PathOf(name), out);
}

template <class T> bool JsonReader::Required(std::string_view name, T& out) const
{
    const nlohmann::json* field = Field(name, Need::Required);
    return field && Decode(*field, PathOf(name), out);
}

template <class T> bool JsonReader::ReadValue(T& out) const
{
    return node_ && Decode(*node_, path_, out);
}

template <class T>
bool JsonReader::Accept(T& value, T& out, const FieldRange& range, const std::string_view* name) const
{
    std::string error;
    if (!CheckRange(value, range, error)) {
        if (name)
            Error(*name, error);
        else
            Error(error);
        return false;
    }
    out = std::move(value);
    return true;
}

template <class T>
bool JsonReader::Read(std::string_view name, T& out, const FieldRange& range) const
{
    T value{};
    return Read(name, value) && Accept(value, out, range, &name);
}

template <class T>
bool JsonReader::Required(std::string_view name, T& out, const FieldRange& range) const
{
    T value{};
    return Required(name, value) && Accept(value, out, range, &name);
}

template <class T> bool JsonReader::ReadValue(T& out, const FieldRange& range) const
{
    T value{};
    return ReadValue(value) && Accept(value, out, range, nullptr);
}

template <class T>
bool JsonReader::ReadInRange(std::string_view name, T& out, T min, T max) const
{
    static_assert(std::is_arithmetic_v<T>, "ReadInRange reads numbers");
    return Read(name, out, FieldRange::Between(double(min), double(max)));
}

template <class E>
bool JsonReader::ReadEnum(std::string_view name, E& out,
                          std::initializer_list<std::pair<std::string_view, E>> choices) const
{
    std::string value;
    if (!Read(name, value)) return false;
    std::vector<std::string_view> names;
    for (const auto& [choiceName, choice] : choices) {
        if (choiceName == value) {
            out = choice;
            return true;
        }
        names.push_back(choiceName);
    }
    ReportNotOneOf(name, value, names);
    return false;
}

template <glm::length_t L, glm::qualifier Q>
bool JsonReader::Decode(const nlohmann::json& node, const std::string& path,
                        glm::vec<L, float, Q>& out) const
{
    const std::string expected = "an array of " + std::to_string(L) + " numbers";
    if (!node.is_array()) {
        ReportType(path, expected, node);
        return false;
    }
    if (node.size() != static_cast<size_t>(L)) {
        report_->Add(file_, path,
                     "expected " + expected + ", found " + std::to_string(node.size()));
        return false;
    }
    glm::vec<L, float, Q> value;
    bool ok = true;
    for (glm::length_t i = 0; i < L; ++i)
        ok = Decode(node[static_cast<size_t>(i)], path + "/" + std::to_string(i), value[i]) && ok;
    if (ok) out = value;
    return ok;
}

template <class T>
bool JsonReader::Decode(const nlohmann::json& node, const std::string& path,
                        std::vector<T>& out) const
{
    if (!node.is_array()) {
        ReportType(path, "an array", node);
        return false;
    }
    if (node.size() > kMaxContentArray) {
        report_->Add(file_, path, FieldRange::Count(kMaxContentArray).ExplainCount(node.size()));
        return false;
    }
    std::vector<T> values;
    values.reserve(node.size());
    bool ok = true;
    for (size_t i = 0; i < node.size(); ++i) {
        T value{}; // not values[i]: std::vector<bool> has no element references
        ok = Decode(node[i], path + "/" + std::to_string(i), value) && ok;
        values.push_back(std::move(value));
    }
    if (ok) out = std::move(values);
    return ok;
}

} // namespace engine
