// A view's passes: shadow map, clear, sky, then its items in the list's order (opaque and cut-out
// runs sorted to share state, then the transparent surfaces far to near).
#include "app/desktop/gl/SceneRenderer.h"

#include <epoxy/gl.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "app/desktop/gl/TextureCache.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"

namespace dh::desktop {
namespace {

constexpr int kInstanceFloats = 25;  // model matrix (16) and normal matrix (9)

// A software rasteriser shades nothing until the commands queued on this thread are flushed, and
// queueing a frame's commands (their vertices, their triangles sorted into screen tiles) takes
// about as long as shading them. Handing them over every few calls lets its threads shade the first
// part of the frame while the rest is queued: with four or five flushes a level frame took about a
// sixth less time. On a graphics card a flush costs little.
constexpr int kCallsPerFlush = 24;

// What the lit vertex shaders take, after their feature switches: a mesh's vertex (0-3) and its
// instance's model and normal matrices (4-10, as DrawItems points them), and the view's matrices.
constexpr const char* kVertexInputs = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec3 iNormal0;
layout(location = 9) in vec3 iNormal1;
layout(location = 10) in vec3 iNormal2;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec4 uUvTransform;
)";

constexpr const char* kLitVertex = R"(#version 330 core
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vLight;
void main() {
    vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    vColor = aColor;
    vLight = uLightViewProj * world;
    gl_Position = uViewProj * world;
}
)";

// What the fragment shaders share, after their feature switches: how clear of fog a point `d` metres
// from the eye is (1 clear, 0 all fog), by the fog's mode.
constexpr const char* kFragmentFunctions = R"(uniform vec3 uFogParams;
float FogClear(float d) {
#if DH_FOG == 1
    return uFogParams.y <= uFogParams.x ? (d < uFogParams.x ? 1.0 : 0.0)
                                        : clamp((uFogParams.y - d) / (uFogParams.y - uFogParams.x), 0.0, 1.0);
#elif DH_FOG == 2
    return clamp(exp(-uFogParams.z * d), 0.0, 1.0);
#elif DH_FOG == 3
    float x = uFogParams.z * d;
    return clamp(exp(-x * x), 0.0, 1.0);
#else
    return 1.0;
#endif
}
)";

constexpr const char* kLitFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vLight;
uniform vec4 uColor;
uniform sampler2D uTex;
uniform sampler2DShadow uShadow;
uniform float uCutoff;
uniform float uEmission;
uniform float uSpecular;
uniform float uShininess;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform float uShadowDistance;
uniform vec3 uFogColor;
out vec4 oColor;

float ShadowLight(float ndl) {
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // Surfaces turned from the light need a larger bias against acne.
    float bias = uShadowTexel * (1.0 + 2.0 * (1.0 - ndl));
    // One filtered look-up, itself a 2×2 blend of depth tests: at the map's resolution (a few
    // centimetres a texel) its edge is soft enough, and the software renderers pay for every sample.
    return texture(uShadow, vec3(p.xy, p.z - bias));
}

void main() {
#if DH_TEXTURED
    vec4 base = uColor * vColor * texture(uTex, vUv);
#else
    vec4 base = uColor * vColor;
#endif
#if DH_CUTOUT
    if (base.a < uCutoff) discard;
#endif
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 l = -uSunDir;
    float ndl = max(dot(n, l), 0.0);
    float d = length(vWorld - uCameraPos);
    float sun = 1.0;
#if DH_SHADOWED
    if (ndl > 0.0 && d < uShadowDistance) {
        float fade = clamp((uShadowDistance - d) / (0.2 * uShadowDistance), 0.0, 1.0);
        sun = 1.0 - uShadowStrength * fade * (1.0 - ShadowLight(ndl));
    }
#endif
    // Ambient a little stronger from above than from below, as open sky lights a scene.
    vec3 ambient = uAmbient * (0.8 + 0.2 * n.y);
    vec3 lit = base.rgb * (ambient + uSunColor * ndl * sun);
#if DH_SPECULAR
    vec3 h = normalize(l + normalize(uCameraPos - vWorld));
    lit += uSunColor * (uSpecular * pow(max(dot(n, h), 0.0), uShininess) * ndl * sun);
#endif
    lit = mix(lit, base.rgb, uEmission);
#if DH_FOG
    lit = mix(uFogColor, lit, FogClear(d));
#endif
#if DH_SEE_THROUGH
    oColor = vec4(lit, base.a);
#else
    oColor = vec4(lit, 1.0);
#endif
}
)";

