// GLSL 3.30 sources of the passes: the sky, lit meshes (instanced), ground-lying and camera-facing
// soft quads (blob shadows and particles), and the 2D overlay.
#pragma once

#include <string>

namespace zw::glsl {

// Built with VERTEX_LIT defined or not. Lit per vertex, a surface gets its sky, ground and sun
// light at the corners and only blends them across, which is exact for the flat faces most
// shapes are made of and nearly so for the gently curved ones; the pixels then pay for one
// multiply and the fog. Only highlights need the light worked out per pixel.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec3 iNormal0;
layout(location = 8) in vec3 iNormal1;
layout(location = 9) in vec3 iNormal2;
uniform mat4 uViewProjection;
uniform vec2 uTiling;
uniform int uWorldUv;
uniform vec3 uCameraPosition;
#ifdef VERTEX_LIT
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uGroundAmbient;
out vec3 vLight;
#else
out vec3 vNormal;
#endif
out vec2 vUv;
// From the camera to the point: blends exactly across a triangle, however large, so the fog
// (by its length) stays right on the long ground triangles.
out vec3 vEye;
void main() {
    vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
    vEye = world.xyz - uCameraPosition;
    vec3 normal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
#ifdef VERTEX_LIT
    vec3 n = normalize(normal);
    // Sky light from above, light thrown back by the ground from below.
    vLight = mix(uGroundAmbient, uAmbient, n.y * 0.5 + 0.5) + uLightColor * max(dot(n, -uLightDirection), 0.0);
#else
    vNormal = normal;
#endif
    if (uWorldUv != 0) {
        // Seen from the side the surface faces most; flat faces pick one side for every corner.
        vec3 a = abs(normal);
        vec2 p = (a.y >= a.x && a.y >= a.z) ? world.xz : (a.x >= a.z ? world.zy : world.xy);
        vUv = p * uTiling;
    } else {
        vUv = aUv * uTiling;
    }
    gl_Position = uViewProjection * world;
}
)";

// Built in three variants: TEXTURED or not with VERTEX_LIT (matt surfaces, and highlights too
// far off to tell), and TEXTURED or not with SPECULAR (the light per pixel for the highlight).
inline constexpr const char* kMeshFragment = R"(
#ifdef VERTEX_LIT
in vec3 vLight;
#else
in vec3 vNormal;
#endif
in vec2 vUv;
in vec3 vEye;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uEmissionFromTexture;
uniform sampler2D uTexture;
uniform float uSpecular;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uFogColor;
// The fog's share at a distance d is clamp(d * x + y, 0, 1); (0, 0) without fog.
uniform vec2 uFogLine;
#ifdef VEIL
uniform float uBrightness;
#endif
out vec4 outColor;
void main() {
    vec4 albedo = uColor;
    vec3 emission = uEmission;
#ifdef TEXTURED
    vec4 texel = texture(uTexture, vUv);
    albedo *= texel;
    emission *= mix(vec3(1.0), texel.rgb, uEmissionFromTexture);
#endif
#ifdef VERTEX_LIT
    vec3 c = albedo.rgb * vLight + emission;
#else
    vec3 n = normalize(vNormal);
    vec3 toLight = -uLightDirection;
    float diffuse = max(dot(n, toLight), 0.0);
    vec3 ambient = mix(uGroundAmbient, uAmbient, n.y * 0.5 + 0.5);
    // A small Blinn highlight on the lit side; the power of 32 by squaring, which the software
    // rasteriser does far faster than pow().
    float h = max(dot(n, normalize(toLight - normalize(vEye))), 0.0);
    h *= h; h *= h; h *= h; h *= h; h *= h;
    float highlight = h * uSpecular * step(1e-6, diffuse);
    vec3 c = albedo.rgb * (ambient + uLightColor * diffuse) + uLightColor * highlight + emission;
#endif
    c = mix(c, uFogColor, clamp(length(vEye) * uFogLine.x + uFogLine.y, 0.0, 1.0));
    outColor = vec4(c, albedo.a);
#ifdef VEIL
    outColor.rgb = min(outColor.rgb, vec3(1.0)) * uBrightness;
#endif
}
)";

// The mesh passes by variant: bit 0 samples the base texture, bit 1 works the light out per
// pixel for the sun's highlight (else per vertex, without one).
inline constexpr int kMeshVariants = 4;
inline std::string meshHeader(int variant) {
    return std::string("#version 330 core\n") + (variant & 1 ? "#define TEXTURED\n" : "") +
           (variant & 2 ? "#define SPECULAR\n" : "#define VERTEX_LIT\n");
}
inline std::string meshVertex(int variant) { return meshHeader(variant) + kMeshVertex; }
inline std::string meshFragment(int variant) { return meshHeader(variant) + kMeshFragment; }

