/*
 * Turns a RenderFrame into OpenGL calls. The first DrawFrame builds the shader programs and vertex
 * layouts; meshes and pattern textures are made when a draw first needs them and kept until the
 * destructor. Each pass clears its viewport, then draws opaque meshes, sky, transparent meshes and
 * billboards, into the window or into an offscreen target that is blitted to it, and the UI goes
 * on top. The steps share the context's global state (depth mask, blending, culling, front face,
 * bindings), so their order matters and several put back what they changed. A context must be
 * current for every call that reaches GL, the destructor included.
 */
#include "engine/render/gl/GLBackend.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cmath>
#include <cstddef>
#include <functional>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/PatternTexture.h"
#include "engine/render/Primitives.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/gl/GLHeaders.h"
#include "engine/render/gl/GLShaderSources.h"

namespace engine {

namespace {

// Returns 0 after logging the compiler's message, and the failed shader is already deleted by
// then; on success the caller owns the shader and has to delete it.
GLuint Compile(GLenum stage, const std::string& source, const char* label) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[2048] = {};
        glGetShaderInfoLog(shader, sizeof info, nullptr, info);
        Log::Error(std::string("GLBackend: the ") + label + " shader did not compile: " + info);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Skips location -1, which GL reports for a uniform the linked program does not use. The matrix
// goes up untransposed because `m` is already column-major.
void Upload(GLint location, const Matrix4x4& m) {
    if (location >= 0) glUniformMatrix4fv(location, 1, GL_FALSE, m.m);
}

// Sends three components: alpha is dropped, so a shader that needs it gets the colour through
// glUniform4f instead, as uColor does in DrawMeshes.
void Upload(GLint location, const Color& c) {
    if (location >= 0) glUniform3f(location, c.r, c.g, c.b);
}

void Upload(GLint location, const Vector3& v) {
    if (location >= 0) glUniform3f(location, v.x, v.y, v.z);
}

// Elements 12 to 14 are the translation column of a column-major matrix. The view is taken by
// value, so the pass keeps its own intact.
Matrix4x4 WithoutTranslation(Matrix4x4 view) {
    view.m[12] = view.m[13] = view.m[14] = 0.f;
    return view;
}

// The numbers are a contract with the shaders' uFogMode, with 0 for no fog. The last return
// catches a mode value outside the enum.
int FogModeCode(const RenderFrame::Fog& fog) {
    if (!fog.enabled) return 0;
    switch (fog.mode) {
        case FogMode::Linear: return 1;
        case FogMode::Exponential: return 2;
        case FogMode::ExponentialSquared: return 3;
    }
    return 0;
}

}  // namespace

// A linked program with its uniform locations, looked up by name on first use. The destructor of
// GLBackend deletes the GL object; this struct has no destructor of its own, so dropping one does
// not free it.
struct GLBackend::Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> locations;

    bool Build(const char* vertex, const char* fragment, const char* label) {
        // The header goes in front of both sources because GLSL wants its version directive before
        // any other code; the GLES build switch picks which one.
        const std::string header = gl::VersionHeader(MORLATCH_GLES != 0);
        const GLuint vs = Compile(GL_VERTEX_SHADER, header + vertex, label);
        const GLuint fs = Compile(GL_FRAGMENT_SHADER, header + fragment, label);
        if (!vs || !fs) return false;
        id = glCreateProgram();
        glAttachShader(id, vs);
        glAttachShader(id, fs);
        glLinkProgram(id);
        // Attached shaders are just marked for deletion here and live on until the program goes,
        // so deleting them before the link status is read does no harm.
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint ok = 0;
        glGetProgramiv(id, GL_LINK_STATUS, &ok);
        if (!ok) {
            char info[2048] = {};
            glGetProgramInfoLog(id, sizeof info, nullptr, info);
            Log::Error(std::string("GLBackend: the ") + label + " program did not link: " + info);
            // `id` stays set after a failed link, and ~GLBackend deletes the program through it.
            return false;
        }
        return true;
    }
    GLint operator[](const std::string& name) {
        auto it = locations.find(name);
        if (it != locations.end()) return it->second;
        const GLint location = glGetUniformLocation(id, name.c_str());
        // A missing uniform is cached as -1 too, so its name is asked of the driver once.
        // glUniform calls ignore -1 silently.
        locations.emplace(name, location);
        return location;
    }
};

