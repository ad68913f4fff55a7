// The type registry: what registration records (fields, operations, routines), lookups by name,
// by type and through base types, creating components by name, records, properties and statics.

#include "platform/reflect/Registry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/World.h"
#include "platform/reflect/Registration.h"
#include "support/Recorder.h"
#include "support/TestWorld.h"

namespace test_registry {

// A small family: a registered base, a registered derived type, an unregistered leaf.
class Base : public zv::Behaviour {
 public:
  int Power = 1;
  std::vector<std::string> heard;
  void Charge() { heard.push_back("Base.Charge"); }
  // Virtual, so that an operation registered once as Base::Shout can be seen to run the override
  // of a derived object.
  virtual void Shout() { heard.push_back("Base.Shout"); }
};

class Derived : public Base {
 public:
  void Boost() { heard.push_back("Derived.Boost"); }
  void Shout() override { heard.push_back("Derived.Shout"); }
};

class Leaf : public Derived {};

// A plain class first, so the registered base lies at an offset inside the object: reading a
// base's field through the derived type's pointer would write beside it.
struct Padding {
  virtual ~Padding() = default;
  double pad[4] = {};
};

class Shifted : public Padding, public Derived {
 public:
  int Own = 0;
};

// Registered although it cannot be constructed: its name is known to the registry, yet adding it
// by name must give null.
class Abstract : public zv::Behaviour {
 public:
  virtual void Must() = 0;
};

struct Point {
  int x = 0;
  int y = 0;
};

class Plotter : public zv::Behaviour {
 public:
  Point At;
  std::vector<Point> Path;
  [[nodiscard]] int Doubled() const { return doubled_; }
  // Stores twice what it is given, so a value that went through the setter can be told from one
  // written straight to memory: 5 in scene data reads back as 10.
  void SetDoubled(int v) { doubled_ = 2 * v; }
  [[nodiscard]] int Secret() const { return 42; }

 private:
  int doubled_ = 0;
};

// Registered by address below, so a print shows what it holds at that moment. The statics test
// leaves it at 7, so code that needs another value must set it first.
int level = 3;

}  // namespace test_registry

using test_registry::Base;
using test_registry::Derived;
using test_registry::Plotter;
ZV_REGISTER_COMPONENT(Base, "TestRegBase", field("Power", &Base::Power),
                      operation("Charge", &Base::Charge), operation("Shout", &Base::Shout));
// Lists only what Derived adds. Power, Charge and Shout are found through TestRegBase, and
// repeating the Power field here would fail the test on repeated fields.
ZV_REGISTER_COMPONENT(Derived, "TestRegDerived", operation("Boost", &Derived::Boost));
ZV_REGISTER_COMPONENT(test_registry::Abstract, "TestRegAbstract");
ZV_REGISTER_COMPONENT(test_registry::Shifted, "TestRegShifted",
                      field("Own", &test_registry::Shifted::Own).Required());
ZV_REGISTER_RECORD(test_registry::Point, "TestRegPoint", field("x", &test_registry::Point::x),
                   field("y", &test_registry::Point::y));
// With a getter alone, Secret becomes read only; Doubled has a setter and can be set from scene
// data.
ZV_REGISTER_COMPONENT(Plotter, "TestRegPlotter", field("At", &Plotter::At),
                      field("Path", &Plotter::Path),
                      property("Doubled", &Plotter::Doubled, &Plotter::SetDoubled),
                      property("Secret", &Plotter::Secret));
ZV_REGISTER_STATIC("test_registry.level", &test_registry::level);