// Matte surfaces (all but those with a highlight) are lit at their corners: the sun's and the
// ambient light (with the material's and the vertex's colours and its glow folded in), the fog and
// the shadow's place in the map are worked out per vertex and blended across each triangle,
// leaving a fragment its texture, one shadow look-up and a few products.
// The game's low-poly shapes are flat-shaded, so their light is the same either way; on the smooth
// ground the difference is within a shade.
constexpr const char* kMatteVertex = R"(#version 330 core
uniform vec4 uColor;
uniform float uEmission;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform float uShadowDistance;
uniform vec3 uFogParams;
out vec2 vUv;
out vec3 vAmbient;  // what the texture is multiplied by in the shade: colours, ambient light, glow
out vec3 vSun;      // and what the sun adds where it is not shadowed
#if DH_CUTOUT || DH_SEE_THROUGH
out float vAlpha;
#endif
#if DH_SHADOWED
out vec3 vLight;    // where in the shadow map, less the bias
#endif
#if DH_SHADOWED || DH_FOG
// From the eye to the point: it interpolates exactly, where a distance or a fog amount worked out
// at the corners of a large triangle (a lawn of two) would not.
out vec3 vEye;
#endif
void main() {
    vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPos, 1.0);
    vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
    float ndl = max(dot(n, -uSunDir), 0.0);
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    // lit = base × (ambient + sun × shadow), then mixed towards base by the glow:
    // base × (ambient × (1 − glow) + glow) + base × sun × (1 − glow) × shadow.
    vec3 colour = uColor.rgb * aColor.rgb;
    // Ambient a little stronger from above than from below, as open sky lights a scene.
    vAmbient = colour * (uAmbient * (0.8 + 0.2 * n.y) * (1.0 - uEmission) + uEmission);
    vSun = colour * uSunColor * (ndl * (1.0 - uEmission));
#if DH_CUTOUT || DH_SEE_THROUGH
    vAlpha = uColor.a * aColor.a;
#endif
#if DH_SHADOWED
    vec4 l = uLightViewProj * world;
    vec3 p = l.xyz / l.w * 0.5 + 0.5;
    // Surfaces turned from the light need a larger bias against acne.
    vLight = vec3(p.xy, p.z - uShadowTexel * (1.0 + 2.0 * (1.0 - ndl)));
#endif
#if DH_SHADOWED || DH_FOG
    vEye = world.xyz - uCameraPos;
#endif
    gl_Position = uViewProj * world;
}
)";