// One primitive's buffers on the GPU. The vertex array remembers the attribute layout and the
// index buffer, so drawing needs just `vao` and `indexCount`; the buffer names are kept for
// deletion.
struct GLBackend::GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
};

size_t GLBackend::MeshKeyHash::operator()(const MeshKey& k) const {
    // Hashes the float's exact bit pattern, since converting to an integer would send sizes such
    // as 0.25 and 0.5 to the same value.
    auto bits = [](float f) {
        uint32_t u;
        std::memcpy(&u, &f, sizeof u);
        return static_cast<size_t>(u);
    };
    return static_cast<size_t>(k.type) * 73856093u ^ bits(k.x) * 19349663u ^ bits(k.y) * 83492791u ^ bits(k.z);
}

std::unique_ptr<RenderBackend> CreateGLRenderBackend() { return std::make_unique<GLBackend>(); }

GLBackend::GLBackend() = default;

GLBackend::~GLBackend() {
    // With no frame drawn, no GL call has been made and there may be no context, so nothing is
    // deleted. After a failed Initialize the names below may still be 0, which the glDelete calls
    // ignore.
    if (!initialized_) return;
    for (auto& [key, mesh] : meshes_) {
        glDeleteVertexArrays(1, &mesh->vao);
        glDeleteBuffers(1, &mesh->vbo);
        glDeleteBuffers(1, &mesh->ibo);
    }
    for (Program* p : {mesh_.get(), sky_.get(), billboard_.get(), ui_.get()})
        if (p && p->id) glDeleteProgram(p->id);
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteVertexArrays(1, &billboardVao_);
    glDeleteBuffers(1, &billboardVbo_);
    glDeleteVertexArrays(1, &uiVao_);
    glDeleteBuffers(1, &uiVbo_);
    if (atlasTexture_) glDeleteTextures(1, &atlasTexture_);
    for (const PatternImage& image : patterns_)
        if (image.texture) glDeleteTextures(1, &image.texture);
    // The framebuffer and its two renderbuffers are generated together in EnsureSceneTarget, so
    // one test covers all three.
    if (sceneFbo_) {
        glDeleteFramebuffers(1, &sceneFbo_);
        glDeleteRenderbuffers(1, &sceneColor_);
        glDeleteRenderbuffers(1, &sceneDepth_);
    }
}

std::string GLBackend::glInfo() const {
    auto text = [](GLenum name) {
        const GLubyte* s = glGetString(name);
        // glGetString gives null when it fails, for instance without a current context, and a
        // std::string must not be built from null.
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return text(GL_VENDOR) + " | " + text(GL_RENDERER) + " | " + text(GL_VERSION);
}

bool GLBackend::Initialize() {
    // Set before anything can fail, so a failed build is not retried on each frame: DrawFrame then
    // finds `ready_` false and returns, and ready() reports false.
    initialized_ = true;
    mesh_ = std::make_unique<Program>();
    sky_ = std::make_unique<Program>();
    billboard_ = std::make_unique<Program>();
    ui_ = std::make_unique<Program>();
    if (!mesh_->Build(gl::kMeshVertex, gl::kMeshFragment, "mesh") ||
        !sky_->Build(gl::kSkyVertex, gl::kSkyFragment, "sky") ||
        !billboard_->Build(gl::kBillboardVertex, gl::kBillboardFragment, "billboard") ||
        !ui_->Build(gl::kUiVertex, gl::kUiFragment, "ui"))
        return false;

    // The core profile refuses to draw without a bound vertex array. DrawSky binds this one, which
    // has no attributes enabled.
    glGenVertexArrays(1, &emptyVao_);

    glGenVertexArrays(1, &billboardVao_);
    glGenBuffers(1, &billboardVbo_);
    // glVertexAttribPointer stores the buffer bound to GL_ARRAY_BUFFER at that moment in the bound
    // vertex array, so both binds must come before the attribute calls.
    glBindVertexArray(billboardVao_);
    glBindBuffer(GL_ARRAY_BUFFER, billboardVbo_);
    // Nine floats, 36 bytes: position at byte 0, quad corner at 12, colour at 20. DrawBillboards
    // writes its vertices in this order, so change both together.
    const GLsizei bbStride = 9 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, bbStride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, bbStride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, bbStride, reinterpret_cast<void*>(5 * sizeof(float)));

    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiVbo_);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(2);
    // GL_TRUE scales the four colour bytes from 0..255 to 0..1 for the shader.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, r)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, localX)));
    glEnableVertexAttribArray(4);
    // Reads four consecutive floats starting at `shape`, and the next attribute three starting at
    // `fillMode`, so the order of the fields in UiVertex is part of this layout.
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, shape)));
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 3, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, fillMode)));
    glBindVertexArray(0);

    glGenTextures(1, &atlasTexture_);
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    // The atlas has no mipmaps, while GL's default minifying filter needs them and would leave the
    // texture incomplete. The pixels themselves arrive in DrawUi.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    Log::Info("GLBackend: " + glInfo());
    return true;
}

