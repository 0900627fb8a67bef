// Ray casts and overlap queries of PhysicsWorld.
#include <LinearMath/btAabbUtil2.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/fast_ray.h"
#include "engine/physics/physics_object.h"
#include "engine/physics/physics_world.h"

namespace eng {

using phys::finite;
using phys::to_bt;

namespace {

// Up to this many objects in the world, a ray looks at every object's bounds instead of the broadphase.
constexpr size_t LINEAR_RAY_OBJECTS = 48;

// Only the query's mask against the object's layer counts; the object's own mask plays no part,
// unlike in layers_meet. A proxy with no PhysicsObject behind it is passed over.
bool passes(const QueryFilter& f, const btBroadphaseProxy* proxy) {
    auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    auto* o = co ? static_cast<const PhysicsObject*>(co->getUserPointer()) : nullptr;
    if (!o || (f.mask & o->collision_layer()) == 0 || f.excludes(o)) return false;
    return o->is_area() ? f.collide_with_areas : f.collide_with_bodies;
}

// Walks the broadphase along the ray and keeps the nearest hit; boxes and spheres are tested exactly
// here, other shapes by Bullet.
struct RayWalk : btBroadphaseRayCallback {
    RayWalk(const btVector3& from, const btVector3& to, const QueryFilter& f)
        : from(from), to(to), filter(f) {
        // from and to must differ, or this divides by zero; ray_cast sees to that. A ray from 0 to
        // (0, 0, -4) gives direction (0, 0, -1), a sign of 1 on z alone and m_lambda_max 4, so the
        // bounds tests run in length while hits are kept as fractions.
        btVector3 dir = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            // BT_LARGE_FLOAT stands in for the infinite inverse on an axis the ray does not move
            // along.
            m_rayDirectionInverse[i] = dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        m_lambda_max = dir.dot(to - from);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        if (!passes(filter, proxy)) return true;
        auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        phys::RayShapeHit h;
        // Starts from the nearest hit so far. best is overwritten below without a comparison, so
        // fast_ray_test must succeed only for a nearer hit.
        h.fraction = best.fraction;
        bool known = true;
        if (phys::fast_ray_test(co->getCollisionShape(), co->getWorldTransform(), from, to, h, known)) {
            best = h;
            object = co;
        } else if (!known) {
            btCollisionWorld::ClosestRayResultCallback cb(from, to);
            // Makes Bullet skip anything farther than the hit already held.
            cb.m_closestHitFraction = best.fraction;
            // Bullet takes the object as non-const but only reads it.
            btCollisionWorld::rayTestSingle(
                btTransform(btQuaternion::getIdentity(), from), btTransform(btQuaternion::getIdentity(), to),
                const_cast<btCollisionObject*>(co), co->getCollisionShape(), co->getWorldTransform(), cb);
            if (cb.hasHit() && cb.m_closestHitFraction < best.fraction) {
                best.fraction = cb.m_closestHitFraction;
                best.normal = cb.m_hitNormalWorld;
                object = co;
            }
        }
        return true;
    }
    btVector3 from, to;
    const QueryFilter& filter;
    phys::RayShapeHit best;
    const btCollisionObject* object = nullptr;
};

// Collects a touched object once, however many contact points it gives, since contactTest reports
// point by point.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const btCollisionObject* probe, const QueryFilter& f) : probe(probe), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return passes(filter, proxy); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Bullet also reports points that are close but still apart; a distance of exactly 0
        // counts as touching.
        if (cp.getDistance() > 0.0f) return 0;
        // Bullet may hand over the pair in either order, so the probe is told by its address.
        const btCollisionObject* hit =
            w0->getCollisionObject() == probe ? w1->getCollisionObject() : w0->getCollisionObject();
        auto* o = static_cast<PhysicsObject*>(hit->getUserPointer());
        if (o && std::find(found.begin(), found.end(), o) == found.end()) found.push_back(o);
        return 0;
    }
    const btCollisionObject* probe;
    const QueryFilter& filter;
    std::vector<PhysicsObject*> found;
};

}  // namespace

RayHit PhysicsWorld::ray_cast(const RayQuery& q) const {
    RayHit hit;
    if (!finite(q.from) || !finite(q.to) || q.from == q.to) return hit;
    RayWalk walk(to_bt(q.from), to_bt(q.to), q.filter);
    if (order_.size() <= LINEAR_RAY_OBJECTS) {
        // A few objects: looking at each one's bounds costs less than walking the broadphase trees.
        // The bounds first: a short ray misses nearly every object's, and they sit in the proxy itself
        // while the filter reads the object behind it.
        for (const PhysicsObject* o : order_) {
            const btBroadphaseProxy* proxy = o->bt()->getBroadphaseHandle();
            if (!proxy) continue;
            const btVector3 bounds[2] = {proxy->m_aabbMin, proxy->m_aabbMax};
            btScalar enter = 0.0f;
            // Compares lengths along the ray, not fractions; m_signs picks the near face on each
            // axis.
            if (!btRayAabb2(walk.from, walk.m_rayDirectionInverse, walk.m_signs, bounds, enter, 0.0f,
                            walk.m_lambda_max))
                continue;
            walk.process(proxy);
        }
    } else {
        world_->getBroadphase()->rayTest(walk.from, walk.to, walk);
    }
    if (!walk.object) return hit;
    hit.object = static_cast<PhysicsObject*>(walk.object->getUserPointer());
    hit.collider = hit.object ? hit.object->owner() : nullptr;
    hit.fraction = walk.best.fraction;
    // A fraction of 0.25 on a ray of length 4 puts the point 1 unit from the start.
    hit.point = glm::mix(q.from, q.to, hit.fraction);
    hit.normal = safe_normalize(phys::from_bt(walk.best.normal));
    return hit;
}

std::vector<OverlapHit> PhysicsWorld::overlap_sphere(const OverlapQuery& q) const {
    std::vector<OverlapHit> out;
    if (!finite(q.center) || !finite(q.radius) || q.max_results <= 0) return out;
    // A radius of zero or less becomes 0.001, which is how overlap_point can ask with radius 0.
    btSphereShape sphere(std::max(q.radius, 1e-3f));
    // The probe lives on the stack and is not added to the world, so other queries cannot find it.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), to_bt(q.center)));
    OverlapCallback cb(&probe, q.filter);
    world_->contactTest(&probe, cb);
    // Sorted before the cut, so the result does not depend on the order in which Bullet finds the
    // objects: ids 7, 2 and 5 with max_results 2 give 2 and 5.
    std::sort(cb.found.begin(), cb.found.end(),
              [](const PhysicsObject* a, const PhysicsObject* b) { return a->id() < b->id(); });
    for (PhysicsObject* o : cb.found) {
        if (int(out.size()) >= q.max_results) break;
        out.push_back({o, o->owner()});
    }
    return out;
}

std::vector<OverlapHit> PhysicsWorld::overlap_point(const Vec3& point, const QueryFilter& filter,
                                                    int max_results) const {
    OverlapQuery q;
    q.center = point;
    q.radius = 0.0f;
    q.filter = filter;
    q.max_results = max_results;
    return overlap_sphere(q);
}

}  // namespace eng
