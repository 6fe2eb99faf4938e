// DistanceCuller: switches objects on while they lie within a distance of a point along world z,
// and off beyond it, as a pass over every object each frame would, but looking only at the
// objects near the point and at those switched on. It keeps the objects sorted by z: one that
// is switched off does not move (nothing runs on it), so its z stays where it was filed; one that
// is on is looked at every pass and filed again where it stands when it goes off.
//
// The caller says how many objects its source holds; when that changes (an object destroyed, a
// zombie added at start), and every kFullPassEvery passes in any case, the list is taken again and
// every object looked at once, as the plain pass does.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class DistanceCuller {
public:
    static constexpr int kFullPassEvery = 120;
    // Calls `each` with every object of the source, in order.
    using Source = std::function<void(const std::function<void(zw::SceneObject&)>& each)>;

    // One pass: objects with |z - centre| < distance on, the others off. `sourceSize` is the
    // source's object count now.
    void pass(std::size_t sourceSize, const Source& source, float centre, float distance);

    std::size_t filed() const { return entries_.size(); }
    // Objects looked at by the last pass (all of them in a full pass).
    std::size_t lookedAt() const { return lookedAt_; }

private:
    struct Entry {
        float z;
        zw::Ref<zw::SceneObject> object;
        bool on;
    };
    void refile(const Source& source, float centre, float distance);

    std::vector<Entry> entries_;      // by z
    std::vector<std::uint32_t> on_;   // entries switched on
    std::vector<std::uint32_t> scratch_;
    std::size_t sourceSize_ = SIZE_MAX;
    int sinceFull_ = 0;
    bool unsorted_ = false;
    std::size_t lookedAt_ = 0;
};
