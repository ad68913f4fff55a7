// Field codecs: which JSON values each value type accepts, what the error says when it does not,
// and how values print in probe lines.

#include "platform/reflect/Codec.h"

#include <cstdint>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/reflect/LayerMask.h"
#include "platform/reflect/PrefabRef.h"
#include "support/Recorder.h"
#include "support/TestWorld.h"

namespace {

using Json = nlohmann::json;

// Collects errors; knows the prefab "Known" only.
class FakeContext : public zv::ReadContext {
 public:
  // A layer's index is its place in this list, so Default is 0, UI is 1 and Props is 2; the layer
  // mask test counts on that order.
  FakeContext() { project.layers = {"Default", "UI", "Props"}; }
  void Error(const std::string& path, const std::string& message) override {
    errors.push_back(path + ": " + message);
  }
  // Notes the request as path or path.component, so "Hud" with "TestRecorder" becomes
  // "Hud.TestRecorder". The callback is dropped without being called, so a reference read through
  // this context is never resolved.
  void ResolveRef(const std::string&, const std::string& refPath, const std::string& component,
                  zv::RefPicker, std::function<void(zv::Object*)>) override {
    refs.push_back(refPath + (component.empty() ? "" : "." + component));
  }
  std::shared_ptr<const zv::Asset> LoadAsset(const std::string& path, const std::string&) override {
    Error(path, "no assets here");
    return nullptr;
  }
  // Reports the error itself before returning false, because Read below expects a failed read to
  // have left an error behind.
  bool CheckPrefab(const std::string& path, const std::string& name) override {
    if (name == "Known") return true;
    Error(path, "no prefab " + name);
    return false;
  }
  const zv::ProjectSettings& Project() const override { return project; }

