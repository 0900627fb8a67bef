/*
 * Tests a segment against boxes and spheres in the shape's own frame, and walks compounds of them
 * child by child. Rigid transforms keep fractions along the segment unchanged, so a local result
 * compares directly with the best hit so far. That hit is both input and output: it changes only
 * when a nearer surface is found.
 */
#include "engine/physics/fast_ray.h"

#include <cmath>

namespace eng::phys {
namespace {

// Clips the segment against the box's three slabs, keeping the latest entry and the earliest exit.
// For half size (1,1,1), from (-3,0,0) to (1,0,0), the x slab spans 0.5 to 1, so the fraction is
// 0.5 and the normal (-1,0,0).
bool ray_box(const btVector3& half, const btVector3& from, const btVector3& to, RayShapeHit& hit) {
    btVector3 d = to - from;
    float t_in = 0.0f, t_out = 1.0f;
    int axis = -1;
    float sign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // Nearly parallel to this slab, where dividing would blow up: the start is either between
        // the faces or the ray misses.
        if (std::abs(d[i]) < 1e-12f) {
            if (from[i] < -half[i] || from[i] > half[i]) return false;
            continue;
        }
        float inv = 1.0f / d[i];
        float t0 = (-half[i] - from[i]) * inv, t1 = (half[i] - from[i]) * inv;
        float s = -1.0f;  // entering through the negative face
        if (t0 > t1) {
            std::swap(t0, t1);
            s = 1.0f;
        }
        if (t0 > t_in || axis < 0) {
            // Strictly greater, so a start exactly on the entry face (t0 = 0) is no hit.
            if (t0 > t_in) {
                t_in = t0;
                axis = i;
                sign = s;
            }
        }
        t_out = std::min(t_out, t1);
        if (t_in > t_out) return false;
    }
    if (axis < 0) return false;  // starts inside
    hit.fraction = t_in;
    hit.normal = btVector3(0, 0, 0);
    hit.normal[axis] = sign;
    return true;
}

bool ray_sphere(float r, const btVector3& from, const btVector3& to, RayShapeHit& hit) {
    btVector3 d = to - from;
    float a = d.dot(d), b = from.dot(d), c = from.dot(from) - r * r;
    if (c <= 0.0f || a < 1e-12f) return false;  // inside, or no ray
    float disc = b * b - a * c;
    if (disc < 0.0f) return false;
    // The smaller root is the entry point. For r = 1 and the same segment, a = 16, b = -12, c = 8
    // and disc = 16, giving (12 - 4) / 16 = 0.5.
    float t = (-b - std::sqrt(disc)) / a;
    if (t < 0.0f || t > 1.0f) return false;
    hit.fraction = t;
    hit.normal = (from + d * t).normalized();
    return true;
}

}  // namespace

bool fast_ray_test(const btCollisionShape* shape, const btTransform& world, const btVector3& from,
                   const btVector3& to, RayShapeHit& hit, bool& known) {
    known = true;
    switch (shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
        case SPHERE_SHAPE_PROXYTYPE: {
            btTransform inv = world.inverse();
            btVector3 f = inv * from, t = inv * to;
            RayShapeHit local;
            bool ok =
                shape->getShapeType() == BOX_SHAPE_PROXYTYPE
                    ? ray_box(static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), f, t, local)
                    : ray_sphere(static_cast<const btSphereShape*>(shape)->getRadius(), f, t, local);
            if (!ok || local.fraction >= hit.fraction) return false;
            hit.fraction = local.fraction;
            hit.normal = world.getBasis() * local.normal;
            return true;
        }
        case COMPOUND_SHAPE_PROXYTYPE: {
            auto* compound = static_cast<const btCompoundShape*>(shape);
            for (int i = 0; i < compound->getNumChildShapes(); ++i) {
                int type = compound->getChildShape(i)->getShapeType();
                // Checked for every child before any is tested, so a refused compound leaves the
                // hit untouched. A nested compound is refused too.
                if (type != BOX_SHAPE_PROXYTYPE && type != SPHERE_SHAPE_PROXYTYPE) {
                    known = false;
                    return false;
                }
            }
            // Child transforms already hold the compound's scaling of positions.
            bool any = false;
            for (int i = 0; i < compound->getNumChildShapes(); ++i) {
                bool child_known = true;
                // No child is skipped after a hit; each must beat the fraction left by those
                // before it, so the nearest one remains.
                any |= fast_ray_test(compound->getChildShape(i), world * compound->getChildTransform(i), from,
                                     to, hit, child_known);
            }
            return any;
        }
        default:
            known = false;
            return false;
    }
}

}  // namespace eng::phys
