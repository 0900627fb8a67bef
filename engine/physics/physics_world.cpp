#include "engine/physics/physics_world.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/offset_shape_pair.h"
#include "engine/physics/physics_area.h"
#include "engine/physics/physics_body.h"

namespace eng {

using phys::finite;
using phys::to_bt;

namespace {

// A body pair counts as touching within this gap, so a resting body does not flicker in and out.
constexpr float BODY_TOUCH_GAP = 0.005f;
// An area needs a real overlap: a body resting against its face (within shape margins) is not inside.
constexpr float AREA_MIN_DEPTH = 0.005f;

PhysicsObject* object_of(const btCollisionObject* o) {
    return o ? static_cast<PhysicsObject*>(o->getUserPointer()) : nullptr;
}

bool moves(const PhysicsObject& o) {
    return o.is_area() || static_cast<const PhysicsBody&>(o).mode() == BodyMode::Dynamic;
}

btScalar friction_rule(const btCollisionObject* a, const btCollisionObject* b) {
    return combine_friction(a->getFriction(), b->getFriction());
}
btScalar bounce_rule(const btCollisionObject* a, const btCollisionObject* b) {
    return combine_bounce(a->getRestitution(), b->getRestitution());
}

// The game's layer rule instead of Bullet's "both masks" rule; pairs that can never matter
// (two bodies that do not move, areas that cannot see each other) are never made.
struct LayerFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const PhysicsObject* a = object_of(static_cast<btCollisionObject*>(p0->m_clientObject));
        const PhysicsObject* b = object_of(static_cast<btCollisionObject*>(p1->m_clientObject));
        if (!a || !b) return false;
        if (!layers_meet(a->collision_layer(), a->collision_mask(), b->collision_layer(),
                         b->collision_mask()))
            return false;
        if (a->is_area() && b->is_area()) {
            const auto& x = static_cast<const PhysicsArea&>(*a);
            const auto& y = static_cast<const PhysicsArea&>(*b);
            return (x.monitoring() && y.monitorable()) || (y.monitoring() && x.monitorable());
        }
        return moves(*a) || moves(*b);
    }
};

// Knows which step it is dispatching, for the near callback below.
struct StepDispatcher : btCollisionDispatcher {
    using btCollisionDispatcher::btCollisionDispatcher;
    uint64_t step = 0;  // the world's step count while it steps, plus one (0 never marks a test)
};

// Stays where code put it: an area, or a static body.
bool settled(const PhysicsObject& o) {
    return o.is_area() || static_cast<const PhysicsBody&>(o).mode() == BodyMode::Static;
}

// An area and what cannot move on its own (a static body, another area) overlap exactly as they did
// at their last test until code places one of them again: the test is skipped and the pair keeps the
// contacts it had. Such pairs are the costly ones of a furnished table (pockets against boards, goal
// boxes and cream puddles against a tabletop of many boxes) and their answer never changes in a round.
void near_callback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    const PhysicsObject* a = object_of(static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject));
    const PhysicsObject* b = object_of(static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject));
    if (a && b && (a->is_area() || b->is_area()) && settled(*a) && settled(*b)) {
        const uint64_t step = static_cast<StepDispatcher&>(dispatcher).step;
        // The pair's spare word holds the step of its last test (0 for a new pair).
        const auto tested = uint64_t(reinterpret_cast<uintptr_t>(pair.m_internalInfo1));
        if (tested != 0 && std::max(a->placed_step(), b->placed_step()) < tested) return;
        pair.m_internalInfo1 = reinterpret_cast<void*>(uintptr_t(step));
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Bullet's pools of contact manifolds and pair tests: a furnished table makes a few hundred of each, and
// a pool is written through in full when it is made (megabytes of fresh pages for every world). A full
// pool hands out heap blocks instead, which behave the same.
btDefaultCollisionConstructionInfo pool_sizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
}

}  // namespace

bool QueryFilter::excludes(const PhysicsObject* object) const {
    return std::find(exclude.begin(), exclude.end(), object) != exclude.end();
}

