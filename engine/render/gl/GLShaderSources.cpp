/*
 * Holds the GLSL text for four programs, lit meshes, the sky, billboards and the 2D interface,
 * each a vertex and a fragment string. The strings carry no version line, so VersionHeader's text
 * has to be placed in front of each one before it is compiled. Within a pair, data flows from the
 * vertex attributes through the "out" variables to "in" variables of the same name and type, so a
 * rename must be made on both sides. The fog function is a macro of string literals that the
 * preprocessor joins into the mesh and billboard fragment shaders, which keeps their fog
 * identical.
 */
#include "engine/render/gl/GLShaderSources.h"

namespace engine::gl {

std::string VersionHeader(bool es) {
    return es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
}

// Fog shared by every 3D shader: mode 0 none, 1 linear, 2 exponential, 3 exponential squared.
#define FOG_CODE                                                                        \
    "uniform int uFogMode;\n"                                                           \
    "uniform vec3 uFogColor;\n"                                                         \
    "uniform vec3 uFogParams;\n" /* start, end, density */                             \
    "float fogFactor(float d) {\n"                                                      \
    "  if (uFogMode == 1) {\n"                                                          \
    "    float span = uFogParams.y - uFogParams.x;\n"                                   \
    "    if (span <= 0.0) return d < uFogParams.x ? 1.0 : 0.0;\n"                       \
    "    return clamp((uFogParams.y - d) / span, 0.0, 1.0);\n"                          \
    "  }\n"                                                                             \
    "  if (uFogMode == 2) return clamp(exp(-uFogParams.z * d), 0.0, 1.0);\n"            \
    "  if (uFogMode == 3) { float x = uFogParams.z * d; return clamp(exp(-x * x), 0.0, 1.0); }\n" \
    "  return 1.0;\n"                                                                   \
    "}\n"

// The world position is computed once and feeds both the projection and the fragment shader, so
// lighting and fog are measured at the point that is drawn. It is taken as world.xyz with no
// division by w, so uModel must be affine. Normals use their own matrix because uModel would tilt
// them off the surface under uneven scaling; they may arrive here at any length, since the
// fragment shader normalizes them after interpolation. The object-space copies skip both matrices,
// which keeps the pattern fixed to the mesh while it moves or turns.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
out vec3 vWorldPos;
out vec3 vNormal;
out vec3 vObjPos;
out vec3 vObjNormal;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorldPos = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vObjPos = aPosition;
  vObjNormal = aNormal;
  gl_Position = uViewProj * world;
}
)";

