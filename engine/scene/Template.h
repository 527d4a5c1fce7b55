#pragma once
// A template is a JSON tree of scene objects and their components with field
// values, instantiated at a position and rotation:
//
//   { "name": "Glider", "layer": 9, "tag": "Ally", "active": true,
//     "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1],
//     "components": [ { "type": "Wing", "enabled": true, "area": 12.5 } ],
//     "children": [ { "name": "Tail", ... } ] }
//
// Loading checks everything once: an unknown component type, an unknown field or
// a value of the wrong type is reported with file and JSON path and left out, so
// that the rest loads and those fields keep their defaults. Rotations are Euler
// degrees in the engine order; the layer is a number or a layer name.

#include "engine/assets/ErrorReport.h"
#include "engine/math/Types.h"
#include "engine/scene/ComponentRegistry.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

class Scene;
class SceneObject;
class Transform;

class Template {
public:
    Template() = default;

    /// Levels of objects below the root that a template may nest (the shipped aircraft use
    /// five): loading, building and writing walk the tree recursively, and a file nested
    /// thousands deep would run them out of stack. Deeper children are reported and left out.
    static constexpr int kMaxDepth = 64;

    /// Parses and checks a template; problems go to `report`, never throw.
    static Template Load(const nlohmann::json& json, const std::string& file, ErrorReport& report);

    bool Empty() const { return nodes_.empty(); }
    const std::string& File() const { return file_; }
    const std::string& RootName() const;
    /// The root's own position and rotation as the template writes them (identity when
    /// empty). Instantiate replaces them with the pose it is given; a spawner that wants
    /// them as an offset from its spot adds them itself.
    Vector3 RootPosition() const;
    Quaternion RootRotation() const;

    /// Creates the tree in `scene`; the root at the given world pose (or local to
    /// `parent`'s frame when given). Awake runs after every field is set.
    SceneObject* Instantiate(Scene& scene, const Vector3& position, const Quaternion& rotation,
                             Transform* parent = nullptr) const;

    /// Writes an object tree back as template JSON: the registered components with
    /// every declared field.
    static nlohmann::json Serialize(const SceneObject& root);

private:
    struct ComponentNode {
        const ComponentType* type = nullptr;
        bool enabled = true;
        std::string jsonPath;
        std::vector<std::pair<const FieldInfo*, nlohmann::json>> values;
    };
    struct Node {
        std::string name;
        bool active = true;
        int layer = 0;
        std::string tag = "Untagged";
        Vector3 position{0.0f};
        Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vector3 scale{1.0f};
        std::vector<ComponentNode> components;
        std::vector<int> children; // indices into nodes_
    };

    int LoadNode(const nlohmann::json& j, const std::string& path, int depth, ErrorReport& report);
    SceneObject* Build(Scene& scene, int node, Transform* parent, std::vector<std::pair<Component*, const ComponentNode*>>& made) const;
    static nlohmann::json SerializeNode(const SceneObject& o, const FieldContext& ctx);

    std::string file_;
    std::vector<Node> nodes_; // nodes_[0] is the root
};

} // namespace engine