PhysicsWorld::PhysicsWorld()
    : config_(std::make_unique<btDefaultCollisionConfiguration>(pool_sizes())),
      dispatcher_(std::make_unique<StepDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get())),
      filter_(std::make_unique<LayerFilter>()),
      compound_pair_(std::make_unique<btCompoundCollisionAlgorithm::CreateFunc>()),
      sphere_box_(std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>()),
      box_sphere_(std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>()) {
    // Stateless rule functions; every world uses the same combine rule.
    gCalculateCombinedFrictionCallback = &friction_rule;
    gCalculateCombinedRestitutionCallback = &bounce_rule;
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    // Most bodies hold a single shape set off their origin (the centre of mass): those skip the compound
    // walk altogether. Two compounds of several shapes get the plain compound test, which beats the
    // tree-against-tree one for bodies of a few shapes.
    offset_pairs_ = std::make_unique<phys::OffsetShapePairs>(*dispatcher_, compound_pair_.get());
    // Balls and loose pieces on boxes: the closed-form sphere test instead of the general convex one.
    box_sphere_->m_swapped = true;
    dispatcher_->registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, sphere_box_.get());
    dispatcher_->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, box_sphere_.get());
    // Bodies that do not move keep their bounds; whoever moves one by code updates them.
    world_->setForceUpdateAllAabbs(false);
    // The solver stops iterating once its corrections have become negligible.
    world_->getSolverInfo().m_leastSquaresResidualThreshold = 1e-4f;

    dispatcher_->setNearCallback(&near_callback);

    world_->setGravity(to_bt(gravity_));
}

PhysicsWorld::~PhysicsWorld() {
    // Objects may outlive the world: detach them quietly.
    for (PhysicsObject* o : order_) {
        remove_bt(*o);
        o->world_ = nullptr;
        o->id_ = 0;
    }
    order_.clear();
    by_id_.clear();
}

bool PhysicsWorld::set_gravity(const Vec3& g) {
    if (!finite(g)) return false;
    gravity_ = g;
    world_->setGravity(to_bt(g));
    for (PhysicsObject* o : order_)
        if (!o->is_area()) static_cast<PhysicsBody*>(o)->update_gravity();
    return true;
}

void PhysicsWorld::add(PhysicsObject& object) {
    if (object.world_ == this) return;
    if (object.world_) object.world_->remove(object);
    object.world_ = this;
    object.id_ = next_id_++;
    order_.push_back(&object);
    by_id_[object.id_] = &object;
    insert_bt(object);
    if (!object.is_area()) static_cast<PhysicsBody&>(object).reset_interpolation();
}

void PhysicsWorld::remove(PhysicsObject& object) {
    if (object.world_ != this) return;
    uint64_t id = object.id_;
    remove_bt(object);
    order_.erase(std::find(order_.begin(), order_.end(), &object));
    by_id_.erase(id);
    object.world_ = nullptr;
    object.id_ = 0;
    if (object.is_area()) static_cast<PhysicsArea&>(object).overlaps_.clear();
    if (!object.is_area()) static_cast<PhysicsBody&>(object).contacts_.clear();
    for (PhysicsObject* o : order_) {
        if (o->is_area()) continue;
        auto& list = static_cast<PhysicsBody*>(o)->contacts_;
        std::erase_if(list, [&](const ContactPoint& c) { return c.other == &object; });
    }
    // Watchers drop it silently: a report now would run game code in the middle of a tree change
    // (or of the tree's teardown), and a later one would name a node that may be gone.
    forget_pairs_of(id);
    for (PhysicsObject* o : order_)
        if (o->is_area()) std::erase(static_cast<PhysicsArea*>(o)->overlaps_, &object);
}

bool PhysicsWorld::contains(const PhysicsObject& object) const {
    return object.world_ == this;
}

PhysicsObject* PhysicsWorld::find(uint64_t id) const {
    auto it = by_id_.find(id);
    return it == by_id_.end() ? nullptr : it->second;
}

void PhysicsWorld::insert_bt(PhysicsObject& object) {
    const int group = btBroadphaseProxy::DefaultFilter, mask = btBroadphaseProxy::AllFilter;
    if (object.is_area()) {
        world_->addCollisionObject(object.bt(), group, mask);
        return;
    }
    auto& body = static_cast<PhysicsBody&>(object);
    world_->addRigidBody(body.rigid(), group, mask);
    body.update_gravity();
}

void PhysicsWorld::remove_bt(PhysicsObject& object) {
    if (object.is_area())
        world_->removeCollisionObject(object.bt());
    else
        world_->removeRigidBody(static_cast<PhysicsBody&>(object).rigid());
}

void PhysicsWorld::reinsert(PhysicsObject& object) {
    remove_bt(object);
    insert_bt(object);
    // A sleeping body would not notice what its new layers let it meet (or fall through).
    if (!object.is_area() && static_cast<PhysicsBody&>(object).mode() == BodyMode::Dynamic)
        object.bt()->activate(true);
}

