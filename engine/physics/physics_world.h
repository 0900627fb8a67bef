// The simulated world: Bullet's discrete dynamics world stepped at a fixed rate, with the game's
// layer rule, hand-applied damping, contact and overlap reports, queries and a guard against bad values.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/physics/physics_query.h"

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
struct btOverlapFilterCallback;
struct btCollisionAlgorithmCreateFunc;

namespace eng {

namespace phys {
class OffsetShapePairs;
}

class PhysicsObject;
class PhysicsBody;
class PhysicsArea;

class PhysicsWorld {
  public:
    static constexpr float DEFAULT_STEP = 1.0f / 60.0f;

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vec3 gravity() const { return gravity_; }
    bool set_gravity(const Vec3& g);

    // The world does not own its objects; an object leaves the world when it is destroyed. Leaving
    // gives no exit reports: areas and bodies that touched it just forget it.
    void add(PhysicsObject& object);
    void remove(PhysicsObject& object);
    bool contains(const PhysicsObject& object) const;
    PhysicsObject* find(uint64_t id) const;
    int object_count() const { return int(order_.size()); }

    // One fixed step. Reports are queued until flush_reports().
    void step(float dt = DEFAULT_STEP);
    uint64_t step_count() const { return steps_; }
    // Delivers the queued enter/exit reports to each object's listener, in a fixed order. An
    // object removed by a listener receives nothing more and is reported to nobody.
    void flush_reports();

    // Drawn motion smoothing for every body; when off, drawn transforms equal physics transforms.
    bool interpolation_enabled() const { return interpolation_; }
    void set_interpolation_enabled(bool on) { interpolation_ = on; }

    RayHit ray_cast(const RayQuery& query) const;
    std::vector<OverlapHit> overlap_sphere(const OverlapQuery& query) const;
    std::vector<OverlapHit> overlap_point(const Vec3& point, const QueryFilter& filter,
                                          int max_results = 32) const;

    btDiscreteDynamicsWorld& bt() { return *world_; }

  private:
    friend class PhysicsObject;
    void reinsert(PhysicsObject& object);
    void insert_bt(PhysicsObject& object);
    void remove_bt(PhysicsObject& object);
    void collect_pairs();
    void forget_pairs_of(uint64_t id);
    friend class PhysicsArea;

    struct Report {
        uint64_t a = 0;
        uint64_t b = 0;
        bool began = true;
    };

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> compound_pair_;
    std::unique_ptr<phys::OffsetShapePairs> offset_pairs_;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> sphere_box_;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> box_sphere_;
    Vec3 gravity_{0.0f, -9.8f, 0.0f};
    std::vector<PhysicsObject*> order_;
    std::unordered_map<uint64_t, PhysicsObject*> by_id_;
    uint64_t next_id_ = 1;
    uint64_t steps_ = 0;
    bool interpolation_ = true;
    std::vector<std::pair<uint64_t, uint64_t>> touching_;       // sorted (low id, high id)
    std::vector<std::pair<uint64_t, uint64_t>> touching_next_;  // the step's list while it is built
    std::vector<Report> reports_;
};

}  // namespace eng