// Returns the cached mesh for this type and size, building and uploading it on first use. Nothing
// removes entries before the destructor, so the reference stays valid. A build unbinds the current
// vertex array, so callers bind the result afterwards.
const GLBackend::GpuMesh& GLBackend::MeshFor(const PrimitiveShape& shape) {
    const MeshKey key{static_cast<int>(shape.type), shape.size.x, shape.size.y, shape.size.z};
    auto it = meshes_.find(key);
    if (it != meshes_.end()) return *it->second;
    const Mesh mesh = Primitives::Build(shape);
    auto gpu = std::make_unique<GpuMesh>();
    glGenVertexArrays(1, &gpu->vao);
    glGenBuffers(1, &gpu->vbo);
    glGenBuffers(1, &gpu->ibo);
    glBindVertexArray(gpu->vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu->vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)), mesh.vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    // The index buffer binding belongs to the vertex array, so it must be made while `vao` is
    // bound and must not be undone before the array itself is unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu->ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    gpu->indexCount = static_cast<GLsizei>(mesh.indices.size());
    return *meshes_.emplace(key, std::move(gpu)).first->second;
}

const GLBackend::PatternImage& GLBackend::PatternFor(ProceduralTexture pattern) {
    // `patterns_` is sized by ProceduralTexture::Checker + 1, so Checker has to remain the enum's
    // highest value.
    PatternImage& image = patterns_[static_cast<size_t>(pattern)];
    // A non-zero texture name marks the pattern as baked. On a first call the new texture is left
    // bound to the active unit, replacing what was there.
    if (image.texture) return image;
    const PatternTexture baked = PatternTexture::Bake(pattern);
    image.tileSize = baked.tileSize;
    glGenTextures(1, &image.texture);
    glBindTexture(GL_TEXTURE_2D, image.texture);
    // Four channels although two are used: Mesa's software rasteriser filters 8-bit RGBA on a
    // faster path than two-channel images.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    std::vector<uint8_t> rgba;
    for (size_t level = 0; level < baked.levels.size(); ++level) {
        const PatternTexture::Level& l = baked.levels[level];
        // Two bytes per texel become four: a 2x2 level holds 8 bytes and gives 16. Blue and alpha
        // keep the 255 filled in here.
        rgba.assign(l.texels.size() * 2, 255);
        for (size_t i = 0; i < l.texels.size() / 2; ++i) {
            rgba[i * 4] = l.texels[i * 2];
            rgba[i * 4 + 1] = l.texels[i * 2 + 1];
        }
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), GL_RGBA8, l.width, l.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     rgba.data());
    }
    // Ends the mip chain at the last baked level: 6 levels give a maximum of 5. Without it GL
    // expects levels down to 1x1 and treats a shorter chain as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(baked.levels.size()) - 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return image;
}

