#include "platform/scene/SceneLoader.h"

#include <algorithm>
#include <optional>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/reflect/Codec.h"
#include "platform/reflect/CreateAs.h"
#include "platform/reflect/Registry.h"
#include "platform/scene/ObjectProperties.h"

namespace zv {
namespace {

using Json = nlohmann::json;

constexpr int kMaxPrefabDepth = 16;
// Objects one prefab instance may expand to, its nested instances included: a prefab that takes
// itself in more than once grows exponentially long before the depth limit stops it.
constexpr std::size_t kMaxPrefabObjects = 20000;

// Where a reference path starts: the roots of a scene, or the root of one prefab instance under
// the name the prefab file gives it.
struct Scope {
  Scene* scene = nullptr;
  Ref<GameObject> root;
  std::string rootName;
};

struct DeferredRef {
  std::string file;
  std::string path;
  std::string refPath;
  std::string component;
  RefPicker pick;
  std::function<void(Object*)> assign;
  Scope scope;
};

struct PendingCheck {
  Ref<Component> component;
  const TypeInfo* type;
  std::string file;
  std::string path;
};

// A prefab's first check builds it on its own, under an inactive holder in the scene that asked
// for it. When the check passes, the instance that asked takes that build instead of building
// the prefab a second time: with it come what the build left for the scene's end (its own
// references, the content checks of its components) and the warnings its build gave, which a
// second build would give again.
class CheckedBuild {
 public:
  CheckedBuild() = default;
  ~CheckedBuild() { Discard(); }
  CheckedBuild(CheckedBuild&&) = delete;
  CheckedBuild& operator=(CheckedBuild&&) = delete;
  CheckedBuild(const CheckedBuild&) = delete;
  CheckedBuild& operator=(const CheckedBuild&) = delete;

  // Destroys what is left of the build (the holder, and the instance unless it was taken).
  void Discard() {
    if (GameObject* h = holder.Get()) h->world().DestroyImmediate(h);
  }

  Ref<GameObject> holder;
  Ref<GameObject> root;
  std::vector<DeferredRef> refs;
  std::vector<PendingCheck> checks;
  ContentErrors warnings;
  std::size_t objects = 0;  // objects the instance expands to, its nested instances' included
  int deepest = 0;          // prefab levels its nested instances reach below it
};

class BuildContext : public ReadContext {
 public:
  BuildContext(SceneLoader& loader, ContentErrors& errors) : loader_(loader), errors_(errors) {}

  void Error(const std::string& path, const std::string& message) override {
    errors_.push_back({files_.back(), path, message});
  }
  void Warning(const std::string& path, const std::string& message) override {
    AddWarning({files_.back(), path, message});
  }
  void ResolveRef(const std::string& path, const std::string& refPath, const std::string& component,
                  RefPicker pick, std::function<void(Object*)> assign) override {
    deferred_.push_back({files_.back(), path, refPath, component, std::move(pick),
                         std::move(assign), scopes_.back()});
  }
  std::shared_ptr<const Asset> LoadAsset(const std::string& path,
                                         const std::string& assetPath) override {
    const size_t before = errors_.size();
    auto a = loader_.assets().Load(assetPath, Project(), errors_);
    if (!a && errors_.size() == before) Error(path, "the asset \"" + assetPath + "\" is missing");
    if (!a && errors_.size() > before && errors_.back().path.empty() &&
        errors_.back().message.rfind("file not found", 0) == 0) {
      errors_.back() = {files_.back(), path,
                        "expected an asset file, \"" + assetPath + "\" is not in content/assets"};
    }
    return a;
  }
  bool CheckPrefab(const std::string& path, const std::string& name) override {
    if (!ContentFolder::IsSafeRelativePath(name) ||
        !loader_.content().Exists(ContentFolder::PrefabFile(name))) {
      Error(path, "expected a prefab in content/prefabs, \"" + name + "\" is not there");
      return false;
    }
    return loader_.CheckPrefab(name, errors_);
  }
  const ProjectSettings& Project() const override { return loader_.world().project(); }

  GameObject* ReadObject(const Json& j, const std::string& path, Transform* parent, Scene* scene,
                         int depth);
  // Resolves every recorded reference, reporting those that name nothing fitting. Without
  // `assign` it only checks them and keeps them for a later pass.
  bool ResolveAll(bool assign = true);
  // What a passed check built, handed to the instance that takes it.
  void KeepBuild(CheckedBuild& build);

