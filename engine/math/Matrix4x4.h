#pragma once
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

// A 4x4 matrix stored column-major (m[col * 4 + row], the layout GL uploads directly).
// Matrices act on column vectors: (A * B) * v applies B first.
struct Matrix4x4 {
    float m[16] = {};

    constexpr Matrix4x4() = default;
    // Builds from four columns.
    Matrix4x4(Vector4 c0, Vector4 c1, Vector4 c2, Vector4 c3);

    static Matrix4x4 identity();
    static Matrix4x4 zero() { return {}; }

    constexpr float& operator()(int row, int col) { return m[col * 4 + row]; }
    constexpr float operator()(int row, int col) const { return m[col * 4 + row]; }
    Vector4 GetColumn(int col) const;
    void SetColumn(int col, Vector4 v);
    Vector4 GetRow(int row) const;
    void SetRow(int row, Vector4 v);

    // Placement: scale first, then rotate, then translate.
    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    static Matrix4x4 Translate(Vector3 offset);
    static Matrix4x4 Rotate(Quaternion rotation);
    static Matrix4x4 Scale(Vector3 scale);

    // Projections from a left-handed view space (camera looks along +Z) to GL clip space (depth -1..1).
    static Matrix4x4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // Places an object at from with +Z facing to (a local-to-world matrix, like TRS with unit scale).
    // A camera's view matrix is LookAt(eye, target, up).inverse().
    static Matrix4x4 LookAt(Vector3 from, Vector3 to, Vector3 up = Vector3::up());

    Matrix4x4 inverse() const;  // the zero matrix when singular
    Matrix4x4 transpose() const;
    float determinant() const;
    bool isIdentity() const;

    Vector3 MultiplyPoint(Vector3 p) const;     // full projective transform, divides by w
    Vector3 MultiplyPoint3x4(Vector3 p) const;  // affine transform: rotation, scale, translation
    Vector3 MultiplyVector(Vector3 v) const;    // rotation and scale only

    Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
    // Decomposition of an affine TRS matrix; TRS(GetPosition(), rotation(), lossyScale()) rebuilds it
    // when it holds no shear. A mirrored matrix reports a negative x scale.
    Quaternion rotation() const;
    Vector3 lossyScale() const;

    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector4 operator*(Vector4 v) const;
    bool operator==(const Matrix4x4& o) const;  // exact, element by element
    bool operator!=(const Matrix4x4& o) const { return !(*this == o); }
};

}  // namespace engine
