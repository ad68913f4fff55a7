/*
 * Turns the service settings JSON into a checked PlatformSettings, or into a list of errors. Load
 * and LoadFile fetch the text and pass the parsed document to Parse, which walks it with one
 * Reader per JSON object. The readers share one error list but each has its own ok flag, so an
 * inner reader must be merged into its outer one before Parse looks at the result. Reading goes on
 * after a problem, so one pass reports every bad field it can reach. SetCurrent hands the result
 * to a world, where Current finds it.
 */
#include "platform/services/PlatformSettings.h"

#include <algorithm>
#include <cctype>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "platform/engine/World.h"
#include "platform/net/Url.h"
#include "platform/reflect/Codec.h"
#include "platform/reflect/ReadContext.h"
#include "platform/reflect/Value.h"
#include "platform/scene/ContentFolder.h"
#include "platform/storage/InputFile.h"

namespace zv {
namespace {

using Json = nlohmann::json;

bool IsHexLower(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsAlnum(char c) {
  return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// `count` characters of `text` from `at` pass `test`.
bool Run(const std::string& text, size_t at, size_t count, bool (*test)(char)) {
  // A text too short for the range fails here, before the loop could index past its end.
  if (at + count > text.size()) return false;
  for (size_t i = at; i < at + count; ++i) {
    if (!test(text[i])) return false;
  }
  return true;
}

// Uppercase A to F fails, as does any length but 16.
bool IsAdUnitId(const std::string& s) {
  return s.size() == 16 && Run(s, 0, 16, IsHexLower);
}
// "ca-app-pub-" 16 digits "~" 10 digits.
bool IsAdmobAppId(const std::string& s) {
  const std::string prefix = "ca-app-pub-";
  // The prefix has 11 characters and the rest 16 + 1 + 10 = 27, so the whole has 38, with "~" at
  // index 27 and the last digits from 28. Testing the size first makes the indexing valid.
  return s.size() == prefix.size() + 27 && s.starts_with(prefix) &&
         Run(s, prefix.size(), 16, IsDigit) && s[prefix.size() + 16] == '~' &&
         Run(s, prefix.size() + 17, 10, IsDigit);
}
// "UA-" 9 digits "-" 2 digits.
bool IsPropertyId(const std::string& s) {
  // 3 + 9 + 1 + 2 = 15 characters: digits at 3 to 11, the dash at 12, digits at 13 and 14.
  return s.size() == 15 && s.starts_with("UA-") && Run(s, 3, 9, IsDigit) && s[12] == '-' &&
         Run(s, 13, 2, IsDigit);
}
bool IsSdkKey(const std::string& s) {
  return s.size() == 86 && Run(s, 0, 86, IsAlnum);
}

// Reads the members of one JSON object of platform.json, adding an error per problem.
class Reader {
 public:
  // The object, the error list and the file name are held by reference and must outlive the
  // reader; only the path is its own copy.
  Reader(const Json& object, std::string path, ContentErrors& errors, const std::string& file)
      : object_(object), path_(std::move(path)), errors_(errors), file_(file) {}

  [[nodiscard]] bool ok() const { return ok_; }
  [[nodiscard]] const std::string& path() const { return path_; }

  // A member that must be an object; nullptr after an error.
  const Json* Object(const std::string& key) {
    const Json* v = Member(key);
    if (v && !v->is_object()) {
      Fail(key, "expected an object, got " + JsonExcerpt(*v));
      return nullptr;
    }
    return v;
  }
  // A string checked by `form` (described by `expected`); `secret` keeps its value out of errors.
  void String(const std::string& key, std::string& out, bool (*form)(const std::string&),
              const std::string& expected, bool secret = false, bool required = true) {
    // A missing required member is reported by Member; a missing optional one gives nullptr
    // without an error, and `out` keeps its default.
    const Json* v = required ? Member(key) : Optional(key);
    if (!v) return;
    // The type is tested first because get<std::string> throws on another type. A null `form`
    // accepts any string.
    if (!v->is_string() || (form && !form(v->get<std::string>()))) {
      Fail(key, "expected " + expected + (secret ? "" : ", got " + JsonExcerpt(*v)));
      return;
    }
    out = v->get<std::string>();
  }
  void Address(const std::string& key, std::string& out, bool required = true) {
    String(
        key, out, [](const std::string& s) { return Url::IsHttp(s); }, "an http or https address",
        false, required);
  }
  void Number(const std::string& key, double& out, double min, bool required) {
    const Json* v = required ? Member(key) : Optional(key);
    if (!v) return;
    // The limit itself passes: with min 0, 0 is accepted and -0.1 is not.
    if (!v->is_number() || v->get<double>() < min) {
      Fail(key, "expected a number of at least " + FormatReal(min) + ", got " + JsonExcerpt(*v));
      return;
    }
    out = v->get<double>();
  }
  void Integer(const std::string& key, long long& out, long long min, bool required) {
    const Json* v = required ? Member(key) : Optional(key);
    if (!v) return;
    // A number written as 5.0 is refused, since the JSON library stores it as floating point. One
    // that JsonWholeNumber gives no value for fails just like one below `min`.
    const auto whole = v->is_number_integer() ? JsonWholeNumber<long long>(*v) : std::nullopt;
    if (!whole || *whole < min) {
      Fail(key, "expected a whole number of at least " + std::to_string(min) + ", got " +
                    JsonExcerpt(*v));
      return;
    }
    out = *whole;
  }
  // Has no required form: an absent flag keeps the value `out` came with.
  void Bool(const std::string& key, bool& out) {
    const Json* v = Optional(key);
    if (!v) return;
    if (!v->is_boolean()) {
      Fail(key, "expected true or false, got " + JsonExcerpt(*v));
      return;
    }
    out = v->get<bool>();
  }
  void Fail(const std::string& key, const std::string& message) {
    // The path grows with each nested reader: "banner" failing in the reader for
    // "/ads/simulated/fill" is reported as "/ads/simulated/fill/banner".
    errors_.push_back({file_, path_ + "/" + key, message});
    ok_ = false;
  }
  // Without this call an inner failure would stand in the error list while the outer reader still
  // counted as ok.
  void Merge(const Reader& inner) { ok_ = ok_ && inner.ok(); }
  [[nodiscard]] Reader Inner(const Json& object, const std::string& key) const {
    return Reader(object, path_ + "/" + key, errors_, file_);
  }

 private:
  const Json* Optional(const std::string& key) const {
    auto it = object_.find(key);
    return it == object_.end() ? nullptr : &*it;
  }
  const Json* Member(const std::string& key) {
    const Json* v = Optional(key);
    if (!v) Fail(key, "missing");
    return v;
  }

  const Json& object_;
  std::string path_;
  ContentErrors& errors_;
  const std::string& file_;
  bool ok_ = true;
};

void ReadProduct(Reader& r, PlatformSettings::Product& p) {
  const auto nonEmpty = [](const std::string& s) { return !s.empty(); };
  r.String("name", p.name, nonEmpty, "the product's name (a text)");
  r.String("package", p.package, nonEmpty, "the package id (a text)");
  r.String("version", p.version, nonEmpty, "the version name (a text)");
  long long bundle = 0;
  r.Integer("bundle", bundle, 0, true);
  // Integer leaves `bundle` at 0 when it fails, so this adds no second error then. The limit is
  // 2147483647, the largest 32-bit int, which keeps the cast below from changing the value.
  if (bundle > 0x7fffffff) {
    r.Fail("bundle", "expected a 32-bit version code");
  } else {
    p.bundle = static_cast<int>(bundle);
  }
}

void ReadAds(Reader& r, PlatformSettings::Ads& a) {
  // The last argument keeps the rejected value out of the error, and `expected` says so to whoever
  // reads it.
  r.String("sdkKey", a.sdkKey, IsSdkKey, "86 letters and digits (the value is not shown)", true);
  const std::string hex = "16 lowercase hexadecimal digits";
  r.String("interstitialId", a.interstitialId, IsAdUnitId, hex);
  r.String("rewardedId", a.rewardedId, IsAdUnitId, hex);
  r.String("bannerId", a.bannerId, IsAdUnitId, hex);
  r.String("mrecId", a.mrecId, IsAdUnitId, hex);
  r.String("admobAppId", a.admobAppId, IsAdmobAppId,
           "\"ca-app-pub-\", 16 digits, \"~\", 10 digits");
  // The ads test panel's fixed ids; optional.
  const auto testUnit = [](const std::string& v) {
    // As in the app id, 11 + 16 + 1 + 10 = 38 characters, but with "/" at index 27. The size test
    // comes first, so the fixed offsets are within the text.
    return v.size() == 38 && v.starts_with("ca-app-pub-") && v[27] == '/' &&
           std::all_of(v.begin() + 11, v.begin() + 27, ::isdigit) &&
           std::all_of(v.begin() + 28, v.end(), ::isdigit);
  };
  const auto storeId = [](const std::string& v) {
    return v.size() == 10 && std::all_of(v.begin(), v.end(), ::isdigit);
  };
  const std::string testForm = "\"ca-app-pub-\", 16 digits, \"/\", 10 digits";
  // Optional means the member may be left out; an empty string that is present still fails the
  // form.
  r.String("testInterstitialId", a.testInterstitialId, testUnit, testForm, false, false);
  r.String("testRewardedId", a.testRewardedId, testUnit, testForm, false, false);
  r.String("testStoreAppId", a.testStoreAppId, storeId, "10 digits", false, false);
  const Json* simulated = r.Object("simulated");
  // Object has already recorded the failure in `r`, so returning early still makes Parse give
  // nothing.
  if (!simulated) return;
  Reader s = r.Inner(*simulated, "simulated");
  // The "fill" object itself is required, though each flag in it may be left out and then stays
  // true.
  if (const Json* fill = s.Object("fill")) {
    Reader f = s.Inner(*fill, "fill");
    f.Bool("interstitial", a.fill.interstitial);
    f.Bool("rewarded", a.fill.rewarded);
    f.Bool("banner", a.fill.banner);
    f.Bool("mrec", a.fill.mrec);
    s.Merge(f);
  }
  s.Number("latency", a.latency, 0, true);
  s.Number("closeAfter", a.closeAfter, 0, true);
  // Comes last, after `f` was merged into `s`, so a bad fill flag travels f, s, r and on to the
  // caller's reader.
  r.Merge(s);
}

void ReadHttp(Reader& r, PlatformSettings::Http& h) {
  // The minimum of a thousandth of a second rules out zero and negative timeouts.
  r.Number("connectTimeout", h.connectTimeout, 0.001, true);
  r.Number("totalTimeout", h.totalTimeout, 0.001, true);
  r.Integer("maxBody", h.maxBody, 1, true);
}

// Reads the member object `key` of `r` with `read`.
template <class T>
void Section(Reader& r, const std::string& key, T& out, void (*read)(Reader&, T&)) {
  const Json* object = r.Object(key);
  if (!object) return;
  Reader inner = r.Inner(*object, key);
  // `read` fills `out` field by field, so after a failure it may be partly set; Parse then drops
  // the whole result.
  read(inner, out);
  r.Merge(inner);
}

}  // namespace

std::optional<PlatformSettings> PlatformSettings::Parse(const Json& json, ContentErrors& errors,
                                                        const std::string& file) {
  if (!json.is_object()) {
    errors.push_back({file, "", "expected an object of service settings"});
    return std::nullopt;
  }
  PlatformSettings s;
  Reader r(json, "", errors, file);
  Section<Product>(r, "product", s.product, ReadProduct);
  Section<Measurement>(r, "measurement", s.measurement, [](Reader& m, Measurement& out) {
    m.Address("endpoint", out.endpoint);
    m.String("propertyId", out.propertyId, IsPropertyId, "\"UA-\", 9 digits, \"-\", 2 digits");
  });
  Section<Region>(r, "region", s.region, [](Reader& g, Region& out) {
    g.Address("ipEcho", out.ipEcho);
    g.Address("geolocation", out.geolocation);
  });
  r.Address("store", s.store);
  r.Address("privacyPolicy", s.privacyPolicy);
  r.Address("descriptor", s.descriptor, false);
  Section<Ads>(r, "ads", s.ads, ReadAds);
  // The section may be absent, leaving the default limits, but once present it must hold all three
  // members.
  if (json.contains("http")) Section<Http>(r, "http", s.http, ReadHttp);
  // Tested only after all sections were read, so the caller gets the problems of every section
  // together.
  if (!r.ok()) return std::nullopt;
  return s;
}

std::optional<PlatformSettings> PlatformSettings::Load(const ContentFolder& content,
                                                       ContentErrors& errors) {
  auto json = content.ReadJson(kFile, errors);
  if (!json) return std::nullopt;
  return Parse(*json, errors);
}

std::optional<PlatformSettings> PlatformSettings::LoadFile(const std::filesystem::path& file,
                                                           ContentErrors& errors) {
  std::string why;
  const auto text = InputFile::Read(file, why);
  if (!text) {
    errors.push_back({file.string(), "", "cannot read the service settings (" + why + ")"});
    return std::nullopt;
  }
  auto json = ContentFolder::ParseJson(*text, file.string(), errors);
  if (!json) return std::nullopt;
  return Parse(*json, errors, file.string());
}

const PlatformSettings& PlatformSettings::Current() {
  // Static, so the reference returned when there is no world or no settings stays valid after the
  // call.
  static const PlatformSettings empty;
  World* world = World::TryCurrent();
  const PlatformSettings* s = world ? world->GetService<PlatformSettings>() : nullptr;
  return s ? *s : empty;
}

void PlatformSettings::SetCurrent(World& world, PlatformSettings settings) {
  // The world takes ownership; references from Current point into this object, not to a copy.
  world.SetService(std::make_unique<PlatformSettings>(std::move(settings)));
}

}  // namespace zv
