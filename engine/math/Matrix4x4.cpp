/*
 * Builds, inverts, decomposes and applies 4x4 transforms. Translate, Rotate, Scale and LookAt all
 * go through TRS, which puts the scaled axes in the first three columns and the position in the
 * last; rotation and lossyScale read those columns back. Determinant and inverse are handed to
 * glm, whose matrices share the column-major layout, so the floats are copied across without
 * reordering.
 */
#include "engine/math/Matrix4x4.h"

#include <glm/gtc/type_ptr.hpp>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

#include <cstring>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

glm::mat4 ToGlm(const Matrix4x4& a) { return glm::make_mat4(a.m); }

Matrix4x4 FromGlm(const glm::mat4& g) {
    Matrix4x4 result;
    std::memcpy(result.m, glm::value_ptr(g), sizeof(result.m));
    return result;
}

Vector3 Column3(const Matrix4x4& a, int col) { return {a(0, col), a(1, col), a(2, col)}; }

float Determinant3x3(const Matrix4x4& a) {
    // The triple product of the axes is their signed volume, which is negative when the matrix
    // mirrors.
    return Vector3::Dot(Column3(a, 0), Vector3::Cross(Column3(a, 1), Column3(a, 2)));
}

}  // namespace

Matrix4x4::Matrix4x4(Vector4 c0, Vector4 c1, Vector4 c2, Vector4 c3) {
    SetColumn(0, c0);
    SetColumn(1, c1);
    SetColumn(2, c2);
    SetColumn(3, c3);
}

Matrix4x4 Matrix4x4::identity() {
    Matrix4x4 result;
    // Row equals column at col * 4 + row = 0, 5, 10 and 15.
    result.m[0] = result.m[5] = result.m[10] = result.m[15] = 1.f;
    return result;
}

Vector4 Matrix4x4::GetColumn(int col) const {
    return {(*this)(0, col), (*this)(1, col), (*this)(2, col), (*this)(3, col)};
}

void Matrix4x4::SetColumn(int col, Vector4 v) {
    for (int row = 0; row < 4; ++row) (*this)(row, col) = v[row];
}

Vector4 Matrix4x4::GetRow(int row) const {
    return {(*this)(row, 0), (*this)(row, 1), (*this)(row, 2), (*this)(row, 3)};
}

void Matrix4x4::SetRow(int row, Vector4 v) {
    for (int col = 0; col < 4; ++col) (*this)(row, col) = v[col];
}

Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    // The columns are the rotated, scaled axes; the last one is the position.
    const Vector3 right = rotation * Vector3::right() * scale.x;
    const Vector3 up = rotation * Vector3::up() * scale.y;
    const Vector3 forward = rotation * Vector3::forward() * scale.z;
    // A w of 0 marks the axes as directions and 1 marks the position as a point, which leaves the
    // bottom row as 0, 0, 0, 1.
    return {Vector4(right, 0.f), Vector4(up, 0.f), Vector4(forward, 0.f), Vector4(position, 1.f)};
}

Matrix4x4 Matrix4x4::Translate(Vector3 offset) { return TRS(offset, Quaternion::identity(), Vector3::one()); }

Matrix4x4 Matrix4x4::Rotate(Quaternion rotation) { return TRS(Vector3::zero(), rotation, Vector3::one()); }

Matrix4x4 Matrix4x4::Scale(Vector3 scale) { return TRS(Vector3::zero(), Quaternion::identity(), scale); }