  zv::ProjectSettings project;
  std::vector<std::string> errors;
  std::vector<std::string> refs;
};

// Reads `j` as a T at "/f": the value, or the one error it gave.
template <class T>
struct Read {
  T value{};
  std::string error;
  // Runs the codec once against a context of its own. The context ends with the constructor, so
  // what outlives it is the value and a copy of the error text.
  explicit Read(const Json& j) {
    FakeContext ctx;
    const bool ok = zv::Codec<T>::Read(value, j, ctx, "/f");
    // The two ways of reporting must agree: false with no error would hide a fault, and true with
    // one would let bad data through.
    EXPECT_EQ(ok, ctx.errors.empty()) << j.dump();
    EXPECT_LE(ctx.errors.size(), 1u) << j.dump();
    if (!ctx.errors.empty()) error = ctx.errors[0];
  }
};

TEST(CodecTest, IntegersAcceptWholeNumbersInRangeOnly) {
  EXPECT_EQ(Read<int>(3).value, 3);
  EXPECT_EQ(Read<int>(3.0).value, 3) << "a whole number written with a point";
  EXPECT_EQ(Read<int>(-2).value, -2);
  EXPECT_EQ(Read<uint8_t>(255).value, 255);
  const std::pair<Json, std::string> bad[] = {
      {3.5, "/f: expected an integer, got 3.5"},
      {"3", "/f: expected an integer, got \"3\""},
      {true, "/f: expected an integer, got true"},
      {nullptr, "/f: expected an integer, got null"},
      {1e10, "/f: expected an integer, got 10000000000.0"},
  };
  for (const auto& [j, error] : bad) EXPECT_EQ(Read<int>(j).error, error);
  EXPECT_EQ(Read<uint8_t>(256).error, "/f: expected an integer, got 256");
  // Wrapped into 32 bits this would come out as 4294967295, so the sign has to be looked at before
  // any conversion.
  EXPECT_EQ(Read<unsigned>(-1).error, "/f: expected an integer, got -1");
  // Values at the edges of 64 bits are never wrapped round into the other sign.
  EXPECT_EQ(Read<uint64_t>(UINT64_MAX).value, UINT64_MAX);
  EXPECT_EQ(Read<int64_t>(INT64_MIN).value, INT64_MIN);
  // 2^63 is one more than INT64_MAX; a plain cast would turn it into INT64_MIN, the very value the
  // line before accepts.
  EXPECT_EQ(Read<int64_t>(uint64_t{1} << 63).error,
            "/f: expected an integer, got 9223372036854775808");
  EXPECT_EQ(Read<int64_t>(UINT64_MAX).error, "/f: expected an integer, got 18446744073709551615");
  // Converting a double this large to int is undefined in C++, so the range must be checked while
  // the value is still a double.
  EXPECT_EQ(Read<int>(1e300).error, "/f: expected an integer, got 1e+300");
}

TEST(CodecTest, ScalarsAndTextTakeOnlyTheirOwnJsonKind) {
  EXPECT_FLOAT_EQ(Read<float>(2).value, 2.0f);
  EXPECT_FLOAT_EQ(Read<float>(0.25).value, 0.25f);
  EXPECT_EQ(Read<float>("2").error, "/f: expected a number, got \"2\"");
  EXPECT_EQ(Read<float>(1e39).error,
            "/f: expected a number (each number within +-3.4e38), got 1e+39")
      << "a float cannot hold it: it would become an infinity";
  EXPECT_EQ(Read<double>(1e39).value, 1e39);
  EXPECT_TRUE(Read<bool>(true).value);
  EXPECT_EQ(Read<bool>(1).error, "/f: expected a boolean, got 1");
  EXPECT_EQ(Read<std::string>("hi").value, "hi");
  EXPECT_EQ(Read<std::string>(5).error, "/f: expected a string, got 5");
  const std::string longText(100, 'a');
  // The excerpt keeps 57 bytes of the JSON text before the dots; the opening quote takes one,
  // which leaves 56 letters.
  EXPECT_EQ(Read<int>(longText).error,
            "/f: expected an integer, got \"" + std::string(56, 'a') + "...")
      << "long values are cut short in messages";
}

TEST(CodecTest, VectorsNeedExactlyTheirNumberOfNumbers) {
  EXPECT_EQ(Read<glm::vec2>(Json{1, 2}).value, glm::vec2(1, 2));
  EXPECT_EQ(Read<glm::vec3>(Json{1, 2, 3}).value, glm::vec3(1, 2, 3));
  EXPECT_EQ(Read<glm::vec4>(Json{0, 0.5, 1, 1}).value, glm::vec4(0, 0.5, 1, 1));
  EXPECT_EQ(Read<glm::vec3>(Json{1, 2}).error, "/f: expected a vector [x, y, z], got [1,2]");
  EXPECT_EQ(Read<glm::vec3>(Json{1, 2, "3"}).error,
            "/f: expected a vector [x, y, z], got [1,2,\"3\"]");
  EXPECT_EQ(Read<glm::vec4>(Json{1, 2, 3}).error,
            "/f: expected a colour [r, g, b, a], got [1,2,3]");
  // Two components are out of range, yet there is one error at /f for the whole vector; arrays
  // differ, reporting each bad element under its own index.
  EXPECT_EQ(Read<glm::vec3>(Json{1e39, 0, -1e39}).error,
            "/f: expected a vector [x, y, z] (each number within +-3.4e38), got "
            "[1e+39,0,-1e+39]");
}

TEST(CodecTest, ExcerptsOfDeepOrWideValuesStayShort) {
  // Built in code, past any depth a file may have: quoting it must neither recurse through every
  // level nor write it all out.
  Json deep = Json::array();
  // Moving the array into its new parent keeps each step cheap; a copy would walk all the levels
  // built so far, again on each pass.
  for (int i = 0; i < 100000; ++i) deep = Json::array({std::move(deep)});
  EXPECT_EQ(Read<bool>(deep).error, "/f: expected a boolean, got " + std::string(57, '[') + "...");
  Json wide = Json::object();
  // nlohmann::json keeps object keys sorted as text, which is why k10, k100 and k1000 come right
  // after k1 in the excerpt expected below.
  for (int i = 0; i < 10000; ++i) wide["k" + std::to_string(i)] = i;
  EXPECT_EQ(Read<bool>(wide).error,
            "/f: expected a boolean, got {\"k0\":0,\"k1\":1,\"k10\":10,\"k100\":100,"
            "\"k1000\":1000,\"k1001\":1...");
  // A cut never splits a character in two.
  std::string accented(55, 'a');
  // The accented letter is two bytes in UTF-8. The quote and 55 letters fill 56 bytes, so a cut at
  // 57 would keep half of the first one; the excerpt stops at 56 instead.
  for (int i = 0; i < 5; ++i) accented += "\u00e9";
  EXPECT_EQ(Read<bool>(accented).error,
            "/f: expected a boolean, got \"" + std::string(55, 'a') + "...");
}

TEST(CodecTest, RotationsAreEulerDegrees) {
  // The angles go through a quaternion and back, so they are compared with a tolerance; the
  // printed form rounds the remainder away.
  const glm::quat q = Read<glm::quat>(Json{10, 90, 0}).value;
  const glm::vec3 back = zv::EulerFromQuat(q);
  EXPECT_NEAR(back.x, 10, 1e-3);
  EXPECT_NEAR(back.y, 90, 1e-3);
  EXPECT_NEAR(back.z, 0, 1e-3);
  EXPECT_EQ(zv::Codec<glm::quat>::Print(q), "(10, 90, 0)");
  EXPECT_EQ(Read<glm::quat>(Json{1, 2}).error,
            "/f: expected Euler angles [x, y, z] in degrees, got [1,2]");
}

TEST(CodecTest, LayerMasksNameLayersOfTheProject) {
  const auto mask = Read<zv::LayerMask>(Json{"Default", "Props"}).value;
  EXPECT_TRUE(mask.Contains(0));
  EXPECT_FALSE(mask.Contains(1));
  EXPECT_TRUE(mask.Contains(2));
  EXPECT_EQ(zv::Codec<zv::LayerMask>::Print(mask), "[0, 2]");
  // UI is a known layer, so the error points at index 1, the element at fault, and not at the
  // field.
  EXPECT_EQ(Read<zv::LayerMask>(Json{"UI", "Water"}).error,
            "/f/1: expected a layer named in project.json, got \"Water\"");
  EXPECT_EQ(Read<zv::LayerMask>("UI").error, "/f: expected an array of layer names, got \"UI\"");
}

TEST(CodecTest, EnumerationsByNameOrByRegisteredValue) {
  using zvtest::RecorderMode;
  EXPECT_EQ(Read<RecorderMode>("Loud").value, RecorderMode::Loud);
  EXPECT_EQ(Read<RecorderMode>(1).value, RecorderMode::Loud);
  const std::string expected = "/f: expected one of \"Quiet\", \"Loud\", got ";
  EXPECT_EQ(Read<RecorderMode>("loud").error, expected + "\"loud\"") << "names are exact";
  EXPECT_EQ(Read<RecorderMode>(5).error, expected + "5");
  EXPECT_EQ(zv::Codec<RecorderMode>::Print(RecorderMode::Loud), "\"Loud\"");
}

TEST(CodecTest, ArraysReportTheIndexOfEachBadElement) {
  FakeContext ctx;
  std::vector<int> v;
  // Reading goes on past a bad element, so one pass reports both index 1 and index 3. Read allows
  // a single error, hence the direct call with a context of its own.
  EXPECT_FALSE(zv::Codec<std::vector<int>>::Read(v, Json{1, "x", 3, false}, ctx, "/f"));
  EXPECT_THAT(ctx.errors, ::testing::ElementsAre("/f/1: expected an integer, got \"x\"",
                                                 "/f/3: expected an integer, got false"));
  EXPECT_EQ(Read<std::vector<int>>(7).error, "/f: expected an array of an integer, got 7");
  EXPECT_EQ(zv::Codec<std::vector<int>>::Print({1, 2}), "[1, 2]");
}

TEST(CodecTest, ReferencesAreHandedToTheContextToResolve) {
  FakeContext ctx;
  zv::Ref<zv::GameObject> a, b;
  EXPECT_TRUE(zv::Codec<zv::Ref<zv::GameObject>>::Read(a, {{"ref", "Room/Door"}}, ctx, "/a"));
  EXPECT_TRUE(zv::Codec<zv::Ref<zv::GameObject>>::Read(
      b, {{"ref", "Hud"}, {"component", "TestRecorder"}}, ctx, "/b"));
  // Null is a valid way to say no reference: it succeeds and asks the context for nothing, so
  // three reads leave only two entries in refs.
  EXPECT_TRUE(zv::Codec<zv::Ref<zv::GameObject>>::Read(a, nullptr, ctx, "/c"));
  EXPECT_THAT(ctx.refs, ::testing::ElementsAre("Room/Door", "Hud.TestRecorder"));
  EXPECT_THAT(ctx.errors, ::testing::IsEmpty());
}

TEST(CodecTest, PrefabFieldsAreCheckedByTheContext) {
  EXPECT_TRUE(Read<zv::PrefabRef>(nullptr).value.empty());
  EXPECT_EQ(Read<zv::PrefabRef>(Json{{"prefab", "Known"}}).value.name, "Known");
  // The path goes one step deeper than the field, to the prefab member, since it is the name
  // inside that is wrong.
  EXPECT_EQ(Read<zv::PrefabRef>(Json{{"prefab", "Gone"}}).error, "/f/prefab: no prefab Gone");
  EXPECT_EQ(Read<zv::PrefabRef>("Known").error,
            "/f: expected a prefab { \"prefab\": name }, got \"Known\"");
}

TEST(CodecTest, ProbeValuesPrintAsTheLogShowsThem) {
  // Reals print with at most four decimals and no trailing zeros. 1.23456 rounds up to 1.2346, and
  // -0.00001 rounds to zero and must lose its minus sign as well.
  const std::pair<double, const char*> reals[] = {
      {2.0, "2"},       {0.5, "0.5"},   {1.23456, "1.2346"}, {-0.00001, "0"},
      {-3.25, "-3.25"}, {100.0, "100"}, {1e-4, "0.0001"},
  };
  for (const auto& [v, text] : reals) EXPECT_EQ(zv::FormatReal(v), text) << v;
  EXPECT_EQ(zv::FormatVec(glm::vec3(1, 2.5f, 0)), "(1, 2.5, 0)");
  EXPECT_EQ(zv::QuoteString("say \"hi\"\n"), "\"say \\\"hi\\\"\\n\"");
  EXPECT_EQ(zv::FormatObject(nullptr), "none");

  zvtest::TestWorld tw;
  zv::GameObject* room = tw->CreateGameObject("Room");
  zv::GameObject* door = tw->CreateGameObject("Door");
  door->transform()->SetParent(room->transform());
  auto* r = zvtest::AttachRecorder(door);
  EXPECT_EQ(zv::FormatObject(door), "Room/Door");
  EXPECT_EQ(zv::FormatObject(r), "Room/Door") << "a component prints as its object's path";
  EXPECT_EQ(zv::Codec<zv::Ref<zvtest::Recorder>>::Print(r), "Room/Door");
  tw->DestroyImmediate(door);
  EXPECT_EQ(zv::Codec<zv::Ref<zvtest::Recorder>>::Print(zv::Ref<zvtest::Recorder>()), "none");
}

}  // namespace
