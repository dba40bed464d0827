/*
 * Holds the GLSL for the sky, meshes, sea, shadows, particles and the overlay, as pairs of vertex
 * and fragment programs whose outs and ins must match by name and type. MESH_VERTEX and
 * SEA_FRAGMENT carry no #version line because LIT_PRELUDE, placed in front of them, brings it
 * along with Light, Fog and their uniforms. Attribute locations are fixed in the text, so the
 * vertex layouts that feed these programs must follow them.
 */
#include "engine/render/Shaders.h"

namespace dh::shaders {

// Put before the lit programs: sun and sky light on a flat face, then fog.
const char* const LIT_PRELUDE = R"(#version 300 es
precision highp float;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
vec3 Light(vec3 albedo, vec3 n) {
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    float sun = max(dot(n, uToLight), 0.0);
    return albedo * (ambient + uLightColor * sun * 0.75);
}
vec3 Fog(vec3 color, vec3 world) {
    float f = smoothstep(uFogRange.x, uFogRange.y, distance(world, uCameraPosition));
    return mix(color, uFogColor, f);
}
)";

// z equals w, which puts the sky on the far plane. A depth test of strictly less against a buffer
// cleared to 1 would reject it.
const char* const SKY_VERTEX = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
out vec2 vNdc;
void main() {
    vNdc = aPosition;
    gl_Position = vec4(aPosition, 1.0, 1.0);
}
)";

const char* const SKY_FRAGMENT = R"(#version 300 es
precision highp float;
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uToLight;
uniform vec3 uLightColor;
out vec4 outColor;
void main() {
    vec4 nearPoint = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
    vec4 farPoint = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
    float up = smoothstep(0.0, 0.55, dir.y);
    vec3 color = mix(uHorizon, uTop, pow(up, 0.7));
    color += uLightColor * 0.35 * pow(max(dot(dir, uToLight), 0.0), 48.0);
    outColor = vec4(color, 1.0);
}
)";

// One instance per placed copy of a mesh. Faces are flat, so the light worked out at the
// corners is the light of the whole face: the fragments only pass the colour on.
const char* const MESH_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in mat4 aModel;
layout(location = 7) in mat3 aNormalMatrix;
layout(location = 10) in vec4 aTint;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vec3 n = normalize(aNormalMatrix * aNormal);
    vec3 color = Light(aColor.rgb * aTint.rgb, n);
    vColor = vec4(Fog(color, world.xyz), aColor.a * aTint.a);
    gl_Position = uViewProjection * world;
}
)";

// The fog was worked out at the corners too, so across a large face it is interpolated rather than
// measured per pixel.
const char* const MESH_FRAGMENT = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 outColor;
void main() {
    outColor = vColor;
}
)";

// The three weights sum to 1, so vWave stays within -1..1 and the surface within uLevel +-
// uWaveHeight, the bound SeaGrid::VisibleRanges uses for its boxes. Raising a weight without
// lowering another could get visible tiles culled. The waves are sampled at the world position,
// not the grid offset, so they do not slide along when uCentre moves.
const char* const SEA_VERTEX = R"(#version 300 es
layout(location = 0) in vec2 aGrid;
uniform vec2 uCentre;
uniform float uLevel;
uniform float uWaveHeight;
uniform float uTime;
uniform mat4 uViewProjection;
out vec3 vWorld;
out float vWave;
float Waves(vec2 p, float t) {
    return sin(dot(p, vec2(0.80, 0.60)) * 1.10 + t * 1.3) * 0.50
         + sin(dot(p, vec2(-0.45, 0.89)) * 1.70 + t * 1.9) * 0.30
         + sin(dot(p, vec2(0.25, -0.97)) * 2.60 + t * 2.6) * 0.20;
}
void main() {
    vec2 p = uCentre + aGrid;
    vWave = Waves(p, uTime);
    vWorld = vec3(p.x, uLevel + uWaveHeight * vWave, p.y);
    gl_Position = uViewProjection * vec4(vWorld, 1.0);
}
)";

// The derivatives of vWorld span the triangle's plane, so their cross product is its normal; it is
// turned upward where it comes out pointing down. smoothstep clamps, so everything below the mean
// level has the plain uDeep colour and the blend to uCrest happens in the upper half of the waves.
const char* const SEA_FRAGMENT = R"(
in vec3 vWorld;
in float vWave;
uniform vec3 uDeep;
uniform vec3 uCrest;
out vec4 outColor;
void main() {
    // The facet's own normal, so the waves stay low-poly.
    vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    if (n.y < 0.0)
        n = -n;
    vec3 albedo = mix(uDeep, uCrest, smoothstep(0.0, 1.0, vWave));
    vec3 color = Light(albedo, n);
    vec3 toEye = normalize(uCameraPosition - vWorld);
    float glint = pow(max(dot(n, normalize(uToLight + toEye)), 0.0), 80.0);
    color += uLightColor * glint * 0.3;
    outColor = vec4(Fog(color, vWorld), 1.0);
}
)";