void PhysicsWorld::forget_pairs_of(uint64_t id) {
    std::erase_if(touching_, [&](const auto& p) { return p.first == id || p.second == id; });
}

void PhysicsWorld::step(float dt) {
    if (!finite(dt) || dt <= 0.0f) return;
    for (PhysicsObject* o : order_)
        if (!o->is_area()) static_cast<PhysicsBody*>(o)->before_step(dt);
    static_cast<StepDispatcher&>(*dispatcher_).step = steps_ + 1;
    world_->stepSimulation(dt, 0, dt);
    for (PhysicsObject* o : order_)
        if (!o->is_area()) static_cast<PhysicsBody*>(o)->after_step();
    ++steps_;
    collect_pairs();
}

void PhysicsWorld::collect_pairs() {
    for (PhysicsObject* o : order_)
        if (!o->is_area()) static_cast<PhysicsBody*>(o)->contacts_.clear();

    std::vector<std::pair<uint64_t, uint64_t>>& now = touching_next_;
    now.clear();
    int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        PhysicsObject* a = object_of(m->getBody0());
        PhysicsObject* b = object_of(m->getBody1());
        if (!a || !b || a->world_ != this || b->world_ != this) continue;
        bool bodies = !a->is_area() && !b->is_area();
        bool touching = false;
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            if (bodies ? p.getDistance() > BODY_TOUCH_GAP : p.getDistance() > -AREA_MIN_DEPTH) continue;
            touching = true;
            if (!bodies) break;
            auto report = [&](PhysicsObject* self, PhysicsObject* other, bool self_is_a) {
                auto& body = static_cast<PhysicsBody&>(*self);
                if (!body.reports_contacts() || int(body.contacts_.size()) >= body.max_contacts_reported())
                    return;
                ContactPoint c;
                c.other = other;
                c.collider = other->owner();
                c.position = phys::from_bt(self_is_a ? p.getPositionWorldOnA() : p.getPositionWorldOnB());
                Vec3 nb = phys::from_bt(p.m_normalWorldOnB);  // points from B toward A
                c.normal = self_is_a ? nb : -nb;
                c.impulse = p.getAppliedImpulse();
                c.depth = -p.getDistance();
                body.contacts_.push_back(c);
            };
            report(a, b, true);
            report(b, a, false);
        }
        if (touching) now.emplace_back(std::min(a->id_, b->id_), std::max(a->id_, b->id_));
    }
    std::sort(now.begin(), now.end());
    now.erase(std::unique(now.begin(), now.end()), now.end());

    // New and ended pairs, found by comparing with the previous step.
    size_t i = 0, j = 0;
    while (i < now.size() || j < touching_.size()) {
        if (j == touching_.size() || (i < now.size() && now[i] < touching_[j])) {
            reports_.push_back({now[i].first, now[i].second, true});
            ++i;
        } else if (i == now.size() || touching_[j] < now[i]) {
            reports_.push_back({touching_[j].first, touching_[j].second, false});
            ++j;
        } else {
            ++i;
            ++j;
        }
    }
    touching_.swap(now);
}

void PhysicsWorld::flush_reports() {
    std::vector<Report> reports;
    reports.swap(reports_);
    // Tell `self` about `other`; the area and visibility rules decide who hears of what.
    auto deliver = [this](uint64_t self_id, uint64_t other_id, bool began) {
        PhysicsObject* self = find(self_id);
        PhysicsObject* other = find(other_id);
        if (!self || !other) return;
        if (self->is_area()) {
            auto& area = static_cast<PhysicsArea&>(*self);
            if (!area.monitoring()) return;
            if (other->is_area() && !static_cast<PhysicsArea&>(*other).monitorable()) return;
            auto it = std::find(area.overlaps_.begin(), area.overlaps_.end(), other);
            if (began == (it != area.overlaps_.end())) return;  // already known
            if (began)
                area.overlaps_.push_back(other);
            else
                area.overlaps_.erase(it);
        } else {
            if (other->is_area()) return;  // bodies do not hear of areas
            if (!static_cast<PhysicsBody&>(*self).reports_contacts()) return;
        }
        if (self->listener_) self->listener_(*other, began);
    };
    for (const Report& r : reports) {
        deliver(r.a, r.b, r.began);
        deliver(r.b, r.a, r.began);
    }
}

}  // namespace eng
