/*
 * Checks that records come back unchanged from their CBOR bytes, and that damaged or foreign bytes
 * are refused with a reason. The SavedRecord specializations give each test type its stored name
 * and its list of members, which Serialize and Deserialize both follow. Encode and Decode work one
 * layer lower, on a Tree, so the tests can look at the stored layout or build bytes that Serialize
 * would not produce for these types.
 */
#include "platform/storage/ObjectSerializer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace zvtest_serial {

// The default label is not empty, so a member left at its default can be told from one that was
// read as an empty text.
struct Leaf {
  std::string Label = "leaf";
  bool On = false;
  bool operator==(const Leaf&) const = default;
};

// Covers a number, a nested record, a list of records and a list of numbers. Count starts at 7, so
// a missing Count differs from a stored 0.
struct Root {
  std::int32_t Count = 7;
  Leaf Single;
  std::vector<Leaf> Many;
  std::vector<std::int32_t> Numbers;
  bool operator==(const Root&) const = default;
};

// Has a Count just like Root, so only the stored type name tells the two apart.
struct Other {
  std::int32_t Count = 0;
  bool operator==(const Other&) const = default;
};

}  // namespace zvtest_serial

// The specializations must be declared before the first Serialize or Deserialize that uses them,
// and in a namespace that encloses the primary template, hence their place between the two
// namespaces.
template <>
struct zv::SavedRecord<zvtest_serial::Leaf> {
  static constexpr std::string_view name = "Leaf";
  // The strings are the keys in the saved bytes and the order here is the order they are written
  // in, so changing either changes the format.
  static constexpr auto members =
      std::make_tuple(zv::SavedMember{"Label", &zvtest_serial::Leaf::Label},
                      zv::SavedMember{"On", &zvtest_serial::Leaf::On});
};

template <>
struct zv::SavedRecord<zvtest_serial::Root> {
  static constexpr std::string_view name = "Root";
  static constexpr auto members =
      std::make_tuple(zv::SavedMember{"Count", &zvtest_serial::Root::Count},
                      zv::SavedMember{"Single", &zvtest_serial::Root::Single},
                      zv::SavedMember{"Many", &zvtest_serial::Root::Many},
                      zv::SavedMember{"Numbers", &zvtest_serial::Root::Numbers});
};

template <>
struct zv::SavedRecord<zvtest_serial::Other> {
  static constexpr std::string_view name = "Other";
  static constexpr auto members =
      std::make_tuple(zv::SavedMember{"Count", &zvtest_serial::Other::Count});
};

