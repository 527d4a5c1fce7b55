#include "engine/render/internal/Shaders.h"

#include "engine/render/Mesh.h"

#include <vector>

namespace engine::internal {

namespace {

// Shared by every scene shader: the per-frame block, fog and point lights.
#define VYR_GLSL_HEADER                                                                      \
    "#version 330 core\n"                                                                    \
    "layout(std140) uniform Frame {\n"                                                       \
    "  mat4 uViewProj;\n"                                                                    \
    "  mat4 uView;\n"                                                                        \
    "  mat4 uProj;\n"                                                                        \
    "  vec4 uCameraPos;\n"                                                                   \
    "  vec4 uSunDir;\n"       /* xyz: direction of travel; w: cosine of the disc radius */  \
    "  vec4 uSunColor;\n"                                                                    \
    "  vec4 uAmbientSky;\n"                                                                  \
    "  vec4 uAmbientGround;\n"                                                               \
    "  vec4 uFogColor;\n"                                                                    \
    "  vec4 uFogParams;\n"    /* mode (0 off, 1 linear, 2 exp, 3 exp2), density, start, end */ \
    "  vec4 uLightPosRange[8];\n"                                                            \
    "  vec4 uLightColor[8];\n"                                                               \
    "  ivec4 uLightCount;\n"                                                                 \
    "  vec4 uTime;\n"          /* x: seconds since the scene started */                     \
    "  vec4 uFogSun;\n"        /* x: how much the haze towards the sun takes its colour */  \
    "};\n"                                                                                   \
    "float FogFactor(float d) {\n"                                                           \
    "  int mode = int(uFogParams.x + 0.5);\n"                                                \
    "  if (mode == 1) return clamp((uFogParams.w - d) / max(uFogParams.w - uFogParams.z, 1e-3), 0.0, 1.0);\n" \
    "  if (mode == 2) return exp(-uFogParams.y * d);\n"                                      \
    "  if (mode == 3) { float x = uFogParams.y * d; return exp(-x * x); }\n"                 \
    "  return 1.0;\n"                                                                        \
    "}\n"                                                                                    \
    "vec3 PointLights(vec3 p, vec3 n) {\n"                                                   \
    "  vec3 sum = vec3(0.0);\n"                                                              \
    "  for (int i = 0; i < uLightCount.x; ++i) {\n"                                          \
    "    vec3 l = uLightPosRange[i].xyz - p;\n"                                              \
    "    float d = length(l);\n"                                                             \
    "    float r = uLightPosRange[i].w;\n"                                                   \
    "    if (d >= r) continue;\n"                                                            \
    "    float edge = 1.0 - (d * d) / (r * r);\n"                                            \
    "    float atten = edge * edge / (1.0 + 0.04 * d * d);\n"                                \
    "    sum += uLightColor[i].rgb * (max(dot(n, l / max(d, 1e-4)), 0.0) * atten);\n"        \
    "  }\n"                                                                                  \
    "  return sum;\n"                                                                        \
    "}\n"                                                                                    \
    "vec3 FogColorToward(vec3 dir) {\n"                                                      \
    "  if (uFogSun.x <= 0.0) return uFogColor.rgb;\n"                                         \
    "  return uFogColor.rgb + uSunColor.rgb * (uFogSun.x * pow(max(dot(dir, -uSunDir.xyz), 0.0), 8.0));\n" \
    "}\n"                                                                                    \
    "vec3 Ambient(vec3 n) { return mix(uAmbientGround.rgb, uAmbientSky.rgb, clamp(n.y * 0.5 + 0.5, 0.0, 1.0)); }\n"

#define VYR_GLSL_DRAW_UNIFORMS                                                               \
    "uniform mat4 uModel;\n"                                                                 \
    "uniform mat3 uNormalMatrix;\n"                                                          \
    "uniform vec4 uColor;\n"                                                                 \
    "uniform vec3 uEmission;\n"                                                              \
    "uniform float uSmoothness;\n"                                                           \
    "uniform vec4 uTexST;\n"                                                                 \
    "uniform int uFog;\n"                                                                    \
    "uniform sampler2D uMainTex;\n"

#define VYR_GLSL_MESH_INPUTS                                                                 \
    "layout(location = 0) in vec3 aPosition;\n"                                              \
    "layout(location = 1) in vec3 aNormal;\n"                                                \
    "layout(location = 2) in vec4 aColor;\n"                                                 \
    "layout(location = 3) in vec2 aUv;\n"                                                    \
    "layout(location = 4) in vec4 aBones;\n"                                                 \
    "layout(location = 5) in vec4 aWeights;\n"                                               \
    "uniform int uSkinned;\n"                                                                \
    "uniform mat4 uBones[32];\n"                                                             \
    /* From the bind pose to the pose now, mesh frame: the weighted sum of the bones' skin matrices. */ \
    "mat4 SkinMatrix() {\n"                                                                  \
    "  if (uSkinned == 0) return mat4(1.0);\n"                                               \
    "  return uBones[int(aBones.x)] * aWeights.x + uBones[int(aBones.y)] * aWeights.y\n"      \
    "       + uBones[int(aBones.z)] * aWeights.z + uBones[int(aBones.w)] * aWeights.w;\n"     \
    "}\n"

static_assert(kMaxSkinBones == 32, "the mesh shaders' uBones array holds kMaxSkinBones matrices");

const ShaderSource kSimpleLit{
    "SimpleLit",
    VYR_GLSL_HEADER VYR_GLSL_DRAW_UNIFORMS VYR_GLSL_MESH_INPUTS
    "out vec4 vColor;\n"
    "out vec3 vLight;\n"
    "out vec3 vWorld;\n"
    "out vec2 vUv;\n"
    "void main() {\n"
    "  mat4 skin = SkinMatrix();\n"
    "  vec4 world = uModel * (skin * vec4(aPosition, 1.0));\n"
    "  vec3 n = normalize(uNormalMatrix * (mat3(skin) * aNormal));\n"
    "  vLight = Ambient(n) + uSunColor.rgb * max(dot(n, -uSunDir.xyz), 0.0) + PointLights(world.xyz, n);\n"
    "  vColor = aColor * uColor;\n"
    "  vWorld = world.xyz;\n"
    "  vUv = aUv * uTexST.xy + uTexST.zw;\n"
    "  gl_Position = uViewProj * world;\n"
    "}\n",
    VYR_GLSL_HEADER VYR_GLSL_DRAW_UNIFORMS
    "in vec4 vColor;\n"
    "in vec3 vLight;\n"
    "in vec3 vWorld;\n"
    "in vec2 vUv;\n"
    "out vec4 fragColor;\n"
    "void main() {\n"
    "  vec4 albedo = vColor * texture(uMainTex, vUv);\n"
    "  vec3 c = albedo.rgb * vLight + uEmission;\n"
    "  if (uFog != 0) c = mix(FogColorToward(normalize(vWorld - uCameraPos.xyz)), c, FogFactor(distance(vWorld, uCameraPos.xyz)));\n"
    "  fragColor = vec4(c, albedo.a);\n"
    "}\n"};

const ShaderSource kFullLit{
    "FullLit",
    VYR_GLSL_HEADER VYR_GLSL_DRAW_UNIFORMS VYR_GLSL_MESH_INPUTS
    "out vec4 vColor;\n"
    "out vec3 vNormal;\n"
    "out vec3 vWorld;\n"
    "out vec2 vUv;\n"
    "void main() {\n"
    "  mat4 skin = SkinMatrix();\n"
    "  vec4 world = uModel * (skin * vec4(aPosition, 1.0));\n"
    "  vNormal = uNormalMatrix * (mat3(skin) * aNormal);\n"
    "  vColor = aColor * uColor;\n"
    "  vWorld = world.xyz;\n"
    "  vUv = aUv * uTexST.xy + uTexST.zw;\n"
    "  gl_Position = uViewProj * world;\n"
    "}\n",
    VYR_GLSL_HEADER VYR_GLSL_DRAW_UNIFORMS
    "in vec4 vColor;\n"
    "in vec3 vNormal;\n"
    "in vec3 vWorld;\n"
    "in vec2 vUv;\n"
    "out vec4 fragColor;\n"
    "void main() {\n"
    "  vec3 n = normalize(vNormal);\n"
    "  if (!gl_FrontFacing) n = -n;\n"
    "  vec4 albedo = vColor * texture(uMainTex, vUv);\n"
    "  vec3 toLight = -uSunDir.xyz;\n"
    "  float ndl = max(dot(n, toLight), 0.0);\n"
    "  vec3 toEye = uCameraPos.xyz - vWorld;\n"
    "  float eyeDistance = length(toEye);\n"
    "  toEye /= max(eyeDistance, 1e-4);\n"
    "  vec3 h = normalize(toLight + toEye);\n"
    "  float shininess = exp2(uSmoothness * 10.0 + 1.0);\n"
    // Normalized Blinn-Phong: a sharper highlight is brighter, not just smaller.
    "  float spec = pow(max(dot(n, h), 0.0), shininess) * (shininess + 8.0) / 25.13 * uSmoothness * ndl;\n"
    "  float fresnel = pow(1.0 - max(dot(n, toEye), 0.0), 5.0) * uSmoothness;\n"
    "  vec3 ambient = Ambient(n);\n"
    "  vec3 c = albedo.rgb * (ambient + uSunColor.rgb * ndl + PointLights(vWorld, n))\n"
    "         + uSunColor.rgb * spec * 0.25 + uAmbientSky.rgb * fresnel * 0.5 + uEmission;\n"
    "  if (uFog != 0) c = mix(FogColorToward(-toEye), c, FogFactor(eyeDistance));\n"
    "  fragColor = vec4(c, albedo.a);\n"
    "}\n"};

const ShaderSource kUnlit{
    "Unlit",
    VYR_GLSL_HEADER VYR_GLSL_DRAW_UNIFORMS VYR_GLSL_MESH_INPUTS
    "out vec4 vColor;\n"
    "out vec3 vWorld;\n"
    "out vec2 vUv;\n"
    "void main() {\n"
    "  mat4 skin = SkinMatrix();\n"
    "  vec4 world = uModel * (skin * vec4(aPosition, 1.0));\n"
    "  vColor = aColor * uColor;\n"
    "  vWorld = world.xyz;\n"
    "  vUv = aUv * uTexST.xy + uTexST.zw;\n"
    "  gl_Position = uViewProj * world;\n"
    "}\n",
    VYR_GLSL_HEADER VYR_GLSL_DRAW_UNIFORMS
    "in vec4 vColor;\n"
    "in vec3 vWorld;\n"
    "in vec2 vUv;\n"
    "out vec4 fragColor;\n"
    "void main() {\n"
    "  vec4 c = vColor * texture(uMainTex, vUv);\n"
    "  c.rgb += uEmission;\n"
    "  if (uFog != 0) c.rgb = mix(FogColorToward(normalize(vWorld - uCameraPos.xyz)), c.rgb, FogFactor(distance(vWorld, uCameraPos.xyz)));\n"
    "  fragColor = c;\n"
    "}\n"};

// The dome sits at infinite distance (depth 1) around the camera; only pixels that
// nothing else covered are shaded, since it is drawn after the opaque geometry.
const ShaderSource kSky{
    "Sky",
    VYR_GLSL_HEADER VYR_GLSL_DRAW_UNIFORMS VYR_GLSL_MESH_INPUTS
    "out vec3 vDirection;\n"
    "out vec4 vColor;\n"
    "void main() {\n"
    "  vDirection = aPosition;\n"
    "  vColor = aColor * uColor;\n"
    "  vec4 p = uProj * vec4(mat3(uView) * aPosition, 1.0);\n"
    "  gl_Position = p.xyww;\n"
    "}\n",
    VYR_GLSL_HEADER VYR_GLSL_DRAW_UNIFORMS
    "in vec3 vDirection;\n"
    "in vec4 vColor;\n"
    "out vec4 fragColor;\n"
    "void main() {\n"
    "  vec3 d = normalize(vDirection);\n"
    "  vec3 c = vColor.rgb;\n"
    "  if (uFog != 0 && int(uFogParams.x + 0.5) != 0) {\n"
    "    float haze = 1.0 - smoothstep(-0.02, 0.22, d.y);\n"
    "    c = mix(c, FogColorToward(d), haze * 0.9);\n"
    "  }\n"
    "  float s = max(dot(d, -uSunDir.xyz), 0.0);\n"
    "  float disc = smoothstep(uSunDir.w, mix(uSunDir.w, 1.0, 0.25), s);\n"
    "  float above = smoothstep(-0.03, 0.01, d.y);\n"
    "  c += uSunColor.rgb * (disc * 3.0 * above + pow(s, 400.0) * 0.6 + pow(s, 12.0) * 0.12);\n"
    "  fragColor = vec4(c + uEmission, 1.0);\n"
    "}\n"};


// Waves are a sum of travelling sines in the normal only (the surface stays flat, so
// nothing floats through it); they fade out with distance before they would shimmer.
const ShaderSource kWater{
    "Water",
    VYR_GLSL_HEADER VYR_GLSL_DRAW_UNIFORMS VYR_GLSL_MESH_INPUTS
    "out vec3 vWorld;\n"
    "void main() {\n"
    "  vec4 world = uModel * vec4(aPosition, 1.0);\n"
    "  vWorld = world.xyz;\n"
    "  gl_Position = uViewProj * world;\n"
    "}\n",
    VYR_GLSL_HEADER VYR_GLSL_DRAW_UNIFORMS
    "in vec3 vWorld;\n"
    "out vec4 fragColor;\n"
    // Direction xy, wavenumber (1/m) and angular speed (rad/s, deep water: sqrt(g k)).
    "const vec4 kWaves[6] = vec4[](vec4(0.80, 0.60, 0.071, 0.83), vec4(-0.45, 0.89, 0.113, 1.05),\n"
    "  vec4(0.99, -0.12, 0.197, 1.39), vec4(0.31, 0.95, 0.430, 2.05), vec4(-0.85, -0.53, 0.910, 2.99),\n"
    "  vec4(0.60, -0.80, 1.730, 4.12));\n"
    "void main() {\n"
    "  vec3 toEye = uCameraPos.xyz - vWorld;\n"
    "  float d = length(toEye);\n"
    "  toEye /= max(d, 1e-4);\n"
    "  vec2 slope = vec2(0.0);\n"
    // A pixel's footprint on the water, m: a wave shorter than a few of them would alias.
    "  float footprint = d * 0.0015 / max(abs(toEye.y), 0.05);\n"
    "  for (int i = 0; i < 6; ++i) {\n"
    "    float k = kWaves[i].z;\n"                   // wavenumber, 1/m
    "    float fade = clamp(1.0 - footprint * k / 1.5, 0.0, 1.0);\n"
    "    float phase = dot(kWaves[i].xy, vWorld.xz) * k - uTime.x * kWaves[i].w;\n"
    "    slope += kWaves[i].xy * (cos(phase) * 0.12 * fade);\n"
    "  }\n"
    "  vec3 n = normalize(vec3(-slope.x, 1.0, -slope.y));\n"
    "  vec3 toLight = -uSunDir.xyz;\n"
    "  float cosView = max(dot(n, toEye), 0.0);\n"
    "  float fresnel = 0.02 + 0.98 * pow(1.0 - cosView, 5.0);\n"
    "  vec3 r = reflect(-toEye, n);\n"
    "  vec3 sky = mix(uFogColor.rgb, uAmbientSky.rgb * 1.6, clamp(r.y * 2.0, 0.0, 1.0));\n"
    "  vec3 body = uColor.rgb * (uAmbientSky.rgb + uSunColor.rgb * max(dot(n, toLight), 0.0) * 0.35);\n"
    "  float glint = pow(max(dot(r, toLight), 0.0), 350.0) * 6.0 * smoothstep(-0.02, 0.05, toLight.y);\n"
    "  vec3 c = mix(body, sky, fresnel) + uSunColor.rgb * glint;\n"
    "  float alpha = mix(uColor.a, 1.0, fresnel);\n"
    "  if (uFog != 0) { float f = FogFactor(d); c = mix(FogColorToward(-toEye), c, f); alpha = mix(1.0, alpha, f); }\n"
    "  fragColor = vec4(c, alpha);\n"
    "}\n"};

const ShaderSource kParticle{
    "Particle",
    VYR_GLSL_HEADER VYR_GLSL_DRAW_UNIFORMS
    "layout(location = 0) in vec4 aCenterSize;\n"
    "layout(location = 1) in vec4 aColor;\n"
    "layout(location = 2) in float aRotation;\n"
    "out vec4 vColor;\n"
    "out vec2 vCorner;\n"
    "out vec3 vWorld;\n"
    "const vec2 kCorners[4] = vec2[](vec2(-1.0, -1.0), vec2(1.0, -1.0), vec2(-1.0, 1.0), vec2(1.0, 1.0));\n"
    "void main() {\n"
    "  vec2 k = kCorners[gl_VertexID];\n"
    "  float s = sin(aRotation), c = cos(aRotation);\n"
    "  vec2 r = vec2(k.x * c - k.y * s, k.x * s + k.y * c);\n"
    "  vec3 right = vec3(uView[0][0], uView[1][0], uView[2][0]);\n"
    "  vec3 up = vec3(uView[0][1], uView[1][1], uView[2][1]);\n"
    "  vec3 center = (uModel * vec4(aCenterSize.xyz, 1.0)).xyz;\n"
    "  vec3 world = center + (right * r.x + up * r.y) * (aCenterSize.w * 0.5);\n"
    "  vColor = aColor * uColor;\n"
    "  vCorner = k;\n"
    "  vWorld = world;\n"
    "  gl_Position = uViewProj * vec4(world, 1.0);\n"
    "}\n",
    VYR_GLSL_HEADER VYR_GLSL_DRAW_UNIFORMS
    "uniform int uTextured;\n"
    "uniform int uAdditive;\n"
    "in vec4 vColor;\n"
    "in vec2 vCorner;\n"
    "in vec3 vWorld;\n"
    "out vec4 fragColor;\n"
    "void main() {\n"
    "  vec4 c = vColor;\n"
    "  if (uTextured != 0) c *= texture(uMainTex, vCorner * 0.5 + 0.5);\n"
    "  else { float f = clamp(1.0 - dot(vCorner, vCorner), 0.0, 1.0); c.a *= f * f; }\n"
    "  float fog = uFog != 0 ? FogFactor(distance(vWorld, uCameraPos.xyz)) : 1.0;\n"
    "  if (uAdditive != 0) c.rgb *= c.a * fog;\n"
    "  else c.rgb = mix(FogColorToward(normalize(vWorld - uCameraPos.xyz)), c.rgb, fog);\n"
    "  fragColor = c;\n"
    "}\n"};

const ShaderSource kLine{
    "Line",
    VYR_GLSL_HEADER VYR_GLSL_DRAW_UNIFORMS
    "layout(location = 0) in vec3 aPosition;\n"
    "layout(location = 1) in vec4 aColor;\n"
    "out vec4 vColor;\n"
    "out vec3 vWorld;\n"
    "void main() {\n"
    "  vColor = aColor * uColor;\n"
    "  vWorld = aPosition;\n"
    "  gl_Position = uViewProj * vec4(aPosition, 1.0);\n"
    "}\n",
    VYR_GLSL_HEADER VYR_GLSL_DRAW_UNIFORMS
    "uniform int uAdditive;\n"
    "in vec4 vColor;\n"
    "in vec3 vWorld;\n"
    "out vec4 fragColor;\n"
    "void main() {\n"
    "  vec4 c = vColor;\n"
    "  float fog = uFog != 0 ? FogFactor(distance(vWorld, uCameraPos.xyz)) : 1.0;\n"
    "  if (uAdditive != 0) c.rgb *= c.a * fog;\n"
    "  else c.rgb = mix(uFogColor.rgb, c.rgb, fog);\n"
    "  fragColor = c;\n"
    "}\n"};

const ShaderSource kPostProcess{
    "PostProcess",
    "#version 330 core\n"
    "out vec2 vUv;\n"
    "void main() {\n"
    // One triangle covering the screen, from the vertex index alone.
    "  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));\n"
    "  vUv = p;\n"
    "  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);\n"
    "}\n",
    "#version 330 core\n"
    "uniform sampler2D uScene;\n"
    "uniform float uAspect;\n"
    "uniform vec4 uLens;\n"           // intensity, x multiplier, y multiplier, scale
    "uniform vec2 uLensCenter;\n"
    "uniform float uChroma;\n"
    "uniform vec4 uColorFilter;\n"
    "uniform vec4 uColorParams;\n"    // exposure factor, contrast factor, saturation factor, hue shift (rad)
    "uniform vec4 uVignetteColor;\n"  // rgb, intensity
    "uniform vec4 uVignetteParams;\n" // centre xy, smoothness, rounded
    "in vec2 vUv;\n"
    "out vec4 fragColor;\n"
    "vec2 Distort(vec2 uv) {\n"
    "  vec2 d = (uv - uLensCenter) / uLens.w;\n"
    "  vec2 m = d * uLens.yz;\n"
    "  return uLensCenter + d + d * uLens.yz * (uLens.x * 1.5 * dot(m, m));\n"
    "}\n"
    "void main() {\n"
    "  vec2 uv = Distort(vUv);\n"
    "  vec3 c;\n"
    "  if (uChroma > 0.0) {\n"
    "    vec2 e = uv - 0.5;\n"
    "    vec2 offset = e * dot(e, e) * (uChroma * 0.12);\n"
    "    c = vec3(texture(uScene, uv - offset).r, texture(uScene, uv).g, texture(uScene, uv + offset).b);\n"
    "  } else {\n"
    "    c = texture(uScene, uv).rgb;\n"
    "  }\n"
    "  c *= uColorParams.x;\n"
    "  c = max((c - 0.5) * uColorParams.y + 0.5, 0.0);\n"
    "  c *= uColorFilter.rgb;\n"
    "  if (uColorParams.w != 0.0) {\n"
    // Rotation about the grey axis turns every hue by the same angle.
    "    vec3 k = vec3(0.57735);\n"
    "    float cs = cos(uColorParams.w), sn = sin(uColorParams.w);\n"
    "    c = c * cs + cross(k, c) * sn + k * dot(k, c) * (1.0 - cs);\n"
    "  }\n"
    "  float luma = dot(c, vec3(0.2126, 0.7152, 0.0722));\n"
    "  c = max(mix(vec3(luma), c, uColorParams.z), 0.0);\n"
    "  if (uVignetteColor.a > 0.0) {\n"
    "    vec2 v = abs(vUv - uVignetteParams.xy) * (uVignetteColor.a * 3.0);\n"
    "    v.x *= mix(1.0, uAspect, uVignetteParams.w);\n"
    "    float f = pow(clamp(1.0 - dot(v, v), 0.0, 1.0), uVignetteParams.z * 5.0);\n"
    "    c *= mix(uVignetteColor.rgb, vec3(1.0), f);\n"
    "  }\n"
    "  fragColor = vec4(c, 1.0);\n"
    "}\n"};

GLuint Compile(GLenum type, const char* source, std::string& error)
{
    const GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(size_t(len > 1 ? len : 1));
        glGetShaderInfoLog(s, GLsizei(log.size()), nullptr, log.data());
        error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}

} // namespace

const ShaderSource& SimpleLitSource() { return kSimpleLit; }
const ShaderSource& FullLitSource() { return kFullLit; }
const ShaderSource& UnlitSource() { return kUnlit; }
const ShaderSource& SkySource() { return kSky; }
const ShaderSource& WaterSource() { return kWater; }
const ShaderSource& ParticleSource() { return kParticle; }
const ShaderSource& LineSource() { return kLine; }
const ShaderSource& PostProcessSource() { return kPostProcess; }

GLuint BuildProgram(const ShaderSource& source, std::string& error)
{
    const GLuint vs = Compile(GL_VERTEX_SHADER, source.vertex, error);
    if (!vs) return error = std::string(source.name) + " " + error, 0;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, source.fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return error = std::string(source.name) + " " + error, 0;
    }
    const GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(size_t(len > 1 ? len : 1));
        glGetProgramInfoLog(p, GLsizei(log.size()), nullptr, log.data());
        error = std::string(source.name) + " program: " + log.data();
        glDeleteProgram(p);
        return 0;
    }
    const GLuint block = glGetUniformBlockIndex(p, "Frame");
    if (block != GL_INVALID_INDEX) glUniformBlockBinding(p, block, kFrameBlockBinding);
    return p;
}

} // namespace engine::internal
