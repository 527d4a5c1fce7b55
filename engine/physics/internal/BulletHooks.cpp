// The process-wide Bullet hooks and the look-ups from Bullet objects back to our
// components. Bullet calls these from inside its step; they read only component
// state that does not change during a step (layers, materials).

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/internal/ObjectTag.h"
#include "engine/physics/internal/WorldImpl.h"
#include "engine/scene/SceneObject.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>

namespace engine::physics {

Collider* ColliderOfShape(const btCollisionShape* shape)
{
    return shape ? static_cast<Collider*>(shape->getUserPointer()) : nullptr;
}

Collider* ColliderOf(const btCollisionObject* object, int childIndex)
{
    const ObjectTag* t = TagOf(object);
    if (!t) return nullptr;
    if (t->kind == ObjectTag::Kind::Follower) return t->collider;
    const btCollisionShape* shape = object->getCollisionShape();
    if (!shape || !shape->isCompound()) return nullptr;
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) return nullptr;
    return ColliderOfShape(compound->getChildShape(childIndex));
}

Collider* ColliderOf(const btCollisionObjectWrapper* wrapper)
{
    if (!wrapper) return nullptr;
    // Compound children and followers carry their collider on the shape; the
    // triangles of a concave follower are temporary shapes, so fall back to the object.
    if (Collider* c = ColliderOfShape(wrapper->getCollisionShape())) return c;
    return ColliderOf(wrapper->getCollisionObject(), wrapper->m_index);
}

namespace {

bool LayersCollide(const Collider* a, const Collider* b)
{
    if (!a || !b) return true;
    return !Physics::GetIgnoreLayerCollision(a->Object().Layer(), b->Object().Layer());
}

// A body's broadphase mask is the union over its colliders' layers; the exact
// layer pair is decided here, child by child.
bool ChildPairFilter(const btCollisionShape* a, const btCollisionShape* b)
{
    return LayersCollide(ColliderOfShape(a), ColliderOfShape(b));
}

// The up face of the terrain triangle `w` stands for, in world space; false when `w` is
// not a triangle of a heightfield (whose up axis is y).
bool TerrainFaceNormal(const btCollisionObjectWrapper* w, btVector3& normal)
{
    if (!w || w->getCollisionShape()->getShapeType() != TRIANGLE_SHAPE_PROXYTYPE) return false;
    if (w->getCollisionObject()->getCollisionShape()->getShapeType() != TERRAIN_SHAPE_PROXYTYPE) return false;
    const auto* t = static_cast<const btTriangleShape*>(w->getCollisionShape());
    btVector3 n = (t->m_vertices1[1] - t->m_vertices1[0]).cross(t->m_vertices1[2] - t->m_vertices1[0]);
    if (n.length2() < SIMD_EPSILON) return false;
    if (n.y() < 0) n = -n;
    normal = (w->getWorldTransform().getBasis() * n).normalized();
    return true;
}

// The terrain pushes out through the face of the triangle touched. The narrow phase
// gives a convex shape sunk a little into the ground the normal of a triangle's edge
// (a box sliding over a flat runway is stopped dead by a seam between two cells) or of
// its back face (pulled down while the next triangle pushes it up, 20 g and more).
void PushOutOfTerrainFace(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1)
{
    btVector3 face;
    // The manifold's normal is on body B, pointing towards A.
    if (TerrainFaceNormal(w1, face)) cp.m_normalWorldOnB = face;
    else if (TerrainFaceNormal(w0, face)) cp.m_normalWorldOnB = -face;
}

// Surfaces combine by the mean of their values.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                      const btCollisionObjectWrapper* w1, int, int)
{
    PushOutOfTerrainFace(cp, w0, w1);
    static const PhysicsMaterial fallback;
    const Collider* c0 = ColliderOf(w0);
    const Collider* c1 = ColliderOf(w1);
    const PhysicsMaterial& m0 = c0 ? c0->Material() : fallback;
    const PhysicsMaterial& m1 = c1 ? c1->Material() : fallback;
    cp.m_combinedFriction = 0.5f * (m0.friction + m1.friction);
    cp.m_combinedRestitution = 0.5f * (m0.bounciness + m1.bounciness);
    return true;
}

} // namespace

void InstallBulletHooks()
{
    gCompoundChildShapePairCallback = &ChildPairFilter;
    gCompoundCompoundChildShapePairCallback = &ChildPairFilter;
    gContactAddedCallback = &CombineMaterials;
}

bool OverlapFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const
{
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
    const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    // Two immovable solids (static or kinematic, no trigger) have nothing to report
    // or resolve: skip their narrow phase (a map's buildings against its terrain).
    if (o0->isStaticOrKinematicObject() && o1->isStaticOrKinematicObject() && o0->hasContactResponse() &&
        o1->hasContactResponse())
        return false;
    const ObjectTag* t0 = TagOf(o0);
    const ObjectTag* t1 = TagOf(o1);
    // The parts of one body never touch each other (its triggers included).
    if (t0 && t1 && t0->body && t0->body == t1->body) return false;
    return true;
}

} // namespace engine::physics