  GameObject* ReadInstance(const Json& j, const std::string& path, Transform* parent, Scene* scene,
                           int depth);
  // The content checks of the components read, once their references are resolved.
  void RunContentChecks();

  std::vector<std::string> files_;
  std::vector<Scope> scopes_;

 private:
  // Counts one more object of the outermost prefab instance being read; false (after reporting
  // it once, at that instance) when it grows beyond the limit or nests too deep.
  bool CountPrefabObject();
  // Checks a prefab an instance names. On its first check the prefab is built into `scene`; that
  // build is left in `built` for the instance to take.
  bool CheckInstancePrefab(const std::string& path, const std::string& name, Scene* scene,
                           std::optional<CheckedBuild>& built);
  // Puts a checked build under `parent` where building the prefab again would make the same and
  // report nothing: within the object count of the outermost instance and the nesting limit.
  // nullptr when it cannot be used.
  GameObject* TakeBuild(CheckedBuild& build, Transform* parent, int depth);
  void AddWarning(ContentError warning);

  void ReadCommon(GameObject* o, const Json& j, const std::string& path);
  void ReadComponents(GameObject* o, const Json& list, const std::string& path);
  GameObject* Find(const Scope& scope, const std::string& refPath) const;

  SceneLoader& loader_;
  ContentErrors& errors_;
  std::vector<DeferredRef> deferred_;
  std::vector<PendingCheck> checks_;
  // The outermost instance being expanded: where it stands, and the objects it has made so far.
  std::string instanceFile_;
  std::string instancePath_;
  std::size_t instanceObjects_ = 0;
  bool expansionStopped_ = false;
  int deepest_ = 0;         // the deepest prefab nesting read so far
  ContentErrors warnings_;  // the warnings this build gave
};

// Builds `prefab` on its own, as its check, under an inactive holder in `scene`. Every error of
// its content is reported here; when there is one nothing is left in the scene.
void BuildChecked(SceneLoader& loader, const std::string& prefab, Scene* scene,
                  ContentErrors& errors, std::optional<CheckedBuild>& built) {
  const size_t before = errors.size();
  CheckedBuild& build = built.emplace();
  GameObject* holder = loader.world().CreateGameObject("~checking", scene);
  holder->SetActive(false);
  build.holder = Ref<GameObject>(holder);
  BuildContext ctx(loader, errors);
  ctx.files_.push_back(ContentFolder::PrefabFile(prefab));
  ctx.scopes_.push_back(Scope{scene, nullptr, ""});
  GameObject* root = ctx.ReadInstance(Json{{"prefab", prefab}}, "", holder->transform(), scene, 0);
  ctx.ResolveAll(/*assign=*/false);
  if (!root || errors.size() != before) {
    built.reset();
    return;
  }
  build.root = Ref<GameObject>(root);
  ctx.KeepBuild(build);
}

void BuildContext::KeepBuild(CheckedBuild& build) {
  build.refs = std::move(deferred_);
  build.checks = std::move(checks_);
  build.warnings = std::move(warnings_);
  build.objects = instanceObjects_;
  build.deepest = deepest_;
}

void BuildContext::AddWarning(ContentError warning) {
  warnings_.push_back(warning);
  loader_.AddWarning(std::move(warning));
}

bool BuildContext::CheckInstancePrefab(const std::string& path, const std::string& name,
                                       Scene* scene, std::optional<CheckedBuild>& built) {
  if (!ContentFolder::IsSafeRelativePath(name) ||
      !loader_.content().Exists(ContentFolder::PrefabFile(name))) {
    Error(path, "expected a prefab in content/prefabs, \"" + name + "\" is not there");
    return false;
  }
  if (const std::optional<bool> known = loader_.PrefabChecked(name)) return *known;
  loader_.SetPrefabChecked(name, true);  // a prefab that names itself is stopped by the depth limit
  const size_t before = errors_.size();
  BuildChecked(loader_, name, scene, errors_, built);
  const bool ok = errors_.size() == before;
  loader_.SetPrefabChecked(name, ok);
  return ok;
}

GameObject* BuildContext::TakeBuild(CheckedBuild& build, Transform* parent, int depth) {
  GameObject* root = build.root.Get();
  if (!root || expansionStopped_ || instanceObjects_ + build.objects > kMaxPrefabObjects ||
      depth + build.deepest >= kMaxPrefabDepth) {
    return nullptr;
  }
  instanceObjects_ += build.objects;
  deepest_ = std::max(deepest_, depth + build.deepest);
  root->transform()->SetParent(parent, false);
  for (DeferredRef& d : build.refs) deferred_.push_back(std::move(d));
  for (PendingCheck& c : build.checks) checks_.push_back(std::move(c));
  for (ContentError& w : build.warnings) AddWarning(std::move(w));
  build.refs.clear();
  build.checks.clear();
  build.warnings.clear();
  return root;
}

bool BuildContext::CountPrefabObject() {
  if (scopes_.size() < 2) return true;  // a scene's own objects
  if (expansionStopped_) return false;
  if (++instanceObjects_ <= kMaxPrefabObjects) return true;
  expansionStopped_ = true;
  errors_.push_back({instanceFile_, instancePath_,
                     "the prefab expands to more than " + std::to_string(kMaxPrefabObjects) +
                         " objects (prefabs inside it taken in many times over)"});
  return false;
}

void BuildContext::RunContentChecks() {
  for (const PendingCheck& c : checks_) {
    Component* component = c.component.Get();
    if (!component) continue;
    files_.push_back(c.file);
    c.type->checkContent(*component, *this, c.path);
    files_.pop_back();
  }
  checks_.clear();
}

// Why a component that every object (or every UI object) has is not listed as one.
std::string ImplicitNote(const std::string& typeName) {
  if (typeName == "Transform") return " (every object has its Transform)";
  if (typeName == "RectTransform") return " (give the object a \"rect\" instead)";
  return "";
}

bool IsObjectKey(const std::string& k) {
  return k == "components" || k == "children" || ObjectProperties::BySceneKey(k) != nullptr;
}

GameObject* BuildContext::ReadObject(const Json& j, const std::string& path, Transform* parent,
                                     Scene* scene, int depth) {
  if (!j.is_object()) {
    Error(path, "expected an object { \"name\": ... }, got " + JsonExcerpt(j));
    return nullptr;
  }
  if (j.contains("prefab")) return ReadInstance(j, path, parent, scene, depth);
  if (!j.contains("name") || !ObjectProperties::IsName(j["name"])) {
    Error(path + "/name", "expected the object's name (a string without \"/\")");
    return nullptr;
  }
  for (const auto& [key, value] : j.items()) {
    if (!IsObjectKey(key)) Error(path + "/" + key, "\"" + key + "\" is not an object key");
  }
  if (!CountPrefabObject()) return nullptr;
  GameObject* o = loader_.world().CreateGameObject(j["name"].get<std::string>(), scene);
  if (parent) o->transform()->SetParent(parent, false);
  ReadCommon(o, j, path);
  if (j.contains("components")) ReadComponents(o, j["components"], path + "/components");
  if (j.contains("children")) {
    const Json& children = j["children"];
    if (!children.is_array()) {
      Error(path + "/children", "expected an array of objects");
    } else {
      for (size_t i = 0; i < children.size(); ++i) {
        ReadObject(children[i], path + "/children/" + std::to_string(i), o->transform(), scene,
                   depth);
      }
    }
  }
  return o;
}

void BuildContext::ReadCommon(GameObject* o, const Json& j, const std::string& path) {
  for (const ObjectProperty& p : ObjectProperties::All()) {
    // The name is read apart: it names the object before the object exists.
    if (p.sceneKey.empty() || p.sceneKey == "name") continue;
    const auto value = j.find(p.sceneKey);
    if (value == j.end()) continue;
    ObjectProperties::Build(p, *o, *value, *this, path + "/" + std::string(p.sceneKey));
  }
}

void BuildContext::ReadComponents(GameObject* o, const Json& list, const std::string& path) {
  if (!list.is_array()) {
    Error(path, "expected an array of components");
    return;
  }
  for (size_t i = 0; i < list.size(); ++i) {
    const Json& c = list[i];
    const std::string at = path + "/" + std::to_string(i);
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
      Error(at + "/type", "expected the component's registered type name in \"type\"");
      continue;
    }
    const std::string typeName = c["type"].get<std::string>();
    const TypeInfo* type = Registry::Get().Find(typeName);
    if (!type || type->kind != TypeKind::Component || !type->createObject ||
        typeName == "Transform" || typeName == "RectTransform") {
      Error(at + "/type", "\"" + typeName + "\" is not a component type" + ImplicitNote(typeName));
      continue;
    }
    std::unique_ptr<Component> owned = CreateAs<Component>(*type);
    if (!owned) continue;
    Component* component = owned.get();
    if (c.contains("enabled")) {
      bool enabled = true;
      if (Codec<bool>::Read(enabled, c["enabled"], *this, at + "/enabled")) {
        component->SetEnabled(enabled);
      }
    }
    type->ReadFields(*component, c, *this, at, {"type", "enabled"});
    if (type->checkContent) checks_.push_back({Ref<Component>(component), type, files_.back(), at});
    o->AddComponent(std::move(owned));
  }
}

GameObject* BuildContext::ReadInstance(const Json& j, const std::string& path, Transform* parent,
                                       Scene* scene, int depth) {
  if (!j["prefab"].is_string()) {
    Error(path + "/prefab", "expected the prefab's name");
    return nullptr;
  }
  const std::string prefab = j["prefab"].get<std::string>();
  // One error is enough once an instance grows out of bounds: its other branches would repeat it
  // for every leaf.
  if (scopes_.size() > 1 && expansionStopped_) return nullptr;
  if (depth >= kMaxPrefabDepth) {
    Error(path + "/prefab", "prefabs nest deeper than " + std::to_string(kMaxPrefabDepth) +
                                " levels (does \"" + prefab + "\" contain itself?)");
    expansionStopped_ = true;
    return nullptr;
  }
  deepest_ = std::max(deepest_, depth);
  std::optional<CheckedBuild> built;
  if (!CheckInstancePrefab(path + "/prefab", prefab, scene, built)) return nullptr;
  for (const auto& [key, value] : j.items()) {
    if (key != "prefab" && key != "fields" &&
        (!IsObjectKey(key) || key == "components" || key == "children")) {
      Error(path + "/" + key, "\"" + key + "\" cannot be set on a prefab instance");
    }
  }
  const Json* doc = loader_.PrefabDocument(prefab, errors_);
  if (!doc) return nullptr;
  if (scopes_.size() == 1) {
    instanceFile_ = files_.back();
    instancePath_ = path.empty() ? "" : path + "/prefab";
    instanceObjects_ = 0;
    expansionStopped_ = false;
  }
  const std::string file = ContentFolder::PrefabFile(prefab);
  files_.push_back(file);
  scopes_.push_back(Scope{scene, nullptr, (*doc)["name"].get<std::string>()});
  GameObject* root = built ? TakeBuild(*built, parent, depth) : nullptr;
  if (built) built->Discard();
  if (!root) root = ReadObject(*doc, "", parent, scene, depth + 1);
  scopes_.back().root = root;
  for (auto& d : deferred_) {
    if (d.file == file && !d.scope.root && d.scope.rootName == scopes_.back().rootName) {
      d.scope.root = root;
    }
  }
  scopes_.pop_back();
  files_.pop_back();
  if (!root) return nullptr;
  if (j.contains("name")) {
    if (ObjectProperties::IsName(j["name"])) {
      root->name = j["name"].get<std::string>();
    } else {
      Error(path + "/name", "expected the object's name (a string without \"/\")");
    }
  }
  ReadCommon(root, j, path);
  if (j.contains("fields")) {
    const Json& fields = j["fields"];
    if (!fields.is_object()) {
      Error(path + "/fields", "expected { \"Type\": { \"field\": value } }");
      return root;
    }
    for (const auto& [typeName, values] : fields.items()) {
      const std::string at = path + "/fields/" + typeName;
      Component* c = root->GetComponent(typeName);
      const TypeInfo* type = Registry::Get().Find(typeName);
      if (!c || !type) {
        Error(at, "expected a component of the prefab's root, \"" + typeName + "\" is not there");
        continue;
      }
      if (!values.is_object()) {
        Error(at, "expected an object of fields");
        continue;
      }
      type->ReadFields(*c, values, *this, at, {}, /*checkRequired=*/false);
    }
  }
  return root;
}

GameObject* BuildContext::Find(const Scope& scope, const std::string& refPath) const {
  if (!scope.root && !scope.rootName.empty()) return nullptr;
  if (!scope.root) return scope.scene ? scope.scene->FindPath(refPath) : nullptr;
  GameObject* root = scope.root.Get();
  const size_t slash = refPath.find('/');
  if (refPath.substr(0, slash) != scope.rootName || !root) return nullptr;
  GameObject* current = root;
  size_t start = slash;
  while (current && start != std::string::npos) {
    const size_t next = refPath.find('/', start + 1);
    Transform* child = current->transform()->Find(refPath.substr(start + 1, next - start - 1));
    current = child ? child->gameObject() : nullptr;
    start = next;
  }
  return current;
}

bool BuildContext::ResolveAll(bool assign) {
  bool ok = true;
  for (DeferredRef& d : deferred_) {
    GameObject* named = Find(d.scope, d.refPath);
    if (!named) {
      errors_.push_back(
          {d.file, d.path,
           "expected a path to an object of this " +
               std::string(d.scope.root || !d.scope.rootName.empty() ? "prefab" : "scene") +
               ", \"" + d.refPath + "\" names none"});
      ok = false;
      continue;
    }
    std::string error;
    Object* picked = d.pick(named, d.component, error);
    if (!picked) {
      errors_.push_back({d.file, d.path, "expected " + error});
      ok = false;
      continue;
    }
    if (assign) d.assign(picked);
  }
  if (assign) deferred_.clear();
  return ok;
}

}  // namespace

