// project.json's "renderScale": the share of the window's sides the desktop player draws the 3D
// view at. Absent it is 1; outside 0.25..1 (or not a number) it is a content error and stays 1.

#include <gtest/gtest.h>

#include "platform/engine/ProjectSettings.h"
#include "platform/scene/ContentFolder.h"
#include "support/TempContent.h"

namespace zv {
namespace {

struct RenderScaleCase {
  const char* what;
  nlohmann::json value;  // null: the key left out
  float scale;
  bool error;
};

TEST(ProjectRenderScale, IsReadWithinItsRangeAndRefusedOutsideIt) {
  const RenderScaleCase cases[] = {
      {"left out", nullptr, 1.0f, false},
      {"half", 0.5, 0.5f, false},
      {"smallest", 0.25, 0.25f, false},
      {"whole", 1, 1.0f, false},
      {"too small", 0.2, 1.0f, true},
      {"zero", 0, 1.0f, true},
      {"larger than the window", 1.5, 1.0f, true},
      {"a word", "half", 1.0f, true},
  };
  for (const RenderScaleCase& c : cases) {
    zvtest::TempContent content;
    nlohmann::json project = zvtest::TempContent::DefaultProject();
    if (!c.value.is_null()) project["renderScale"] = c.value;
    content.Project(project);
    ProjectSettings settings;
    ContentErrors errors;
    const bool loaded = ContentFolder(content.root()).LoadProject(settings, errors);
    EXPECT_EQ(settings.renderScale, c.scale) << c.what;
    EXPECT_EQ(loaded, !c.error) << c.what;
    if (c.error) {
      ASSERT_EQ(errors.size(), 1u) << c.what;
      EXPECT_EQ(errors[0].ToString(),
                "project.json: /renderScale: expected the share of the window's sides the 3D view "
                "is drawn at, a number from 0.25 to 1")
          << c.what;
    }
  }
}

}  // namespace
}  // namespace zv
