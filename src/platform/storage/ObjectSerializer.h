#pragma once
// The object serializer: a tree of plain records to and from self-describing CBOR bytes. Each
// record is written as a map whose first entry is its type name under kTypeKey, followed by its
// members under their names in declaration order; members are 32-bit integers, flags, texts,
// arrays of those, or other records.
//
// A record type takes part by specialising SavedRecord beside its declaration:
//
//   template <>
//   struct zv::SavedRecord<game::PlayerData> {
//     static constexpr std::string_view name = "PlayerData";
//     static constexpr auto members =
//         std::make_tuple(zv::SavedMember{"PlayerCoins", &game::PlayerData::PlayerCoins});
//   };
//
// Reading is strict about kinds and tolerant about shape: a member of the wrong kind or a record
// of another type makes the bytes unreadable (with a message naming the member's path), while a
// member the bytes lack keeps the value of a default-constructed record and members the type no
// longer has are skipped, so saves survive a member being added or dropped.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace zv {

// One member of a saved record: its name in the file and the member it is read into.
template <class C, class M>
struct SavedMember {
  const char* name;
  M C::*member;
};
template <class C, class M>
SavedMember(const char*, M C::*) -> SavedMember<C, M>;

// Specialised per saved record type: `name` (its type name in the file) and `members` (a tuple
// of SavedMember, in declaration order).
template <class T>
struct SavedRecord;

class ObjectSerializer {
 public:
  using Tree = nlohmann::ordered_json;

  // The map key that holds a record's type name.
  static constexpr std::string_view kTypeKey = "$type";
  // Deeper nesting than this is refused as damage rather than risking the stack. [Limits: > 0]
  static constexpr int kMaxDepth = 64;

  // The CBOR bytes of `root` and everything below it.
  template <class T>
  [[nodiscard]] static std::string Serialize(const T& root) {
    return Encode(ToTree(root));
  }

  // The record read from `bytes`; nothing, with `error` saying what was wrong, when the bytes are
  // not CBOR, are cut short, nest too deep or do not hold a T at their root.
  template <class T>
  [[nodiscard]] static std::optional<T> Deserialize(std::string_view bytes, std::string& error) {
    std::optional<Tree> tree = Decode(bytes, error);
    if (!tree) return std::nullopt;
    T out{};
    if (!FromTree(*tree, out, "", error)) return std::nullopt;
    return out;
  }

  // The bytes as a tree; nothing, with `error` set, when they do not parse in full.
  [[nodiscard]] static std::optional<Tree> Decode(std::string_view bytes, std::string& error);
  [[nodiscard]] static std::string Encode(const Tree& tree);

 private:
  template <class T>
  struct IsVector : std::false_type {};
  template <class T>
  struct IsVector<std::vector<T>> : std::true_type {};

  template <class T>
  static Tree ToTree(const T& value) {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::int32_t> ||
                  std::is_same_v<T, std::string>) {
      return Tree(value);
    } else if constexpr (IsVector<T>::value) {
      Tree array = Tree::array();
      for (const auto& element : value) array.push_back(ToTree(element));
      return array;
    } else {
      Tree record = Tree::object();
      record[std::string(kTypeKey)] = std::string(SavedRecord<T>::name);
      std::apply([&](const auto&... m) { ((record[m.name] = ToTree(value.*(m.member))), ...); },
                 SavedRecord<T>::members);
      return record;
    }
  }

  static bool Fail(std::string& error, const std::string& path, const std::string& expected,
                   const Tree& got);
  static bool ReadInt(const Tree& t, std::int32_t& out, const std::string& path,
                      std::string& error);

  template <class T>
  static bool FromTree(const Tree& t, T& out, const std::string& path, std::string& error) {
    if constexpr (std::is_same_v<T, bool>) {
      if (!t.is_boolean()) return Fail(error, path, "a flag", t);
      out = t.get<bool>();
      return true;
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
      return ReadInt(t, out, path, error);
    } else if constexpr (std::is_same_v<T, std::string>) {
      if (!t.is_string()) return Fail(error, path, "a text", t);
      out = t.get<std::string>();
      return true;
    } else if constexpr (IsVector<T>::value) {
      if (!t.is_array()) return Fail(error, path, "an array", t);
      out.clear();
      out.resize(t.size());
      for (size_t i = 0; i < t.size(); ++i) {
        if (!FromTree(t[i], out[i], path + "/" + std::to_string(i), error)) return false;
      }
      return true;
    } else {
      const std::string name(SavedRecord<T>::name);
      const std::string typeKey(kTypeKey);
      if (!t.is_object() || !t.contains(typeKey) || t[typeKey] != name) {
        return Fail(error, path, "a " + name + " record", t);
      }
      bool ok = true;
      std::apply(
          [&](const auto&... m) {
            ((ok = ok && (!t.contains(m.name) ||
                          FromTree(t[m.name], out.*(m.member), path + "/" + m.name, error))),
             ...);
          },
          SavedRecord<T>::members);
      return ok;
    }
  }
};

}  // namespace zv
