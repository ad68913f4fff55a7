/*
 * Registers the conversation record's fields by name with the reflection layer and holds no logic
 * of its own.
 */
#include "level/Dialogues.h"

#include "level/HumanoidBehavior.h"
#include "platform/animation/Animator.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/reflect/Registration.h"

namespace game {

// The strings are separate from the members, so renaming a member does not rename its field;
// FiledOfview is spelled alike in both.
ZV_REGISTER_RECORD(Dialogues, "Dialogues", field("Human", &Dialogues::Human),
                   field("AtEndDefaultState", &Dialogues::AtEndDefaultState),
                   field("dialogue", &Dialogues::dialogue),
                   field("DialogueEndEvent", &Dialogues::DialogueEndEvent),
                   field("Focus", &Dialogues::Focus), field("FiledOfview", &Dialogues::FiledOfview),
                   field("BlendModeStart", &Dialogues::BlendModeStart),
                   field("BlendModeEnd", &Dialogues::BlendModeEnd));

}  // namespace game