constexpr const char* kMatteFragment = R"(#version 330 core
in vec2 vUv;
in vec3 vAmbient;
in vec3 vSun;
#if DH_CUTOUT || DH_SEE_THROUGH
in float vAlpha;
#endif
#if DH_SHADOWED
in vec3 vLight;
uniform float uShadowStrength;
uniform float uShadowDistance;
#endif
#if DH_SHADOWED || DH_FOG
in vec3 vEye;
#endif
uniform sampler2D uTex;
uniform sampler2DShadow uShadow;
uniform float uCutoff;
uniform vec3 uFogColor;
out vec4 oColor;
void main() {
#if DH_SHADOWED || DH_FOG
    float d = length(vEye);
#endif
#if DH_TEXTURED
    vec4 tex = texture(uTex, vUv);
#else
    vec4 tex = vec4(1.0);
#endif
#if DH_CUTOUT || DH_SEE_THROUGH
    float alpha = vAlpha * tex.a;
#endif
#if DH_CUTOUT
    if (alpha < uCutoff) discard;
#endif
    vec3 light = vAmbient + vSun;
#if DH_SHADOWED
    // One filtered look-up (a 2×2 blend of depth tests); outside the map nothing is shadowed.
    bool inside = all(greaterThan(vLight.xy, vec2(0.0))) && all(lessThan(vLight.xy, vec2(1.0))) && vLight.z < 1.0;
    // How much the shadow darkens here: its strength, faded out with distance.
    float shade = uShadowStrength * clamp((uShadowDistance - d) / (0.2 * uShadowDistance), 0.0, 1.0);
    if (inside) light = vAmbient + vSun * (1.0 - shade * (1.0 - texture(uShadow, vLight)));
#endif
    vec3 lit = tex.rgb * light;
#if DH_FOG
    lit = mix(uFogColor, lit, FogClear(d));
#endif
#if DH_SEE_THROUGH
    oColor = vec4(lit, alpha);
#else
    oColor = vec4(lit, 1.0);
#endif
}
)";

constexpr const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec2 aUv;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
uniform mat4 uViewProj;
uniform vec4 uUvTransform;
out vec2 vUv;
void main() {
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    gl_Position = uViewProj * mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPos, 1.0);
}
)";

constexpr const char* kDepthFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uTex;
uniform vec4 uColor;
uniform float uCutoff;
void main() {
#if DH_CUTOUT
    if ((uColor.a * texture(uTex, vUv).a) < uCutoff) discard;
#endif
}
)";

const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// The lit shader's features, each compiled in or out: the software renderers run both sides of
// every branch in a shader, so a test on a uniform saves nothing there, while a feature left out
// costs nothing. A shader that may discard has each fragment shaded before its depth test; one that
// never does is tested first, so a surface hidden behind one drawn before it costs no shading.
enum LitFeature : int {
    kCutout = 1,      // discards below the material's alpha cut-off
    kShadowed = 2,    // receives the sun's shadow
    kSpecular = 4,    // a highlight, lit per pixel (the others at their vertices: kMatteVertex)
    kTextured = 8,    // samples its texture (else white)
    kSeeThrough = 16, // writes the material's alpha for blending
    kFogShift = 5,    // two bits: none, linear, exponential, exponential squared
};

// `source` with the feature switches of `key` after its "#version" line, and `shared` after them.
std::string WithFeatures(const char* source, int key, const char* shared = "") {
    std::string s = source;
    const std::size_t line = s.find('\n') + 1;  // after "#version"
    std::string defines;
    defines += "#define DH_CUTOUT " + std::to_string((key & kCutout) ? 1 : 0) + "\n";
    defines += "#define DH_SHADOWED " + std::to_string((key & kShadowed) ? 1 : 0) + "\n";
    defines += "#define DH_SPECULAR " + std::to_string((key & kSpecular) ? 1 : 0) + "\n";
    defines += "#define DH_TEXTURED " + std::to_string((key & kTextured) ? 1 : 0) + "\n";
    defines += "#define DH_SEE_THROUGH " + std::to_string((key & kSeeThrough) ? 1 : 0) + "\n";
    defines += "#define DH_FOG " + std::to_string((key >> kFogShift) & 3) + "\n";
    defines += shared;
    s.insert(line, defines);
    return s;
}

// The model matrix and its inverse transpose by cofactors: the normal's length does not matter
// (the shader normalises), its sign does for mirrored objects.
void AppendInstance(const Mat4& model, std::vector<float>& out) {
    out.insert(out.end(), model.m, model.m + 16);
    Vec3 c0{model.m[0], model.m[1], model.m[2]};
    Vec3 c1{model.m[4], model.m[5], model.m[6]};
    Vec3 c2{model.m[8], model.m[9], model.m[10]};
    Vec3 n0 = Cross(c1, c2), n1 = Cross(c2, c0), n2 = Cross(c0, c1);
    float s = Dot(c0, n0) < 0 ? -1.0f : 1.0f;
    for (Vec3 v : {n0 * s, n1 * s, n2 * s}) {
        out.push_back(v.x);
        out.push_back(v.y);
        out.push_back(v.z);
    }
}

