#pragma once
// Every component class that templates can name registers once: its name, a
// factory, and its field list. A class declares its fields in a static
//   static void DeclareFields(FieldList& f) { Base::DeclareFields(f); f.Add("mass", &Me::mass); }
// and registration is explicit (each library has a Register...Components()
// function), because static registrars in static libraries are silently dropped.

#include "engine/scene/Component.h"
#include "engine/scene/FieldCodec.h"

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

struct FieldInfo {
    std::string name;
    const char* typeName;
    /// The value type carries numbers (numbers, vectors, curves, arrays of them).
    bool numeric = false;
    /// The stated bounds of those numbers and of an array's length; none for a field
    /// without numbers (or one not yet given its range).
    std::optional<FieldRange> range;
    /// Reads a value into the component; false with `error` set when the value is refused.
    std::function<bool(Component&, const nlohmann::json&, const FieldContext&, std::string& error)> read;
    std::function<nlohmann::json(const Component&, const FieldContext&)> write;
    /// Checks a value without an instance (references are only checked for shape).
    std::function<bool(const nlohmann::json&, std::string& error)> check;
};

class FieldList {
public:
    template <typename C, typename V>
    void Add(const std::string& name, V C::*member)
    {
        AddField(name, member, std::nullopt);
    }
    /// A field whose numbers must lie in `range` (see FieldRange).
    template <typename C, typename V>
    void Add(const std::string& name, V C::*member, const FieldRange& range)
    {
        AddField(name, member, range);
    }

    const std::vector<FieldInfo>& Fields() const { return fields_; }
    const FieldInfo* Find(const std::string& name) const;

private:
    template <typename C, typename V>
    void AddField(const std::string& name, V C::*member, std::optional<FieldRange> range)
    {
        for (auto& f : fields_)
            if (f.name == name) return; // a derived class re-declaring a base field keeps one entry
        FieldInfo info;
        info.name = name;
        info.typeName = FieldCodec<V>::TypeName();
        info.numeric = CarriesNumbers<V>();
        info.range = range;
        // Read into a scratch value first: a refused one leaves the field at its default.
        // An array's length is checked before it is decoded: a repeated element must not
        // cost a million decodes to refuse.
        const size_t maxCount = range ? range->maxCount : kMaxContentArray;
        info.read = [member, range, maxCount](Component& c, const nlohmann::json& j, const FieldContext& ctx,
                                              std::string& error) {
            if (j.is_array() && j.size() > maxCount) return error = FieldRange::Count(maxCount).ExplainCount(j.size()), false;
            V& field = static_cast<C&>(c).*member;
            if (!range) return FieldCodec<V>::Read(j, field, ctx, error);
            V value = field;
            if (!FieldCodec<V>::Read(j, value, ctx, error) || !CheckRange(value, *range, error)) return false;
            field = std::move(value);
            return true;
        };
        info.write = [member](const Component& c, const FieldContext& ctx) {
            return FieldCodec<V>::Write(static_cast<const C&>(c).*member, ctx);
        };
        info.check = [range, maxCount](const nlohmann::json& j, std::string& error) {
            if (j.is_array() && j.size() > maxCount) return error = FieldRange::Count(maxCount).ExplainCount(j.size()), false;
            V scratch{};
            return FieldCodec<V>::Read(j, scratch, FieldContext{}, error) && (!range || CheckRange(scratch, *range, error));
        };
        fields_.push_back(std::move(info));
    }

    std::vector<FieldInfo> fields_;
};

struct ComponentType {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    uint32_t hooks = 0;
    int executionOrder = 0;
    FieldList fields;
};

class ComponentRegistry {
public:
    static ComponentRegistry& Instance();

    template <typename T>
    void Register(const std::string& name)
    {
        ComponentType t;
        t.name = name;
        t.create = [] { return std::unique_ptr<Component>(new T()); };
        t.hooks = HookMaskOf<T>();
        t.executionOrder = ExecutionOrderOf<T>();
        if constexpr (requires(FieldList& f) { T::DeclareFields(f); }) T::DeclareFields(t.fields);
        Add(std::type_index(typeid(T)), std::move(t));
    }

    const ComponentType* Find(const std::string& name) const;
    const ComponentType* Find(const Component& c) const;
    /// Registered name of the component's exact class, or null.
    const std::string* NameOf(const Component& c) const;
    const std::string* NameOf(std::type_index type) const;
    std::vector<std::string> Names() const;

    /// Creates and attaches a registered component; null for an unknown name.
    Component* AddTo(SceneObject& object, const std::string& name) const;

private:
    void Add(std::type_index type, ComponentType t);

    std::map<std::string, ComponentType> byName_;
    std::map<std::type_index, std::string> byType_;
};

} // namespace engine
