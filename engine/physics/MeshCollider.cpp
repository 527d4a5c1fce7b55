#include "engine/physics/MeshCollider.h"

#include "engine/physics/internal/BulletMath.h"
#include "engine/scene/ComponentRegistry.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <cmath>
#include <string>

namespace engine {

// The arrays Bullet's triangle mesh reads, scaled, owned here for the shape's life.
struct MeshCollider::TriangleData {
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
};

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

void MeshCollider::DeclareFields(FieldList& f)
{
    Collider::DeclareFields(f);
    f.Add("convex", &MeshCollider::convex_);
    f.Add("vertices", &MeshCollider::vertices_, FieldRange::Signed(1e5).Elements(size_t(1) << 22));
    f.Add("triangles", &MeshCollider::triangles_, FieldRange::Between(0, 1 << 22).Elements(size_t(3) << 22));
}

void MeshCollider::SetConvex(bool convex)
{
    if (convex == convex_) return;
    convex_ = convex;
    SettingsChanged();
}

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles)
{
    TakeOut(); // the old shape reads the old arrays
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    SettingsChanged();
}

namespace {

// Volume and centre of a closed mesh by summing the tetrahedra to the origin;
// zero for an open or flat one.
float ClosedVolume(const std::vector<Vector3>& v, const std::vector<int>& t, Vector3& centre)
{
    double volume = 0.0;
    glm::dvec3 c(0.0);
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        const glm::dvec3 a = v[size_t(t[i])], b = v[size_t(t[i + 1])], d = v[size_t(t[i + 2])];
        const double six = glm::dot(a, glm::cross(b, d));
        volume += six;
        c += six * (a + b + d);
    }
    if (std::fabs(volume) < 1e-12) return 0.0f;
    centre = Vector3(c / (4.0 * volume));
    return float(std::fabs(volume) / 6.0);
}

} // namespace

Collider::Shape MeshCollider::BuildShape(const Vector3& scale)
{
    triangleData_.reset();
    if (triangles_.size() < 3) {
        return Refuse("MeshCollider has no triangles: it stays off");
    }
    if (triangles_.size() % 3 != 0) {
        return Refuse("MeshCollider has " + std::to_string(triangles_.size()) +
                          " triangle indices, not a multiple of 3: it stays off");
    }
    for (size_t i = 0; i < triangles_.size(); ++i)
        if (triangles_[i] < 0 || size_t(triangles_[i]) >= vertices_.size()) {
            return Refuse("MeshCollider triangle index " + std::to_string(i) + " is " +
                              std::to_string(triangles_[i]) + ", outside its " + std::to_string(vertices_.size()) +
                              " vertices: it stays off");
        }
    std::vector<Vector3> scaled(vertices_.size());
    for (size_t i = 0; i < vertices_.size(); ++i) {
        if (!physics::Finite(vertices_[i])) {
            return Refuse("MeshCollider vertex " + std::to_string(i) + " is not finite: it stays off");
        }
        scaled[i] = vertices_[i] * scale;
    }

    Shape s;
    Vector3 lo(kInfinity), hi(-kInfinity);
    for (int i : triangles_) {
        lo = glm::min(lo, scaled[size_t(i)]);
        hi = glm::max(hi, scaled[size_t(i)]);
    }
    s.volume = ClosedVolume(scaled, triangles_, s.centroid);
    if (s.volume <= 0.0f) {
        const Vector3 e = hi - lo;
        s.volume = e.x * e.y * e.z;
        s.centroid = 0.5f * (lo + hi);
    }

    if (convex_) {
        auto hull = std::make_unique<btConvexHullShape>();
        for (int i : triangles_) hull->addPoint(physics::ToBt(scaled[size_t(i)]), false);
        hull->recalcLocalAabb();
        hull->optimizeConvexHull();
        if (hull->getNumPoints() == 0) { // flat: the hull computer gives up, keep the raw points
            for (int i : triangles_) hull->addPoint(physics::ToBt(scaled[size_t(i)]), false);
            hull->recalcLocalAabb();
        }
        // A thin margin: hits on an aircraft's parts should be where the parts are.
        hull->setMargin(0.01f);
        s.shape = std::move(hull);
        return s;
    }

    triangleData_ = std::make_unique<TriangleData>();
    TriangleData& d = *triangleData_;
    d.vertices = std::move(scaled);
    d.indices = triangles_;
    d.array = std::make_unique<btTriangleIndexVertexArray>(int(d.indices.size() / 3), d.indices.data(),
                                                           int(3 * sizeof(int)), int(d.vertices.size()),
                                                           &d.vertices[0].x, int(sizeof(Vector3)));
    s.shape = std::make_unique<btBvhTriangleMeshShape>(d.array.get(), true);
    s.volume = 0.0f; // concave shapes never carry a body's mass
    return s;
}

} // namespace engine
