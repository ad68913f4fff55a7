/*
 * Answers what the groups on an object and its ancestors add up to. The three static queries share
 * one upward walk and differ in the callback that folds each group in. Nothing is cached, so a
 * query sees the current settings.
 */
#include "platform/ui/CanvasGroup.h"

#include <algorithm>

#include "platform/reflect/Registration.h"

namespace zv {
namespace {

// Calls `fn` for every enabled group from `object` upwards, stopping after a group that ignores
// its parents or when `fn` returns false.
template <class Fn>
void ForEachGroup(const GameObject& object, Fn&& fn) {
  for (const Transform* t = object.transform(); t; t = t->parent()) {
    bool stop = false;
    for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      if (!fn(*g)) return;
      // Only noted here, so the object's remaining groups still count, whatever their order.
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) return;
  }
}

}  // namespace

void CanvasGroup::SetAlpha(float value) {
  alpha_ = std::clamp(value, 0.0f, 1.0f);
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
  bool allowed = true;
  // The assigned value is also the callback's result, so the first false ends the walk and no
  // later group can undo it.
  ForEachGroup(object, [&](const CanvasGroup& g) { return allowed = g.interactable; });
  return allowed;
}

bool CanvasGroup::BlocksRaycasts(const GameObject& object) {
  bool blocks = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { return blocks = g.blocksRaycasts; });
  return blocks;
}

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
  float alpha = 1.0f;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    alpha *= g.alpha();
    // Keeps walking, as each factor counts: 0.5 inside 0.5 gives 0.25.
    return true;
  });
  return alpha;
}

ZV_REGISTER_COMPONENT(CanvasGroup, "CanvasGroup",
                      property("alpha", &CanvasGroup::alpha, &CanvasGroup::SetAlpha),
                      field("blocksRaycasts", &CanvasGroup::blocksRaycasts),
                      field("interactable", &CanvasGroup::interactable),
                      field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups));

}  // namespace zv
