#include "platform/engine/Instantiate.h"

#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/reflect/CreateAs.h"
#include "platform/reflect/Registry.h"

namespace zv {
namespace {

struct CopiedComponent {
  const Component* original;
  Component* copy;
};

// Builds the copy in two passes: every object and component first (so the map of originals to
// copies is complete), then every field value through that map.
class SubtreeCopy {
 public:
  explicit SubtreeCopy(Scene* scene) : scene_(scene) {}

  GameObject* CopyObject(const GameObject& original, Transform* copyParent) {
    GameObject* copy = original.world().CreateGameObject(original.name, scene_);
    if (copyParent) {
      copy->transform()->SetParent(copyParent, false);
    } else {
      copy->SetActive(false);  // the top stays asleep until every value is in place
    }
    copy->tag = original.tag;
    copy->layer = original.layer;
    const Transform& from = *original.transform();
    copy->transform()->localPosition = from.localPosition;
    copy->transform()->localRotation = from.localRotation;
    copy->transform()->localScale = from.localScale;
    map_[&original] = copy;
    map_[&from] = copy->transform();
    if (copyParent) copy->SetActive(original.activeSelf());
    for (const auto& c : original.components()) {
      if (c.get() != &from) CopyComponentShell(*c, *copy);
    }
    // Taken before any child is added, so a copy placed inside its own original is not copied.
    const std::vector<Transform*> children = from.children();
    for (Transform* child : children) CopyObject(*child->gameObject(), copy->transform());
    return copy;
  }

  void CopyFields() const {
    for (const CopiedComponent& pair : components_) {
      auto* original = const_cast<Component*>(pair.original);
      // The component's type and its bases, each copying the fields it declares.
      for (const TypeInfo* t = Registry::Get().TypeOf(*original); t; t = t->Base()) {
        void* dst = t->cast(pair.copy);
        const void* src = t->cast(original);
        for (const FieldInfo& f : t->fields) {
          if (f.copy && !f.readOnly) f.copy(dst, src, map_);
        }
      }
    }
  }

  [[nodiscard]] Object* CopyOf(const Object* original) const {
    auto it = map_.find(original);
    return it == map_.end() ? nullptr : it->second;
  }

 private:
  void CopyComponentShell(const Component& original, GameObject& copy) {
    const TypeInfo* type = Registry::Get().TypeOf(original);
    if (!type || !type->createObject || type->type != std::type_index(typeid(original))) {
      log::Warning("Instantiate: " + original.gameObject()->Path() + " has a " +
                   original.TypeName() + ", which cannot be copied; the copy has none");
      return;
    }
    std::unique_ptr<Component> owned = CreateAs<Component>(*type);
    if (!owned) return;
    Component* c = owned.get();
    c->SetEnabled(original.enabled());
    copy.AddComponent(std::move(owned));
    map_[&original] = c;
    components_.push_back({&original, c});
  }

  Scene* scene_;
  ObjectRemap map_;
  std::vector<CopiedComponent> components_;
};

// The whole copy, built asleep under no parent.
GameObject* Build(const GameObject& original, SubtreeCopy& copier) {
  GameObject* top = copier.CopyObject(original, nullptr);
  top->name += "(Clone)";
  copier.CopyFields();
  return top;
}

// Places the copy and lets it wake.
void Place(GameObject* top, const GameObject& original, Transform* parent) {
  if (parent) top->transform()->SetParent(parent, false);
  top->SetActive(original.activeSelf());
}

Scene* SceneFor(const GameObject& original, Transform* parent) {
  return parent ? parent->gameObject()->scene() : original.world().ActiveScene();
}

}  // namespace

GameObject* Instantiate(const GameObject& original, Transform* parent) {
  SubtreeCopy copier(SceneFor(original, parent));
  const Ref<GameObject> top(Build(original, copier));
  Place(top.Get(), original, parent);
  return top.Get();  // none when its own Awake destroyed it
}

Component* Instantiate(const Component& original, Transform* parent) {
  const GameObject& object = *original.gameObject();
  SubtreeCopy copier(SceneFor(object, parent));
  GameObject* top = Build(object, copier);
  const Ref<Component> copy(dynamic_cast<Component*>(copier.CopyOf(&original)));
  Place(top, object, parent);
  return copy.Get();
}

}  // namespace zv
