#include "level/ObjectiveUI.h"

#include "level/ObjectiveStatus.h"
#include "platform/reflect/Registration.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

void ObjectiveUI::Init(const ObjectiveStatus& value) {
  ObjectiveID = value.m_ObjectiveID;
  if (m_ObjectTxt) m_ObjectTxt->text = value.m_Objective;
  // Object names cannot hold "/" (paths use it), so a slash in the text becomes a dash.
  std::string name = value.m_Objective;
  for (char& c : name) c = c == '/' ? '-' : c;
  if (!name.empty()) gameObject()->name = name;
  if (m_CompleteImage) {
    m_CompleteImage->color =
        value.StatusComplete ? glm::vec4(0.0f, 1.0f, 0.0f, 1.0f) : glm::vec4(1.0f);
  }
}

ZV_REGISTER_COMPONENT(ObjectiveUI, "ObjectiveUI", field("ObjectiveID", &ObjectiveUI::ObjectiveID),
                      field("m_ObjectTxt", &ObjectiveUI::m_ObjectTxt),
                      field("m_CompleteImage", &ObjectiveUI::m_CompleteImage));

}  // namespace game