namespace {

using ::testing::ElementsAre;
using zv::ArgKind;
using zv::Registry;
using zv::TypeKind;
using zvtest::Describe;
using zvtest::TestWorld;

using Json = nlohmann::json;

// GoogleTest builds a new fixture for each test, so objects made in tw do not carry over, while
// registered types and statics are shared by all tests.
class RegistryTest : public ::testing::Test {
 protected:
  const Registry& reg = Registry::Get();
  TestWorld tw;
};

TEST_F(RegistryTest, RegistrationRecordsFieldsInOrderWithWhatTheyExpect) {
  const zv::TypeInfo* t = reg.Find("TestRecorder");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t, reg.Find(typeid(zvtest::Recorder)));
  EXPECT_EQ(t->kind, TypeKind::Component);
  EXPECT_TRUE(t->createObject);
  std::vector<std::pair<std::string, std::string>> fields;
  // ElementsAre checks order too, so moving a field in Recorder's registration breaks this list.
  // The second text is the wording that follows "expected" in an error message.
  for (const auto& f : t->fields) fields.emplace_back(f.name, f.expected);
  EXPECT_THAT(fields, ElementsAre(std::pair{"Count", "an integer"}, std::pair{"Speed", "a number"},
                                  std::pair{"Label", "a string"}, std::pair{"Flag", "a boolean"},
                                  std::pair{"Offset", "a vector [x, y, z]"},
                                  std::pair{"Mode", "one of \"Quiet\", \"Loud\""},
                                  std::pair{"Numbers", "an array of an integer"},
                                  std::pair{"Target", "a reference to GameObject"},
                                  std::pair{"Peer", "a reference to TestRecorder"},
                                  std::pair{"OnFire", "a scene event (an array of calls)"}));
  EXPECT_EQ(reg.Find("TestNothing"), nullptr);
}

TEST_F(RegistryTest, OperationsKnowTheKindOfTheirParameter) {
  const zv::TypeInfo* t = reg.Find("TestRecorder");
  // paramType is filled in for object parameters only; for the other kinds it must be empty.
  const std::tuple<const char*, ArgKind, const char*> cases[] = {
      {"Ping", ArgKind::None, ""},      {"SetCount", ArgKind::Int, ""},
      {"SetSpeed", ArgKind::Float, ""}, {"SetLabel", ArgKind::String, ""},
      {"SetFlag", ArgKind::Bool, ""},   {"SetTarget", ArgKind::Object, "GameObject"},
  };
  for (const auto& [name, kind, paramType] : cases) {
    const zv::OperationInfo* op = t->FindOperation(name);
    ASSERT_NE(op, nullptr) << name;
    EXPECT_EQ(op->param, kind) << name;
    EXPECT_EQ(op->paramType, paramType) << name;
  }
  EXPECT_NE(t->FindRoutine("Blink"), nullptr);
  EXPECT_EQ(t->FindRoutine("Ping"), nullptr);
}

TEST_F(RegistryTest, OperationsAreInvokedWithConvertedArguments) {
  auto* r = zvtest::AttachRecorder(tw->CreateGameObject("R"));
  zv::GameObject* other = tw->CreateGameObject("Other");
  // ASSERT_NE returns from the lambda alone, so after a missing operation the call is skipped and
  // the test runs on.
  const auto call = [&](const char* name, const zv::Arg& arg) {
    const zv::OperationInfo* op = reg.FindOperation(*r, name);
    ASSERT_NE(op, nullptr) << name;
    op->Invoke(*r, arg);
  };
  call("SetCount", zv::Arg::Number(2.6, ArgKind::Int));
  EXPECT_EQ(r->Count, 3) << "rounded, not truncated";
  call("SetSpeed", zv::Arg::Number(0.25, ArgKind::Float));
  EXPECT_FLOAT_EQ(r->Speed, 0.25f);
  call("SetLabel", zv::Arg::Text("tag"));
  EXPECT_EQ(r->Label, "tag");
  call("SetFlag", zv::Arg::Bool(true));
  EXPECT_TRUE(r->Flag);
  // An object argument may arrive as a component; a GameObject parameter takes its object.
  call("SetTarget", zv::Arg::ObjectArg(other->transform()));
  EXPECT_EQ(r->Target.Get(), other);
}

TEST_F(RegistryTest, DerivedTypesReachTheirBasesOperationsAndFields) {
  zv::GameObject* o = tw->CreateGameObject("O");
  auto* d = o->AddComponent<Derived>();
  EXPECT_EQ(d->Type(), reg.Find("TestRegDerived"));
  EXPECT_EQ(d->TypeName(), "TestRegDerived");
  EXPECT_EQ(o->GetComponent("TestRegBase"), d) << "a derived component answers to its base's name";
  EXPECT_EQ(o->GetComponent("TestRegDerived"), d);
  EXPECT_NE(reg.FindField(*d, "Power"), nullptr);

  for (const char* name : {"Charge", "Shout", "Boost"}) {
    const zv::OperationInfo* op = reg.FindOperation(*d, name);
    ASSERT_NE(op, nullptr) << name;
    op->Invoke(*d, {});
  }
  // Charge is not overridden and runs in Base. Shout was registered as &Base::Shout, but a call
  // through a pointer to a virtual member picks the override, so Derived answers.
  EXPECT_THAT(d->heard, ElementsAre("Base.Charge", "Derived.Shout", "Derived.Boost"));

  auto* b = o->AddComponent<Base>();
  EXPECT_EQ(reg.FindOperation(*b, "Boost"), nullptr) << "not the other way round";
}