// Makes the offscreen target match the scene size, reallocating storage under the same names when
// the size changes. The early return binds nothing, so the caller has to bind the framebuffer
// itself.
void GLBackend::EnsureSceneTarget(int width, int height) {
    if (sceneFbo_ && width == sceneWidth_ && height == sceneHeight_) return;
    if (!sceneFbo_) {
        glGenFramebuffers(1, &sceneFbo_);
        glGenRenderbuffers(1, &sceneColor_);
        glGenRenderbuffers(1, &sceneDepth_);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, sceneColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("GLBackend: the scaled scene target is incomplete");
    sceneWidth_ = width;
    sceneHeight_ = height;
}

void GLBackend::DrawFrame(const RenderFrame& frame) {
    if (!initialized_) ready_ = Initialize();
    if (!ready_) return;
    // Kept for ReadPixels, which gets no frame of its own. This is the full window size, not the
    // scaled scene size.
    frameWidth_ = frame.width;
    frameHeight_ = frame.height;

    // A 1920x1080 frame with a 1280x720 scene goes through the offscreen target; with equal sizes
    // the passes draw straight into the window's framebuffer 0 and no blit follows.
    const bool scaled = frame.sceneWidth != frame.width || frame.sceneHeight != frame.height;
    if (scaled) EnsureSceneTarget(frame.sceneWidth, frame.sceneHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, scaled ? sceneFbo_ : 0);

    // Whatever the first camera keeps from "before it" starts black.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, frame.sceneWidth, frame.sceneHeight);
    // glClear obeys the depth mask and the scissor, so both are reset first; otherwise state left
    // from earlier could keep old depth or limit the clear to one area.
    glDepthMask(GL_TRUE);
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    for (const RenderFrame::Pass& pass : frame.passes) DrawPass(frame, pass);

    if (scaled) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Stretches the scene over the whole window. Only colour is copied: GL allows linear
        // filtering for colour alone, and the UI draws without depth.
        glBlitFramebuffer(0, 0, frame.sceneWidth, frame.sceneHeight, 0, 0, frame.width, frame.height, GL_COLOR_BUFFER_BIT,
                          GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    DrawUi(frame);
    glBindVertexArray(0);
}

void GLBackend::DrawPass(const RenderFrame& frame, const RenderFrame::Pass& pass) {
    const Rect& v = pass.viewport;
    // The viewport is passed on unscaled, in pixels of the target being drawn, and casts drop
    // fractions: 640.5 becomes 640.
    glViewport(static_cast<GLint>(v.x), static_cast<GLint>(v.y), static_cast<GLsizei>(v.width), static_cast<GLsizei>(v.height));
    glScissor(static_cast<GLint>(v.x), static_cast<GLint>(v.y), static_cast<GLsizei>(v.width), static_cast<GLsizei>(v.height));
    // glClear ignores the viewport, so the scissor confines the clear to this pass's rectangle and
    // leaves the other cameras' areas alone.
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    switch (pass.clear) {
        // Skybox clears to the background colour as well; whether a sky is then painted depends on
        // pass.drawSky. Depth keeps the colours drawn so far, so this pass lands on top of them,
        // and Nothing keeps both buffers.
        case CameraClearFlags::Skybox:
        case CameraClearFlags::SolidColor:
            glClearColor(pass.background.r, pass.background.g, pass.background.b, 1.f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
        case CameraClearFlags::Nothing: break;
    }
    glDisable(GL_SCISSOR_TEST);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    DrawMeshes(frame, pass, pass.opaque);
    // The sky after the opaque meshes, on the far plane behind them: it shades only the pixels they
    // left, where drawn first it shaded the whole view (most of it hidden indoors).
    if (pass.drawSky) DrawSky(frame, pass);
    if (!pass.transparent.empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Depth is still tested, so opaque meshes hide what lies behind them, but not written, so
        // one transparent surface does not cut out another. DrawMeshes keeps the list's order, so
        // it has to arrive back to front to blend properly.
        glDepthMask(GL_FALSE);
        DrawMeshes(frame, pass, pass.transparent);
    }
    DrawBillboards(frame, pass);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
}

void GLBackend::DrawSky(const RenderFrame& frame, const RenderFrame::Pass& pass) {
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    // The sky lies at the far plane, the same depth the buffer is cleared to, so a strict
    // less-than test would reject it everywhere.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glUseProgram(sky_->id);
    // With the translation removed, the inverse turns screen positions into view directions that
    // depend on the camera's rotation and projection, not on where it stands.
    Upload((*sky_)["uInverseViewProj"], (pass.projection * WithoutTranslation(pass.view)).inverse());
    Upload((*sky_)["uSkyTop"], frame.skyTop);
    Upload((*sky_)["uSkyHorizon"], frame.skyHorizon);
    Upload((*sky_)["uSkyGround"], frame.skyGround);
    glBindVertexArray(emptyVao_);
    // Three vertices with no buffer behind them: the vertex shader has to place them itself.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

void GLBackend::SetFogUniforms(Program& program, const RenderFrame& frame) {
    glUniform1i(program["uFogMode"], FogModeCode(frame.fog));
    Upload(program["uFogColor"], frame.fog.color);
    glUniform3f(program["uFogParams"], frame.fog.start, frame.fog.end, frame.fog.density);
}

void GLBackend::DrawMeshes(const RenderFrame& frame, const RenderFrame::Pass& pass, const std::vector<int>& draws) {
    if (draws.empty()) return;
    Program& p = *mesh_;
    glUseProgram(p.id);
    Upload(p["uViewProj"], pass.projection * pass.view);
    Upload(p["uCameraPos"], pass.position);
    SetFogUniforms(p, frame);
    // Every ambient mode other than Trilight is sent as 0.
    glUniform1i(p["uAmbientMode"], frame.ambientMode == AmbientMode::Trilight ? 1 : 0);
    Upload(p["uAmbientSky"], frame.ambientSky);
    Upload(p["uAmbientEquator"], frame.ambientEquator);
    Upload(p["uAmbientGround"], frame.ambientGround);

    // Each draw gets only the pass's lights that can reach it: a point or spot light whose range ends
    // short of the draw's bounding sphere adds nothing to any of its pixels, and every light left in
    // the shader's loop costs each pixel of the draw. The lights keep their order, so the sums match.
    const int count = std::min(static_cast<int>(pass.lights.size()), QualitySettings::kMaxLights);
    const auto reaches = [&](const RenderFrame::LightData& l, const RenderFrame::Draw& draw) {
        if (l.type == LightType::Directional) return true;
        // The small margins keep rounding from dropping a light at its edge. Range 10 and radius 2
        // give 10.01 + 2 + 0.01 = 12.02, so a light 12 away stays and one 12.1 away goes.
        // Comparing squares avoids a square root.
        const float reach = l.range * 1.001f + draw.radius + 0.01f;
        return (draw.centre - l.position).sqrMagnitude() < reach * reach;
    };
    const GLint lightCount = p["uLightCount"], lightPos = p["uLightPos"], lightDir = p["uLightDir"];
    const GLint lightColor = p["uLightColor"], lightSpot = p["uLightSpot"];
    // Starting with all bits set makes the first draw upload its lights even when its set is
    // empty. This relies on kMaxLights staying below 32, so that no real set equals it and each
    // light has its own bit.
    unsigned uploaded = ~0u;  // the set of the pass's lights the shader has now (none uploaded yet)
    // Packs the chosen lights without gaps: set 0b101 puts lights 0 and 2 in slots 0 and 1 with n
    // = 2. The fourth component of the position carries the type (0 directional, 1 point, 2
    // otherwise), that of the direction the range. An empty set sends one zeroed slot and a count
    // of 0.
    const auto uploadLights = [&](unsigned set) {
        float positions[QualitySettings::kMaxLights * 4] = {}, directions[QualitySettings::kMaxLights * 4] = {};
        float colors[QualitySettings::kMaxLights * 3] = {}, spots[QualitySettings::kMaxLights * 2] = {};
        int n = 0;
        for (int i = 0; i < count; ++i) {
            if (!(set & (1u << i))) continue;
            const RenderFrame::LightData& l = pass.lights[static_cast<size_t>(i)];
            const float type = l.type == LightType::Directional ? 0.f : l.type == LightType::Point ? 1.f : 2.f;
            const float pos[4] = {l.position.x, l.position.y, l.position.z, type};
            const float dir[4] = {l.direction.x, l.direction.y, l.direction.z, l.range};
            std::copy(pos, pos + 4, positions + n * 4);
            std::copy(dir, dir + 4, directions + n * 4);
            colors[n * 3] = l.color.r;
            colors[n * 3 + 1] = l.color.g;
            colors[n * 3 + 2] = l.color.b;
            spots[n * 2] = l.spotCosOuter;
            spots[n * 2 + 1] = l.spotCosInner;
            ++n;
        }
        glUniform1i(lightCount, n);
        glUniform4fv(lightPos, n > 0 ? n : 1, positions);
        glUniform4fv(lightDir, n > 0 ? n : 1, directions);
        glUniform3fv(lightColor, n > 0 ? n : 1, colors);
        glUniform2fv(lightSpot, n > 0 ? n : 1, spots);
        uploaded = set;
    };

    const GLint model = p["uModel"], normalMatrix = p["uNormalMatrix"];
    const GLint color = p["uColor"], color2 = p["uColor2"], emission = p["uEmission"], texture = p["uTexture"];
    const GLint texScale = p["uTexScale"], smoothness = p["uSmoothness"], unlit = p["uUnlit"];
    const GLint patternTile = p["uPatternTile"];
    glUniform1i(p["uPattern"], 0);
    glUniform1f(p["uPatternMaxShine"], PatternTexture::kMaxShine);
    glActiveTexture(GL_TEXTURE0);
    const Material* bound = nullptr;
    bool mirrored = false;
    glFrontFace(GL_CW);  // meshes wind Cross(b - a, c - a) outwards: clockwise on screen
    for (int index : draws) {
        const RenderFrame::Draw& draw = frame.draws[static_cast<size_t>(index)];
        const Material& m = *draw.material;
        // Compares addresses, so a run of draws sharing one Material uploads it once, while equal
        // materials at different addresses are uploaded again. Grouping draws by material
        // therefore saves calls.
        if (&m != bound) {
            glUniform4f(color, m.color.r, m.color.g, m.color.b, m.color.a);
            Upload(color2, m.color2);
            Upload(emission, m.emission);
            glUniform1i(texture, static_cast<int>(m.texture));
            if (m.texture != ProceduralTexture::None) {
                const PatternImage& image = PatternFor(m.texture);
                glBindTexture(GL_TEXTURE_2D, image.texture);
                glUniform2f(patternTile, image.tileSize.x, image.tileSize.y);
            }
            glUniform1f(texScale, m.textureScale);
            glUniform1f(smoothness, m.smoothness);
            glUniform1i(unlit, m.unlit ? 1 : 0);
            bound = &m;
        }
        // A scale of (-1, 1, 1) has determinant -1 and reverses the winding on screen; without
        // switching the front face, culling would remove the outer faces and show the inner ones.
        const bool flips = draw.model.determinant() < 0.f;  // a mirrored transform turns faces inside out
        if (flips != mirrored) {
            glFrontFace(flips ? GL_CCW : GL_CW);
            mirrored = flips;
        }
        unsigned lights = 0;
        for (int i = 0; i < count; ++i)
            if (reaches(pass.lights[static_cast<size_t>(i)], draw)) lights |= 1u << i;
        // Neighbouring draws reached by the same lights skip the upload.
        if (lights != uploaded) uploadLights(lights);
        Upload(model, draw.model);
        const float* n = draw.normalMatrix.m;
        // Takes the upper-left 3x3 of the column-major 4x4, so indices 3, 7 and 11 and the whole
        // last column are left out.
        const float normal3[9] = {n[0], n[1], n[2], n[4], n[5], n[6], n[8], n[9], n[10]};
        glUniformMatrix3fv(normalMatrix, 1, GL_FALSE, normal3);
        const GpuMesh& mesh = MeshFor(draw.shape);
        glBindVertexArray(mesh.vao);
        glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
    }
    // The front face is global state, and the last draw may have been a mirrored one.
    glFrontFace(GL_CW);
}

void GLBackend::DrawBillboards(const RenderFrame& frame, const RenderFrame::Pass& pass) {
    if (frame.billboards.empty()) return;
    // Back to front, so alpha sprites blend over the ones behind them.
    std::vector<const Billboard*> sorted;
    for (const Billboard& b : frame.billboards) sorted.push_back(&b);
    // Orders by depth along the view direction, not by straight distance. The sort is stable, so
    // billboards at equal depth keep the frame's order instead of flickering between frames.
    std::stable_sort(sorted.begin(), sorted.end(), [&](const Billboard* a, const Billboard* b) {
        return Vector3::Dot(a->position - pass.position, pass.forward) > Vector3::Dot(b->position - pass.position, pass.forward);
    });
    Program& p = *billboard_;
    glUseProgram(p.id);
    Upload(p["uViewProj"], pass.projection * pass.view);
    Upload(p["uCameraPos"], pass.position);
    SetFogUniforms(p, frame);
    glBindVertexArray(billboardVao_);
    glBindBuffer(GL_ARRAY_BUFFER, billboardVbo_);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    // One draw call per blend mode, so all additive billboards come after all alpha ones whatever
    // their depth. Adding gives the same sum in any order; the alpha batch is the one that needs
    // the sort.
    for (BillboardBlend blend : {BillboardBlend::Alpha, BillboardBlend::Additive}) {
        std::vector<float> vertices;
        for (const Billboard* b : sorted) {
            if (b->blend != blend) continue;
            const float half = b->size * 0.5f;
            const float radians = b->rotation * Mathf::Deg2Rad;
            const float c = std::cos(radians), s = std::sin(radians);
            // Turns the camera's axes counter-clockwise within the view plane: at 90 degrees c = 0
            // and s = 1, so the quad's right becomes the camera's up and its up becomes the
            // camera's left.
            const Vector3 right = (pass.right * c + pass.up * s) * half;
            const Vector3 up = (pass.up * c - pass.right * s) * half;
            const struct {
                float cx, cy;
            } corners[6] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
            for (const auto& k : corners) {
                const Vector3 pos = b->position + right * k.cx + up * k.cy;
                vertices.insert(vertices.end(), {pos.x, pos.y, pos.z, k.cx, k.cy, b->color.r, b->color.g, b->color.b, b->color.a});
            }
        }
        if (vertices.empty()) continue;
        if (blend == BillboardBlend::Alpha) glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        else glBlendFunc(GL_ONE, GL_ONE);
        glUniform1i(p["uAdditive"], blend == BillboardBlend::Additive ? 1 : 0);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(), GL_STREAM_DRAW);
        // A billboard is two triangles, 6 vertices of 9 floats, so 54 floats give a count of 6.
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size() / 9));
    }
}

void GLBackend::DrawUi(const RenderFrame& frame) {
    if (frame.ui.empty() || !frame.atlas) return;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    // Uploads the atlas again when its revision moves on, or when the frame brings another atlas,
    // whose revision could happen to be the same number.
    if (frame.atlas != atlasOwner_ || frame.atlas->revision() != atlasRevision_) {
        // Rows are `size` single bytes with no padding. Under GL's default alignment of 4, a width
        // of 510 would be read as 512 per row and the glyphs would shear.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        const int size = frame.atlas->size();
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE, frame.atlas->pixels().data());
        atlasOwner_ = frame.atlas;
        atlasRevision_ = frame.atlas->revision();
    }
    glViewport(0, 0, frame.width, frame.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    Program& p = *ui_;
    glUseProgram(p.id);
    glUniform2f(p["uScreen"], static_cast<float>(frame.width), static_cast<float>(frame.height));
    glUniform1i(p["uAtlas"], 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(uiVao_);
    // The array buffer binding is not part of the vertex array, so it is bound again for
    // glBufferData to fill the right buffer.
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame.ui.size() * sizeof(UiVertex)), frame.ui.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(frame.ui.size()));
    glDisable(GL_BLEND);
}

// Reads the window's framebuffer at the size of the last drawn frame, and fails before one has
// been drawn. Call it ahead of the buffer swap, after which the back buffer's content is
// undefined.
bool GLBackend::ReadPixels(RgbaImage& out) {
    if (!ready_ || frameWidth_ <= 0 || frameHeight_ <= 0) return false;
    out.width = frameWidth_;
    out.height = frameHeight_;
    out.rgba.assign(static_cast<size_t>(out.width * out.height * 4), 0);
    while (glGetError() != GL_NO_ERROR) {
    }  // only the read's own error counts
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, out.width, out.height, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;  // the window is opaque
    // GL delivers the bottom row first, hence the flip.
    out.FlipRows();
    return glGetError() == GL_NO_ERROR;
}

void GLBackend::Finish() {
    // Blocks until the GPU has completed everything submitted; before the first frame there is
    // nothing to wait for and perhaps no context.
    if (initialized_) glFinish();
}

}  // namespace engine
