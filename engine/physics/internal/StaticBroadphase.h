// The broadphase of the PhysicsWorld: Bullet's two-tree broadphase, with static colliders filed
// straight into its tree of things that stand still.
//
// Bullet files every new object in the tree of moving things and checks it against everything
// it overlaps, then moves it to the standing tree a couple of steps later. For statics that is
// wasted twice over: statics never pair with statics, and inserting many overlapping boxes one
// by one builds a tree as deep as the pile. N statics in one place then cost N² in both. Here a
// new static waits until the broadphase is next used, is then checked against the moving tree
// only, and a large batch is filed by rebuilding the standing tree in one go (N log N).
#pragma once

#include <btBulletCollisionCommon.h>

#include <functional>
#include <vector>

namespace zw::detail {

class StaticBroadphase final : public btDbvtBroadphase {
public:
    // Whether an object is a static collider: it never moves under physics and never pairs
    // with another static.
    using IsStatic = std::function<bool(const btCollisionObject& object)>;
    explicit StaticBroadphase(IsStatic isStatic);
    ~StaticBroadphase() override;

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                   int collisionFilterGroup, int collisionFilterMask, btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                 const btVector3& aabbMin = btVector3(0, 0, 0), const btVector3& aabbMax = btVector3(0, 0, 0)) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;

    // Files the statics created since the last use. Every entry point above calls it first, so
    // nothing ever looks at a tree that lacks them.
    void fileWaitingStatics();

private:
    IsStatic isStatic_;
    std::vector<btDbvtProxy*> waiting_; // created, in no tree yet (leaf null)
};

} // namespace zw::detail
