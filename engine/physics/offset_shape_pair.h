// Contact tests for bodies whose compound holds a single shape (a box moved off the centre of mass, a
// table top below its origin): that shape is tested directly, as the compound path would, without
// walking a compound tree (or two) on every step. Compounds of several shapes keep Bullet's own path.
#pragma once

#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>

#include <vector>

class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionShape;
class btCompoundShape;

namespace eng::phys {

// The pair test for one lone-shape compound (or two) and any other shape. The contacts, their order
// and when the contact cache is dropped follow Bullet's compound test step by step, so a world gives
// the same results with or without it.
class OffsetShapePair : public btActivatingCollisionAlgorithm {
  public:
    OffsetShapePair(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                    const btCollisionObjectWrapper* body1);
    ~OffsetShapePair() override;

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* out) override;
    // Only continuous-dispatch worlds ask this; a discrete world never does.
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return btScalar(1);
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override;

    // True for a compound of exactly one shape.
    static bool lone(const btCollisionShape* shape);
    // Whether a pair gets this test rather than Bullet's compound one.
    static bool handles(const btCollisionShape* shape0, const btCollisionShape* shape1);

  private:
    void drop_child();

    btCollisionAlgorithm* child_ = nullptr;
    btManifoldArray manifolds_;  // kept, so refreshing the contacts allocates nothing
    int revision0_ = -1;
    int revision1_ = -1;
};

// Installs the test for every pair type that holds a compound. Pairs it does not handle go to the
// configuration's test, or to `compound_pair` (when given) for two compounds. Must outlive the
// dispatcher's use.
class OffsetShapePairs {
  public:
    explicit OffsetShapePairs(btCollisionDispatcher& dispatcher,
                              btCollisionAlgorithmCreateFunc* compound_pair = nullptr);
    ~OffsetShapePairs();
    OffsetShapePairs(const OffsetShapePairs&) = delete;
    OffsetShapePairs& operator=(const OffsetShapePairs&) = delete;

  private:
    struct Create : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithmCreateFunc* fallback = nullptr;
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;
    };
    // One entry per (type 0, type 1) pair that involves a compound; sized once, so entries stay put.
    std::vector<Create> entries_;
};

}  // namespace eng::phys
