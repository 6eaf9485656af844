/*
 * Checks 4x4 matrices against the quaternion and vector operations they must agree with, and
 * against hand-computed projections. One table of placements feeds the inverse, composition and
 * decomposition tests, so a new row is checked in all three. The remaining tests pin down the
 * conventions that other code depends on: column-major storage, a left-handed view looking along
 * +Z, and depth from -1 to 1.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Matrix4x4.h"
#include "tests/engine/math/MathTestUtil.h"

namespace engine {
namespace {

// Inputs for one TRS matrix, with the Euler angles in degrees.
struct Placement {
    Vector3 position;
    Vector3 euler;
    Vector3 scale;
};

// The rows go from the identity through a plain yaw to uneven scales. The last one has a scale
// product of -1 * 2 * 1 = -2, so it flips handedness, which no rotation can reproduce.
const Placement kPlacements[] = {
    {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
    {{1, 2, 3}, {0, 90, 0}, {1, 1, 1}},
    {{-4, 0.5f, 10}, {30, -60, 15}, {2, 0.5f, 3}},
    {{7, -3, 2}, {-80, 200, 5}, {-1, 2, 1}},  // mirrored
};

// Compares element by element with an absolute tolerance, so large translation entries get no more
// slack than rotation entries.
bool NearMatrix(const Matrix4x4& a, const Matrix4x4& b, float tolerance) {
    for (int i = 0; i < 16; ++i)
        if (std::abs(a.m[i] - b.m[i]) > tolerance) return false;
    return true;
}

TEST(Matrix4x4, TrsTimesInverseIsIdentity) {
    for (const auto& p : kPlacements) {
        const Matrix4x4 trs = Matrix4x4::TRS(p.position, Quaternion::Euler(p.euler), p.scale);
        EXPECT_TRUE(NearMatrix(trs * trs.inverse(), Matrix4x4::identity(), 1e-5f));
        EXPECT_TRUE(NearMatrix(trs.inverse() * trs, Matrix4x4::identity(), 1e-5f));
    }
    // A zero scale on y makes the determinant 0. The inverse is then the zero matrix instead of
    // one full of infinities.
    EXPECT_EQ(Matrix4x4::Scale({1, 0, 1}).inverse(), Matrix4x4::zero());  // singular
}

TEST(Matrix4x4, TrsScalesThenRotatesThenTranslates) {
    const Vector3 point(0.5f, -1.f, 2.f);
    for (const auto& p : kPlacements) {
        const Quaternion rotation = Quaternion::Euler(p.euler);
        const Matrix4x4 trs = Matrix4x4::TRS(p.position, rotation, p.scale);
        // The expected point is computed without any matrix. Scaling has to come first, along the
        // object's own axes: with uneven scales, rotating first would give a different point.
        const Vector3 expected = rotation * Vector3::Scale(point, p.scale) + p.position;
        EXPECT_TRUE(Near(trs.MultiplyPoint(point), expected));
        EXPECT_TRUE(Near(trs.MultiplyPoint3x4(point), expected));
        // Vectors are directions, so the translation is left out while rotation and scale still
        // apply.
        EXPECT_TRUE(Near(trs.MultiplyVector(point), rotation * Vector3::Scale(point, p.scale)));
        // The rightmost factor acts on the point first, so this product reads scale, rotate,
        // translate from right to left.
        const Matrix4x4 composed =
            Matrix4x4::Translate(p.position) * Matrix4x4::Rotate(rotation) * Matrix4x4::Scale(p.scale);
        EXPECT_TRUE(NearMatrix(composed, trs, 1e-5f));
    }
}

TEST(Matrix4x4, DecomposesBackIntoPositionRotationAndScale) {
    for (const auto& p : kPlacements) {
        const Matrix4x4 trs = Matrix4x4::TRS(p.position, Quaternion::Euler(p.euler), p.scale);
        EXPECT_TRUE(Near(trs.GetPosition(), p.position));
        // A mirrored matrix can be split in several ways, because a flip of x equals a flip of y
        // combined with a half turn about z. This check and the scale check below hold together
        // for the mirrored row only if the minus sign is put on x.
        EXPECT_TRUE(SameRotation(trs.rotation(), Quaternion::Euler(p.euler), 0.05f));
        EXPECT_TRUE(Near(trs.lossyScale(), p.scale));
    }
}

TEST(Matrix4x4, StorageIsColumnMajorForUpload) {
    // An element sits at column * 4 + row, so the translation in column 3 fills indices 12 to 14.
    // The call operator takes row first, then column.
    const Matrix4x4 t = Matrix4x4::Translate({1, 2, 3});
    EXPECT_EQ(t.m[12], 1.f);
    EXPECT_EQ(t.m[13], 2.f);
    EXPECT_EQ(t.m[14], 3.f);
    EXPECT_EQ(t(0, 3), 1.f);
    EXPECT_EQ(t.GetColumn(3), Vector4(1, 2, 3, 1));
    EXPECT_EQ(t.transpose().GetRow(3), Vector4(1, 2, 3, 1));
}

TEST(Matrix4x4, PerspectiveMapsTheLeftHandedFrustumToGlClipSpace) {
    // A 90 degree vertical field of view, aspect 2, near 0.5 and far 100. Depth after the divide
    // is 100.5 / 99.5 - 100 / (99.5 * z): at z = 10 this gives 1.01005 - 0.10050 = 0.909548, the
    // value in the table.
    const Matrix4x4 p = Matrix4x4::Perspective(90.f, 2.f, 0.5f, 100.f);
    struct Case {
        Vector3 view;
        Vector3 ndc;
    };
    const Case cases[] = {
        {{0, 0, 0.5f}, {0, 0, -1}},         // near plane, in front of the camera on +Z
        {{0, 0, 100}, {0, 0, 1}},           // far plane
        {{20, 10, 10}, {1, 1, 0.909548f}},  // top right edge: tan(45) * depth, times the aspect for x
        {{-20, -10, 10}, {-1, -1, 0.909548f}},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(Near(p.MultiplyPoint(c.view), c.ndc)) << ::testing::PrintToString(c.view);
    // MultiplyPoint has already divided by w, so the sign of w has to be read from the raw
    // four-component product.
    EXPECT_GT((p * Vector4(0, 0, 5, 1)).w, 0.f);   // in front: positive w
    EXPECT_LT((p * Vector4(0, 0, -5, 1)).w, 0.f);  // behind: clipped
}

TEST(Matrix4x4, OrthoMapsTheBoxCornersToUnitCube) {
    // Each range maps linearly to -1..1. The depth range 1 to 11 has its centre at 6 and half its
    // size is 5, so z = 6 lands on 0.
    const Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -2, 2, 1, 11);
    EXPECT_TRUE(Near(o.MultiplyPoint({-4, -2, 1}), {-1, -1, -1}));
    EXPECT_TRUE(Near(o.MultiplyPoint({4, 2, 11}), {1, 1, 1}));
    EXPECT_TRUE(Near(o.MultiplyPoint({0, 0, 6}), {0, 0, 0}));
}

TEST(Matrix4x4, LookAtPlacesAnObjectFacingTheTarget) {
    const Vector3 eye(1, 2, 3);
    // The offset is (3, 0, 4), of length 5, which is why the target appears at (0, 0, 5) in the
    // local space of the placed object.
    const Vector3 target(4, 2, 7);  // 5 metres away
    const Matrix4x4 place = Matrix4x4::LookAt(eye, target);
    EXPECT_TRUE(Near(place.MultiplyPoint({0, 0, 5}), target));
    EXPECT_TRUE(Near(place.inverse().MultiplyPoint(target), {0, 0, 5}));  // the camera's view matrix
    // Eye and target share the same height, so the object does not tilt and its up axis stays
    // exactly world up.
    EXPECT_TRUE(Near(place.MultiplyVector(Vector3::up()), Vector3::up()));
}

}  // namespace
}  // namespace engine