// Soft quads in two variants: with BOX defined a ground-lying rounded rectangle (a blob
// shadow), else a round camera-facing puff. Each quad is small beside the fog's depth, so its
// fog is worked out at the corners.
inline constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aGround;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogLine;
out vec2 vUv;
out vec4 vColor;
out float vHeight;
void main() {
    vUv = aUv * 2.0 - 1.0;
    float f = clamp(length(aPosition - uCameraPosition) * uFogLine.x + uFogLine.y, 0.0, 1.0);
    vColor = vec4(mix(aColor.rgb, uFogColor, f), aColor.a);
    // Fades in above the ground rather than being cut off where it enters it.
    vHeight = (aPosition.y - aGround.x) / aGround.y;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kParticleFragment = R"(
in vec2 vUv;
in vec4 vColor;
in float vHeight;
uniform float uInner;
uniform float uBox;
#ifdef VEIL
uniform float uBrightness;
#endif
out vec4 outColor;
void main() {
    // A soft patch inside the square, full out to uInner: round, or a rectangle whose rounded
    // border uBox wide fades out (a car's shadow is not an ellipse).
    vec2 q = abs(vUv);
#ifdef BOX
    float r = length(max(q - vec2(1.0 - uBox), 0.0)) / uBox;
#else
    float r = length(q);
#endif
    float a = vColor.a * (1.0 - smoothstep(uInner, 1.0, r)) * clamp(vHeight, 0.0, 1.0);
    if (a <= 0.003) discard;
    outColor = vec4(vColor.rgb, a);
#ifdef VEIL
    outColor.rgb = min(outColor.rgb, vec3(1.0)) * uBrightness;
#endif
}
)";

inline std::string particleVertex() { return std::string("#version 330 core\n") + kParticleVertex; }
inline std::string particleFragment(bool box) {
    return std::string("#version 330 core\n") + (box ? "#define BOX\n" : "") + kParticleFragment;
}

// The sky: a grid over the whole window at the far plane, drawn after the opaque scene so the
// depth test skips every pixel something already covers. Each grid point works out the
// direction it looks in (from the camera's axes, pre-scaled by the projection) and its colour,
// so the pixels in between only blend: a full-window sky costs little more than a clear.
inline constexpr const char* kSkyVertex = R"(#version 330 core
layout(location = 0) in vec2 aNdc;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uForward;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
out vec3 vColor;
void main() {
    vec3 d = normalize(uForward + aNdc.x * uRight + aNdc.y * uUp);
    // A wide horizon band; the zenith colour takes over slowly, as on a hazy day.
    vec3 c = d.y >= 0.0 ? mix(uHorizon, uZenith, smoothstep(0.0, 0.5, d.y)) : mix(uHorizon, uGround, clamp(-d.y * 6.0, 0.0, 1.0));
    float glow = max(dot(d, uSunDirection), 0.0);
    glow *= glow; glow *= glow; glow *= glow; glow *= glow; glow *= glow; // ^32: a broad haze round the sun
    vColor = c + uSunColor * 0.2 * glow;
    gl_Position = vec4(aNdc, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec3 vColor;
#ifdef VEIL
uniform float uBrightness;
#endif
out vec4 outColor;
void main() {
    outColor = vec4(vColor, 1.0);
#ifdef VEIL
    outColor.rgb = min(outColor.rgb, vec3(1.0)) * uBrightness;
#endif
}
)";

// The sun's disc: a small square towards the sun at the far plane, a soft-rimmed disc inside.
inline constexpr const char* kSunVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uSunDirection;
uniform vec3 uSunRight;
uniform vec3 uSunUp;
out vec2 vUv;
void main() {
    vUv = aCorner;
    vec3 d = uSunDirection + aCorner.x * uSunRight + aCorner.y * uSunUp;
    vec4 p = uViewProjection * vec4(uCameraPosition + d * 10.0, 1.0);
    gl_Position = vec4(p.xy, p.w, p.w);
}
)";

inline constexpr const char* kSunFragment = R"(#version 330 core
in vec2 vUv;
uniform vec3 uSunColor;
#ifdef VEIL
uniform float uBrightness;
#endif
out vec4 outColor;
void main() {
    float a = 1.0 - smoothstep(0.72, 0.8, length(vUv));
    if (a <= 0.003) discard;
    outColor = vec4(uSunColor * 1.2 + vec3(0.1), a);
#ifdef VEIL
    outColor.rgb = min(outColor.rgb, vec3(1.0)) * uBrightness;
#endif
}
)";

inline constexpr const char* kOverlayVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

inline constexpr const char* kOverlayFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 outColor;
void main() {
    outColor = vColor * texture(uTexture, vUv);
}
)";

// The 3D passes again with VEIL defined: the pixel, clamped as the framebuffer would, scaled by
// uBrightness, for frames under a fade from black (see leadingVeil). Blending is linear, so a
// view drawn this way equals the view drawn plainly and then veiled, without blending the veil.
inline std::string veiled(const std::string& source, bool veil) {
    if (!veil) return source;
    const std::size_t eol = source.find('\n');
    return source.substr(0, eol + 1) + "#define VEIL\n" + source.substr(eol + 1);
}

} // namespace zw::glsl
