/*
 * Makes the render components known to a type registry, so that a scene file can name them, and
 * teaches the asset system to turn a mesh or material path into an object. The components go into
 * the registry passed in, while the two loaders go into the table Assets shares, whichever
 * registry was given. A mesh path is tried as a built-in shape first and read as a file after
 * that.
 */
#include "engine/render/register.h"

#include <filesystem>

#include "engine/core/Asset.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Animator.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"

namespace zw {

void registerRenderTypes(TypeRegistry& registry) {
    registry.add<MeshRenderer>();
    registry.add<Camera>();
    registry.add<Light>();
    registry.add<RenderSettings>();
    registry.add<ParticleEffect>();
    registry.add<Animator>();
    registry.add<BlobShadow>();

    // "mesh": a built-in name ("cube") or a mesh file ("meshes/road_03", .json added; where only
    // its binary form is there, as in the browser's packages, the .zwm beside it).
    Assets::registerLoader(Mesh::kAssetKind, [](const std::string& fullPath, std::string& error) -> std::shared_ptr<const void> {
        // The loader gets a full path, so the root and one separator come off before the built-in
        // names are tried: with root "data", "data/cube" asks for "cube". The size test leaves at
        // least one character to ask for.
        const std::string& root = Assets::root();
        if (fullPath.size() > root.size() + 1 && fullPath.compare(0, root.size(), root) == 0) {
            if (auto p = Mesh::primitive(std::string_view(fullPath).substr(root.size() + 1))) return p;
        }
        std::string file = fullPath;
        // The search starts after the last slash, so a dot in a folder name does not count as an
        // extension.
        if (file.find('.', file.find_last_of('/') + 1) == std::string::npos) {
            std::error_code ec;
            // The .zwm is picked when it alone exists. With neither file there, the path still
            // ends in .json, and that is the name the load is tried with.
            file += std::filesystem::exists(file + ".json", ec) || !std::filesystem::exists(file + ".zwm", ec) ? ".json" : ".zwm";
        }
        return Mesh::load(file, error);
    });
    Assets::registerLoader(Material::kAssetKind, [](const std::string& fullPath, std::string& error) -> std::shared_ptr<const void> {
        return Material::load(fullPath, Assets::root(), error);
    });
}

void registerRenderTypes() { registerRenderTypes(TypeRegistry::global()); }

} // namespace zw
