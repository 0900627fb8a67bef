#include "engine/physics/offset_shape_pair.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/CollisionDispatch/btCollisionConfiguration.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <LinearMath/btAabbUtil2.h>

namespace eng::phys {

namespace {

const btCompoundShape* as_lone(const btCollisionShape* shape) {
    return OffsetShapePair::lone(shape) ? static_cast<const btCompoundShape*>(shape) : nullptr;
}

int revision_of(const btCollisionShape* shape) {
    const btCompoundShape* c = as_lone(shape);
    return c ? c->getUpdateRevision() : -1;
}

// One side of the pair: the body's wrapper and, for a lone-shape compound, its shape placed in the world.
struct Side {
    const btCollisionObjectWrapper* body;
    const btCompoundShape* compound;
    btTransform child_world;

    explicit Side(const btCollisionObjectWrapper* w) : body(w), compound(as_lone(w->getCollisionShape())) {
        if (compound) child_world = w->getWorldTransform() * compound->getChildTransform(0);
    }
    const btCollisionShape* child() const { return compound->getChildShape(0); }
};

struct Bounds {
    btVector3 lo, hi;
    Bounds(const btCollisionShape* shape, const btTransform& t) { shape->getAabb(t, lo, hi); }
};

// Bullet's bounds test, with `a` grown by `grow` on every side.
bool meet(const Bounds& a, const Bounds& b, btScalar grow) {
    btVector3 g(grow, grow, grow);
    return TestAabbAgainstAabb2(a.lo - g, a.hi + g, b.lo, b.hi);
}

// The compound's cull of its children: the other shape's bounds, in the compound's frame, against the
// child's stored bounds (when the compound keeps a tree of them).
bool tree_meets(const Side& self, const btCollisionShape* other, const btTransform& other_world,
                btScalar grow) {
    const btDbvt* tree = self.compound->getDynamicAabbTree();
    if (!tree || !tree->m_root) return tree == nullptr;
    Bounds o(other, self.body->getWorldTransform().inverse() * other_world);
    btVector3 g(grow, grow, grow);
    const btDbvtVolume bounds = btDbvtVolume::FromMM(o.lo - g, o.hi + g);
    return Intersect(tree->m_root->volume, bounds);
}

// While the child test runs, the result speaks of the child shape of `side` (as the compound path does).
class ChildInResult {
  public:
    ChildInResult(btManifoldResult& out, const Side& side, const btCollisionObjectWrapper& child)
        : out_(out), first_(out.getBody0Internal() == side.body->getCollisionObject()) {
        if (first_) {
            saved_ = out.getBody0Wrap();
            out.setBody0Wrap(&child);
            out.setShapeIdentifiersA(-1, 0);
        } else {
            saved_ = out.getBody1Wrap();
            out.setBody1Wrap(&child);
            out.setShapeIdentifiersB(-1, 0);
        }
    }
    ~ChildInResult() {
        if (first_)
            out_.setBody0Wrap(saved_);
        else
            out_.setBody1Wrap(saved_);
    }
    ChildInResult(const ChildInResult&) = delete;
    ChildInResult& operator=(const ChildInResult&) = delete;

