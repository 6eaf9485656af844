/*
 * Keeps a tree of local poses and derives world poses from it on demand. Setters store local
 * values and call Invalidate, which marks the subtree dirty; world getters go through UpdateWorld,
 * which refreshes the ancestors first and then this transform. World-space setters convert their
 * input into the parent's space and end in the local setters. SetParent keeps parent_ and
 * children_ in step, so that each child is listed by the parent it points to.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Scene.h"

namespace engine {

// If a transform is dirty, so is everything below it: recursion can stop at a dirty child.
void Transform::Invalidate() {
    hasChanged = true;
    if (dirty_) return;
    dirty_ = true;
    for (Transform* child : children_) child->Invalidate();
}

// Asking the parent for its matrix cleans the parent first, so a clean transform never sits below
// a dirty one. Invalidate relies on this when it stops early.
void Transform::UpdateWorld() const {
    if (!dirty_) return;
    const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    if (parent_) {
        localToWorld_ = parent_->localToWorldMatrix() * local;
        worldRotation_ = parent_->rotation() * localRotation_;
    } else {
        localToWorld_ = local;
        worldRotation_ = localRotation_;
    }
    dirty_ = false;
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    Invalidate();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    localRotation_ = q.normalized();
    Invalidate();
}

void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    Invalidate();
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    UpdateWorld();
    return localToWorld_;
}

Vector3 Transform::position() const { return localToWorldMatrix().GetPosition(); }

Quaternion Transform::rotation() const {
    UpdateWorld();
    return worldRotation_;
}

void Transform::SetPosition(const Vector3& p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quaternion& q) {
    // World is parent times local, so the parent's inverse is taken off on the left: under a
    // parent turned 90 degrees about Y, a world turn of 120 is stored as 30.
    SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

// Multiplies scales per axis up the chain and ignores rotation: local (3, 1, 1) under (2, 1, 1)
// gives (6, 1, 1).
Vector3 Transform::lossyScale() const {
    Vector3 scale = localScale_;
    for (const Transform* t = parent_; t; t = t->parent_) scale = Vector3::Scale(scale, t->localScale_);
    return scale;
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    const Vector3 direction = target - position();
    // A target nearer than a millionth of a unit gives no usable direction, so the rotation stays.
    if (direction.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(direction, worldUp));
}

// Self multiplies on the right, turning about the object's own axes; World multiplies on the left,
// turning about the world's axes.
void Transform::Rotate(const Vector3& euler, Space relativeTo) {
    const Quaternion delta = Quaternion::Euler(euler);
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * delta);
    else
        SetRotation(delta * rotation());
}

void Transform::Rotate(const Vector3& axis, float angle, Space relativeTo) {
    const Quaternion delta = Quaternion::AngleAxis(angle, axis);
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * delta);
    else
        SetRotation(delta * rotation());
}

void Transform::Translate(const Vector3& delta, Space relativeTo) {
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

Vector3 Transform::TransformPoint(const Vector3& p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return worldToLocalMatrix().MultiplyPoint3x4(p);
}

Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
    return Quaternion::Inverse(rotation()) * d;
}

Vector3 Transform::TransformVector(const Vector3& v) const { return localToWorldMatrix().MultiplyVector(v); }

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    return worldToLocalMatrix().MultiplyVector(v);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // The walk starts at newParent itself, so passing this transform is refused too; a cycle would
    // make root and lossyScale loop forever.
    for (const Transform* t = newParent; t; t = t->parent_)
        if (t == this) return;  // never below ourselves

    // Taken while the old parent is still linked, as each is computed through parent_.
    const Vector3 worldPosition = position();
    const Quaternion worldRotation = rotation();
    const Vector3 worldScale = lossyScale();

    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    ++hierarchyVersion_;

    if (worldPositionStays) {
        localPosition_ = parent_ ? parent_->InverseTransformPoint(worldPosition) : worldPosition;
        localRotation_ = parent_ ? Quaternion::Inverse(parent_->rotation()) * worldRotation : worldRotation;
        const Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3::one();
        // An axis on which the parent's scale is about zero cannot be divided out, so the world
        // value is kept; otherwise world 6 under 2 gives local 3.
        auto divide = [](float a, float b) { return std::abs(b) > 1e-8f ? a / b : a; };
        localScale_ = Vector3(divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                              divide(worldScale.z, parentScale.z));
    }
    dirty_ = false;  // force the recursive invalidation to reach every child
    Invalidate();

    GameObject& object = gameObject();
    object.SetSceneRecursive(parent_ ? parent_->gameObject().scene() : object.scene());
    object.RefreshActiveInHierarchy();
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* child : children_) {
        // Names need not be unique: for "a/b", a first child "a" without a "b" below it is passed
        // over and the next "a" is tried.
        if (child->gameObject().name() != head) continue;
        if (slash == std::string_view::npos) return child;
        if (Transform* found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    // The list is already one shorter here, so with 4 children an index of 10 becomes 3, the last
    // place.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::DetachChildren() {
    // A copy, because SetParent erases each child from children_ during the loop.
    const auto children = children_;
    for (Transform* child : children) child->SetParent(nullptr, true);
}

}  // namespace engine
