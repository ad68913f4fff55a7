// The in-house cross-promotion view against a loopback descriptor and picture server.

#include "ads/CrossPromoController.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ads/AdsFixture.h"
#include "ads/Utils.h"
#include "platform/engine/Time.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/Button.h"
#include "support/LoopbackServer.h"

namespace game::ads_test {
namespace {

// Serves a descriptor and pictures from a loopback server and loads a single view against them.
// The ads scene is not used: Start is never called here, so the registry and the trackers do not
// exist in these tests.
class CrossPromoTest : public ::testing::Test {
 protected:
  CrossPromoTest() {
    // The body is read when the request arrives, not when the route is set up, so a test must fill
    // descriptor_ before it calls View.
    server_->Get("/promo.json", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(descriptor_, "application/json");
    });
    // Each one-word name under /pic/ gets the same tiny picture. Other paths have no route and are
    // answered with 404, which the tests use for a picture that is missing.
    server_->Get(R"(/pic/(\w+)\.png)", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(TinyPng(), "image/png");
    });
    server_.Start();
  }

  // One view of `kind` in a fresh scene; runs frames until its list is loaded.
  CrossPromoController& View(const std::string& kind, bool useOldFile = false) {
    // Window, picture and play button are one object, so pressing "View/Window" is a tap on the
    // promotion and its active flag tells whether the panel shows.
    nlohmann::json view = {{"type", "CrossPromoController"},
                           {"inHouse", kind},
                           {"UseOldFile", useOldFile},
                           {"LogOn", true},
                           {"DescriptorUrl", server_.Url("/promo.json")},
                           {"GAString", "MoreGamesTap"},
                           {"PromoWindow", {{"ref", "View/Window"}}},
                           {"PromoImage", {{"ref", "View/Window"}}},
                           {"PlayBtn", {{"ref", "View/Window"}}}};
    f_.tw.Load(nlohmann::json::array(
        {{{"name", "View"},
          {"components", {view}},
          {"children",
           {{{"name", "Window"}, {"components", {{{"type", "Image"}}, {{"type", "Button"}}}}}}}}}));
    Settle();
    return *f_.tw.Get<CrossPromoController>("View");
  }
  // Frames until no request has been out for a while (a view starts its next download a few
  // frames after the last one came back).
  void Settle() {
    // Counts consecutive frames without a pending request and starts again from 0 when one
    // appears. A single idle frame is not enough, because the next download may not have started
    // yet; 20 in a row are taken as the end. After 5000 frames it gives up and returns anyway.
    int quiet = 0;
    for (int i = 0; i < 5000 && quiet < 20; ++i) {
      f_.tw.Frames(1);
      quiet = zv::HttpClient::Of(f_.tw.world()).pending() == 0 ? quiet + 1 : 0;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  std::string App(const std::string& title, const std::string& icon, const std::string& id) {
    // Built through the JSON library, so quotes or backslashes in a value are escaped and the
    // descriptor stays valid.
    return nlohmann::json{{"AppTitle", title}, {"IconUrl", icon}, {"Id", id}}.dump();
  }
  bool Shown() { return f_.tw.Find("View/Window")->activeSelf(); }

  // The server outlives the world, so the world's client lets go of its connections first.
  zvtest::LoopbackServer server_;
  // Nothing is stored beforehand, so the apps a view ends up with come from the server.
  AdsFixture f_{AdsSetup{.storedApps = false}};
  std::string descriptor_;
};

TEST_F(CrossPromoTest, KeepsOnlyAppsWithAPictureThatAreNotInstalled) {
  // The simulated platform takes the ids listed in this file as installed, which is what should
  // drop Farm from the list.
  zv::storage_test::WriteBytes(f_.data / "installed-apps.txt", "com.quindle.farm\n");
  descriptor_ = R"({ "Version": 3, "AppsList-Android": [)" +
                App("Zoo", server_.Url("/pic/zoo.png"), "com.quindle.zoo") + "," +
                App("Farm", server_.Url("/pic/farm.png"), "com.quindle.farm") + "," +
                App("Bakery", server_.Url("/missing/bakery.png"), "com.quindle.bakery") + "]}";
  CrossPromoController& view = View("Native");
  // Of the three apps Farm is installed and Bakery's picture gives 404, so only Zoo is left.
  // AppsCount still says 3, because it counts the listed apps and not the kept ones.
  ASSERT_EQ(view.Apps.size(), 1u);
  EXPECT_EQ(view.Apps[0].Id, "com.quindle.zoo");
  EXPECT_EQ(view.descriptor.AppsCount, 3);
  EXPECT_TRUE(std::filesystem::exists(Utils::GetImagePath(InHouse::Native, "com.quindle.zoo")));
  EXPECT_FALSE(std::filesystem::exists(Utils::GetSettingsFilePath(InHouse::Native)))
      << "only icon views keep the descriptor";
  // The text is compared exactly, including its spelling, so a change to the logged message has to
  // be made here as well.
  EXPECT_EQ(f_.Lines(zv::LogLevel::Error, "CrossPromo: Failded to load image"), 1);
  EXPECT_FALSE(Shown()) << "not shown without ShowAdOnStart";
  view.ShowAd();
  EXPECT_TRUE(Shown());
}

// Holds plain pointers, so a body built at run time must live as long as the test parameters do.
struct ShapeCase {
  const char* name;
  const char* body;
};

class DescriptorShapes : public CrossPromoTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(DescriptorShapes, GiveNoAppsAndShowNothing) {
  descriptor_ = GetParam().body;
  CrossPromoController& view = View("Icon");
  EXPECT_TRUE(view.Apps.empty());
  // Asks for the panel outright, so that it stays hidden for want of an app and not because nobody
  // asked.
  view.ShowAd();
  EXPECT_FALSE(Shown());
}

std::string Deep() {
  // Arrays nested 5000 deep, the shape that puts the most strain on a parser that recurses for
  // each level.
  return std::string(5000, '[') + std::string(5000, ']');
}
std::string Huge() {
  // Valid JSON with an empty list, padded by 2 MiB (2,097,152 characters), so its size is the only
  // unusual thing about it.
  return R"({ "AppsList-Android": [], "pad": ")" + std::string(size_t{2} * 1024 * 1024, 'x') +
         "\" }";
}
// Kept at namespace scope because the rows below store c_str() pointers into these strings;
// temporaries would leave the pointers dangling.
const std::string kDeep = Deep();
const std::string kHuge = Huge();

INSTANTIATE_TEST_SUITE_P(
    Bodies, DescriptorShapes,
    ::testing::Values(
        ShapeCase{"EmptyList", R"({ "AppsList-Android": [] })"},
        ShapeCase{
            "OtherPlatformOnly",
            R"({ "AppsList-iOS": [ { "AppTitle": "Zoo", "IconUrl": "x", "Id": "com.zoo" } ] })"},
        ShapeCase{"NotAnObject", R"([ 1, 2, 3 ])"}, ShapeCase{"NotJson", "<html>"},
        ShapeCase{"ListNotArray", R"({ "AppsList-Android": { "Id": "com.zoo" } })"},
        ShapeCase{"DeepNesting", kDeep.c_str()}, ShapeCase{"HugeBody", kHuge.c_str()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CrossPromoTest, AnIconViewKeepsTheDescriptorEvenWhenItListsNothing) {
  descriptor_ = R"({ "AppsList-Android": [] })";
  View("Icon");
  // The file must hold the received bytes unchanged, not a rewritten form of the parsed list.
  EXPECT_EQ(zv::storage_test::ReadBytes(Utils::GetSettingsFilePath(InHouse::Icon)), descriptor_);
}

TEST_F(CrossPromoTest, HostileIdsAreSkippedBeforeTheyNameAFile) {
  // An id becomes part of a file name and of the store link. The first one has path separators in
  // it, and the second would turn "?id=" into "?id=com.zoo&id=other", so both must be dropped
  // while the plain third one is kept.
  descriptor_ = R"({ "AppsList-Android": [)" +
                App("Escape", server_.Url("/pic/a.png"), "../../evil") + "," +
                App("Query", server_.Url("/pic/b.png"), "com.zoo&id=other") + "," +
                App("Good", server_.Url("/pic/c.png"), "com.quindle.good") + "]}";
  CrossPromoController& view = View("Big");
  ASSERT_EQ(view.Apps.size(), 1u);
  EXPECT_EQ(view.Apps[0].Id, "com.quindle.good");
  EXPECT_FALSE(std::filesystem::exists(f_.data.Path().parent_path() / "evil.png"));
  // The whole folder listing is compared, so a file under any other name would fail too. The name
  // is the kind, "Image", the id and the extension joined together.
  EXPECT_EQ(f_.data.Names(), (std::vector<std::string>{"BigImagecom.quindle.good.png"}));
}

TEST_F(CrossPromoTest, UseOldFileWithoutAFileDownloads) {
  descriptor_ = R"({ "AppsList-Android": [)" +
                App("Zoo", server_.Url("/pic/zoo.png"), "com.quindle.zoo") + "]}";
  // Makes sure that no stored descriptor is there; removing a file that does not exist is not an
  // error. The view is told to use the old file and must turn to the server instead.
  std::filesystem::remove(Utils::GetSettingsFilePath(InHouse::TopBanner));
  CrossPromoController& view = View("TopBanner", true);
  EXPECT_EQ(view.Apps.size(), 1u);
}

TEST_F(CrossPromoTest, ATapOpensTheStoreSwitchesAppAndSendsThreeHitsInOrder) {
  descriptor_ = R"({ "AppsList-Android": [)" +
                App("Zoo", server_.Url("/pic/zoo.png"), "com.quindle.zoo") + "]}";
  CrossPromoController& view = View("InhouseAd");
  view.ShowAd();
  // Remembers where the log stood, so that lines written by loading and first showing the view are
  // left out.
  const size_t before = f_.log.Entries().size();
  // No frame runs between the press and the reading of the log, so everything expected must happen
  // inside the press itself.
  f_.tw.Find("View/Window")->GetComponent<zv::Button>()->Press();
  std::vector<std::string> infos;
  for (size_t i = before; i < f_.log.Entries().size(); ++i) {
    const auto& e = f_.log.Entries()[i];
    if (e.level == zv::LogLevel::Info || e.text.starts_with("open-url")) infos.push_back(e.text);
  }
  // The order matters: the store link comes first, then each of the three texts followed by "No
  // Instance". The tracker object belongs to the ads scene, which is not loaded here.
  EXPECT_EQ(infos,
            (std::vector<std::string>{
                "open-url http://127.0.0.1:9/store/apps/details?id=com.quindle.zoo", "Zoo",
                "No Instance", "MoreGamesTap", "No Instance", "com.quindle.zoo", "No Instance"}));
}

TEST_F(CrossPromoTest, AShownPanelSwitchesEveryFiveRealSecondsWhilePaused) {
  descriptor_ = R"({ "AppsList-Android": [)" +
                App("Zoo", server_.Url("/pic/zoo.png"), "com.quindle.zoo") + "]}";
  CrossPromoController& view = View("SmartBanner");
  view.ShowAd();
  // Scaled time stands still from here, so only a timer on real time can make the panel switch.
  zv::Time::SetTimeScale(0);
  // Each switch logs the title of the app it shows. With a single app in the list the panel
  // switches to the same one again, so counting "Zoo" counts the switches.
  auto shows = [&] { return f_.Lines(zv::LogLevel::Info, "Zoo"); };
  ASSERT_EQ(shows(), 1);
  // The checks fall at 4.9, 5.1 and 10.1 s after the first show, just before and after the first
  // switch and after the second.
  f_.tw.Seconds(4.9);
  EXPECT_EQ(shows(), 1);
  f_.tw.Seconds(0.2);
  EXPECT_EQ(shows(), 2);
  f_.tw.Seconds(5);
  EXPECT_EQ(shows(), 3);
  view.HideInhouseAd();
  // Long enough for two more switches, so an unchanged count shows that hiding stops the timer.
  f_.tw.Seconds(11);
  EXPECT_EQ(shows(), 3);
  EXPECT_FALSE(Shown());
}

TEST_F(CrossPromoTest, APictureThatDoesNotDecodeKeepsThePanelHidden) {
  descriptor_ = R"({ "AppsList-Android": [)" +
                App("Zoo", server_.Url("/pic/zoo.png"), "com.quindle.zoo") + "]}";
  CrossPromoController& view = View("Native");
  // Replaces the picture after the list has been loaded, so the app stays in the list and the
  // failure appears only when the view reads the file to show it.
  zv::storage_test::WriteBytes(Utils::GetImagePath(InHouse::Native, "com.quindle.zoo"),
                               "<html>not found</html>");
  view.ShowAd();
  EXPECT_FALSE(Shown());
  EXPECT_EQ(
      f_.Lines(zv::LogLevel::Error,
               "CrossPromo: picture NativeImagecom.quindle.zoo.png: not a PNG or JPEG picture"),
      1);
}

}  // namespace
}  // namespace game::ads_test
