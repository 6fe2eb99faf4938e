/*
 * Builds the game's world by adding the engine's systems to one World and wiring those that need
 * each other. The constructor keeps a pointer to most systems as it adds them, and later steps use
 * these: the UI reads input through a bridge, and the renderer's ground probe casts rays through
 * the physics. Headless runs get null sound and rendering in place of real devices. Failures don't
 * throw here; they leave a message that ok() reports.
 */
#include "engine/app/WorldAssembly.h"

#include <filesystem>

#include "engine/app/NoticeDisplay.h"
#include "engine/app/UiBridge.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/register.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/register.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/register.h"
#include "engine/sound/NullSoundBackend.h"
#include "engine/sound/SoundSystem.h"
#include "engine/sound/register.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/register.h"

namespace zw {

void registerEngineTypes(TypeRegistry& r) {
    registerSceneTypes(r);
    registerPhysicsTypes(r);
    registerRenderTypes(r);
    registerUiTypes(r);
    registerSoundTypes(r);
}

GameWorld::GameWorld(WorldOptions o) {
    input_ = &world_.addSystem<Input>(o.input ? std::move(o.input) : std::make_unique<NullInputBackend>());
    world_.addSystem<NoticeDisplay>();
    uiSource_ = std::make_unique<InputUiSource>(*input_);
    ui_ = &world_.addSystem<UiSystem>(uiSource_.get());
    ui_->setScreenSize({static_cast<float>(o.width), static_cast<float>(o.height)});

    physics_ = &world_.addSystem<PhysicsWorld>();
    // With an empty assetsDir the path would be "/physics.json", at the root of the file system,
    // so that case is skipped.
    if (const std::string matrix = o.assetsDir + "/physics.json"; !o.assetsDir.empty() && std::filesystem::exists(matrix))
        physics_->loadSettings(matrix, &error_);

    if (o.headless) {
        sound_ = &world_.addSystem<SoundSystem>(std::make_unique<NullSoundBackend>());
    } else {
        std::string why;
        auto device = SoundSystem::openDevice(&why);
        // Missing sound is only logged: error_ stays untouched, so ok() can still be true.
        if (!why.empty()) log("Sound is off: no audio device was found (" + why + ")");
        sound_ = &world_.addSystem<SoundSystem>(std::move(device));
    }

    if (o.headless) {
        render_ = &world_.addSystem<RenderSystem>(std::make_unique<NullRenderer>());
    } else {
        auto gl = std::make_unique<GlRenderer>(o.width, o.height);
        // The first failure wins: if the collision matrix already set error_, its message stays
        // and rendererFailed_ remains false.
        if (!gl->ok() && error_.empty()) {
            error_ = "the renderer cannot start: " + gl->error();
            rendererFailed_ = true;
        }
        render_ = &world_.addSystem<RenderSystem>(std::move(gl));
    }
    render_->setRenderScale(o.renderScale);
    // Shadows and dust find the ground through the physics, skipping the caster's own body.
    render_->setGroundProbe([physics = physics_](const SceneObject& caster, const Vec3& from, float maxDistance,
                                                 GroundHit& out) {
        RaycastHit hit;
        // A miss returns before `out` is written, so the caller must check the result.
        if (!physics->raycast(from, Vec3{0, -1, 0}, maxDistance, &hit, kAllLayers, false,
                              caster.getInParent<RigidBody>()))
            return false;
        out.point = hit.point;
        out.normal = hit.normal;
        return true;
    });

    scenes_ = &world_.addSystem<SceneManager>(o.assetsDir);
    scenes_->setBlockingBackgroundLoads(o.headless);
}

// Defined here because destroying uiSource_ needs the complete InputUiSource, which the header
// only forward-declares.
GameWorld::~GameWorld() = default;

void GameWorld::resize(int width, int height) {
    render_->resize(width, height);
    ui_->setScreenSize({static_cast<float>(width), static_cast<float>(height)});
}

} // namespace zw
