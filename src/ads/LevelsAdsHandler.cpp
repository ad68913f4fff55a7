/*
 * Takes a promotion item out of the level list at creation and puts it back when its panel first
 * becomes visible. Awake stores the item's index and detaches it, then Place checks the panel once
 * a frame and uses that index to restore the item.
 */
#include "ads/LevelsAdsHandler.h"

#include "ads/CrossPromoController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/reflect/Registration.h"
#include "platform/ui/ScrollRect.h"

namespace game {

void LevelsAdsHandler::Awake() {
  m_ScrollRect = gameObject()->GetComponentInParent<zv::ScrollRect>();
  m_ScrollViewAdd = GetComponent<CrossPromoController>();
  // Without its list or its panel the item stays where the scene put it: leaving the list would
  // lose it for good.
  if (!m_ScrollRect || !m_ScrollRect->content || !m_ScrollViewAdd) {
    zv::log::Error("LevelsAdsHandler " + name() +
                   ": needs a scroll view with content above it and a promotion panel on it");
    return;
  }
  // Switched off so that a visible window later means the panel has really shown an app.
  if (m_ScrollViewAdd->PromoWindow) m_ScrollViewAdd->PromoWindow->SetActive(false);
  // Read before detaching, since the item's place in the list is lost afterwards.
  c = transform()->GetSiblingIndex();
  transform()->SetParent(nullptr);
  StartRoutine(Place());
}

bool LevelsAdsHandler::WindowShows() const {
  return m_ScrollViewAdd && m_ScrollViewAdd->PromoWindow &&
         m_ScrollViewAdd->PromoWindow->activeInHierarchy();
}

zv::Routine LevelsAdsHandler::Place() {
  while (!WindowShows()) co_await zv::NextFrame();
  // The list may have gone during the wait, so it is tested again.
  if (!m_ScrollRect || !m_ScrollRect->content) co_return;
  transform()->SetParent(m_ScrollRect->content.Get());
  // Works only after the parent is set: with c at 3 the item becomes the fourth child again.
  transform()->SetSiblingIndex(c);
  transform()->localScale = glm::vec3(1.0f);
  placed_ = true;
}

ZV_REGISTER_COMPONENT(LevelsAdsHandler, "LevelsAdsHandler",
                      field("m_ScrollRect", &LevelsAdsHandler::m_ScrollRect),
                      field("m_ScrollViewAdd", &LevelsAdsHandler::m_ScrollViewAdd),
                      field("c", &LevelsAdsHandler::c));

}  // namespace game
