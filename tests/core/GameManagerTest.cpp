/*
 * Checks how GameManager initialises a level's managers on the first frame, ticks them on later
 * ones and switches player control. TestLevelManager plays such a manager: it joins the initialise
 * pass in Awake, or initialises itself in Start when its flag is cleared, and its tick is
 * subscribed only while it is enabled. Its calls go into the shared Journal under the object's
 * name, and the tests filter by endings such as ".Tick" to compare the order. Loading a scene
 * initialises nothing by itself, so the tests run a frame first where they need that done.
 */
#include "core/GameManager.h"

#include <gtest/gtest.h>

#include "core/IUpdateOptimizer.h"
#include "level/ControllerInputManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/Time.h"
#include "platform/reflect/Registration.h"
#include "platform/storage/Prefs.h"
#include "support/Journal.h"
#include "support/TestWorld.h"

namespace game {
namespace {

using zvtest::Journal;

// A level manager that follows the initialise-pass and tick-list conventions, journaling what it
// is asked to do.
class TestLevelManager : public zv::Behaviour, public IUpdateOptimizer {
 public:
  // Awake and Start both read this flag, so exactly one of them arranges for Init. It has to be
  // set in the scene data, before Awake runs.
  bool InitFromGameManager = true;
  int inits = 0;

  void Init() {
    ++inits;
    Journal::Add(name() + ".Init");
  }
  void AddUpdate() override {
    GameManager::AddTick(MulticastCallback::Make<&TestLevelManager::TickUpdate>(this), name());
  }
  // Builds a new callback instead of keeping the one that was added. This works because entries
  // are matched by target and method.
  void RemoveUpdate() override {
    GameManager::RemoveTick(MulticastCallback::Make<&TestLevelManager::TickUpdate>(this));
  }
  void TickUpdate() override { Journal::Add(name() + ".Tick"); }