TEST_F(RegistryTest, AnUnregisteredSubclassTakesItsNearestRegisteredType) {
  // Leaf has no registration, so the lookup settles on Derived, the closest registered class above
  // it, and not on Base, which fits as well.
  auto* leaf = tw->CreateGameObject("O")->AddComponent<test_registry::Leaf>();
  EXPECT_EQ(reg.TypeOf(*leaf), reg.Find("TestRegDerived"));
  EXPECT_EQ(leaf->TypeName(), "TestRegDerived");
  EXPECT_NE(reg.FindOperation(*leaf, "Boost"), nullptr);
}

TEST_F(RegistryTest, ABasesFieldsAreReadAndPrintedThroughTheBaseInEveryDerivedType) {
  const zv::TypeInfo* shifted = reg.Find("TestRegShifted");
  ASSERT_NE(shifted, nullptr);
  // Bases are followed one registered type at a time, from Shifted to Derived to Base and then
  // null; Padding and Behaviour do not show up in the chain.
  EXPECT_EQ(shifted->Base(), reg.Find("TestRegDerived"));
  EXPECT_EQ(shifted->Base()->Base(), reg.Find("TestRegBase"));
  EXPECT_EQ(reg.Find("TestRegBase")->Base(), nullptr);
  EXPECT_EQ(reg.Find("TestRegPoint")->Base(), nullptr) << "records have no chain";

  // Power is declared by Base and Own by Shifted, so loading both into one component shows that
  // each is written at the right address.
  tw.Load(
      {{{"name", "S"}, {"components", {{{"type", "TestRegShifted"}, {"Power", 7}, {"Own", 2}}}}}});
  auto* s = tw.Get<test_registry::Shifted>("S");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Power, 7);
  EXPECT_EQ(s->Own, 2);
  const zv::FieldInfo* power = shifted->FindField("Power");
  ASSERT_NE(power, nullptr);
  // print needs a pointer to the part of the object that declares the field. Base lies at an
  // offset inside Shifted, so SelfFor has to supply that pointer; passing the address of the whole
  // object would read other memory.
  EXPECT_EQ(power->print(shifted->SelfFor(*power, *s)), "7");
  EXPECT_EQ(tw->CreateGameObject("Other")
                ->AddComponent("TestRegShifted")
                ->gameObject()
                ->GetComponent("TestRegBase")
                ->TypeName(),
            "TestRegShifted");

  zv::ContentErrors errors;
  // Build gives null but goes on collecting, so one attempt reports both the wrong Power and the
  // absent Own. An absent required field reads like a wrong value, with the type it expects.
  EXPECT_EQ(
      tw.Build({{{"name", "S"}, {"components", {{{"type", "TestRegShifted"}, {"Power", "x"}}}}}},
               errors),
      nullptr);
  EXPECT_THAT(Describe(errors), ::testing::HasSubstr("/components/0/Power: expected an integer"));
  EXPECT_THAT(Describe(errors), ::testing::HasSubstr("/components/0/Own: expected an integer"))
      << "a required field is reported for the type that declares it";
}

// A row repeated on a derived type hides the base's own: declare it once, on the base.
TEST_F(RegistryTest, NoRegisteredTypeRepeatsAFieldOfItsBases) {
  std::vector<std::string> repeated;
  // Goes over the whole registry, so types registered elsewhere, such as TestRecorder, are held to
  // the rule as well as those above.
  for (const zv::TypeInfo* t : reg.Types()) {
    const zv::TypeInfo* base = t->Base();
    if (!base) continue;
    for (const zv::FieldInfo& f : t->fields) {
      // FindField also searches the bases of the type it is called on, as Power found through
      // Shifted shows, so asking the direct base covers the entire chain.
      if (base->FindField(f.name)) repeated.push_back(t->name + "." + f.name);
    }
  }
  EXPECT_THAT(repeated, ::testing::IsEmpty());
}