// Times a stretch of drawing into `times` (when given), waiting for the GPU at both ends.
class Timed {
public:
    Timed(PassTimes* times, std::string pass, std::int64_t triangles = 0)
        : times_(times), pass_(std::move(pass)), triangles_(triangles) {
        if (!times_) return;
        glFinish();
        start_ = std::chrono::steady_clock::now();
        processorStart_ = PassTimes::ProcessorSeconds();
    }
    ~Timed() {
        if (!times_) return;
        glFinish();
        times_->Add(pass_, std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count(),
                    PassTimes::ProcessorSeconds() - processorStart_, triangles_);
    }

    Timed(const Timed&) = delete;
    Timed& operator=(const Timed&) = delete;

private:
    PassTimes* times_;
    std::string pass_;
    std::int64_t triangles_;
    std::chrono::steady_clock::time_point start_{};
    double processorStart_ = 0;
};

}  // namespace

double PassTimes::ProcessorSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void PassTimes::Add(const std::string& pass, double s, double processor, std::int64_t triangles) {
    for (Pass& p : passes)
        if (p.name == pass) {
            p.seconds += s;
            p.processorSeconds += processor;
            p.triangles += triangles;
            return;
        }
    passes.push_back({pass, s, processor, triangles});
}

SceneRenderer::SceneRenderer(TextureCache& textures) : textures_(textures) {}

SceneRenderer::~SceneRenderer() {
    if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
    if (repeatSampler_) glDeleteSamplers(1, &repeatSampler_);
    if (clampSampler_) glDeleteSamplers(1, &clampSampler_);
}

