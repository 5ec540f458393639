/*
 * Keeps the scene tree: parent links, which objects are live, and where they stand in the world.
 * Only local transforms are stored; world values are composed through the parents on demand, and
 * the world setters convert back through the parent. An object is live when its own flag is set
 * and its parent is live; SetActive and SetParent push a change down the subtree and tell the
 * engine about the components concerned. While an object is being constructed, or once it is
 * destroyed, these calls send no such notice.
 */
#include "platform/GameObject.h"

#include <algorithm>

#include "platform/Engine.h"

namespace platform {

GameObject::GameObject(Engine& engine, std::string name_)
    : name(std::move(name_)), engine_(&engine), token_(std::make_shared<const char>(0)) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // The flag is stored first, so a change made during construction is not lost even though
    // nothing is announced yet.
    if (constructing_ || destroyed_) return;
    UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf_;
    // An unchanged result ends the walk here, because the children depend on this object only
    // through this value.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Index loops: a callback may add components or children.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.destroyed_) continue;
        if (now)
            engine_->ComponentBecameLive(c);
        else
            engine_->ComponentWentDark(c);
        if (activeInHierarchy_ != now) return;  // a callback flipped us again and handled the rest
    }
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->UpdateActiveInHierarchy(activeInHierarchy_);
}

void GameObject::SetParent(GameObject* parent, bool keepWorldPosition) {
    if (parent == parent_ || parent == this) return;
    if (parent && parent->IsChildOf(*this)) return;  // would make a loop
    // The world values must be read before the links change; afterwards they would be composed
    // through the new parent.
    Vector3 pos = Position();
    Quaternion rot = Rotation();
    Vector3 scale = LossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorldPosition) {
        SetPosition(pos);
        SetRotation(rot);
        Vector3 ps = parent_ ? parent_->LossyScale() : Vector3::One();
        // A parent scale near zero cannot be divided out, so the world scale is then kept as the
        // local one. Otherwise world scale 2 under a parent of scale 4 gives local 0.5.
        auto safe = [](float a, float b) { return std::fabs(b) > 1e-6f ? a / b : a; };
        localScale = {safe(scale.x, ps.x), safe(scale.y, ps.y), safe(scale.z, ps.z)};
    }
    if (!constructing_ && !destroyed_) UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

// Each path part is matched against direct children only, and the first sibling with that name
// that is not destroyed wins; inactive ones count too. "Panel/Title" looks for "Panel" here, then
// "Title" below it. There is no backtracking into a second "Panel" if the first has no "Title".
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* node = this;
    while (!path.empty() && node) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (GameObject* c : node->children_)
            if (c->name == part && !c->IsDestroyed()) {
                next = c;
                break;
            }
        node = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // An empty path never leaves this object and gives null rather than the object itself.
    return const_cast<GameObject*>(node == this ? nullptr : node);
}

int GameObject::SiblingIndex() const {
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

// The walk starts at the object itself, so an object counts as its own child.
bool GameObject::IsChildOf(const GameObject& ancestor) const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

// Each level is composed from its parent's world values, from the root down, so a chain costs
// one walk; the operations and their order are those of composing each value on its own.
GameObject::WorldTransform GameObject::World() const {
    if (!parent_) return {localPosition, localRotation, localScale};
    const WorldTransform p = parent_->World();
    return {p.position + p.rotation * platform::Scale(p.scale, localPosition),
            (p.rotation * localRotation).Normalized(), platform::Scale(p.scale, localScale)};
}

Vector3 GameObject::Position() const {
    return parent_ ? parent_->TransformPoint(localPosition) : localPosition;
}

void GameObject::SetPosition(Vector3 world) {
    localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

Quaternion GameObject::Rotation() const {
    return parent_ ? (parent_->Rotation() * localRotation).Normalized() : localRotation;
}

void GameObject::SetRotation(Quaternion world) {
    // Undoes the parent's rotation on the left, the inverse of the composition in Rotation().
    localRotation = parent_ ? (parent_->Rotation().Inverse() * world).Normalized() : world;
}

Vector3 GameObject::LossyScale() const {
    return parent_ ? platform::Scale(parent_->LossyScale(), localScale) : localScale;
}

Vector3 GameObject::TransformPoint(Vector3 local) const {
    const WorldTransform w = World();
    return w.position + w.rotation * platform::Scale(w.scale, local);
}

Vector3 GameObject::InverseTransformPoint(Vector3 world) const {
    const WorldTransform w = World();
    Vector3 v = w.rotation.Inverse() * (world - w.position);
    Vector3 s = w.scale;
    // An axis the scale has flattened has lost its local coordinate, so 0 is returned for it
    // instead of a huge or infinite value.
    auto safe = [](float a, float b) { return std::fabs(b) > 1e-6f ? a / b : 0.0f; };
    return {safe(v.x, s.x), safe(v.y, s.y), safe(v.z, s.z)};
}

void GameObject::LookAt(Vector3 worldTarget) {
    Vector3 dir = worldTarget - Position();
    // A target closer than about a millionth of a unit gives no usable direction, so the rotation
    // stays as it is.
    if (dir.SqrMagnitude() > 1e-12f) SetRotation(Quaternion::LookRotation(dir));
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    // The reference is taken before the pointer is moved into the list. Owner and hooks are set
    // before the engine hears of the component, and it becomes live at once only if this object is
    // already live.
    Component& ref = *c;
    ref.owner_ = this;
    componentHooks_ |= ref.hooks_;
    components_.push_back(std::move(c));
    engine_->Track(ref);
    if (!constructing_ && activeInHierarchy_ && !destroyed_) engine_->ComponentBecameLive(ref);
}

}  // namespace platform
