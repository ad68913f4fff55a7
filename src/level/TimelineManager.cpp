/*
 * Runs the level's cut-scene mode: it starts a director, offers the skip button and switches
 * player, UI and camera between play and cut-scene. PlayFromTimelines stores and activates the
 * director; a TimelineEvents on that object then calls back into SkipButtonHandler and isTimeLine,
 * where the mode really changes. When that object is disabled, the same calls undo it. Skipping
 * moves the director's time and leaves the switch back to that path.
 */
#include "level/TimelineManager.h"

#include "core/GameManager.h"
#include "core/InstanceLookup.h"
#include "level/CameraManager.h"
#include "level/TimelineHandler.h"
#include "level/UIManager.h"
#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/reflect/Registration.h"

namespace game {

void TimelineManager::Awake() {
  StoreIfNone(instance_, this);
  // Init has two possible callers, the GameManager's pass or Start, and InitFromGameManager picks
  // one so that it isn't run by both.
  if (InitFromGameManager) {
    GameManager::JoinInitialisePass(MulticastCallback::Make<&TimelineManager::Init>(this),
                                    "TimelineManager");
  }
}

void TimelineManager::Start() {
  if (!InitFromGameManager) Init();
}

void TimelineManager::Update() {
  // The Cancel key counts only while the skip button is visible; otherwise the press is left for
  // others to read.
  if (!SkipButton || !SkipButton->gameObject()->activeInHierarchy()) return;
  if (!zv::Input::GetButtonDown("Cancel")) return;
  zv::Input::UseButtonDown("Cancel");
  // Going through the button runs the same listeners as a click.
  SkipButton->Press();
}

void TimelineManager::Init() {
  zv::Ref<GameManager> gm = GameManager::Instance();
  zv::GameObject* player = gm && gm->Player ? gm->Player->gameObject() : nullptr;
  Player = player ? player->GetComponent<TimelineHandler>() : nullptr;
  LIK = player ? player->GetComponentInChildren<zv::LookAtIK>(true) : nullptr;
  // The button stays hidden until a skippable cut-scene asks for it.
  SkipButtonHandler(false);
}

void TimelineManager::PlayFromTimelines(zv::CutscenePlayer* director) {
  if (!director) return;
  // The director must be stored before its object is activated: activation can enable a
  // TimelineEvents, whose call to isTimeLine reads cutscenePlayer_.
  cutscenePlayer_ = director;
  director->gameObject()->SetActive(true);
  director->Play();
  isSkip = false;
  if (SkipButton) {
    // Without this, each cut-scene played would leave another listener behind and one press would
    // skip several times. It also drops listeners that others added to this button.
    SkipButton->onClick.RemoveAllListeners();
    // The listener holds a Ref and tests it when clicked, so a button that outlives the manager
    // does nothing.
    zv::Ref<TimelineManager> self(this);
    SkipButton->onClick.AddListener([self] {
      if (self) self->SkipCutscene();
    });
  }
}

void TimelineManager::SkipButtonHandler(bool skiable) {
  if (SkipButton) SkipButton->gameObject()->SetActive(skiable);
  if (SkipImage) SkipImage->SetActive(skiable);
}

void TimelineManager::isTimeLine(bool status, bool LevelEnd) {
  // The flag is set before the characters are switched, and TimelineHandler::LateUpdate reads it
  // to decide whether the root follows the model.
  isTimelinePlaying_ = status;
  lasttimeline = LevelEnd;
  if (zv::CutscenePlayer* director = cutscenePlayer_.Get()) {
    // At the end this also switches off the director's object, so ending the mode by a direct call
    // puts the cut-scene away too.
    director->gameObject()->SetActive(status);
  }
  zv::GameObject* player = Player ? Player->gameObject() : nullptr;
  LIK = player ? player->GetComponentInChildren<zv::LookAtIK>(true) : nullptr;
  if (LIK) LIK->SetEnabled(!status);
  if (Player) Player->IsTimeLine(status);
  if (zv::Ref<UIManager> ui = UIManager::Instance()) ui->Focus(status);
  if (zv::Ref<CameraManager> cameras = CameraManager::Instance()) {
    cameras->ChangeCameraUpdateMode(status ? zv::CameraUpdateMethod::SmartUpdate
                                           : zv::CameraUpdateMethod::FixedUpdate);
  }
}

// Jumps close to the end instead of stopping: a 12 s cut-scene goes to about 11.9 s. isSkip stays
// true until the next PlayFromTimelines clears it.
void TimelineManager::SkipCutscene() {
  zv::CutscenePlayer* director = cutscenePlayer_.Get();
  if (!director) return;
  // The single-precision tenth, subtracted in double precision, as the skip always has.
  director->SetTime(director->duration() - static_cast<double>(0.1f));
  isSkip = true;
}

ZV_REGISTER_COMPONENT(TimelineManager, "TimelineManager",
                      field("InitFromGameManager", &TimelineManager::InitFromGameManager),
                      field("SkipButton", &TimelineManager::SkipButton),
                      field("SkipImage", &TimelineManager::SkipImage),
                      field("Player", &TimelineManager::Player),
                      field("LIK", &TimelineManager::LIK),
                      field("isSkip", &TimelineManager::isSkip),
                      field("lasttimeline", &TimelineManager::lasttimeline),
                      property("IsTimelinePlaying", &TimelineManager::IsTimelinePlaying),
                      property("cutscenePlayer", &TimelineManager::cutscenePlayerRef),
                      operation("Init", &TimelineManager::Init),
                      operation("PlayFromTimelines", &TimelineManager::PlayFromTimelines),
                      operation("SkipButtonHandler", &TimelineManager::SkipButtonHandler),
                      operation("SkipCutscene", &TimelineManager::SkipCutscene));

}  // namespace game