  private:
    btManifoldResult& out_;
    bool first_;
    const btCollisionObjectWrapper* saved_ = nullptr;
};

}  // namespace

bool OffsetShapePair::lone(const btCollisionShape* shape) {
    return shape && shape->isCompound() &&
           static_cast<const btCompoundShape*>(shape)->getNumChildShapes() == 1;
}

bool OffsetShapePair::handles(const btCollisionShape* shape0, const btCollisionShape* shape1) {
    // A compound of several shapes first (or the only compound after a plain shape) keeps Bullet's path,
    // which then meets any lone compound inside it here.
    if (lone(shape0)) return true;
    return !shape0->isCompound() && lone(shape1);
}

// The pair tests live in the dispatcher's pool, whose slots are sized for Bullet's own compound test.
static_assert(sizeof(OffsetShapePair) <= sizeof(btCompoundCollisionAlgorithm));

OffsetShapePair::OffsetShapePair(const btCollisionAlgorithmConstructionInfo& ci,
                                 const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1)
    : btActivatingCollisionAlgorithm(ci, body0, body1),
      revision0_(revision_of(body0->getCollisionShape())),
      revision1_(revision_of(body1->getCollisionShape())) {}

OffsetShapePair::~OffsetShapePair() {
    drop_child();
}

void OffsetShapePair::drop_child() {
    if (!child_) return;
    child_->~btCollisionAlgorithm();
    m_dispatcher->freeCollisionAlgorithm(child_);
    child_ = nullptr;
}

void OffsetShapePair::getAllContactManifolds(btManifoldArray& manifolds) {
    if (child_) child_->getAllContactManifolds(manifolds);
}

void OffsetShapePair::processCollision(const btCollisionObjectWrapper* body0,
                                       const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                                       btManifoldResult* out) {
    // A compound changed in place: its cached contacts no longer belong to its shape.
    int r0 = revision_of(body0->getCollisionShape()), r1 = revision_of(body1->getCollisionShape());
    if (r0 != revision0_ || r1 != revision1_) {
        drop_child();
        revision0_ = r0;
        revision1_ = r1;
    }

    // Contacts kept from the last step first follow the bodies' motion.
    if (child_) {
        manifolds_.resize(0);
        child_->getAllContactManifolds(manifolds_);
        for (int m = 0; m < manifolds_.size(); ++m) {
            if (!manifolds_[m]->getNumContacts()) continue;
            out->setPersistentManifold(manifolds_[m]);
            out->refreshContactPoints();
            out->setPersistentManifold(nullptr);
        }
    }

    // The tests below are the compound path's own: a cull in the compound's frame, then the child's
    // world bounds against the other shape's (grown by the query distance before the test, not after).
    const btScalar grow = out->m_closestPointDistanceThreshold;
    Side a(body0), b(body1);
    if (!a.compound) {
        // A plain shape against a lone compound: the compound's child meets the plain shape.
        const Bounds other(body0->getCollisionShape(), body0->getWorldTransform());
        const Bounds child(b.child(), b.child_world);
        if (tree_meets(b, body0->getCollisionShape(), body0->getWorldTransform(), grow) &&
            meet(child, other, grow)) {
            btCollisionObjectWrapper bw(body1, b.child(), body1->getCollisionObject(), b.child_world, -1, 0);
            if (!child_)
                child_ = m_dispatcher->findAlgorithm(&bw, body0, nullptr, BT_CONTACT_POINT_ALGORITHMS);
            ChildInResult in_result(*out, b, bw);
            child_->processCollision(&bw, body0, info, out);
        }
        if (child_ && !meet(child, other, 0)) drop_child();
        return;
    }

    // The lone compound's child meets the other body's whole shape...
    const Bounds other(body1->getCollisionShape(), body1->getWorldTransform());
    const Bounds a_child(a.child(), a.child_world);
    bool outer = tree_meets(a, body1->getCollisionShape(), body1->getWorldTransform(), grow) &&
                 meet(a_child, other, grow);
    btCollisionObjectWrapper aw(body0, a.child(), body0->getCollisionObject(), a.child_world, -1, 0);
    if (!b.compound) {
        if (outer) {
            if (!child_)
                child_ = m_dispatcher->findAlgorithm(&aw, body1, nullptr, BT_CONTACT_POINT_ALGORITHMS);
            ChildInResult in_result(*out, a, aw);
            child_->processCollision(&aw, body1, info, out);
        }
        if (child_ && !meet(a_child, other, 0)) drop_child();
        return;
    }

    // ...and when that is a lone compound too, its child then meets this child, in that order.
    if (outer) {
        const Bounds b_child(b.child(), b.child_world);
        ChildInResult a_in_result(*out, a, aw);
        if (tree_meets(b, a.child(), a.child_world, grow) && meet(b_child, a_child, grow)) {
            btCollisionObjectWrapper bw(body1, b.child(), body1->getCollisionObject(), b.child_world, -1, 0);
            if (!child_) child_ = m_dispatcher->findAlgorithm(&bw, &aw, nullptr, BT_CONTACT_POINT_ALGORITHMS);
            ChildInResult b_in_result(*out, b, bw);
            child_->processCollision(&bw, &aw, info, out);
        }
        if (child_ && !meet(b_child, a_child, 0)) drop_child();
    }
    if (child_ && !meet(a_child, other, 0)) drop_child();
}

btCollisionAlgorithm* OffsetShapePairs::Create::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    if (!OffsetShapePair::handles(body0->getCollisionShape(), body1->getCollisionShape()))
        return fallback ? fallback->CreateCollisionAlgorithm(ci, body0, body1) : nullptr;
    void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(OffsetShapePair));
    return new (mem) OffsetShapePair(ci, body0, body1);
}

OffsetShapePairs::OffsetShapePairs(btCollisionDispatcher& dispatcher,
                                   btCollisionAlgorithmCreateFunc* compound_pair)
    : entries_(2 * MAX_BROADPHASE_COLLISION_TYPES - 1) {
    btCollisionConfiguration* config = dispatcher.getCollisionConfiguration();
    size_t next = 0;
    auto install = [&](int t0, int t1) {
        Create& c = entries_[next++];
        bool both = t0 == COMPOUND_SHAPE_PROXYTYPE && t1 == COMPOUND_SHAPE_PROXYTYPE;
        c.fallback = both && compound_pair ? compound_pair : config->getCollisionAlgorithmCreateFunc(t0, t1);
        dispatcher.registerCollisionCreateFunc(t0, t1, &c);
    };
    for (int t = 0; t < MAX_BROADPHASE_COLLISION_TYPES; ++t) {
        install(COMPOUND_SHAPE_PROXYTYPE, t);
        if (t != COMPOUND_SHAPE_PROXYTYPE) install(t, COMPOUND_SHAPE_PROXYTYPE);
    }
}

OffsetShapePairs::~OffsetShapePairs() = default;

}  // namespace eng::phys
