// Foot grounding as content sets it: the weight, taken within 0..1, and the component's own
// enabled flag.

#include "platform/ik/GrounderFBBIK.h"

#include <gtest/gtest.h>

#include "support/TestWorld.h"

namespace {

using nlohmann::json;

TEST(GrounderFBBIK, ContentSetsTheWeightWhichActsWithinZeroToOne) {
  zvtest::TestWorld tw;
  // Default leaves the weight out to show that it falls back to 1; Over and Under lie on either
  // side of the range.
  tw.Load(json::parse(R"([
    { "name": "Default", "components": [ { "type": "GrounderFBBIK" } ] },
    { "name": "Half", "components": [ { "type": "GrounderFBBIK", "weight": 0.5 } ] },
    { "name": "Over", "components": [ { "type": "GrounderFBBIK", "weight": 3 } ] },
    { "name": "Under", "components": [ { "type": "GrounderFBBIK", "weight": -2, "enabled": false } ] }
  ])"));
  // The field keeps the number as content wrote it, and only effectiveWeight() is limited: 3 stays
  // 3 but acts as 1, -2 stays -2 but acts as 0.
  const struct {
    const char* object;
    float weight;
    float effective;
  } cases[] = {
      {"Default", 1.0f, 1.0f}, {"Half", 0.5f, 0.5f}, {"Over", 3.0f, 1.0f}, {"Under", -2.0f, 0.0f}};
  for (const auto& c : cases) {
    const auto* g = tw.Get<zv::GrounderFBBIK>(c.object);
    ASSERT_NE(g, nullptr) << c.object;
    EXPECT_EQ(g->weight, c.weight) << c.object;
    EXPECT_EQ(g->effectiveWeight(), c.effective) << c.object;
  }
  // The lookup returns the component even though content disabled it.
  EXPECT_FALSE(tw.Get<zv::GrounderFBBIK>("Under")->enabled());
}

}  // namespace
