/*
 * Records the driven car's pose every late update and moves a copy of its look along the kept run
 * at the same race time. onStart loads the kept run; the frame in which the car gains control
 * starts the clock at 0 and builds the copy. From then on each frame is first recorded, then
 * shown. Once the race shows its result, finish settles which run is kept and the component does
 * nothing more.
 */
#include "game/race/GhostCar.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneManager.h"
#include "game/profile/GameSettings.h"
#include "game/race/hud/DrivenCar.h"

namespace {

// Whether anything below `o` (itself included) is drawn: only those branches join the ghost.
bool drawsSomething(const zw::SceneObject& o) {
    // An inactive branch counts as undrawn even if it holds renderers, so parts switched off on
    // the car are left out of the ghost.
    if (!o.activeSelf()) return false;
    if (o.get<zw::MeshRenderer>()) return true;
    for (std::size_t i = 0; i < o.transform().childCount(); ++i)
        if (drawsSomething(o.transform().child(i).object())) return true;
    return false;
}

} // namespace

GhostFrame GhostCar::poseAt(const GhostRun& run, float t) {
    if (run.frames.empty()) return {};
    // The last frame at or before t, found by halving: a long race has many thousand.
    std::size_t lo = 0, hi = run.frames.size();
    // The answer stays in [lo, hi). With frame times 0, 1, 2, 3 and t = 2.5, mid 2 moves lo to 2,
    // mid 3 moves hi to 3, and frame 2 is found; the blend below is then 0.5.
    while (hi - lo > 1) {
        const std::size_t mid = (lo + hi) / 2;
        (run.frames[mid].time <= t ? lo : hi) = mid;
    }
    const GhostFrame& a = run.frames[lo];
    // Times before the first frame hold the first pose, and times past the end hold the last.
    if (lo + 1 >= run.frames.size() || t <= a.time) return a;
    const GhostFrame& b = run.frames[lo + 1];
    // Two frames may carry the same time, as when a frame's delta is 0; the test on the span
    // avoids dividing by it.
    const float span = b.time - a.time;
    const float f = span > 0 ? (t - a.time) / span : 0;
    return {t, zw::Vec3::lerp(a.position, b.position, f), zw::Quat::slerp(a.rotation, b.rotation, f),
            a.steer + (b.steer - a.steer) * f};
}

void GhostCar::onStart() {
    if (RaceControl* rc = hud::raceControlOn(raceController)) race_ = rc;
    level_ = levelName;
    if (level_.empty())
        if (auto* scenes = world().system<zw::SceneManager>()) level_ = scenes->activeName();
    recording_ = GhostRun{};
    recording_.level = level_;
    std::string why;
    kept_ = GhostRun::load(level_, &why);
    // No run and no reason means there was nothing to read, which is not worth a log line.
    if (!kept_ && !why.empty())
        zw::log("Ghost of " + level_ + " ignored (" + why + "); the next run's ghost replaces it");
}

void GhostCar::buildGhost(zw::SceneObject& car) {
    zw::SceneObject& root = world().create("Ghost");
    root.setTag("Ghost");
    copyLook(car, root);
    ghost_ = &root;
}

// Copies what hangs below `from`, not `from` itself. Local poses can be taken over unchanged
// because each copy hangs under the copy of its parent.
void GhostCar::copyLook(zw::SceneObject& from, zw::SceneObject& to) {
    for (std::size_t i = 0; i < from.transform().childCount(); ++i) {
        zw::SceneObject& part = from.transform().child(i).object();
        if (!drawsSomething(part)) continue;
        zw::SceneObject& o = world().create(part.name(), &to);
        const zw::Transform& t = part.transform();
        o.transform().setLocalPosition(t.localPosition());
        o.transform().setLocalRotation(t.localRotation());
        o.transform().setLocalScale(t.localScale());
        if (const zw::MeshRenderer* mr = part.get<zw::MeshRenderer>()) {
            auto& copy = o.add<zw::MeshRenderer>();
            copy.mesh = mr->mesh;
            copy.materials = {ghostMaterial ? ghostMaterial : mr->material()};
        }
        if (part.name() == "WheelMeshFL" || part.name() == "WheelMeshFR") frontWheels_.push_back({&o, t.localRotation()});
        copyLook(part, o);
    }
}

void GhostCar::showAt(float t) {
    if (!ghost_ || !kept_) return;
    const GhostFrame f = poseAt(*kept_, t);
    ghost_->transform().setPose(f.position, f.rotation);
    // The turn is applied to the stored rest rotation, not to the current one, so it does not
    // build up from frame to frame.
    for (const Wheel& w : frontWheels_)
        if (w.object) w.object->transform().setLocalRotation(zw::Quat::euler(0, f.steer, 0) * w.rest);
}

void GhostCar::record(zw::SceneObject& car, const CarPhysicsControl& sim, float t) {
    // GhostRun::decode refuses more than kMaxFrames, so a longer race keeps its opening stretch
    // and still gives a readable file.
    if (recording_.frames.size() >= GhostRun::kMaxFrames) return;
    recording_.frames.push_back({t, car.transform().position(), car.transform().rotation(), sim.getSteeringAngleCurrent()});
}

void GhostCar::finish(const RaceControl& race) {
    finished_ = true;
    recording_.money = race.getMoneyEarned();
    recording_.progress = race.percentCompleted;
    // beats is strict, so a run that only equals the kept one in money and progress leaves the old
    // file alone.
    if (recording_.frames.empty() || (kept_ && !recording_.beats(*kept_))) return;
    std::string why;
    if (!recording_.save(&why)) zw::log("Ghost of " + level_ + " not kept (" + why + ")");
}

void GhostCar::onLateUpdate() {
    RaceControl* race = race_.get();
    if (!race || finished_) return;
    // Tested before the car is looked up, so the run is settled even if the car is already gone.
    if (race->getResutlIsShown()) {
        finish(*race);
        return;
    }
    zw::SceneObject* car = race->currentCar.get();
    const CarPhysicsControl* sim = race->drivenCarPhysics();
    if (!car || !sim) return;
    // The race's clock starts when the car is let go, in the recorded run and in this one alike.
    // Counted in frame times from there, so a run driven the same way meets the same times.
    if (!started_) {
        if (!sim->controlIsActive) return;
        started_ = true;
        raceTime_ = 0;
        if (kept_ && showGhost && GameSettings::showGhost) buildGhost(*car);
    } else {
        raceTime_ += world().time().delta;
    }
    const float t = raceTime_;
    record(*car, *sim, t);
    showAt(t);
}

void GhostCar::reflect(zw::Reflect& r) {
    ZW_FIELDS(r, raceController, ghostMaterial, showGhost, levelName);
}