bool SceneRenderer::Init(std::string& error) {
    // The shaders with every feature, with and without the highlight, are built now, so that a
    // driver that cannot take them says so at once; the others when a frame first needs them.
    constexpr int kEvery = kCutout | kShadowed | kSpecular | kTextured | kSeeThrough | (3 << kFogShift);
    auto& full = lit_[kEvery];
    full = std::make_unique<ShaderProgram>();
    if (!full->Build(WithFeatures(kLitVertex, kEvery, kVertexInputs),
                     WithFeatures(kLitFragment, kEvery, kFragmentFunctions), error))
        return false;
    auto& matte = lit_[kEvery & ~kSpecular];
    matte = std::make_unique<ShaderProgram>();
    if (!matte->Build(WithFeatures(kMatteVertex, kEvery & ~kSpecular, kVertexInputs),
                      WithFeatures(kMatteFragment, kEvery & ~kSpecular, kFragmentFunctions), error))
        return false;
    if (!depth_.Build(kDepthVertex, WithFeatures(kDepthFragment, 0), error)) return false;
    if (!depthCutout_.Build(kDepthVertex, WithFeatures(kDepthFragment, kCutout), error)) return false;
    if (!sky_.Init(error)) return false;
    if (!shadow_.Init(kShadowMapSize)) {
        error = "the shadow map's frame buffer is incomplete";
        return false;
    }
    glGenBuffers(1, &instanceVbo_);
    glGenSamplers(1, &repeatSampler_);
    glSamplerParameteri(repeatSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(repeatSampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(repeatSampler_, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(repeatSampler_, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glGenSamplers(1, &clampSampler_);
    glSamplerParameteri(clampSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(clampSampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(clampSampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(clampSampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

void SceneRenderer::Purge() { meshes_.Purge(); }

void SceneRenderer::Render(const DrawList& list, int width, int height, FrameStats& stats) {
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClearDepth(1.0);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    callsSinceFlush_ = 0;
    for (const DrawView& view : list.views) {
        DrawCamera(view, list.lighting, width, height, stats);
        ++stats.cameras;
    }
    glBindVertexArray(0);
    for (GLuint unit = 0; unit < 8; ++unit) glBindSampler(unit, 0);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glFrontFace(GL_CCW);
}

ShaderProgram* SceneRenderer::Lit(int key) {
    auto& program = lit_[static_cast<std::size_t>(key)];
    if (!program && !litFailed_[static_cast<std::size_t>(key)]) {
        auto built = std::make_unique<ShaderProgram>();
        std::string error;
        const bool matte = (key & kSpecular) == 0;
        if (built->Build(WithFeatures(matte ? kMatteVertex : kLitVertex, key, kVertexInputs),
                         WithFeatures(matte ? kMatteFragment : kLitFragment, key, kFragmentFunctions), error)) {
            program = std::move(built);
        } else {
            litFailed_[static_cast<std::size_t>(key)] = true;
            Log("Desktop: a variant of the lit shader does not build: ", error);
        }
    }
    if (!program) return nullptr;
    if (litView_[static_cast<std::size_t>(key)] != viewSerial_) {
        SetViewUniforms(*program, *view_, *light_);
        litView_[static_cast<std::size_t>(key)] = viewSerial_;
    }
    return program.get();
}

void SceneRenderer::BindMaterial(ShaderProgram& program, const Material& m, unsigned texture, bool shadowPass) {
    glUniform4f(program.Uniform("uColor"), m.color.r, m.color.g, m.color.b, m.color.a);
    glUniform4f(program.Uniform("uUvTransform"), m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x,
                m.mainTextureOffset.y);
    glUniform1f(program.Uniform("uCutoff"), m.alphaCutoff);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    if (shadowPass) return;
    glUniform1f(program.Uniform("uEmission"), Clamp01(m.emission));
    glUniform1f(program.Uniform("uSpecular"), std::max(0.0f, m.specular));
    glUniform1f(program.Uniform("uShininess"), std::max(1.0f, m.shininess));
    if (m.renderMode == RenderMode::Transparent) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
}

void SceneRenderer::UploadInstances(const std::vector<DrawItem>& items) {
    instanceData_.clear();
    instanceData_.reserve(items.size() * kInstanceFloats);
    for (const DrawItem& it : items) AppendInstance(it.model, instanceData_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const auto bytes = static_cast<GLsizeiptr>(instanceData_.size() * sizeof(float));
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);  // a fresh store: no wait on the last pass
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instanceData_.data());
}

void SceneRenderer::DrawItems(const std::vector<DrawItem>& items, std::size_t from, std::size_t to, bool shadowPass,
                              FrameStats& stats) {
    if (from >= to) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glVertexAttrib4f(3, 1, 1, 1, 1);  // meshes without colours read white

    // Runs of neighbours that share mesh, submesh and material go in one call. Opaque and cut-out
    // runs are drawn nearest first, so that what they hide fails its depth test before it is
    // shaded; see-through ones keep the list's order, far to near.
    runs_.clear();
    for (std::size_t i = from; i < to;) {
        const DrawItem& first = items[i];
        std::size_t j = i + 1;
        float nearest = first.distance;
        if (first.mode != RenderMode::Transparent) {
            while (j < to && items[j].mode == first.mode && items[j].material == first.material &&
                   items[j].mesh == first.mesh && items[j].submesh == first.submesh &&
                   items[j].mirrored == first.mirrored && items[j].receiveShadows == first.receiveShadows) {
                nearest = std::min(nearest, items[j].distance);
                ++j;
            }
        }
        runs_.push_back({i, j, nearest});
        i = j;
    }
    // At the same distance (the submeshes of one renderer) the later submesh goes last, so that of two
    // faces at one depth the same one shows in every run, whatever order the materials were made in.
    if (items[from].mode != RenderMode::Transparent)
        std::stable_sort(runs_.begin(), runs_.end(), [&items](const Run& a, const Run& b) {
            if (a.nearest != b.nearest) return a.nearest < b.nearest;
            return items[a.begin].submesh < items[b.begin].submesh;
        });

    const int fog = light_->fog ? static_cast<int>(light_->fogMode) + 1 : 0;
    ShaderProgram* program = nullptr;
    const Material* boundMaterial = nullptr;
    const Mesh* boundMesh = nullptr;
    const GpuMesh* gpu = nullptr;
    for (const Run& run : runs_) {
        const DrawItem& first = items[run.begin];
        if (first.mesh.get() != boundMesh) {
            gpu = meshes_.Get(first.mesh);
            boundMesh = first.mesh.get();
            if (gpu) glBindVertexArray(gpu->vao);
        }
        if (!gpu || static_cast<std::size_t>(first.submesh) >= gpu->submeshes.size()) continue;
        const Material& m = *first.material;
        const unsigned texture = textures_.Get(m.mainTexture);
        int key = fog << kFogShift;
        if (first.mode == RenderMode::Cutout) key |= kCutout;
        if (first.mode == RenderMode::Transparent) key |= kSeeThrough;
        if (m.specular > 0) key |= kSpecular;
        if (texture != textures_.white()) key |= kTextured;
        if (view_->shadows && first.receiveShadows) key |= kShadowed;
        ShaderProgram* wanted = shadowPass ? (first.mode == RenderMode::Cutout ? &depthCutout_ : &depth_) : Lit(key);
        if (!wanted) continue;
        if (wanted != program) {
            program = wanted;
            program->Use();
            boundMaterial = nullptr;
        }
        if (first.material != boundMaterial) {
            BindMaterial(*program, m, texture, shadowPass);
            boundMaterial = first.material;
        }
        // The instance attributes point at this run's slice of the buffer.
        const std::size_t base = run.begin * kInstanceFloats * sizeof(float);
        const auto stride = static_cast<GLsizei>(kInstanceFloats * sizeof(float));
        for (int c = 0; c < 4; ++c) {
            const auto loc = static_cast<GLuint>(4 + c);
            glEnableVertexAttribArray(loc);
            glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + static_cast<std::size_t>(c) * 16));
            glVertexAttribDivisor(loc, 1);
        }
        for (int c = 0; c < 3; ++c) {
            const auto loc = static_cast<GLuint>(8 + c);
            glEnableVertexAttribArray(loc);
            glVertexAttribPointer(loc, 3, GL_FLOAT, GL_FALSE, stride,
                                  Offset(base + 64 + static_cast<std::size_t>(c) * 12));
            glVertexAttribDivisor(loc, 1);
        }
        glFrontFace(first.mirrored ? GL_CCW : GL_CW);
        const SubMesh& sm = gpu->submeshes[static_cast<std::size_t>(first.submesh)];
        const auto count = static_cast<GLsizei>(run.end - run.begin);
        {
            const bool timed = times_ && !shadowPass;
            Timed t(timed ? times_ : nullptr, timed && first.root ? first.root->name : std::string("other"),
                    static_cast<std::int64_t>(sm.indexCount / 3) * count);
            glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sm.indexCount), GL_UNSIGNED_INT,
                                    Offset(sm.indexStart * sizeof(std::uint32_t)), count);
        }
        ++stats.drawCalls;
        stats.triangles += static_cast<std::int64_t>(sm.indexCount / 3) * count;
        if (!shadowPass && ++callsSinceFlush_ >= kCallsPerFlush) {
            glFlush();
            callsSinceFlush_ = 0;
        }
    }
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

namespace {
// Where the list's cut-out and see-through items start (it sorts them after the opaque ones).
std::size_t FirstOf(const std::vector<DrawItem>& items, RenderMode mode) {
    return static_cast<std::size_t>(
        std::find_if(items.begin(), items.end(), [mode](const DrawItem& it) { return it.mode >= mode; }) - items.begin());
}
}  // namespace

void SceneRenderer::SetViewUniforms(ShaderProgram& program, const DrawView& view, const DrawLighting& light) {
    program.Use();
    const Vec3 eye = view.eye;
    glUniformMatrix4fv(program.Uniform("uViewProj"), 1, GL_FALSE, view.viewProjection.m);
    glUniformMatrix4fv(program.Uniform("uLightViewProj"), 1, GL_FALSE, view.lightViewProjection.m);
    glUniform3f(program.Uniform("uCameraPos"), eye.x, eye.y, eye.z);
    glUniform3f(program.Uniform("uSunDir"), light.sunDirection.x, light.sunDirection.y, light.sunDirection.z);
    glUniform3f(program.Uniform("uSunColor"), light.sunColor.r, light.sunColor.g, light.sunColor.b);
    glUniform3f(program.Uniform("uAmbient"), light.ambient.r, light.ambient.g, light.ambient.b);
    glUniform1f(program.Uniform("uShadowStrength"), light.shadowStrength);
    glUniform1f(program.Uniform("uShadowTexel"), 1.0f / static_cast<float>(shadow_.size()));
    glUniform1f(program.Uniform("uShadowDistance"), light.shadowDistance);
    glUniform3f(program.Uniform("uFogColor"), light.fogColor.r, light.fogColor.g, light.fogColor.b);
    glUniform3f(program.Uniform("uFogParams"), light.fogStart, light.fogEnd, light.fogDensity);
    glUniform1i(program.Uniform("uTex"), 0);
    glUniform1i(program.Uniform("uShadow"), 1);
}

void SceneRenderer::DrawCamera(const DrawView& view, const DrawLighting& light, int width, int height,
                               FrameStats& stats) {
    // The lit shaders take this view's matrices and light when each is first used in it.
    view_ = &view;
    light_ = &light;
    ++viewSerial_;

    // Shadows first, into their own target.
    if (view.shadows) {
        Timed t(times_, "shadow map");
        shadow_.Begin();
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_CULL_FACE);  // both faces: thin shapes cast too, and no winding to get wrong
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 3.0f);
        for (ShaderProgram* p : {&depth_, &depthCutout_}) {
            p->Use();
            glUniformMatrix4fv(p->Uniform("uViewProj"), 1, GL_FALSE, view.lightViewProjection.m);
            glUniform1i(p->Uniform("uTex"), 0);
        }
        glBindSampler(0, repeatSampler_);
        UploadInstances(view.casters);
        const std::size_t cutout = FirstOf(view.casters, RenderMode::Cutout);
        DrawItems(view.casters, 0, cutout, true, stats);
        DrawItems(view.casters, cutout, view.casters.size(), true, stats);
        glDisable(GL_POLYGON_OFFSET_FILL);
        shadow_.End(width, height);
    }

    // Clear as the camera says; a sky is drawn after the solid surfaces, behind them.
    bool sky = false;
    switch (view.clear) {
        case CameraClear::Skybox:
            if (view.sky && light.sky) {
                glClear(GL_DEPTH_BUFFER_BIT);
                sky = true;
                break;
            }
            [[fallthrough]];
        case CameraClear::SolidColor:
            glClearColor(view.background.r, view.background.g, view.background.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClear::DepthOnly: glClear(GL_DEPTH_BUFFER_BIT); break;
        case CameraClear::Nothing: break;
    }

    stats.renderers += view.renderers;

    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadow_.depthTexture());
    glBindSampler(1, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, repeatSampler_);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    UploadInstances(view.items);
    const std::size_t cutout = FirstOf(view.items, RenderMode::Cutout);
    const std::size_t seeThrough = FirstOf(view.items, RenderMode::Transparent);
    DrawItems(view.items, 0, cutout, false, stats);
    DrawItems(view.items, cutout, seeThrough, false, stats);
    if (sky) {
        {
            Timed t(times_, "sky");
            sky_.Draw(*light.sky, view.skyInverse, textures_, clampSampler_);
        }
        ++stats.drawCalls;
        ++stats.triangles;
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
    }
    DrawItems(view.items, seeThrough, view.items.size(), false, stats);
}

}  // namespace dh::desktop