namespace zv {
namespace {

using zvtest_serial::Leaf;
using zvtest_serial::Other;
using zvtest_serial::Root;
using Tree = ObjectSerializer::Tree;

// Picks values that a careless conversion would change: both ends of the 32-bit range, an empty
// label where the default is "leaf", non-ASCII text and quotes.
Root Sample() {
  Root r;
  r.Count = std::numeric_limits<std::int32_t>::min();
  r.Single = Leaf{"", true};
  r.Many = {Leaf{"ünïcode \"quoted\"", true}, Leaf{"x", false}};
  r.Numbers = {std::numeric_limits<std::int32_t>::max(), 0, -1};
  return r;
}

TEST(ObjectSerializerTest, RoundTripKeepsEveryValueExactly) {
  std::string error;
  std::optional<Root> back =
      ObjectSerializer::Deserialize<Root>(ObjectSerializer::Serialize(Sample()), error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(*back, Sample());
}

TEST(ObjectSerializerTest, EachRecordIsItsTypeNameThenItsMembersInDeclarationOrder) {
  std::string error;
  std::optional<Tree> tree = ObjectSerializer::Decode(ObjectSerializer::Serialize(Sample()), error);
  ASSERT_TRUE(tree) << error;
  std::vector<std::string> keys;
  // The Tree has to keep the order of insertion; sorted keys would put Many and Numbers before
  // Single.
  for (const auto& item : tree->items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"$type", "Count", "Single", "Many", "Numbers"}));
  EXPECT_EQ((*tree)["$type"], "Root");
  EXPECT_EQ((*tree)["Many"][0]["$type"], "Leaf");
  // Nested records start with their type name too, not only the root.
  EXPECT_EQ((*tree)["Single"].begin().key(), "$type");
}

TEST(ObjectSerializerTest, EveryCutShortCopyIsRefused) {
  const std::string bytes = ObjectSerializer::Serialize(Sample());
  // Stops one byte before the full length, since the complete bytes are valid.
  for (size_t n = 0; n < bytes.size(); ++n) {
    // New in each round, so a message from an earlier cut cannot satisfy the check below.
    std::string error;
    EXPECT_FALSE(ObjectSerializer::Deserialize<Root>(bytes.substr(0, n), error))
        << "cut at " << n << " of " << bytes.size();
    EXPECT_FALSE(error.empty());
  }
}

TEST(ObjectSerializerTest, BytesThatAreNotARootRecordAreRefusedWithTheReason) {
  auto cbor = [](const Tree& t) { return ObjectSerializer::Encode(t); };
  // On holds the number 1, which must not be turned into true.
  Tree wrongKind = Tree::parse(R"({"$type": "Root", "Single": {"$type": "Leaf", "On": 1}})");
  wrongKind["Single"]["On"] = 1;
  // 2147483648 is 2^31, one more than a 32-bit integer can hold; a plain narrowing would turn it
  // into -2147483648.
  Tree tooBig = Tree::parse(R"({"$type": "Root", "Count": 2147483648})");
  Tree nestedWrongType = Tree::parse(R"({"$type": "Root", "Many": [{"$type": "Other"}]})");
  // The reason only has to occur somewhere in the error text. Paths such as /Many/0 name the place
  // inside the record, here the first element of Many.
  const struct {
    const char* what;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"empty", "", "empty"},
      {"text, not CBOR", R"({"$type":"Root"})", ""},
      {"trailing bytes", ObjectSerializer::Serialize(Sample()) + "x", ""},
      {"another record at the root", ObjectSerializer::Serialize(Other{}),
       "the root: expected a Root record, found a Other record"},
      {"a plain number at the root", cbor(Tree(5)), "the root: expected a Root record"},
      {"a flag that holds a number", cbor(wrongKind), "/Single/On: expected a flag"},
      {"an integer beyond 32 bits", cbor(tooBig), "/Count: expected a 32-bit integer"},
      {"an element of another type", cbor(nestedWrongType), "/Many/0: expected a Leaf record"},
      // A map head claiming 2^63-1 entries: once an exception that escaped the reader.
      {"a map claiming more entries than memory holds",
       std::string("\xbb\x7f\xff\xff\xff\xff\xff\xff\xff", 9), "excessive object size"},
      {"an array claiming more entries than memory holds",
       std::string("\x9b\x7f\xff\xff\xff\xff\xff\xff\xff", 9), "excessive array size"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ObjectSerializer::Deserialize<Root>(c.bytes, error)) << c.what;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
  }
}

TEST(ObjectSerializerTest, DeepNestingIsRefusedWithoutExhaustingTheStack) {
  // 0x81 opens an array of one element; a million of them would recurse a million deep.
  std::string bytes(1'000'001, '\x81');
  // The innermost array holds the number 1, which makes the bytes complete. The refusal must
  // therefore come from the depth and not from a missing end.
  bytes.back() = '\x01';
  std::string error;
  EXPECT_FALSE(ObjectSerializer::Deserialize<Root>(bytes, error));
  EXPECT_NE(error.find("nested deeper"), std::string::npos) << error;
}

TEST(ObjectSerializerTest, MissingMembersKeepDefaultsAndUnknownOnesAreSkipped) {
  // Retired is not in Root's member list, while Count, Single and Many are absent. Loading skips
  // the first, leaves Count at 7 and Single at its defaults, and still reads Numbers as one
  // element, 4.
  Tree t = Tree::parse(R"({"$type": "Root", "Retired": [1, 2], "Numbers": [4]})");
  std::string error;
  std::optional<Root> back =
      ObjectSerializer::Deserialize<Root>(ObjectSerializer::Encode(t), error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->Count, 7);
  EXPECT_EQ(back->Single, Leaf{});
  EXPECT_EQ(back->Numbers, std::vector<std::int32_t>{4});
}

}  // namespace
}  // namespace zv
