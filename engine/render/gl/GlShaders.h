// GLSL 3.30 sources of the passes: the sky, lit meshes (instanced), ground-lying and camera-facing
// soft quads (blob shadows and particles), and the 2D overlay.
#pragma once

namespace zw::glsl {

inline constexpr const char* kMeshVertex = R"(#version 330 core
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
out vec3 vNormal;
out vec2 vUv;
out vec3 vWorld;
void main() {
    vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
    if (uWorldUv != 0) {
        // Seen from the side the surface faces most; flat faces pick one side for every corner.
        vec3 a = abs(vNormal);
        vec2 p = (a.y >= a.x && a.y >= a.z) ? world.xz : (a.x >= a.z ? world.zy : world.xy);
        vUv = p * uTiling;
    } else {
        vUv = aUv * uTiling;
    }
    gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kMeshFragment = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in vec3 vWorld;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform sampler2D uTexture;
uniform float uSpecular;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uCameraPosition;
uniform int uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 outColor;
void main() {
    vec4 albedo = uColor * texture(uTexture, vUv);
    vec3 n = normalize(vNormal);
    vec3 toLight = -uLightDirection;
    float diffuse = max(dot(n, toLight), 0.0);
    // Sky light from above, light thrown back by the ground from below.
    vec3 ambient = mix(uGroundAmbient, uAmbient, n.y * 0.5 + 0.5);
    // A small Blinn highlight, only on the lit side.
    vec3 toEye = normalize(uCameraPosition - vWorld);
    float highlight = diffuse > 0.0 ? pow(max(dot(n, normalize(toLight + toEye)), 0.0), 32.0) * uSpecular : 0.0;
    vec3 c = albedo.rgb * (ambient + uLightColor * diffuse) + uLightColor * highlight + uEmission;
    if (uFog != 0) {
        float f = clamp((length(vWorld - uCameraPosition) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
        c = mix(c, uFogColor, f);
    }
    outColor = vec4(c, albedo.a);
}
)";

inline constexpr const char* kParticleVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aGround;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
out vec2 vGround;
void main() {
    vUv = aUv;
    vColor = aColor;
    vWorld = aPosition;
    vGround = aGround;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kParticleFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
in vec2 vGround;
uniform vec3 uCameraPosition;
uniform int uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform float uInner;
uniform float uBox;
out vec4 outColor;
void main() {
    // A soft patch inside the square, full out to uInner: round, or with uBox above 0 a
    // rectangle whose rounded border that wide fades out (a car's shadow is not an ellipse).
    vec2 q = abs(vUv * 2.0 - 1.0);
    float r = uBox > 0.0 ? length(max(q - vec2(1.0 - uBox), 0.0)) / uBox : length(q);
    float a = vColor.a * (1.0 - smoothstep(uInner, 1.0, r));
    // Fades in above the ground rather than being cut off where it enters it.
    a *= clamp((vWorld.y - vGround.x) / vGround.y, 0.0, 1.0);
    if (a <= 0.003) discard;
    vec3 c = vColor.rgb;
    if (uFog != 0) {
        float f = clamp((length(vWorld - uCameraPosition) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
        c = mix(c, uFogColor, f);
    }
    outColor = vec4(c, a);
}
)";

// One triangle over the whole window at the far plane; each pixel works out the direction it
// looks in from the camera's axes (pre-scaled by the projection) and shades the dome.
inline constexpr const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uForward;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform float uSunCos;
out vec4 outColor;
void main() {
    vec3 d = normalize(uForward + vNdc.x * uRight + vNdc.y * uUp);
    // The horizon band is wide and the zenith colour takes over slowly, as in a hazy day.
    vec3 c = d.y >= 0.0 ? mix(uHorizon, uZenith, smoothstep(0.0, 0.5, d.y)) : mix(uHorizon, uGround, clamp(-d.y * 6.0, 0.0, 1.0));
    float s = dot(d, uSunDirection);
    // A glow around the sun, then the disc with a soft rim a few hundredths of a degree wide.
    c += uSunColor * 0.25 * pow(max(s, 0.0), 64.0);
    c = mix(c, uSunColor * 1.2 + vec3(0.1), smoothstep(uSunCos - 0.00004, uSunCos + 0.00002, s));
    outColor = vec4(c, 1.0);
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

} // namespace zw::glsl
