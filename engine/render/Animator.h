// Animator: simple procedural motion of named children, e.g. a zombie's legs swinging and its
// body bobbing as it shambles. Switching the component off freezes the children where they are
// (a rag doll then takes over from that pose).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace zw {

class MeshRenderer;
class SceneObject;

enum class AnimatorMotion : std::int32_t {
    Swing = 0, // turns back and forth about `axis` by ± amplitude degrees
    Bob = 1,   // moves back and forth along `axis` by ± amplitude units
    Spin = 2,  // turns steadily about `axis`, `frequency` turns per second
};

enum class AnimatorCulling : std::int32_t {
    AlwaysAnimate = 0,    // moves its children every frame
    BasedOnRenderers = 1, // only while a camera saw one of its mesh renderers in the last frame:
                          // for motion nothing else depends on (a shamble, a sway). With
                          // nothing drawn (a headless run) it holds the rest pose.
};

struct AnimatorChannel {
    std::string child;                       // path below the animator's object: "LegL", "Body/Head"
    AnimatorMotion motion = AnimatorMotion::Swing;
    Vec3 axis{1, 0, 0};                      // in the child's parent's space
    float amplitude = 30;                    // degrees (Swing) or units (Bob)
    float frequency = 1;                     // cycles per second
    float phase = 0;                         // fraction of a cycle, so two legs can alternate
    void reflect(Reflect& r);
};

class Animator : public Component {
    ZW_COMPONENT(Animator)
public:
    std::vector<AnimatorChannel> channels;
    float speed = 1; // multiplies time; 0 holds the pose
    AnimatorCulling cullingMode = AnimatorCulling::AlwaysAnimate;

    float time() const { return time_; }
    // Moves the children to the pose at time `t` (onUpdate does this as game time passes).
    void apply(float t);

    void onStart() override;
    void onUpdate() override;
    void reflect(Reflect& r) override;

private:
    struct Target {
        Ref<SceneObject> object;
        Vec3 restPosition;
        Quat restRotation;
    };
    void resolve();
    bool inView() const;
    std::vector<Target> targets_;
    std::vector<Ref<MeshRenderer>> renderers_; // below the animator, for BasedOnRenderers
    std::vector<int> channelTarget_; // per channel: index into targets_, -1 when missing
    std::vector<Vec3> scratchPositions_;
    std::vector<Quat> scratchRotations_;
    bool resolved_ = false;
    float time_ = 0;
};

} // namespace zw