 protected:
  void Awake() override {
    if (InitFromGameManager) {
      GameManager::JoinInitialisePass(MulticastCallback::Make<&TestLevelManager::Init>(this),
                                      "TestLevelManager");
    }
  }
  void Start() override {
    if (!InitFromGameManager) Init();
  }
  // Pairing these two hooks keeps one tick entry per enabled manager. Without the removal, each
  // re-enable would add another tick per frame.
  void OnEnable() override { AddUpdate(); }
  void OnDisable() override { RemoveUpdate(); }
};

// Registration lets the scene JSON create the component by its type name and set the flag.
ZV_REGISTER_COMPONENT(TestLevelManager, "TestLevelManager",
                      field("InitFromGameManager", &TestLevelManager::InitFromGameManager));

// A controller scene: the hub, the player and three managers created in this order.
nlohmann::json Level(bool faderInitsItself = false) {
  nlohmann::json level = nlohmann::json::parse(R"([
    { "name": "GameManager", "components": [ { "type": "GameManager", "Player": { "ref": "Player" } } ] },
    { "name": "Player", "components": [ { "type": "Animator" }, { "type": "ControllerInputManager" } ] },
    { "name": "HUD", "components": [ { "type": "TestLevelManager" } ] },
    { "name": "Fader", "components": [ { "type": "TestLevelManager" } ] },
    { "name": "Dialogue", "components": [ { "type": "TestLevelManager" } ] }
  ])");
  // Index 3 is the Fader, the fourth object in the list above, and must follow any change to that
  // order.
  if (faderInitsItself) level[3]["components"][0]["InitFromGameManager"] = false;
  return level;
}

TEST(GameManagerTest, InitialisePassRunsEveryManagerOnceInCreationOrder) {
  zvtest::TestWorld tw;
  tw.Load(Level());
  EXPECT_TRUE(Journal::Matching(".Init").empty()) << "nothing initialises before the first frame";
  // Three frames rather than one, so that a pass running again on a later frame would show as
  // extra entries.
  tw.Frames(3);
  EXPECT_EQ(Journal::Matching(".Init"),
            (std::vector<std::string>{"HUD.Init", "Fader.Init", "Dialogue.Init"}));
  EXPECT_EQ(zv::Time::targetFrameRate(), 60);
  auto* gm = tw.Get<GameManager>("GameManager");
  EXPECT_EQ(gm->Controller.Get(), tw.Get<ControllerInputManager>("Player"));
}

TEST(GameManagerTest, ManagerWithFlagClearedInitialisesItselfAndNotAgain) {
  zvtest::TestWorld tw;
  tw.Load(Level(/*faderInitsItself=*/true));
  tw.Frames(3);
  EXPECT_EQ(tw.Get<TestLevelManager>("Fader")->inits, 1);
  // Two from the pass and one from the Fader itself; a Fader initialised both ways would make it
  // four.
  EXPECT_EQ(Journal::Matching(".Init").size(), 3u);
}

TEST(GameManagerTest, FirstTimeIsWrittenOnceAfterTheInitialisePass) {
  zvtest::TestWorld tw;
  tw.Load(Level());
  EXPECT_EQ(zv::Prefs::GetInt("FirstTime"), 0);
  tw.Frames(1);
  EXPECT_EQ(zv::Prefs::GetInt("FirstTime"), 1);
  // A later level start leaves it at 1.
  tw.Load(Level(), "Again");
  tw.Frames(1);
  EXPECT_EQ(zv::Prefs::GetInt("FirstTime"), 1);
}

TEST(GameManagerTest, TickListRunsInSubscriptionOrderAndReenablingMovesToTheEnd) {
  zvtest::TestWorld tw;
  tw.Load(Level());
  // The first frame includes the initialise pass. Emptying the journal after it leaves just the
  // ticks of the next frame to compare.
  tw.Frames(1);
  (void)Journal::Take();
  tw.Frames(1);
  EXPECT_EQ(Journal::Matching(".Tick"),
            (std::vector<std::string>{"HUD.Tick", "Fader.Tick", "Dialogue.Tick"}));
  (void)Journal::Take();
  auto* hud = tw.Get<TestLevelManager>("HUD");
  const size_t subscribers = tw.Get<GameManager>("GameManager")->m_TickUpdate.size();
  // Disabling removes the HUD's entry and enabling appends a new one, so it moves from first to
  // last while the number of subscribers stays the same.
  hud->SetEnabled(false);
  hud->SetEnabled(true);
  tw.Frames(1);
  EXPECT_EQ(Journal::Matching(".Tick"),
            (std::vector<std::string>{"Fader.Tick", "Dialogue.Tick", "HUD.Tick"}));
  EXPECT_EQ(tw.Get<GameManager>("GameManager")->m_TickUpdate.size(), subscribers);
}

TEST(GameManagerTest, DisabledSubscriberLeavesTheTickListAtOnce) {
  zvtest::TestWorld tw;
  tw.Load(Level());
  tw.Frames(1);
  tw.Find("Fader")->SetActive(false);
  (void)Journal::Take();
  tw.Frames(2);
  EXPECT_EQ(Journal::Matching("Fader.Tick").size(), 0u);
  // Two HUD ticks prove that both frames ran the tick list, so the Fader's zero is not due to an
  // idle list.
  EXPECT_EQ(Journal::Matching("HUD.Tick").size(), 2u);
}

TEST(GameManagerTest, SwitchesAndPlacement) {
  zvtest::TestWorld tw;
  tw.Load(Level());
  tw.Frames(1);
  auto* gm = tw.Get<GameManager>("GameManager");
  gm->SetControlls(false);
  EXPECT_FALSE(tw.Get<ControllerInputManager>("Player")->CanControl);
  gm->SetControlls(true);
  EXPECT_TRUE(tw.Get<ControllerInputManager>("Player")->CanControl);

  zv::GameObject* mark = tw->CreateGameObject("Mark");
  mark->transform()->SetPosition({1, 2, 3});
  mark->transform()->SetEulerAngles({0, 90, 0});
  // Takes over the mark's rotation as well as its position, despite the name.
  gm->SetPlayerPosition(mark->transform());
  const zv::Transform* player = tw.Find("Player")->transform();
  EXPECT_NEAR(glm::distance(player->position(), glm::vec3(1, 2, 3)), 0.0f, 1e-5f);
  EXPECT_NEAR(player->eulerAngles().y, 90.0f, 1e-3f);

  gm->TimeScale(0.5f);
  EXPECT_FLOAT_EQ(zv::Time::timeScale(), 0.5f);
}

TEST(GameManagerTest, ServiceWrappersLogTheirFixedLinesWhenTheServiceIsMissing) {
  zvtest::TestWorld tw;
  tw.Load(Level());
  // Capturing starts after the load, so the lines checked below come from the three calls alone.
  zv::LogCapture log;
  auto* gm = tw.Get<GameManager>("GameManager");
  gm->Ads();
  gm->RewardedAds();
  gm->GoogleAnalytic("In Level 3");
  EXPECT_TRUE(log.Has(zv::LogLevel::Error, "Ads not working in Game Manager")) << log.Dump();
  EXPECT_TRUE(log.Has(zv::LogLevel::Error, "Error in Rewarded Ads")) << log.Dump();
  EXPECT_TRUE(log.Has(zv::LogLevel::Info, "In Level 3")) << log.Dump();
}

TEST(GameManagerTest, InstanceIsFoundInTheScenesAndReadsNoneOnceUnloaded) {
  zvtest::TestWorld tw;
  EXPECT_FALSE(GameManager::Instance());
  zv::Scene* s = tw.Load(Level());
  zv::Ref<GameManager> gm = GameManager::Instance();
  ASSERT_TRUE(gm);
  EXPECT_EQ(gm.Get(), tw.Get<GameManager>("GameManager"));
  // The hub goes with its scene, and Instance() must then read as none rather than give the old
  // object.
  tw->UnloadScene(s);
  EXPECT_FALSE(GameManager::Instance());
}

}  // namespace
}  // namespace game