const char* const kMeshFragment = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec3 vObjPos;
in vec3 vObjNormal;
out vec4 fragColor;
uniform vec4 uColor;
uniform vec3 uColor2;
uniform vec3 uEmission;
uniform int uTexture;         // 0 plain, else the baked pattern below
uniform sampler2D uPattern;
uniform vec2 uPatternTile;    // pattern units the image spans
uniform float uPatternMaxShine;
uniform float uTexScale;
uniform float uSmoothness;
uniform int uUnlit;
uniform vec3 uCameraPos;
uniform int uLightCount;
uniform vec4 uLightPos[8];    // xyz position, w type (0 directional, 1 point, 2 spot)
uniform vec4 uLightDir[8];    // xyz direction it shines, w range
uniform vec3 uLightColor[8];  // colour times intensity
uniform vec2 uLightSpot[8];   // cos of the outer and inner half angles
uniform int uAmbientMode;     // 0 flat, 1 trilight
uniform vec3 uAmbientSky;
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;
)" FOG_CODE R"(
// The surface's own 2D coordinates in metres: the object-space position seen along the normal's
// dominant axis, so every face of a box gets an undistorted pattern.
vec2 surfaceCoords(vec3 p, vec3 n) {
  vec3 a = abs(n);
  if (a.y >= a.x && a.y >= a.z) return p.xz;
  if (a.x >= a.z) return p.zy;
  return p.xy;
}
// The material's pattern, baked into a repeating mip-mapped image: how much of the second colour
// shows (x) and a shininess multiplier (y).
vec2 pattern() {
  vec2 t = texture(uPattern, surfaceCoords(vObjPos, vObjNormal) * (vec2(uTexScale) / uPatternTile)).rg;
  return vec2(t.x, t.y * uPatternMaxShine);
}
void main() {
  vec2 pat = uTexture == 0 ? vec2(0.0, 1.0) : pattern();
  vec3 albedo = mix(uColor.rgb, uColor2, pat.x);
  vec3 color;
  if (uUnlit != 0) {
    color = albedo + uEmission;
  } else {
    vec3 n = normalize(vNormal);
    vec3 toEye = normalize(uCameraPos - vWorldPos);
    vec3 ambient = uAmbientSky;
    if (uAmbientMode == 1)
      ambient = n.y >= 0.0 ? mix(uAmbientEquator, uAmbientSky, n.y) : mix(uAmbientEquator, uAmbientGround, -n.y);
    vec3 diffuse = vec3(0.0);
    vec3 specular = vec3(0.0);
    float shininess = mix(8.0, 128.0, uSmoothness);
    float specStrength = uSmoothness * 0.5 * pat.y;
    // A light leaves a fragment at once where it cannot reach it: out of range, outside a spot's
    // cone, or behind the surface.
    for (int i = 0; i < 8; ++i) {
      if (i >= uLightCount) break;
      vec3 l;
      float atten = 1.0;
      if (uLightPos[i].w < 0.5) {
        l = -uLightDir[i].xyz;
      } else {
        vec3 d = uLightPos[i].xyz - vWorldPos;
        float dist = length(d);
        float x = dist / uLightDir[i].w;
        if (x >= 1.0) continue;
        l = d / max(dist, 1e-4);
        float fade = 1.0 - x * x;
        atten = fade * fade / (1.0 + 4.0 * x * x);
        if (uLightPos[i].w > 1.5) {
          atten *= smoothstep(uLightSpot[i].x, uLightSpot[i].y, dot(-l, uLightDir[i].xyz));
          if (atten <= 0.0) continue;
        }
      }
      float lambert = dot(n, l);
      if (lambert <= 0.0) continue;
      diffuse += uLightColor[i] * lambert * atten;
      vec3 h = normalize(l + toEye);
      specular += uLightColor[i] * pow(max(dot(n, h), 0.0), shininess) * specStrength * atten;
    }
    color = albedo * (ambient + diffuse) + specular + uEmission;
  }
  float f = fogFactor(length(vWorldPos - uCameraPos));
  fragColor = vec4(mix(uFogColor, color, f), uColor.a);
}
)";

// A triangle that covers the screen; the direction through each pixel picks the sky's colour.
const char* const kSkyVertex = R"(
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec2 vNdc;
out vec4 fragColor;
uniform mat4 uInverseViewProj;  // of the view without its translation
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyGround;
void main() {
  vec4 far = uInverseViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w);
  vec3 color = dir.y >= 0.0 ? mix(uSkyHorizon, uSkyTop, pow(dir.y, 0.6)) : mix(uSkyHorizon, uSkyGround, pow(-dir.y, 0.4));
  fragColor = vec4(color, 1.0);
}
)";

// There is no model matrix here, so aPosition must already be a world-space corner, turned towards
// the camera by whatever fills the buffer. Colour travels per vertex instead of as a uniform,
// which lets billboards of different colours share one draw. aCorner tells the fragment shader how
// far a pixel lies from the centre: the disc fades out at length 1, so corners at (-1,-1) to (1,1)
// make it just touch the quad's edges.
const char* const kBillboardVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vCorner;
out vec4 vColor;
out vec3 vWorldPos;
void main() {
  vCorner = aCorner;
  vColor = aColor;
  vWorldPos = aPosition;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// The disc is solid up to 0.35 of the radius, half strength at 0.675 and gone at 1. A fog factor
// of 1 means clear: with linear fog from 10 to 50, a distance of 20 gives (50 - 20) / 40 = 0.75.
// In the additive branch opacity, softness and fog are all multiplied into the colour, since
// blending towards uFogColor would add that colour on top of the background and make distant glows
// brighten the fog. The other branch tints towards the fog colour and leaves opacity to the blend
// stage.
const char* const kBillboardFragment = R"(
in vec2 vCorner;
in vec4 vColor;
in vec3 vWorldPos;
out vec4 fragColor;
uniform vec3 uCameraPos;
uniform int uAdditive;
)" FOG_CODE R"(
void main() {
  float soft = 1.0 - smoothstep(0.35, 1.0, length(vCorner));
  float f = fogFactor(length(vWorldPos - uCameraPos));
  if (uAdditive != 0) {
    fragColor = vec4(vColor.rgb * vColor.a * soft * f, 1.0);  // fades into the fog
  } else {
    fragColor = vec4(mix(uFogColor, vColor.rgb, f), vColor.a * soft);
  }
}
)";

