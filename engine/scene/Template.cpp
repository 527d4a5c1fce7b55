#include "engine/scene/Template.h"

#include "engine/scene/Debug.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"

#include <cctype>

namespace engine {

namespace {

const char* KindOf(const nlohmann::json& j)
{
    switch (j.type()) {
    case nlohmann::json::value_t::object: return "an object";
    case nlohmann::json::value_t::array: return "an array";
    case nlohmann::json::value_t::string: return "a string";
    case nlohmann::json::value_t::boolean: return "a boolean";
    case nlohmann::json::value_t::null: return "null";
    default: return "a number";
    }
}

// An object's place in its template (m from its parent) and its scale (never 0: a
// flat object has no inverse).
constexpr FieldRange kPositionRange = FieldRange::Signed(1e4);
constexpr FieldRange kScaleRange{-1000.0, 1000.0, false, kMaxContentArray};
// Per object and per template: far more than any aircraft has, and few enough that a
// repeated element cannot make every step crawl.
constexpr size_t kMaxComponents = 64;
constexpr size_t kMaxChildren = 256;
constexpr size_t kMaxNodes = 4096;

template <typename V>
void ReadNodeField(const nlohmann::json& obj, const char* key, V& out, const std::string& file, const std::string& path,
                   ErrorReport& report, const FieldRange* range = nullptr)
{
    auto it = obj.find(key);
    if (it == obj.end()) return;
    std::string error;
    V value = out;
    if (!FieldCodec<V>::Read(*it, value, {}, error) || (range && !CheckRange(value, *range, error)))
        report.Add(file, path + "/" + key, error);
    else
        out = value;
}

// An array of at most `max` elements, or null (reported) when it is not one.
const nlohmann::json* BoundedArray(const nlohmann::json& obj, const char* key, size_t max, const char* expected,
                                   const std::string& file, const std::string& path, ErrorReport& report)
{
    auto it = obj.find(key);
    if (it == obj.end()) return nullptr;
    if (!it->is_array()) {
        report.Add(file, path + "/" + key, expected);
        return nullptr;
    }
    if (it->size() > max) {
        report.Add(file, path + "/" + key, FieldRange::Count(max).ExplainCount(it->size()) + "; none are loaded");
        return nullptr;
    }
    return &*it;
}

} // namespace

const std::string& Template::RootName() const
{
    static const std::string none;
    return nodes_.empty() ? none : nodes_[0].name;
}

Vector3 Template::RootPosition() const { return nodes_.empty() ? Vector3(0.0f) : nodes_[0].position; }

Quaternion Template::RootRotation() const
{
    return nodes_.empty() ? Quaternion(1.0f, 0.0f, 0.0f, 0.0f) : nodes_[0].rotation;
}

Template Template::Load(const nlohmann::json& json, const std::string& file, ErrorReport& report)
{
    Template t;
    t.file_ = file;
    if (!json.is_object()) {
        report.Add(file, "", std::string("a template must be an object, found ") + KindOf(json));
        return t;
    }
    t.LoadNode(json, "", 0, report);
    return t;
}

int Template::LoadNode(const nlohmann::json& j, const std::string& path, int depth, ErrorReport& report)
{
    const int index = int(nodes_.size());
    nodes_.emplace_back();
    Node node;
    node.name = "Object";
    ReadNodeField(j, "name", node.name, file_, path, report);
    ReadNodeField(j, "active", node.active, file_, path, report);
    ReadNodeField(j, "tag", node.tag, file_, path, report);
    ReadNodeField(j, "position", node.position, file_, path, report, &kPositionRange);
    ReadNodeField(j, "rotation", node.rotation, file_, path, report);
    ReadNodeField(j, "scale", node.scale, file_, path, report, &kScaleRange);
    if (auto it = j.find("layer"); it != j.end()) {
        int layer = -1;
        if (it->is_string())
            layer = Layers::NameToLayer(it->get<std::string>());
        else if (it->is_number_integer())
            layer = it->get<int>();
        if (layer < 0 || layer >= Layers::kCount)
            report.Add(file_, path + "/layer", "expected a layer number 0-31 or a layer name");
        else
            node.layer = layer;
    }

    // "source", "sources" and "notes" document where content figures come from; the loader skips them.
    static const char* known[] = {"name",       "active",   "tag",      "position", "rotation", "scale",
                                  "layer",      "components", "children", "source",   "sources",  "notes"};
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool ok = false;
        for (const char* k : known) ok = ok || it.key() == k;
        if (!ok) report.Add(file_, path + "/" + it.key(), "unknown field");
    }