Scene* SceneLoader::BuildScene(const std::string& name, const Json& doc, ContentErrors& errors) {
  const std::string file = ContentFolder::SceneFile(name);
  const size_t before = errors.size();
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
    errors.push_back({file, "", "expected { \"scene\": name, \"objects\": [...] }"});
    return nullptr;
  }
  if (!doc.contains("scene") || doc["scene"] != name) {
    errors.push_back({file, "/scene", "expected the scene's own name \"" + name + "\""});
  }
  for (const auto& [key, value] : doc.items()) {
    if (key != "scene" && key != "objects") {
      errors.push_back({file, "/" + key, "\"" + key + "\" is not a scene key"});
    }
  }
  Scene* scene = world_.CreateScene(name);
  BuildContext ctx(*this, errors);
  ctx.files_.push_back(file);
  ctx.scopes_.push_back(Scope{scene, nullptr, ""});
  const Json& objects = doc["objects"];
  for (size_t i = 0; i < objects.size(); ++i) {
    ctx.ReadObject(objects[i], "/objects/" + std::to_string(i), nullptr, scene, 0);
  }
  if (ctx.ResolveAll()) ctx.RunContentChecks();
  if (errors.size() != before) {
    world_.UnloadScene(scene);
    return nullptr;
  }
  return scene;
}

