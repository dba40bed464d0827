#pragma once

// GLSL ES 3.00 sources of the renderer's programs: the same text compiles for
// OpenGL ES 3 and WebGL2. Private to the renderer.
namespace dh::shaders {

// The lit programs (the mesh vertex program, the sea fragment program) compile after
// this prelude.
extern const char* const LIT_PRELUDE;
extern const char* const SKY_VERTEX;
extern const char* const SKY_FRAGMENT;
extern const char* const MESH_VERTEX;
extern const char* const MESH_FRAGMENT;
extern const char* const SEA_VERTEX;
extern const char* const SEA_FRAGMENT;
extern const char* const SHADOW_VERTEX;
extern const char* const SHADOW_FRAGMENT;
extern const char* const PARTICLE_VERTEX;
extern const char* const PARTICLE_FRAGMENT;
extern const char* const OVERLAY_VERTEX;
extern const char* const OVERLAY_FRAGMENT;

} // namespace dh::shaders