TEST_F(RegistryTest, AddComponentByNameMakesOnlyConcreteComponentTypes) {
  zv::GameObject* o = tw->CreateGameObject("O");
  zv::Component* made = o->AddComponent("TestRecorder");
  ASSERT_NE(made, nullptr);
  EXPECT_NE(dynamic_cast<zvtest::Recorder*>(made), nullptr);
  EXPECT_EQ(made->TypeName(), "TestRecorder");
  // Each name fails for its own reason: unknown, abstract, a record, and the object type itself,
  // which is not a component.
  for (const char* name : {"TestNothing", "TestRegAbstract", "TestRegPoint", "GameObject"}) {
    EXPECT_EQ(o->AddComponent(name), nullptr) << name;
  }
  EXPECT_EQ(o->components().size(), 2u) << "its Transform and the one recorder";
}

TEST_F(RegistryTest, RecordsAndPropertiesAreReadFromSceneData) {
  tw.Load({{{"name", "P"},
            {"components",
             {{{"type", "TestRegPlotter"},
               {"At", {{"x", 1}, {"y", 2}}},
               {"Path", {{{"x", 3}}, {{"y", 4}}}},
               {"Doubled", 5}}}}}});
  auto* p = tw.Get<Plotter>("P");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->At.x, 1);
  EXPECT_EQ(p->At.y, 2);
  ASSERT_EQ(p->Path.size(), 2u);
  // A member left out of a record keeps its default, so {"x": 3} gives y 0, as the printed list
  // below shows.
  EXPECT_EQ(p->Path[0].x, 3);
  EXPECT_EQ(p->Path[1].y, 4);
  EXPECT_EQ(p->Doubled(), 10) << "written through its setter";

  const zv::FieldInfo* at = reg.FindField(*p, "At");
  ASSERT_NE(at, nullptr);
  EXPECT_EQ(at->expected, "a TestRegPoint record (an object of its fields)");
  EXPECT_EQ(at->print(p), "{x: 1, y: 2}");
  EXPECT_EQ(reg.FindField(*p, "Path")->print(p), "[{x: 3, y: 0}, {x: 0, y: 4}]");
  EXPECT_TRUE(reg.FindField(*p, "Secret")->readOnly);
  EXPECT_EQ(reg.FindField(*p, "Secret")->print(p), "42");
}

TEST_F(RegistryTest, RecordAndPropertyErrorsNameTheField) {
  struct Case {
    Json component;
    std::string path;
    std::string message;
  };
  const std::string at = "/objects/0/components/0";
  // Each row holds a single fault, and its path leads to the innermost value: /At/z for a member,
  // /Path/0/x for a member of a list element.
  const Case cases[] = {
      {{{"At", {{"z", 1}}}}, at + "/At/z", "\"z\" is not a field of TestRegPoint"},
      {{{"At", 5}}, at + "/At", "expected a TestRegPoint record (an object of its fields), got 5"},
      {{{"Path", {{{"x", "far"}}}}}, at + "/Path/0/x", "expected an integer, got \"far\""},
      {{{"Secret", 1}}, at + "/Secret", "\"Secret\" is read only"},
  };
  for (const Case& c : cases) {
    Json component = c.component;
    component["type"] = "TestRegPlotter";
    zv::ContentErrors errors;
    EXPECT_EQ(tw.Build({{{"name", "P"}, {"components", {component}}}}, errors), nullptr);
    ASSERT_EQ(errors.size(), 1u) << Describe(errors);
    EXPECT_EQ(errors[0].path, c.path);
    EXPECT_EQ(errors[0].message, c.message);
  }
}

TEST_F(RegistryTest, StaticsAreFoundByNameAndPrinted) {
  const zv::StaticInfo* s = reg.FindStatic("test_registry.level");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->expected, "an integer");
  // Changed after registration, so a value captured earlier would still print 3.
  test_registry::level = 7;
  EXPECT_EQ(s->print(), "7");
  EXPECT_EQ(reg.FindStatic("test_registry.nothing"), nullptr);
}

}  // namespace