// Depth maps near to -1 and far to +1; w takes the view depth (+Z in front of the camera).
Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
    // A field of view of 90 degrees gives a focal of 1; narrower angles give more and magnify the
    // picture.
    const float focal = 1.f / std::tan(fovYDegrees * Mathf::Deg2Rad * 0.5f);
    Matrix4x4 p;
    p(0, 0) = focal / aspect;
    p(1, 1) = focal;
    // These two terms hit the depth range only after the division by w. With near 1 and far 3 they
    // are 2 and -3: depth 1 gives (2 - 3) / 1 = -1 and depth 3 gives (6 - 3) / 3 = 1. Near and far
    // must differ.
    p(2, 2) = (zFar + zNear) / (zFar - zNear);
    p(2, 3) = -2.f * zFar * zNear / (zFar - zNear);
    p(3, 2) = 1.f;
    return p;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    // Starting from identity keeps w at 1, so depth does not shrink the picture.
    Matrix4x4 p = identity();
    // Scale and offset together map each range to -1..1: left 0 and right 10 give 0.2 and -1, so x
    // = 10 lands on 1. Each pair of limits must differ.
    p(0, 0) = 2.f / (right - left);
    p(1, 1) = 2.f / (top - bottom);
    p(2, 2) = 2.f / (zFar - zNear);
    p(0, 3) = -(right + left) / (right - left);
    p(1, 3) = -(top + bottom) / (top - bottom);
    p(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return p;
}

Matrix4x4 Matrix4x4::LookAt(Vector3 from, Vector3 to, Vector3 up) {
    return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one());
}

Matrix4x4 Matrix4x4::inverse() const {
    const glm::mat4 g = ToGlm(*this);
    // The determinant grows with the cube of a uniform scale, so scales below roughly 2e-7 count
    // as singular too.
    if (std::abs(glm::determinant(g)) < 1e-20f) return zero();
    return FromGlm(glm::inverse(g));
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 result;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) result(col, row) = (*this)(row, col);
    return result;
}

float Matrix4x4::determinant() const { return glm::determinant(ToGlm(*this)); }

// The comparison is exact, so a product that is identity only up to rounding gives false.
bool Matrix4x4::isIdentity() const { return *this == identity(); }

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    const Vector4 r = *this * Vector4(p, 1.f);
    // Needs a nonzero w; a Perspective matrix yields 0 for points at view depth 0.
    return r.xyz() / r.w;
}

// Skips the bottom row and the divide, so it agrees with MultiplyPoint only when that row is 0, 0,
// 0, 1.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const { return MultiplyVector(p) + GetPosition(); }

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    // Leaving out the last column keeps translation from affecting directions.
    return Column3(*this, 0) * v.x + Column3(*this, 1) * v.y + Column3(*this, 2) * v.z;
}

// Up and forward fix the rotation; a mirror only flips the right column, which lossyScale reports.
Quaternion Matrix4x4::rotation() const {
    return Quaternion::LookRotation(Column3(*this, 2), Column3(*this, 1));
}

Vector3 Matrix4x4::lossyScale() const {
    // The sign shows that there is a mirror but not on which axis. A scale of (1, -1, 1) comes
    // back as (-1, 1, 1), with the half turn that makes up the difference in rotation(). Two
    // negative axes cancel out and are reported as positive.
    const float sign = Determinant3x3(*this) < 0.f ? -1.f : 1.f;
    return {Column3(*this, 0).magnitude() * sign, Column3(*this, 1).magnitude(),
            Column3(*this, 2).magnitude()};
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 result;
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            // Sums go into a separate matrix, so both operands stay unchanged while they are read,
            // even when they are the same one.
            float sum = 0.f;
            for (int k = 0; k < 4; ++k) sum += (*this)(row, k) * o(k, col);
            result(row, col) = sum;
        }
    return result;
}

Vector4 Matrix4x4::operator*(Vector4 v) const {
    Vector4 result;
    for (int row = 0; row < 4; ++row)
        result[row] =
            (*this)(row, 0) * v.x + (*this)(row, 1) * v.y + (*this)(row, 2) * v.z + (*this)(row, 3) * v.w;
    return result;
}

bool Matrix4x4::operator==(const Matrix4x4& o) const {
    // Float comparison makes 0 equal to -0, and a matrix holding a NaN unequal even to itself.
    for (int i = 0; i < 16; ++i)
        if (m[i] != o.m[i]) return false;
    return true;
}

}  // namespace engine
