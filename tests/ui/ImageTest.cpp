// Images in content: a sprite is a PNG asset and nothing else; the fill is kept within 0..1.

#include "platform/ui/Image.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/TestWorld.h"

namespace {

using ::testing::HasSubstr;
using zv::Image;
using Json = nlohmann::json;

// Both files are written before a scene loads. The mesh has to exist so that the sprite naming it
// fails for its kind and not for being absent.
class UiImage : public ::testing::Test {
 protected:
  void SetUp() override {
    tw.content().Write("assets/ui/panel.png", zvtest::TempContent::TinyPng());
    tw.content().Write("assets/meshes/desk.obj", "v 0 0 0\n");
  }
  zvtest::TestWorld tw;
};

TEST_F(UiImage, ReadsSpriteColourAndClampedFill) {
  tw.Load({{{"name", "Panel"},
            {"components",
             {{{"type", "Image"},
               {"sprite", {{"asset", "ui/panel.png"}}},
               {"color", {0.2, 0.4, 0.6, 1}},
               {"fillAmount", 1.5}}}}},
           {{"name", "Blank"},
            {"components", {{{"type", "Image"}, {"sprite", nullptr}, {"fillAmount", -1}}}}}});
  // A fill of 1.5 comes back as 1 and -1 as 0, while the colour is taken as given. A null sprite
  // is valid content and reads as an empty one.
  const Image* panel = tw.Get<Image>("Panel");
  EXPECT_EQ(panel->sprite.path(), "ui/panel.png");
  EXPECT_EQ(panel->color, glm::vec4(0.2f, 0.4f, 0.6f, 1));
  EXPECT_EQ(panel->fillAmount(), 1.0f);
  EXPECT_TRUE(tw.Get<Image>("Blank")->sprite.empty());
  EXPECT_EQ(tw.Get<Image>("Blank")->fillAmount(), 0.0f);
}

// The cases fail in three ways: an existing asset of another kind, a bare string where an asset
// object belongs, and a path with no file.
TEST_F(UiImage, ASpriteThatIsNotAPictureIsAnErrorAtItsPath) {
  const struct {
    Json sprite;
    const char* message;
  } cases[] = {
      {{{"asset", "meshes/desk.obj"}}, "\"meshes/desk.obj\" is of kind obj"},
      {"ui/panel.png", "expected a picture"},
      {{{"asset", "ui/missing.png"}}, "ui/missing.png"},
  };
  for (const auto& c : cases) {
    // Declared inside the loop so that errors[0] belongs to the current case.
    zv::ContentErrors errors;
    EXPECT_EQ(
        tw.Build({{{"name", "Panel"}, {"components", {{{"type", "Image"}, {"sprite", c.sprite}}}}}},
                 errors),
        nullptr);
    ASSERT_FALSE(errors.empty()) << c.sprite.dump();
    EXPECT_THAT(errors[0].ToString(), HasSubstr(c.message)) << c.sprite.dump();
  }
}

}  // namespace
