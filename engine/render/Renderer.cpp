/*
 * Draws a frame's DrawList through OpenGL ES. Create loads the GL functions, builds the programs
 * and loads the font; Render then clears the target, uploads new meshes, sorts the draws into
 * instanced runs and goes through the passes: solid meshes and sea, sky, shadows, blended meshes,
 * particles, overlay. The passes share the GL state that Render sets and a scratch vertex array
 * that each user clears first, so their order matters. GPU copies of meshes are cached by address
 * and dropped once the mesh itself has been freed.
 */
#include "engine/render/Renderer.h"

#include "engine/log/Log.h"
#include "engine/render/GlApi.h"
#include "engine/render/MeshInstances.h"
#include "engine/render/SeaGrid.h"
#include "engine/render/Shaders.h"
#include "engine/render/SoftwareRasteriser.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <unordered_map>

namespace dh {
namespace {

// A blob shadow: how far past the mesh's footprint it reaches, and how dark it is.
constexpr float SHADOW_SPREAD = 1.6f;
// The shadow's strength under a fully opaque mesh; DrawShadows multiplies it by the draw's
// opacity.
constexpr float SHADOW_STRENGTH = 0.5f;
constexpr float SHADOW_LIFT = 0.02f; // world units above the mesh's lowest point

// Inverts a 4x4 matrix by cofactors: each entry of `inv` is a signed 3x3 determinant, already
// transposed, and the whole is divided by the determinant at the end. Callers must have a fallback
// for a matrix that has no inverse.
std::optional<Mat4> Invert(const Mat4& a) {
    const float* m = a.m;
    float inv[16];
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    // The first row of the inverse's numerators times the matching entries of the input gives the
    // determinant, so no further products are needed.
    float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    // Written as a negated comparison so that a NaN determinant is refused too.
    if (!(std::fabs(det) > 1e-20f))
        return std::nullopt;
    Mat4 out;
    for (int i = 0; i < 16; ++i)
        out.m[i] = inv[i] / det;
    return out;
}

// Compiles one shader from several source strings, which GL joins in the order given, so a shared
// prelude has to come before the code that uses it. Returns 0 after logging when compilation
// fails, and Link accepts that 0.
GLuint Compile(GLenum type, std::initializer_list<const char*> parts, const char* name) {
    GLuint shader = glCreateShader(type);
    std::vector<const char*> sources(parts);
    // With no array of lengths, GL takes each string to end at its null character.
    glShaderSource(shader, static_cast<GLsizei>(sources.size()), sources.data(), nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[1024] = {};
        glGetShaderInfoLog(shader, sizeof info, nullptr, info);
        LogTagged("render", std::string("shader '") + name + "' does not compile: " + info);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Takes over both shaders and deletes them on every path, so callers can pass the results of
// Compile straight in. Either one being 0 gives 0 without a second log line, as Compile has logged
// the cause.
GLuint Link(GLuint vs, GLuint fs, const char* name) {
    if (!vs || !fs) {
        // Deleting the name 0 is ignored by GL, so the one that did compile is freed without
        // asking which it was.
        glDeleteShader(vs);
        glDeleteShader(fs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Shaders that are still attached are only marked here; GL frees them together with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char info[1024] = {};
        glGetProgramInfoLog(program, sizeof info, nullptr, info);
        LogTagged("render", std::string("program '") + name + "' does not link: " + info);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// Uniform locations of the lighting and fog inputs that the mesh and sea programs have in common.
// A name that a program does not use gives -1, and GL ignores values sent to -1.
struct LitUniforms {
    GLint toLight, lightColor, ambientSky, ambientGround, cameraPosition, fogColor, fogRange;
    void Find(GLuint p) {
        toLight = glGetUniformLocation(p, "uToLight");
        lightColor = glGetUniformLocation(p, "uLightColor");
        ambientSky = glGetUniformLocation(p, "uAmbientSky");
        ambientGround = glGetUniformLocation(p, "uAmbientGround");
        cameraPosition = glGetUniformLocation(p, "uCameraPosition");
        fogColor = glGetUniformLocation(p, "uFogColor");
        fogRange = glGetUniformLocation(p, "uFogRange");
    }
};

void SetVec3(GLint loc, Vec3 v) {
    glUniform3f(loc, v.x, v.y, v.z);
}
void SetRgb(GLint loc, Color c) {
    glUniform3f(loc, c.r, c.g, c.b);
}

// A vertex array over one buffer of interleaved floats; sizes are floats per attribute.
struct VertexStream {
    // Zero until Create has run, so Destroy on a stream that was never created deletes nothing.
    GLuint vao = 0;
    GLuint vbo = 0;
    GLsizei stride = 0;

    // Gives the attributes locations 0, 1, 2 and so on in the order of `sizes`, packed without
    // gaps. For sizes 2, 2, 4, 4, 4 the stride is 64 bytes and the offsets are 0, 8, 16, 32 and
    // 48. The order must match both the shader and the code that fills the vertices.
    void Create(std::initializer_list<int> sizes) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        int total = 0;
        for (int s : sizes)
            total += s;
        stride = static_cast<GLsizei>(total * sizeof(float));
        GLuint location = 0;
        size_t offset = 0;
        for (int s : sizes) {
            glEnableVertexAttribArray(location);
            // Records the buffer bound at this moment in the vertex array, which is why `vbo` is
            // bound before the loop.
            glVertexAttribPointer(location, s, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offset));
            offset += static_cast<size_t>(s) * sizeof(float);
            ++location;
        }
        glBindVertexArray(0);
    }
    // Uploads and draws triangles, 6 vertices per quad.
    void Draw(const std::vector<float>& data) const {
        if (data.empty())
            return;
        glBindVertexArray(vao);
        // The array buffer binding is not part of the vertex array, so it has to be set again
        // before the upload.
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        // Replaces the whole buffer on each call, so a stream holds just the vertices of its
        // latest draw.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                     GL_STREAM_DRAW);
        // Bytes over stride gives the vertex count: one overlay rectangle is 96 floats, 384 bytes,
        // and so 6 vertices of 64 bytes.
        glDrawArrays(GL_TRIANGLES, 0,
                     static_cast<GLsizei>(data.size() * sizeof(float) / static_cast<size_t>(stride)));
    }
    void Destroy() {
        glDeleteBuffers(1, &vbo);
        glDeleteVertexArrays(1, &vao);
    }
};

// Appends the two triangles of a quad given its corners in order round it; each corner
// is a list of floats.
void PushQuad(std::vector<float>& out, std::initializer_list<float> a, std::initializer_list<float> b,
              std::initializer_list<float> c, std::initializer_list<float> d) {
    // Both triangles share the diagonal from a to c and keep the winding of the corners.
    for (auto corner : {a, b, c, a, c, d})
        out.insert(out.end(), corner.begin(), corner.end());
}

// Vertex locations of the mesh program's per-instance data (see MESH_VERTEX).
constexpr GLuint FIRST_INSTANCE_ATTRIBUTE = 3;
// Four columns of the model matrix, three of the normal matrix and the tint: locations 3 to 10,
// and 16 + 9 + 4 = 29 floats, the count in MeshInstances::FLOATS.
constexpr GLuint INSTANCE_ATTRIBUTES = 8;

// The GPU copy of one mesh. The weak owner does not keep the mesh alive; it tells whether the
// address used as the cache key still belongs to the mesh that was uploaded.
struct GpuMesh {
    std::weak_ptr<const Mesh> owner;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0; // 0: nothing to draw (empty or malformed)
    Bounds bounds;
};

// Values worked out once per frame in Render. The defaults stand when the camera's view matrix
// cannot be inverted.
struct FrameConstants {
    Mat4 viewProjection;
    Vec3 cameraPosition;
    Vec3 cameraRight{1, 0, 0};
    Vec3 cameraUp{0, 1, 0};
    Vec3 toLight{0, 1, 0};
};

} // namespace

// Owns the GL objects and the buffers reused between frames. Its methods, the destructor included,
// make GL calls and so need the context current.
struct Renderer::Impl {
    GLuint skyProgram = 0, meshProgram = 0, seaProgram = 0, shadowProgram = 0, particleProgram = 0,
           overlayProgram = 0;
    GLint skyInverse = -1, skyTop = -1, skyHorizon = -1, skyToLight = -1, skyLightColor = -1;
    GLint meshViewProjection = -1;
    LitUniforms meshLit{}, seaLit{};
    GLint seaCentre = -1, seaLevel = -1, seaWaveHeight = -1, seaTime = -1, seaViewProjection = -1,
          seaDeep = -1, seaCrest = -1;
    GLint shadowViewProjection = -1, particleViewProjection = -1, overlaySize = -1, overlayAtlas = -1;

    // One stream per kind of vertex; the layouts are set in Build and must agree with what the
    // Draw and Push methods write.
    VertexStream sky, shadows, particles, overlay;
    GLuint seaVao = 0, seaVbo = 0, seaIbo = 0;
    // The grid made for the latest extent; empty until a frame with a sea is drawn.
    std::optional<SeaGrid> sea;
    std::vector<SeaGrid::Range> seaRanges;

    // On a CPU rasteriser the sea is drawn after the first `occluderRuns` solid runs, the
    // meshes that fill much of the picture, and handed over with a flush (see Render).
    bool seaFirst = false;
    size_t occluderRuns = 0;

    GLuint instanceVbo = 0;
    MeshInstances instances;
    // These lists point into the DrawList of the frame being drawn, so their contents mean nothing
    // once Render has returned.
    std::vector<const MeshDraw*> solid;
    // The float is the squared distance from the camera, which is enough for sorting.
    std::vector<std::pair<float, const MeshDraw*>> blendedByDepth;
    std::vector<const MeshDraw*> blended;
    std::vector<const ParticleQuad*> particleOrder;

    // Keyed by address alone, so an entry counts only while its owner has not expired (see
    // Upload).
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    std::optional<GlyphAtlas> font;
    GLuint fontTexture = 0;
    // Vertices being put together on the CPU. Upload, DrawShadows, DrawParticles and DrawOverlay
    // each clear it, so none of them may run while another is still filling it.
    std::vector<float> scratch;

    // Also runs when Build has failed halfway. Names never generated are still 0, which GL's
    // delete calls ignore.
    ~Impl() {
        for (auto& [key, gpu] : meshes)
            Release(gpu);
        for (GLuint p : {skyProgram, meshProgram, seaProgram, shadowProgram, particleProgram, overlayProgram})
            glDeleteProgram(p);
        for (VertexStream* s : {&sky, &shadows, &particles, &overlay})
            s->Destroy();
        glDeleteBuffers(1, &seaVbo);
        glDeleteBuffers(1, &seaIbo);
        glDeleteBuffers(1, &instanceVbo);
        glDeleteVertexArrays(1, &seaVao);
        glDeleteTextures(1, &fontTexture);
    }

    static void Release(GpuMesh& gpu) {
        glDeleteBuffers(1, &gpu.vbo);
        glDeleteBuffers(1, &gpu.ibo);
        glDeleteVertexArrays(1, &gpu.vao);
        // Back to zero names and a zero index count, so releasing an entry twice does no harm and
        // Upload can fill it again.
        gpu = {};
    }

    // Builds the programs, looks up their uniforms and creates the vertex streams. All programs
    // are attempted before the check, so one run logs every shader that fails.
    bool Build() {
        skyProgram = Link(Compile(GL_VERTEX_SHADER, {shaders::SKY_VERTEX}, "sky"),
                          Compile(GL_FRAGMENT_SHADER, {shaders::SKY_FRAGMENT}, "sky"), "sky");
        meshProgram = Link(Compile(GL_VERTEX_SHADER, {shaders::LIT_PRELUDE, shaders::MESH_VERTEX}, "mesh"),
                           Compile(GL_FRAGMENT_SHADER, {shaders::MESH_FRAGMENT}, "mesh"), "mesh");
        seaProgram =
            Link(Compile(GL_VERTEX_SHADER, {shaders::SEA_VERTEX}, "sea"),
                 Compile(GL_FRAGMENT_SHADER, {shaders::LIT_PRELUDE, shaders::SEA_FRAGMENT}, "sea"), "sea");
        shadowProgram = Link(Compile(GL_VERTEX_SHADER, {shaders::SHADOW_VERTEX}, "shadow"),
                             Compile(GL_FRAGMENT_SHADER, {shaders::SHADOW_FRAGMENT}, "shadow"), "shadow");
        particleProgram =
            Link(Compile(GL_VERTEX_SHADER, {shaders::PARTICLE_VERTEX}, "particle"),
                 Compile(GL_FRAGMENT_SHADER, {shaders::PARTICLE_FRAGMENT}, "particle"), "particle");
        overlayProgram = Link(Compile(GL_VERTEX_SHADER, {shaders::OVERLAY_VERTEX}, "overlay"),
                              Compile(GL_FRAGMENT_SHADER, {shaders::OVERLAY_FRAGMENT}, "overlay"), "overlay");
        if (!skyProgram || !meshProgram || !seaProgram || !shadowProgram || !particleProgram ||
            !overlayProgram)
            return false;

        skyInverse = glGetUniformLocation(skyProgram, "uInverseViewProjection");
        skyTop = glGetUniformLocation(skyProgram, "uTop");
        skyHorizon = glGetUniformLocation(skyProgram, "uHorizon");
        skyToLight = glGetUniformLocation(skyProgram, "uToLight");
        skyLightColor = glGetUniformLocation(skyProgram, "uLightColor");
        meshViewProjection = glGetUniformLocation(meshProgram, "uViewProjection");
        meshLit.Find(meshProgram);
        seaLit.Find(seaProgram);
        seaCentre = glGetUniformLocation(seaProgram, "uCentre");
        seaLevel = glGetUniformLocation(seaProgram, "uLevel");
        seaWaveHeight = glGetUniformLocation(seaProgram, "uWaveHeight");
        seaTime = glGetUniformLocation(seaProgram, "uTime");
        seaViewProjection = glGetUniformLocation(seaProgram, "uViewProjection");
        seaDeep = glGetUniformLocation(seaProgram, "uDeep");
        seaCrest = glGetUniformLocation(seaProgram, "uCrest");
        shadowViewProjection = glGetUniformLocation(shadowProgram, "uViewProjection");
        particleViewProjection = glGetUniformLocation(particleProgram, "uViewProjection");
        overlaySize = glGetUniformLocation(overlayProgram, "uViewportSize");
        overlayAtlas = glGetUniformLocation(overlayProgram, "uAtlas");

        // Position first in the shadow and particle streams, then the corner from -1 to 1, then
        // strength or colour. The overlay has position, local or texture coordinates, fill colour,
        // outline colour and four shape values.
        sky.Create({2});
        shadows.Create({3, 3});
        particles.Create({3, 2, 4});
        overlay.Create({2, 2, 4, 4, 4});
        glGenBuffers(1, &instanceVbo);
        // glGetString can return null, in which case the renderer keeps the drawing order meant
        // for a GPU.
        const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        seaFirst = name && IsSoftwareRasteriser(name);
        // One triangle that covers the whole clip square: its long side runs from (3, -1) to (-1,
        // 3) and just touches the corner (1, 1). A quad would need two triangles and have a seam.
        const float triangle[] = {-1, -1, 3, -1, -1, 3};
        glBindBuffer(GL_ARRAY_BUFFER, sky.vbo);
        glBufferData(GL_ARRAY_BUFFER, sizeof triangle, triangle, GL_STATIC_DRAW);
        // Reports any GL error recorded since glGetError was last called, so an error left over
        // from before this method makes it fail too.
        return glGetError() == GL_NO_ERROR;
    }

    // Missing or unreadable fonts are no failure: `font` stays empty, PushText adds nothing and
    // the rest of the frame is drawn as usual.
    void LoadFont(const std::filesystem::path& file) {
        if (file.empty()) {
            LogTagged("render", "no font configured; text is not drawn");
            return;
        }
        font = GlyphAtlas::FromFile(file);
        if (!font)
            return;
        glGenTextures(1, &fontTexture);
        glBindTexture(GL_TEXTURE_2D, fontTexture);
        // Rows are one byte per pixel with no padding. Under GL's default alignment of 4 an atlas
        // 510 pixels wide would be read as 512 bytes a row and come out slanted.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font->Width(), font->Height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                     font->Pixels().data());
        // There is just one level, and GL's default minifying filter expects mipmaps, without
        // which the texture would count as incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }

    // Returns the cached GPU copy, uploading on first use. Since a living mesh is uploaded once,
    // changes made to it afterwards would not show. The reference stays good while other meshes
    // are added, but not past DropUnusedMeshes erasing the entry.
    const GpuMesh& Upload(const std::shared_ptr<const Mesh>& mesh) {
        auto it = meshes.find(mesh.get());
        // An expired entry at this address belonged to a mesh since freed.
        if (it != meshes.end() && !it->second.owner.expired())
            return it->second;
        // Frees the old mesh's GL objects before the same entry is filled for the new mesh.
        if (it != meshes.end())
            Release(it->second);
        GpuMesh& gpu = meshes[mesh.get()];
        gpu.owner = mesh;
        if (!mesh->IsValid()) {
            LogTagged("render", "a mesh with mismatched attributes or stray indices is not drawn");
            // The entry stays in the cache with an index count of 0, so the mesh is skipped and
            // the message is logged once rather than every frame.
            return gpu;
        }
        gpu.bounds = mesh->ComputeBounds();
        scratch.clear();
        for (size_t i = 0; i < mesh->positions.size(); ++i) {
            Vec3 p = mesh->positions[i], n = mesh->normals[i];
            Color c = mesh->colors[i];
            scratch.insert(scratch.end(), {p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b, c.a});
        }
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch.size() * sizeof(float)), scratch.data(),
                     GL_STATIC_DRAW);
        // The index buffer binding is stored in the bound vertex array, so this has to happen
        // between binding gpu.vao and unbinding it.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(uint32_t)), mesh->indices.data(),
                     GL_STATIC_DRAW);
        // Ten floats, 40 bytes: position at byte 0, normal at 12, colour at 24, in the order they
        // were put into `scratch`.
        const GLsizei stride = 10 * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(6 * sizeof(float)));
        // A divisor of 1 makes these attributes advance per instance rather than per vertex. Where
        // they read from is set in DrawRun, as it differs from run to run.
        for (GLuint a = FIRST_INSTANCE_ATTRIBUTE; a < FIRST_INSTANCE_ATTRIBUTE + INSTANCE_ATTRIBUTES; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
        glBindVertexArray(0);
        // Set last; a valid mesh without indices leaves it at 0 and is skipped like a malformed
        // one.
        gpu.indexCount = static_cast<GLsizei>(mesh->indices.size());
        return gpu;
    }

    // Runs at the start of a frame, before any draw looks up an entry. It frees the GL objects of
    // meshes that nobody owns any more.
    void DropUnusedMeshes() {
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (it->second.owner.expired()) {
                Release(it->second);
                // Erasing yields the next entry; advancing the erased iterator instead would be
                // undefined.
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Rebuilds the sea grid when its extent differs from the last one, so a fog end that moves
    // each frame costs a rebuild and an upload each frame. The GL names are made once and
    // refilled.
    void BuildSea(float extent) {
        if (sea && sea->extent == extent)
            return;
        sea.emplace(extent);
        if (!seaVao) {
            glGenVertexArrays(1, &seaVao);
            glGenBuffers(1, &seaVbo);
            glGenBuffers(1, &seaIbo);
        }
        glBindVertexArray(seaVao);
        glBindBuffer(GL_ARRAY_BUFFER, seaVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sea->offsets.size() * sizeof(float)),
                     sea->offsets.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, seaIbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(sea->indices.size() * sizeof(uint32_t)),
                     sea->indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
        glBindVertexArray(0);
    }

    // Sends light and fog to the program in use, so glUseProgram for the program that `u` was
    // looked up in must come first.
    void SetLit(const LitUniforms& u, const Environment& env, const FrameConstants& f) {
        SetVec3(u.toLight, f.toLight);
        SetRgb(u.lightColor, env.lightColor);
        SetRgb(u.ambientSky, env.ambientSky);
        SetRgb(u.ambientGround, env.ambientGround);
        SetVec3(u.cameraPosition, f.cameraPosition);
        // Fog takes the sky's horizon colour, so that distant things fade into the background.
        SetRgb(u.fogColor, env.skyHorizon);
        float start = std::max(env.fogStart, 0.0f);
        // Keeps the fog range from being empty or reversed: a start of 50 with an end of 30 is
        // sent as 50 to 50.01.
        glUniform2f(u.fogRange, start, std::max(env.fogEnd, start + 0.01f));
    }

    // Leaves depth writes switched off; Render wants them off for the passes that follow and turns
    // them on again at its end.
    void DrawSky(const Environment& env, const FrameConstants& f) {
        Mat4 inverse = Invert(f.viewProjection).value_or(Mat4::Identity());
        // The sky lies on the far plane: it shows only where the depth is still clear.
        glDepthMask(GL_FALSE);
        // The triangle's corners run counter-clockwise, which is the back side under the frame's
        // clockwise rule, so culling would remove it.
        glDisable(GL_CULL_FACE);
        glUseProgram(skyProgram);
        glUniformMatrix4fv(skyInverse, 1, GL_FALSE, inverse.m);
        SetRgb(skyTop, env.skyTop);
        SetRgb(skyHorizon, env.skyHorizon);
        SetVec3(skyToLight, f.toLight);
        SetRgb(skyLightColor, env.lightColor);
        glBindVertexArray(sky.vao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glEnable(GL_CULL_FACE);
    }

    // Draws all copies of one mesh in one call. The mesh must have been through Upload and the
    // instance data through UploadInstances in this frame; a mesh missing from the cache makes
    // at() throw.
    void DrawRun(const MeshInstances::Run& run) {
        const GpuMesh& gpu = meshes.at(run.first->mesh.get());
        glBindVertexArray(gpu.vao);
        // glVertexAttribPointer takes the buffer bound at the time of the call, so the instance
        // buffer is bound before the loop.
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        const GLsizei stride = MeshInstances::FLOATS * sizeof(float);
        // The draw call always counts instances from 0, so the attribute pointers are moved to the
        // run's first one instead. An instance is 116 bytes, so a run with start 3 begins at byte
        // 348.
        size_t offset = static_cast<size_t>(run.start) * stride;
        // The model matrix, the normal matrix and the tint take 4, 3 and 1 locations.
        for (GLuint k = 0; k < INSTANCE_ATTRIBUTES; ++k) {
            // Columns of the model matrix have 4 floats (k 0 to 3), those of the normal matrix 3
            // (k 4 to 6), and the tint 4 (k 7).
            GLint size = k < 4 ? 4 : k < 7 ? 3 : 4;
            glVertexAttribPointer(FIRST_INSTANCE_ATTRIBUTE + k, size, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offset));
            offset += static_cast<size_t>(size) * sizeof(float);
        }
        glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(run.count));
    }

    // One upload serves both the solid and the blended runs, whose starts count through the same
    // array.
    void UploadInstances() {
        const std::vector<float>& data = instances.Data();
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                     GL_STREAM_DRAW);
    }

    // Solid meshes in instanced runs; see-through ones far first, so that nearer ones
    // blend over them.
    void SortMeshes(const DrawList& list, const FrameConstants& f) {
        // Fills the solid and blended lists, uploads meshes on the way and builds the instance
        // runs. It must run before UploadInstances and before DrawShadows, which looks for meshes
        // in the cache.
        solid.clear();
        blendedByDepth.clear();
        for (const MeshDraw& d : list.meshes) {
            // Skips NaN opacities as well, because the comparison is negated.
            if (!d.mesh || !(d.opacity > 0.0f))
                continue;
            const GpuMesh& gpu = Upload(d.mesh);
            if (gpu.indexCount == 0)
                continue;
            // Opacity and tint decide; alpha in the mesh's own vertex colours does not make a draw
            // blended.
            if (d.opacity < 1.0f || d.color.a < 1.0f) {
                Vec3 centre = d.world.MultiplyPoint3x4(gpu.bounds.Center());
                blendedByDepth.push_back({(centre - f.cameraPosition).SqrLength(), &d});
            } else {
                solid.push_back(&d);
            }
        }
        // Stable, so draws at equal distance keep their list order from frame to frame and do not
        // flicker.
        std::stable_sort(blendedByDepth.begin(), blendedByDepth.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        blended.clear();
        for (const auto& [depth, d] : blendedByDepth)
            blended.push_back(d);
        auto occludes = [&](const MeshDraw* d) { return FillsMuchOfTheView(*d, list.camera, f); };
        // Brings the large meshes to the front. Build orders runs by each mesh's first draw, so
        // runs that open with a large copy then come first.
        if (seaFirst)
            std::stable_partition(solid.begin(), solid.end(), occludes);
        instances.Build(solid, blended);
        occluderRuns = 0;
        const std::vector<MeshInstances::Run>& runs = instances.SolidRuns();
        // Counts those leading runs by their first draw. With A1 and B1 large and A2 and C1 small
        // the runs are A, B, C and the count is 2; the small A2 is drawn early along with its run.
        while (seaFirst && occluderRuns < runs.size() && occludes(runs[occluderRuns].first))
            ++occluderRuns;
    }

    // Whether the sphere round the mesh's box is at least a quarter of the picture's
    // height across, or holds the camera.
    bool FillsMuchOfTheView(const MeshDraw& d, const CameraView& camera, const FrameConstants& f) const {
        // The bounds come from the cache, so the mesh has to be uploaded already.
        const Bounds& b = meshes.at(d.mesh.get()).bounds;
        // Half the box's diagonal carried into world space, used as the radius of the sphere.
        const float radius = d.world.MultiplyVector(b.Size() * 0.5f).Length();
        float clip[4];
        f.viewProjection.Transform(d.world.MultiplyPoint3x4(b.Center()), clip);
        // In a perspective view the clip w is the depth along the camera's forward.
        const float depth = clip[3];
        // The projection's y scale over depth turns a radius into a share of half the picture's
        // height, which equals the diameter's share of the full height. With a y scale of 2 and
        // radius 1, depth 8 gives 0.25 and counts, depth 9 gives 0.22 and does not. The first test
        // also keeps a zero or negative depth out of the division.
        return !(depth > radius) || radius * std::fabs(camera.projection.At(1, 1)) / depth >= 0.25f;
    }

    // Needed again whenever another pass has switched programs, as after the sea and before the
    // blended runs.
    void UseMeshProgram(const Environment& env, const FrameConstants& f) {
        glUseProgram(meshProgram);
        glUniformMatrix4fv(meshViewProjection, 1, GL_FALSE, f.viewProjection.m);
        SetLit(meshLit, env, f);
    }

    // Draws the visible parts of a grid centred on the camera. Depth writes are still on here, so
    // the sea hides what is drawn later and lies beneath it.
    void DrawSea(const DrawList& list, const FrameConstants& f) {
        const Environment& env = list.environment;
        // The grid's size follows the end of the fog, with 1 as the least.
        BuildSea(std::max(env.fogEnd, 1.0f));
        // Lets the surface show from both sides, whichever way its triangles turn.
        glDisable(GL_CULL_FACE);
        glUseProgram(seaProgram);
        glUniformMatrix4fv(seaViewProjection, 1, GL_FALSE, f.viewProjection.m);
        SetLit(seaLit, env, f);
        glUniform2f(seaCentre, f.cameraPosition.x, f.cameraPosition.z);
        glUniform1f(seaLevel, env.seaLevel);
        glUniform1f(seaWaveHeight, std::max(env.waveHeight, 0.0f));
        glUniform1f(seaTime, list.time);
        SetRgb(seaDeep, env.seaDeep);
        SetRgb(seaCrest, env.seaCrest);
        glBindVertexArray(seaVao);
        // Gets the same centre, level and clamped wave height as the shader. If they differed,
        // parts of the sea could be left out while still in view.
        sea->VisibleRanges(f.viewProjection, f.cameraPosition.x, f.cameraPosition.z, env.seaLevel,
                           std::max(env.waveHeight, 0.0f), seaRanges);
        for (const SeaGrid::Range& range : seaRanges)
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(range.count), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(range.first * sizeof(uint32_t)));
        glEnable(GL_CULL_FACE);
    }

    // Lays a soft quad under each mesh that casts one, blended meshes included. They are gathered
    // into a single draw.
    void DrawShadows(const DrawList& list, const FrameConstants& f) {
        scratch.clear();
        for (const MeshDraw& d : list.meshes) {
            if (!d.castsBlobShadow || !d.mesh)
                continue;
            // Looked up without uploading: a draw that SortMeshes skipped for its opacity may have
            // no entry, and then it casts no shadow.
            auto it = meshes.find(d.mesh.get());
            if (it == meshes.end() || it->second.indexCount == 0)
                continue;
            const Bounds& b = it->second.bounds;
            Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
            // The bits of k pick the box's corners: k 5 takes the largest x, smallest y and
            // largest z. Transforming all eight gives a world box that holds the mesh however it
            // is turned.
            for (int k = 0; k < 8; ++k) {
                Vec3 p = d.world.MultiplyPoint3x4(
                    {k & 1 ? b.max.x : b.min.x, k & 2 ? b.max.y : b.min.y, k & 4 ? b.max.z : b.min.z});
                lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
                hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
            }
            // Half the longer side of the footprint times the spread: a 2 by 1 footprint gives 0.5
            // * 2 * 1.6 = 1.6. The quad is square, so the shadow is as long as it is wide.
            float r = 0.5f * std::max(hi.x - lo.x, hi.z - lo.z) * SHADOW_SPREAD;
            float cx = (lo.x + hi.x) * 0.5f, cz = (lo.z + hi.z) * 0.5f, y = lo.y + SHADOW_LIFT;
            // Fades along with the mesh: an opacity of 0.4 gives a strength of 0.2.
            float s = SHADOW_STRENGTH * std::clamp(d.opacity, 0.0f, 1.0f);
            PushQuad(scratch, {cx - r, y, cz - r, -1, -1, s}, {cx + r, y, cz - r, 1, -1, s},
                     {cx + r, y, cz + r, 1, 1, s}, {cx - r, y, cz + r, -1, 1, s});
        }
        if (scratch.empty())
            return;
        glDisable(GL_CULL_FACE);
        glUseProgram(shadowProgram);
        glUniformMatrix4fv(shadowViewProjection, 1, GL_FALSE, f.viewProjection.m);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pulls the quads slightly towards the camera in depth, so that they do not flicker
        // against ground at nearly the same height.
        glPolygonOffset(-1.0f, -2.0f);
        shadows.Draw(scratch);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glEnable(GL_CULL_FACE);
    }

    // Draws particles as quads facing the camera, in one call. Their order in the buffer is the
    // order in which they blend.
    void DrawParticles(const DrawList& list, const FrameConstants& f) {
        if (list.particles.empty())
            return;
        // Borrows the member so that its memory is reused from frame to frame.
        std::vector<const ParticleQuad*>& order = particleOrder;
        order.clear();
        for (const ParticleQuad& p : list.particles)
            if (p.size > 0 && p.color.a > 0)
                order.push_back(&p);
        // Far ones first, so nearer ones blend over them.
        std::sort(order.begin(), order.end(), [&](const ParticleQuad* a, const ParticleQuad* b) {
            // Squared distances sort the same way as distances and save the square roots.
            return (a->position - f.cameraPosition).SqrLength() >
                   (b->position - f.cameraPosition).SqrLength();
        });
        scratch.clear();
        for (const ParticleQuad* p : order) {
            // Half the particle's size along the camera's own right and up, so the quad stays
            // parallel to the screen however the camera turns.
            Vec3 r = f.cameraRight * (p->size * 0.5f), u = f.cameraUp * (p->size * 0.5f);
            Vec3 a = p->position - r - u, b = p->position + r - u, c = p->position + r + u,
                 d = p->position - r + u;
            Color k = p->color;
            // Nine floats a corner, matching the 3, 2, 4 layout set in Build.
            PushQuad(scratch, {a.x, a.y, a.z, -1, -1, k.r, k.g, k.b, k.a},
                     {b.x, b.y, b.z, 1, -1, k.r, k.g, k.b, k.a}, {c.x, c.y, c.z, 1, 1, k.r, k.g, k.b, k.a},
                     {d.x, d.y, d.z, -1, 1, k.r, k.g, k.b, k.a});
        }
        glDisable(GL_CULL_FACE);
        glUseProgram(particleProgram);
        glUniformMatrix4fv(particleViewProjection, 1, GL_FALSE, f.viewProjection.m);
        particles.Draw(scratch);
        glEnable(GL_CULL_FACE);
    }

    // Appends one rounded rectangle to `scratch` as two triangles. Each vertex carries its offset
    // from the centre and the full shape, so the edge can be worked out per pixel.
    void PushRect(const ScreenRect& r) {
        float hw = std::max(r.width, 0.0f) * 0.5f, hh = std::max(r.height, 0.0f) * 0.5f;
        if (hw <= 0 || hh <= 0)
            return;
        // Capped at half the smaller side: a bar 200 by 20 with a radius of 24 gets 10 and so has
        // round ends.
        float radius = std::clamp(r.cornerRadius, 0.0f, std::min(hw, hh));
        float line = std::clamp(r.outlineWidth, 0.0f, std::min(hw, hh));
        float cx = r.x + hw, cy = r.y + hh;
        // One pixel of margin for the smoothed edge.
        float ex = hw + 1, ey = hh + 1;
        Color c = r.color, o = r.outlineColor;
        for (auto [sx, sy] : {std::pair{-1.0f, -1.0f},
                              {1.0f, -1.0f},
                              {1.0f, 1.0f},
                              {-1.0f, -1.0f},
                              {1.0f, 1.0f},
                              {-1.0f, 1.0f}})
            scratch.insert(scratch.end(), {cx + sx * ex, cy + sy * ey, sx * ex, sy * ey, c.r, c.g, c.b, c.a,
                                           o.r, o.g, o.b, o.a, hw, hh, radius, line});
    }

    // Appends six vertices per laid out glyph in the same 16 float layout as PushRect, so both
    // kinds go into one draw. Without a font, text or a positive size it adds nothing.
    void PushText(const ScreenText& t) {
        if (!font || t.text.empty() || !(t.size > 0))
            return;
        // Turns the outline from screen pixels into units of the glyph field: dividing by the size
        // and multiplying by the baked height gives baked pixels, then the field's change per
        // pixel is applied. An outline of 2 at size 24 is one twelfth of the baked height.
        float line = std::max(t.outlineWidth, 0.0f) * GlyphAtlas::BakedPixelHeight() / t.size *
                     GlyphAtlas::FieldPerPixel();
        line = std::min(line, 0.45f);
        Color c = t.color, o = t.outlineColor;
        for (const GlyphQuad& q : font->Layout(t.text, t.size, t.align)) {
            float x0 = t.x + q.min.x, x1 = t.x + q.max.x, y0 = t.y + q.min.y, y1 = t.y + q.max.y;
            auto v = [&](float x, float y, float u, float w) {
                // The -1 stands where PushRect writes its half height, which is above 0 there, so
                // the two kinds can be told apart within one program.
                scratch.insert(scratch.end(),
                               {x, y, u, w, c.r, c.g, c.b, c.a, o.r, o.g, o.b, o.a, line, -1.0f, 0.0f, 0.0f});
            };
            // The lower y takes the larger texture coordinate, since the atlas runs the other way
            // up from the screen.
            v(x0, y0, q.uvMin.x, q.uvMax.y);
            v(x1, y0, q.uvMax.x, q.uvMax.y);
            v(x1, y1, q.uvMax.x, q.uvMin.y);
            v(x0, y0, q.uvMin.x, q.uvMax.y);
            v(x1, y1, q.uvMax.x, q.uvMin.y);
            v(x0, y1, q.uvMin.x, q.uvMin.y);
        }
    }

    // Draws rectangles and text in list order with a single call, so later items cover earlier
    // ones.
    void DrawOverlay(const DrawList& list, const Viewport& vp) {
        if (list.overlay.empty())
            return;
        scratch.clear();
        for (const OverlayItem& item : list.overlay) {
            if (const auto* r = std::get_if<ScreenRect>(&item))
                PushRect(*r);
            else
                PushText(std::get<ScreenText>(item));
        }
        // The overlay lies over the scene whatever its depth. This and culling are not switched
        // back here; Render enables both at the start of its passes.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glUseProgram(overlayProgram);
        glUniform2f(overlaySize, static_cast<float>(vp.width), static_cast<float>(vp.height));
        glActiveTexture(GL_TEXTURE0);
        // Texture 0 is bound when no font was loaded; the buffer then holds rectangles alone.
        glBindTexture(GL_TEXTURE_2D, fontTexture);
        glUniform1i(overlayAtlas, 0);
        overlay.Draw(scratch);
    }
};

Renderer::Renderer(std::unique_ptr<Impl> i) : impl(std::move(i)) {}
// Defined here, where Impl is a complete type, as the unique_ptr needs that to delete it.
Renderer::~Renderer() = default;

// Returns null when GL cannot be loaded or the programs cannot be built, so callers must check. A
// current GL context is needed.
std::unique_ptr<Renderer> Renderer::Create(const RendererConfig& config) {
    // Has to come first, as Build already calls the functions that this loads.
    if (std::string whyNot; !LoadGlApi(&whyNot)) {
        LogTagged("render", "no OpenGL ES library (" + whyNot + "); nothing is drawn");
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    // On failure `impl` goes out of scope and its destructor frees whatever Build had made.
    if (!impl->Build()) {
        LogTagged("render", "the GL context cannot run the renderer's programs; nothing is drawn");
        return nullptr;
    }
    impl->LoadFont(config.fontFile);
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

// Null when no font was loaded. The pointer belongs to the renderer and is good for as long as it
// lives.
const GlyphAtlas* Renderer::Font() const {
    return impl->font ? &*impl->font : nullptr;
}
// Counts cache entries, including malformed meshes and those freed since the last Render.
size_t Renderer::UploadedMeshCount() const {
    return impl->meshes.size();
}

// Draws one frame into the bound framebuffer. It sets the state it relies on itself, so it does
// not depend on what was drawn before.
void Renderer::Render(const DrawList& list, int fbWidth, int fbHeight, const Viewport& vp) {
    Impl& r = *impl;
    r.DropUnusedMeshes();
    // Clearing obeys the scissor and the depth mask, so the first is switched off and the second
    // on; otherwise parts of the last frame could remain outside the viewport or in the depth
    // buffer.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, std::max(fbWidth, 0), std::max(fbHeight, 0));
    glClearColor(0, 0, 0, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // An empty viewport still leaves a cleared framebuffer.
    if (vp.width <= 0 || vp.height <= 0)
        return;
    glViewport(vp.x, vp.y, vp.width, vp.height);
    glScissor(vp.x, vp.y, vp.width, vp.height);
    glEnable(GL_SCISSOR_TEST);

    const Environment& env = list.environment;
    FrameConstants f;
    f.viewProjection = list.camera.projection * list.camera.view;
    if (std::optional<Mat4> cam = Invert(list.camera.view)) {
        // The inverse of the view places the camera in the world: its last column is the position,
        // its first two are right and up.
        f.cameraPosition = {cam->m[12], cam->m[13], cam->m[14]};
        f.cameraRight = Vec3{cam->m[0], cam->m[1], cam->m[2]}.Normalized();
        f.cameraUp = Vec3{cam->m[4], cam->m[5], cam->m[6]}.Normalized();
    }
    // The environment gives the direction in which light travels and the shaders want the way back
    // to it. If that comes out as zero, the light stands straight overhead.
    Vec3 toLight = -env.lightDirection.Normalized();
    f.toLight = toLight == Vec3{} ? Vec3::Up() : toLight;

    glEnable(GL_DEPTH_TEST);
    // Less or equal rather than less: the sky has the same depth as the cleared buffer and would
    // otherwise fail the test everywhere.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Left-handed world, no mirror in the projection: faces seen from outside turn clockwise.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);

    r.SortMeshes(list, f);
    r.UploadInstances();
    // The sea is the widest fill of the frame. A CPU rasteriser sets up every triangle on
    // this thread and fills them on its own threads only once told to: there the sea is
    // filled while this thread sets up the crowd of smaller meshes, at the price of
    // shading it under them. A GPU draws it after the solid meshes, shaded only where they
    // leave it uncovered, and without a flush in the frame (which would cost a tiled GPU a
    // store and a reload of every tile).
    const std::vector<MeshInstances::Run>& runs = r.instances.SolidRuns();
    r.UseMeshProgram(env, f);
    // Carries on from the first loop into the second, so each solid run is drawn once whether or
    // not the sea came in between.
    size_t run = 0;
    if (env.sea && r.seaFirst) {
        for (; run < r.occluderRuns; ++run)
            r.DrawRun(runs[run]);
        r.DrawSea(list, f);
        glFlush();
        // DrawSea has switched programs, so the mesh program must be set again before the
        // remaining runs.
        r.UseMeshProgram(env, f);
    }
    for (; run < runs.size(); ++run)
        r.DrawRun(runs[run]);
    if (env.sea && !r.seaFirst)
        r.DrawSea(list, f);
    // Last of the solid things, so that only what they left uncovered is shaded.
    r.DrawSky(env, f);

    glEnable(GL_BLEND);
    // Alpha gets its own factors so that opaque pixels stay opaque: 0.5 over 1 gives 0.5 + 1 * 0.5
    // = 1, while the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // See-through things are tested against the solid ones but leave no depth, so they cannot cut
    // holes into each other.
    glDepthMask(GL_FALSE);
    r.DrawShadows(list, f);

    if (!r.instances.BlendedRuns().empty()) {
        r.UseMeshProgram(env, f);
        for (const MeshInstances::Run& run : r.instances.BlendedRuns())
            r.DrawRun(run);
    }
    r.DrawParticles(list, f);
    // Comes last, on top of everything in the scene.
    r.DrawOverlay(list, vp);

    // Leaves no vertex array bound, so later buffer calls cannot change one by accident, and puts
    // depth writes, blending and the scissor back. Depth test and culling stay as the last pass
    // left them.
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
}

} // namespace dh
