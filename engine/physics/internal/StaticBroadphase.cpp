#include "engine/physics/internal/StaticBroadphase.h"

#include <algorithm>
#include <cassert>
#include <new>
#include <utility>

namespace zw::detail {

namespace {

// A batch at least this large (and at least an eighth of the standing tree) rebuilds the tree
// instead of inserting leaf by leaf: one rebuild costs N log N, so the rebuilds stay a small
// share of what the batches they serve would cost.
constexpr std::size_t kRebuildBatch = 32;
// Leaves per group where the rebuild switches from splitting to pairing nearest neighbours;
// the pairing is cubic in the group, so small groups keep a rebuild of 20,000 leaves in
// milliseconds.
constexpr int kRebuildGroup = 16;

// Bullet's own list of proxies per stage: doubly linked through links[0] (previous) and
// links[1] (next).
void listAppend(btDbvtProxy* item, btDbvtProxy*& list) {
    item->links[0] = nullptr;
    item->links[1] = list;
    if (list) list->links[0] = item;
    list = item;
}

// Nodes are allocated the way btDbvt allocates its own, so its remove(), clear() and rebuilds
// free them as theirs.
btDbvtNode* newNode() { return new (btAlignedAlloc(sizeof(btDbvtNode), 16)) btDbvtNode(); }

// Puts a leaf beside the whole tree under a new root, in constant time. The tree this builds
// is a chain; it is only ever built to be rebuilt at once.
void attachAtRoot(btDbvt& tree, btDbvtNode* leaf) {
    ++tree.m_leaves;
    if (!tree.m_root) {
        tree.m_root = leaf;
        return;
    }
    btDbvtNode* top = newNode();
    top->parent = nullptr;
    top->childs[0] = tree.m_root;
    top->childs[1] = leaf;
    Merge(tree.m_root->volume, leaf->volume, top->volume);
    tree.m_root->parent = top;
    leaf->parent = top;
    tree.m_root = top;
}

btDbvtNode* newLeaf(btDbvtProxy* proxy) {
    btDbvtNode* leaf = newNode();
    leaf->volume = btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax);
    leaf->parent = nullptr;
    leaf->data = proxy;
    leaf->childs[1] = nullptr; // marks it a leaf; `data` shares its place with childs[0]
    return leaf;
}

// Pairs a newly filed static with the moving things it overlaps. Other statics are passed
// over before the pair cache (and so the pair filter) ever sees them.
struct PairWithMoving final : btDbvt::ICollide {
    StaticBroadphase* broadphase = nullptr;
    const StaticBroadphase::IsStatic* isStatic = nullptr;
    btDbvtProxy* proxy = nullptr;
    void Process(const btDbvtNode* leaf) override {
        auto* other = static_cast<btDbvtProxy*>(leaf->data);
        if (other == proxy) return;
        const auto* object = static_cast<const btCollisionObject*>(other->m_clientObject);
        if (object && (*isStatic)(*object)) return;
        btDbvtProxy* first = proxy;
        btDbvtProxy* second = other;
        if (first->m_uniqueId > second->m_uniqueId) std::swap(first, second); // Bullet's own order
        broadphase->m_paircache->addOverlappingPair(first, second);
        ++broadphase->m_newpairs;
    }
};

} // namespace

StaticBroadphase::StaticBroadphase(IsStatic isStatic) : isStatic_(std::move(isStatic)) {
    assert(isStatic_ && "StaticBroadphase needs a way to tell static colliders");
}

StaticBroadphase::~StaticBroadphase() {
    for (btDbvtProxy* proxy : waiting_) btAlignedFree(proxy);
}

btBroadphaseProxy* StaticBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                                 void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                                 btDispatcher* dispatcher) {
    const auto* object = static_cast<const btCollisionObject*>(userPtr);
    if (!object || !isStatic_(*object)) {
        fileWaitingStatics(); // the new object must meet them
        return btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup,
                                             collisionFilterMask, dispatcher);
    }
    auto* proxy = new (btAlignedAlloc(sizeof(btDbvtProxy), 16))
        btDbvtProxy(aabbMin, aabbMax, userPtr, collisionFilterGroup, collisionFilterMask);
    proxy->m_uniqueId = ++m_gid;
    proxy->stage = STAGECOUNT;
    proxy->leaf = nullptr;
    waiting_.push_back(proxy);
    return proxy;
}

void StaticBroadphase::destroyProxy(btBroadphaseProxy* absProxy, btDispatcher* dispatcher) {
    auto* proxy = static_cast<btDbvtProxy*>(absProxy);
    if (!proxy->leaf) {
        // Still waiting: in no tree and in no pair.
        auto it = std::find(waiting_.begin(), waiting_.end(), proxy);
        assert(it != waiting_.end() && "a proxy without a leaf must be a waiting static");
        waiting_.erase(it);
        btAlignedFree(proxy);
        return;
    }
    btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

void StaticBroadphase::setAabb(btBroadphaseProxy* absProxy, const btVector3& aabbMin, const btVector3& aabbMax,
                               btDispatcher* dispatcher) {
    auto* proxy = static_cast<btDbvtProxy*>(absProxy);
    if (!proxy->leaf) { // filed with its new bounds when its turn comes
        proxy->m_aabbMin = aabbMin;
        proxy->m_aabbMax = aabbMax;
        return;
    }
    fileWaitingStatics();
    btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
}

void StaticBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                               const btVector3& aabbMin, const btVector3& aabbMax) {
    fileWaitingStatics();
    btDbvtBroadphase::rayTest(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
}

void StaticBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) {
    fileWaitingStatics();
    btDbvtBroadphase::aabbTest(aabbMin, aabbMax, callback);
}

void StaticBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    fileWaitingStatics();
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
}

void StaticBroadphase::fileWaitingStatics() {
    if (waiting_.empty()) return;
    btDbvt& standing = m_sets[FIXED_SET];
    const bool rebuild = waiting_.size() >= kRebuildBatch &&
                         waiting_.size() * 8 >= static_cast<std::size_t>(standing.m_leaves);
    for (btDbvtProxy* proxy : waiting_) {
        if (rebuild) {
            proxy->leaf = newLeaf(proxy);
            attachAtRoot(standing, proxy->leaf);
        } else {
            proxy->leaf = standing.insert(btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax), proxy);
        }
        listAppend(proxy, m_stageRoots[STAGECOUNT]);
    }
    if (rebuild) standing.optimizeTopDown(kRebuildGroup);

    btDbvt& moving = m_sets[DYNAMIC_SET];
    PairWithMoving pairs;
    pairs.broadphase = this;
    pairs.isStatic = &isStatic_;
    for (btDbvtProxy* proxy : waiting_) {
        pairs.proxy = proxy;
        moving.collideTV(moving.m_root, proxy->leaf->volume, pairs);
    }
    waiting_.clear();
}

} // namespace zw::detail