// Positions run from (0,0) at the bottom left to uScreen at the top right: on a 1920 by 1080
// screen, (960,270) becomes (0,-0.5). Shape and fill are flat, taken from one vertex of each
// triangle, so all corners of a sprite must carry the same values. The fill origin is stored as
// its index plus one, which leaves the sign free to reverse a radial fill even for index 0. In
// kUiFragment an edge pixel with distance 0 gets coverage 0.5, while an unrotated plain rectangle
// skips that step and keeps hard edges.
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aShape;  // shape, parameter, aspect, rotation
layout(location = 5) in vec3 aFill;   // mode, amount, signed origin
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
out vec2 vLocal;
flat out vec4 vShape;
flat out vec3 vFill;
void main() {
  vUV = aUV;
  vColor = aColor;
  vLocal = aLocal;
  vShape = aShape;
  vFill = aFill;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Sprites are signed distance shapes in a square of side 1 centred on the sprite (the longer side
// of a non-square sprite stretches only the plain and rounded rectangles). Distances are negative
// inside; coverage comes from the distance's screen-space rate, so edges stay smooth at any size.
const char* const kUiFragment = R"(
in vec2 vUV;
in vec4 vColor;
in vec2 vLocal;
flat in vec4 vShape;
flat in vec3 vFill;
out vec4 fragColor;
uniform sampler2D uAtlas;
const float PI = 3.14159265;

vec2 rot(vec2 p, float degrees) {
  float a = radians(degrees);
  float c = cos(a), s = sin(a);
  return vec2(c * p.x + s * p.y, -s * p.x + c * p.y);
}
float sdBox(vec2 p, vec2 b) { vec2 d = abs(p) - b; return length(max(d, 0.0)) + min(max(d.x, d.y), 0.0); }
float sdRoundBox(vec2 p, vec2 b, float r) { return sdBox(p, b - vec2(r)) - r; }
float sdCircle(vec2 p, float r) { return length(p) - r; }
float sdSegment(vec2 p, vec2 a, vec2 b, float r) {
  vec2 pa = p - a, ba = b - a;
  float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
  return length(pa - ba * h) - r;
}
float sdTriangle(vec2 p, vec2 a, vec2 b, vec2 c) {
  vec2 e0 = b - a, e1 = c - b, e2 = a - c;
  vec2 v0 = p - a, v1 = p - b, v2 = p - c;
  vec2 pq0 = v0 - e0 * clamp(dot(v0, e0) / dot(e0, e0), 0.0, 1.0);
  vec2 pq1 = v1 - e1 * clamp(dot(v1, e1) / dot(e1, e1), 0.0, 1.0);
  vec2 pq2 = v2 - e2 * clamp(dot(v2, e2) / dot(e2, e2), 0.0, 1.0);
  float s = sign(e0.x * e2.y - e0.y * e2.x);
  vec2 d = min(min(vec2(dot(pq0, pq0), s * (v0.x * e0.y - v0.y * e0.x)), vec2(dot(pq1, pq1), s * (v1.x * e1.y - v1.y * e1.x))),
               vec2(dot(pq2, pq2), s * (v2.x * e2.y - v2.y * e2.x)));
  return -sqrt(d.x) * sign(d.y);
}
float sdRing(vec2 p, float r, float t) { return abs(length(p) - r) - t; }
// An arc of a ring: the part within `half` radians of straight up.
float sdArc(vec2 p, float r, float t, float halfAngle) {
  float a = abs(atan(p.x, p.y));
  float ring = sdRing(p, r, t);
  if (a <= halfAngle) return ring;
  vec2 end = r * vec2(sin(halfAngle), cos(halfAngle));
  return length(vec2(abs(p.x), p.y) - end) - t;
}
float sdStar(vec2 p, float r, float inner) {
  float best = 1e9;
  for (int i = 0; i < 5; ++i) {
    float a0 = float(i) * 2.0 * PI / 5.0, a1 = a0 + PI / 5.0, a2 = a0 + 2.0 * PI / 5.0;
    vec2 o = r * vec2(sin(a0), cos(a0)), m = inner * r * vec2(sin(a1), cos(a1)), n = r * vec2(sin(a2), cos(a2));
    best = min(best, sdTriangle(p, vec2(0.0), o, m));
    best = min(best, sdTriangle(p, vec2(0.0), m, n));
  }
  return best;
}
float unite(float a, float b) { return min(a, b); }
float cut(float a, float b) { return max(a, -b); }

// p: centred square coordinates (-0.5 .. 0.5); q: the sprite's own box (for the rectangles).
float shapeDistance(int shape, vec2 p, vec2 q, vec2 halfSize, float k) {
  if (shape == 1) return sdBox(q, halfSize);                                                       // Rect
  if (shape == 2) return sdRoundBox(q, halfSize, clamp(k, 0.0, 0.5) * 2.0 * min(halfSize.x, halfSize.y));  // RoundedRect
  if (shape == 3) return sdCircle(p, 0.5);                                                          // Circle
  if (shape == 4) { float t = (k > 0.0 ? k : 0.2) * 0.25; return sdRing(p, 0.5 - t, t); }          // Ring
  if (shape == 5) return sdTriangle(p, vec2(-0.45, -0.4), vec2(0.0, 0.42), vec2(0.45, -0.4));       // Triangle
  if (shape == 6) return unite(sdBox(p - vec2(-0.15, 0.0), vec2(0.27, 0.09)),
                               sdTriangle(p, vec2(0.05, -0.35), vec2(0.05, 0.35), vec2(0.47, 0.0)));  // Arrow
  if (shape == 7) { float w = k > 0.0 ? k * 0.5 : 0.07;                                            // Cross
    return unite(sdSegment(p, vec2(-0.36, -0.36), vec2(0.36, 0.36), w), sdSegment(p, vec2(-0.36, 0.36), vec2(0.36, -0.36), w)); }
  if (shape == 8) return unite(sdSegment(p, vec2(-0.38, 0.0), vec2(-0.12, -0.28), 0.07),
                               sdSegment(p, vec2(-0.12, -0.28), vec2(0.4, 0.3), 0.07));            // Check
  if (shape == 9) return unite(sdBox(p, vec2(0.42, 0.08)), sdBox(p, vec2(0.08, 0.42)));            // Plus
  if (shape == 10) return unite(sdBox(p - vec2(-0.17, 0.0), vec2(0.1, 0.4)), sdBox(p - vec2(0.17, 0.0), vec2(0.1, 0.4)));  // Pause
  if (shape == 11) return sdTriangle(p, vec2(-0.32, -0.42), vec2(-0.32, 0.42), vec2(0.42, 0.0));    // Play
  if (shape == 12) { // Hand: palm, four fingers and a thumb
    float d = sdRoundBox(p - vec2(0.02, -0.18), vec2(0.22, 0.2), 0.08);
    d = unite(d, sdSegment(p, vec2(-0.15, 0.0), vec2(-0.17, 0.28), 0.05));
    d = unite(d, sdSegment(p, vec2(-0.03, 0.0), vec2(-0.03, 0.38), 0.05));
    d = unite(d, sdSegment(p, vec2(0.09, 0.0), vec2(0.1, 0.35), 0.05));
    d = unite(d, sdSegment(p, vec2(0.19, -0.02), vec2(0.22, 0.22), 0.045));
    return unite(d, sdSegment(p, vec2(-0.2, -0.2), vec2(-0.38, 0.02), 0.055));
  }
  if (shape == 13 || shape == 14) { // Eye / EyeClosed: an almond from two circles
    float almond = max(sdCircle(p - vec2(0.0, -0.3), 0.5), sdCircle(p - vec2(0.0, 0.3), 0.5));
    if (shape == 13) return unite(abs(almond) - 0.04, sdCircle(p, 0.13));
    float lid = max(abs(sdCircle(p - vec2(0.0, 0.3), 0.5)) - 0.04, -p.y - 0.25);
    lid = max(lid, p.y - 0.0);
    float lashes = unite(sdSegment(p, vec2(0.0, -0.2), vec2(0.0, -0.34), 0.035),
                         unite(sdSegment(p, vec2(-0.22, -0.15), vec2(-0.3, -0.27), 0.035), sdSegment(p, vec2(0.22, -0.15), vec2(0.3, -0.27), 0.035)));
    return unite(lid, lashes);
  }
  if (shape == 15) { // Person standing
    float d = sdCircle(p - vec2(0.0, 0.33), 0.11);
    d = unite(d, sdRoundBox(p - vec2(0.0, 0.02), vec2(0.13, 0.17), 0.06));
    d = unite(d, sdSegment(p, vec2(-0.07, -0.12), vec2(-0.08, -0.44), 0.055));
    return unite(d, sdSegment(p, vec2(0.07, -0.12), vec2(0.08, -0.44), 0.055));
  }
  if (shape == 16) { // Person crouching
    float d = sdCircle(p - vec2(0.08, 0.16), 0.11);
    d = unite(d, sdSegment(p, vec2(0.0, 0.0), vec2(-0.16, -0.14), 0.1));
    d = unite(d, sdSegment(p, vec2(-0.16, -0.14), vec2(0.12, -0.24), 0.06));
    return unite(d, sdSegment(p, vec2(0.12, -0.24), vec2(0.05, -0.44), 0.055));
  }
  if (shape == 17) { // Drop: a box falling from an open hand
    float d = sdRoundBox(p - vec2(0.0, 0.3), vec2(0.3, 0.08), 0.05);
    d = unite(d, sdRoundBox(p - vec2(0.0, -0.2), vec2(0.16, 0.16), 0.03));
    return unite(d, sdTriangle(p, vec2(-0.12, 0.14), vec2(0.12, 0.14), vec2(0.0, 0.03)));
  }
  if (shape == 18) { // Target
    float d = sdRing(p, 0.34, 0.04);
    d = unite(d, sdBox(p, vec2(0.48, 0.025)));
    d = unite(d, sdBox(p, vec2(0.025, 0.48)));
    return unite(cut(d, sdCircle(p, 0.1)), sdCircle(p, 0.04));
  }
  if (shape == 19) { // Video: a frame with a play mark
    float frame = abs(sdRoundBox(p, vec2(0.46, 0.32), 0.06)) - 0.04;
    return unite(frame, sdTriangle(p, vec2(-0.1, -0.15), vec2(-0.1, 0.15), vec2(0.16, 0.0)));
  }
  if (shape == 20) { // Lightbulb
    float d = sdCircle(p - vec2(0.0, 0.1), 0.3);
    d = unite(d, sdBox(p - vec2(0.0, -0.22), vec2(0.13, 0.1)));
    return unite(d, sdBox(p - vec2(0.0, -0.38), vec2(0.09, 0.04)));
  }
  if (shape == 21) { // Radar: a dot and two arcs
    vec2 o = p - vec2(0.0, -0.35);
    float d = sdCircle(o, 0.07);
    d = unite(d, sdArc(o, 0.3, 0.04, 0.8));
    return unite(d, sdArc(o, 0.58, 0.04, 0.8));
  }
  if (shape == 22) return unite(sdSegment(p, vec2(0.0, 0.4), vec2(0.0, -0.08), 0.08), sdCircle(p - vec2(0.0, -0.35), 0.08));  // Exclamation
  if (shape == 23) { // Gear: a toothed wheel with a hole
    float a = atan(p.y, p.x);
    float teeth = smoothstep(-0.2, 0.2, cos(a * 8.0)) * 0.09;
    return cut(length(p) - (0.34 + teeth), sdCircle(p, 0.13));
  }
  if (shape == 24) { // Lock
    float body = sdRoundBox(p - vec2(0.0, -0.15), vec2(0.3, 0.23), 0.05);
    float shackle = max(sdRing(p - vec2(0.0, 0.1), 0.19, 0.05), -(p.y - 0.08));
    shackle = unite(shackle, sdBox(p - vec2(-0.19, 0.04), vec2(0.05, 0.06)));
    shackle = unite(shackle, sdBox(p - vec2(0.19, 0.04), vec2(0.05, 0.06)));
    return unite(body, shackle);
  }
  if (shape == 25) { // Key
    float d = sdRing(p - vec2(-0.25, 0.0), 0.14, 0.05);
    d = unite(d, sdBox(p - vec2(0.12, 0.0), vec2(0.25, 0.045)));
    d = unite(d, sdBox(p - vec2(0.3, -0.09), vec2(0.035, 0.07)));
    return unite(d, sdBox(p - vec2(0.18, -0.08), vec2(0.03, 0.06)));
  }
  if (shape == 26) { // Map: three folded panels
    float d = 1e9;
    for (int i = 0; i < 3; ++i) {
      float x = -0.3 + 0.3 * float(i);
      float lean = (i == 1) ? -0.04 : 0.04;
      vec2 r = p - vec2(x, lean);
      d = unite(d, sdBox(r, vec2(0.14, 0.36)));
    }
    return d;
  }
  if (shape == 27) return sdStar(p, 0.48, 0.45);  // Star
  return sdBox(q, halfSize);
}

float filled(vec2 l) {
  int mode = int(vFill.x + 0.5);
  float amount = vFill.y;
  if (mode == 0 || amount >= 1.0) return 1.0;
  if (amount <= 0.0) return 0.0;
  float origin = abs(vFill.z) - 1.0;
  if (mode == 1) return (origin > 0.5 ? 1.0 - l.x : l.x) <= amount ? 1.0 : 0.0;
  if (mode == 2) return (origin > 0.5 ? 1.0 - l.y : l.y) <= amount ? 1.0 : 0.0;
  // Radial: the clockwise angle from the origin's direction (bottom, right, top, left).
  vec2 d = l - vec2(0.5);
  float start = origin * 0.5 * PI;  // 0 bottom, then right, top, left going clockwise from the bottom
  float a = atan(-d.x, -d.y);       // clockwise from straight down
  float angle = mod(a - start + 4.0 * PI, 2.0 * PI);
  if (vFill.z < 0.0) angle = mod(2.0 * PI - angle, 2.0 * PI);
  return angle <= amount * 2.0 * PI ? 1.0 : 0.0;
}

void main() {
  int shape = int(vShape.x + 0.5);
  if (shape == 0) {  // text: the glyph's coverage
    fragColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUV).r);
    return;
  }
  float aspect = max(vShape.z, 1e-3);
  vec2 q = (vLocal - vec2(0.5)) * vec2(aspect, 1.0);           // the sprite's box, height 1
  vec2 halfSize = vec2(0.5 * aspect, 0.5);
  vec2 p = rot(q / min(aspect, 1.0), vShape.w);                 // a centred unit square
  if (shape != 1 && shape != 2) q = rot(q, vShape.w);
  float coverage = 1.0;
  if (shape != 1 || vShape.w != 0.0) {
    float d = shapeDistance(shape, p, q, halfSize, vShape.y);
    float w = max(fwidth(d), 1e-4);
    coverage = clamp(0.5 - d / w, 0.0, 1.0);
  }
  fragColor = vec4(vColor.rgb, vColor.a * coverage * filled(vLocal));
}
)";

}  // namespace engine::gl
