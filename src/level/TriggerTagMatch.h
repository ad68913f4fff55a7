#pragma once
// What the trigger-volume components share: which object a collider entering a volume stands for
// (its body's object when it has a body, else its own), and how many of a volume's listed tags
// that object carries (a tag listed twice counts twice, so the volume reacts twice).

#include <string>
#include <vector>

namespace zv {
class Collider;
class GameObject;
}  // namespace zv

namespace game {

[[nodiscard]] zv::GameObject* BodyOf(zv::Collider& other);
[[nodiscard]] int MatchingTags(const std::vector<std::string>& tags, const zv::GameObject& body);

}  // namespace game