const Json* SceneLoader::PrefabDocument(const std::string& prefab, ContentErrors& errors) {
  if (auto it = prefabs_.find(prefab); it != prefabs_.end()) return it->second.get();
  const std::string file = ContentFolder::PrefabFile(prefab);
  auto doc = content_.ReadDocument(file, errors);
  if (!doc) return nullptr;
  if (!doc->is_object() || !doc->contains("name") || !(*doc)["name"].is_string()) {
    errors.push_back({file, "", "expected one object { \"name\": ..., \"components\": [...] }"});
    return nullptr;
  }
  return (prefabs_[prefab] = std::move(doc)).get();
}

std::optional<bool> SceneLoader::PrefabChecked(const std::string& prefab) const {
  if (auto it = prefabChecked_.find(prefab); it != prefabChecked_.end()) return it->second;
  return std::nullopt;
}

bool SceneLoader::CheckPrefab(const std::string& prefab, ContentErrors& errors) {
  if (auto it = prefabChecked_.find(prefab); it != prefabChecked_.end()) return it->second;
  prefabChecked_[prefab] = true;  // a prefab that names itself is reported by the depth limit
  const size_t before = errors.size();
  Scene* scratch = world_.CreateScene("~check " + prefab);
  Instantiate(prefab, nullptr, scratch, errors);
  world_.UnloadScene(scratch);
  const bool ok = errors.size() == before;
  prefabChecked_[prefab] = ok;
  return ok;
}

GameObject* SceneLoader::Instantiate(const std::string& prefab, Transform* parent, Scene* scene,
                                     ContentErrors& errors) {
  if (!scene) scene = parent ? parent->gameObject()->scene() : world_.ActiveScene();
  const size_t before = errors.size();
  // Built under an inactive holder so nothing wakes before its references are set.
  GameObject* holder = world_.CreateGameObject("~instantiating", scene);
  holder->SetActive(false);
  if (parent) holder->transform()->SetParent(parent, false);
  BuildContext ctx(*this, errors);
  ctx.files_.push_back(ContentFolder::PrefabFile(prefab));
  ctx.scopes_.push_back(Scope{scene, nullptr, ""});
  GameObject* root = ctx.ReadInstance(Json{{"prefab", prefab}}, "", holder->transform(), scene, 0);
  ctx.ResolveAll();
  if (!root || errors.size() != before) {
    world_.DestroyImmediate(holder);
    return nullptr;
  }
  root->transform()->SetParent(parent, false);
  world_.DestroyImmediate(holder);
  return root;
}

}  // namespace zv
