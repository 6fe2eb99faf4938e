#include "game/race/DistanceCuller.h"

#include <algorithm>
#include <cmath>

void DistanceCuller::refile(const Source& source, float centre, float distance) {
    entries_.clear();
    on_.clear();
    source([&](zw::SceneObject& o) {
        const float z = o.transform().position().z;
        const bool on = std::fabs(z - centre) < distance;
        o.setActive(on);
        entries_.push_back({z, zw::Ref<zw::SceneObject>(o), on});
    });
    std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.z < b.z; });
    for (std::uint32_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].on) on_.push_back(i);
    unsorted_ = false;
    lookedAt_ = entries_.size();
}

void DistanceCuller::pass(std::size_t sourceSize, const Source& source, float centre, float distance) {
    if (sourceSize != sourceSize_ || ++sinceFull_ >= kFullPassEvery) {
        sourceSize_ = sourceSize;
        sinceFull_ = 0;
        refile(source, centre, distance);
        return;
    }
    lookedAt_ = 0;
    // What is on: still near? Gone (destroyed) objects drop out.
    scratch_.clear();
    for (std::uint32_t i : on_) {
        Entry& e = entries_[i];
        zw::SceneObject* o = e.object.get();
        ++lookedAt_;
        if (!o) {
            e.on = false;
            continue;
        }
        const float z = o->transform().position().z;
        if (std::fabs(z - centre) < distance) {
            o->setActive(true);
            e.z = z;
            scratch_.push_back(i);
            continue;
        }
        o->setActive(false);
        e.on = false;
        if (z != e.z) {
            e.z = z; // filed again where it stopped
            unsorted_ = true;
        }
    }
    on_.swap(scratch_);
    if (unsorted_) {
        // Indices move with the sort: the ones on are found again by their flag.
        std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.z < b.z; });
        on_.clear();
        for (std::uint32_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].on) on_.push_back(i);
        unsorted_ = false;
    }
    // What is off but has come near: only the stretch of the list within the distance. The
    // window is a little wider than the test, so an object exactly at the edge is not missed.
    const auto from = std::lower_bound(entries_.begin(), entries_.end(), centre - distance,
                                       [](const Entry& e, float z) { return e.z < z; });
    for (auto it = from; it != entries_.end() && it->z <= centre + distance; ++it) {
        if (it->on) continue;
        ++lookedAt_;
        if (!(std::fabs(it->z - centre) < distance)) continue;
        zw::SceneObject* o = it->object.get();
        if (!o) continue;
        o->setActive(true);
        it->on = true;
        on_.push_back(static_cast<std::uint32_t>(it - entries_.begin()));
    }
}