// Positions arrive in world space, with no model matrix. The strength travels in the third disc
// coordinate.
const char* const SHADOW_VERTEX = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aDisc; // disc coordinates -1..1, strength
uniform mat4 uViewProjection;
out vec3 vDisc;
void main() {
    vDisc = aDisc;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Full strength out to 0.6 of the radius, nothing from 1 on: at r = 0.8 a strength of 0.4 gives an
// alpha of 0.2.
const char* const SHADOW_FRAGMENT = R"(#version 300 es
precision mediump float;
in vec3 vDisc;
out vec4 outColor;
void main() {
    float r = length(vDisc.xy);
    float a = vDisc.z * (1.0 - smoothstep(0.6, 1.0, r));
    outColor = vec4(0.05, 0.08, 0.18, a);
}
)";

// The quad's corners are already placed in the world; aCorner serves only to round the quad off in
// the fragment program.
const char* const PARTICLE_VERTEX = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vCorner = aCorner;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Discarding the fully transparent pixels keeps the quad's corners from writing depth as well as
// colour.
const char* const PARTICLE_FRAGMENT = R"(#version 300 es
precision mediump float;
in vec2 vCorner;
in vec4 vColor;
out vec4 outColor;
void main() {
    float r = length(vCorner);
    float a = vColor.a * (1.0 - smoothstep(0.55, 1.0, r));
    if (a <= 0.0)
        discard;
    outColor = vec4(vColor.rgb, a);
}
)";

// Maps pixels to clip space without flipping y, so the origin is the lower-left corner: in a
// viewport 400 wide, x = 100 becomes -0.5.
const char* const OVERLAY_VERTEX = R"(#version 300 es
layout(location = 0) in vec2 aPosition;   // viewport pixels
layout(location = 1) in vec2 aLocal;      // rectangle: pixels from its centre; glyph: atlas uv
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aOutlineColor;
layout(location = 4) in vec4 aShape;      // rectangle: half width, half height, radius, outline
                                          // glyph: outline in field units, -1, 0, 0
uniform vec2 uViewportSize;
out vec2 vLocal;
out vec4 vColor;
out vec4 vOutlineColor;
out vec4 vShape;
void main() {
    vLocal = aLocal;
    vColor = aColor;
    vOutlineColor = aOutlineColor;
    vShape = aShape;
    gl_Position = vec4(aPosition / uViewportSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// A negative vShape.y marks a glyph, as a rectangle's half height is not negative. In the atlas
// field 0.5 is the glyph's edge and larger values lie inside; an outline moves the outer edge to
// 0.5 - line. The floor on w keeps smoothstep's two edges apart where the field is flat. For
// rectangles `dist` is the signed distance to the border in pixels, negative inside: half size 50
// x 20, radius 8, at (50, 0) gives q = (8, -12), dist = 0 and cover = 0.5. Their outline lies
// inward from the border.
const char* const OVERLAY_FRAGMENT = R"(#version 300 es
precision highp float;
in vec2 vLocal;
in vec4 vColor;
in vec4 vOutlineColor;
in vec4 vShape;
uniform sampler2D uAtlas;
out vec4 outColor;
void main() {
    if (vShape.y < 0.0) {
        float v = texture(uAtlas, vLocal).r;
        float w = max(fwidth(v) * 0.75, 0.002);
        float fill = smoothstep(0.5 - w, 0.5 + w, v);
        float line = vShape.x;
        if (line <= 0.0) {
            outColor = vec4(vColor.rgb, vColor.a * fill);
            return;
        }
        float outer = smoothstep(0.5 - line - w, 0.5 - line + w, v);
        vec4 c = mix(vOutlineColor, vColor, fill);
        outColor = vec4(c.rgb, c.a * outer);
        return;
    }
    vec2 half_ = vShape.xy;
    float radius = vShape.z;
    vec2 q = abs(vLocal) - half_ + radius;
    float dist = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
    float cover = clamp(0.5 - dist, 0.0, 1.0);
    vec4 c = vColor;
    if (vShape.w > 0.0)
        c = mix(vOutlineColor, vColor, clamp(0.5 - (dist + vShape.w), 0.0, 1.0));
    outColor = vec4(c.rgb, c.a * cover);
}
)";

} // namespace dh::shaders