    if (const nlohmann::json* components =
            BoundedArray(j, "components", kMaxComponents, "expected an array of components", file_, path, report)) {
        for (size_t i = 0; i < components->size(); ++i) {
            const auto& cj = (*components)[i];
            const std::string cpath = path + "/components/" + std::to_string(i);
            if (!cj.is_object()) {
                report.Add(file_, cpath, "expected a component object");
                continue;
            }
            auto typeIt = cj.find("type");
            if (typeIt == cj.end() || !typeIt->is_string()) {
                report.Add(file_, cpath + "/type", typeIt == cj.end() ? "missing component type"
                                                                      : "the component type must be a name (a string)");
                continue;
            }
            const std::string typeName = typeIt->get<std::string>();
            const ComponentType* type = ComponentRegistry::Instance().Find(typeName);
            if (!type) {
                report.Add(file_, cpath + "/type", "unknown component type \"" + typeName + "\"");
                continue;
            }
            ComponentNode cn;
            cn.type = type;
            cn.jsonPath = cpath;
            for (auto f = cj.begin(); f != cj.end(); ++f) {
                if (f.key() == "type") continue;
                if (f.key() == "enabled") {
                    if (f->is_boolean())
                        cn.enabled = f->get<bool>();
                    else
                        report.Add(file_, cpath + "/enabled", "expected true or false");
                    continue;
                }
                const FieldInfo* info = type->fields.Find(f.key());
                if (!info) {
                    report.Add(file_, cpath + "/" + f.key(), "unknown field of " + typeName);
                    continue;
                }
                std::string error;
                if (!info->check(*f, error)) {
                    // A codec may pass on a nested report's text: anything added stays on its line.
                    while (!error.empty() && std::isspace(static_cast<unsigned char>(error.back()))) error.pop_back();
                    // A range error says what it found; a type error gets the kind found.
                    const bool saysFound = error.find("found") != std::string::npos;
                    report.Add(file_, cpath + "/" + f.key(), saysFound ? error : error + ", found " + KindOf(*f));
                    continue;
                }
                cn.values.emplace_back(info, *f);
            }
            node.components.push_back(std::move(cn));
        }
    }

    if (const nlohmann::json* children =
            BoundedArray(j, "children", kMaxChildren, "expected an array of objects", file_, path, report)) {
        if (depth >= kMaxDepth && !children->empty()) {
            report.Add(file_, path + "/children",
                       "objects nested more than " + std::to_string(kMaxDepth) + " levels deep; the deeper ones are left out");
            children = nullptr;
        }
        for (size_t i = 0; children && i < children->size(); ++i) {
            const std::string cpath = path + "/children/" + std::to_string(i);
            if (!(*children)[i].is_object()) {
                report.Add(file_, cpath, "expected an object");
                continue;
            }
            if (nodes_.size() >= kMaxNodes) {
                report.Add(file_, cpath, "the template has more than " + std::to_string(kMaxNodes) +
                                             " objects; the rest are not loaded");
                break;
            }
            const int child = LoadNode((*children)[i], cpath, depth + 1, report);
            node.children.push_back(child);
        }
    }
    nodes_[size_t(index)] = std::move(node);
    return index;
}

SceneObject* Template::Build(Scene& scene, int index, Transform* parent,
                             std::vector<std::pair<Component*, const ComponentNode*>>& made) const
{
    const Node& n = nodes_[size_t(index)];
    SceneObject* o = scene.CreateObject(n.name, parent);
    o->SetLayer(n.layer);
    o->SetTag(n.tag);
    Transform& t = o->GetTransform();
    t.SetLocalPosition(n.position);
    t.SetLocalRotation(n.rotation);
    t.SetLocalScale(n.scale);
    for (const ComponentNode& cn : n.components) {
        Component* c = o->AddComponent(cn.type->create(), cn.type->hooks, cn.type->executionOrder);
        made.emplace_back(c, &cn);
    }
    for (int child : n.children) Build(scene, child, &t, made);
    if (!n.active) o->SetActive(false);
    return o;
}

SceneObject* Template::Instantiate(Scene& scene, const Vector3& position, const Quaternion& rotation,
                                   Transform* parent) const
{
    if (nodes_.empty()) return nullptr;
    scene.BeginBatch();
    std::vector<std::pair<Component*, const ComponentNode*>> made;
    SceneObject* root = Build(scene, 0, parent, made);
    root->GetTransform().SetLocalPosition(position);
    root->GetTransform().SetLocalRotation(rotation);

    // Fields after the whole tree exists, so that references to any object resolve.
    const FieldContext ctx{&root->GetTransform()};
    for (auto& [component, node] : made) {
        component->SetEnabled(node->enabled);
        for (const auto& [info, value] : node->values) {
            std::string error;
            if (!info->read(*component, value, ctx, error))
                Debug::LogError(file_ + ":" + node->jsonPath + "/" + info->name + ": " + error, component->Name());
        }
    }
    scene.EndBatch();
    return root;
}

nlohmann::json Template::SerializeNode(const SceneObject& o, const FieldContext& ctx)
{
    nlohmann::json j;
    const Transform& t = o.GetTransform();
    j["name"] = o.Name();
    j["active"] = o.ActiveSelf();
    j["layer"] = o.Layer();
    j["tag"] = o.Tag();
    j["position"] = FieldCodec<Vector3>::Write(t.LocalPosition(), ctx);
    j["rotation"] = FieldCodec<Quaternion>::Write(t.LocalRotation(), ctx);
    j["scale"] = FieldCodec<Vector3>::Write(t.LocalScale(), ctx);
    nlohmann::json comps = nlohmann::json::array();
    for (const auto& c : o.Components()) {
        if (c->Destroyed()) continue;
        const ComponentType* type = ComponentRegistry::Instance().Find(*c);
        if (!type) continue; // engine-internal or unregistered: not part of a template
        nlohmann::json cj;
        cj["type"] = type->name;
        cj["enabled"] = c->Enabled();
        for (const FieldInfo& f : type->fields.Fields()) cj[f.name] = f.write(*c, ctx);
        comps.push_back(std::move(cj));
    }
    j["components"] = std::move(comps);
    nlohmann::json children = nlohmann::json::array();
    for (const Transform* child : t.Children()) children.push_back(SerializeNode(child->Object(), ctx));
    j["children"] = std::move(children);
    return j;
}

nlohmann::json Template::Serialize(const SceneObject& root)
{
    const FieldContext ctx{const_cast<Transform*>(&root.GetTransform())};
    return SerializeNode(root, ctx);
}

} // namespace engine
