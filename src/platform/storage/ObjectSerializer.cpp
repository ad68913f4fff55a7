/*
 * Does the untemplated half of serialization: bytes to tree, tree to bytes, and the checks that
 * need no record type. Decode streams CBOR through DepthLimitedBuilder, which passes each event on
 * to nlohmann's tree builder; the header's templates then walk the finished tree, calling ReadInt
 * for integers and Fail for mismatches. Bad input comes back as false or nothing with the reason
 * in error.
 */
#include "platform/storage/ObjectSerializer.h"

#include <limits>

namespace zv {
namespace {

using Tree = ObjectSerializer::Tree;

// Builds the tree like the library's own reader, but refuses nesting deeper than kMaxDepth before
// the reader recurses into it, and keeps the reader's message instead of throwing.
class DepthLimitedBuilder {
 public:
  // The false turns the library builder's own throwing on parse errors off. dom_ writes straight
  // into root, which must outlive this object.
  explicit DepthLimitedBuilder(Tree& root) : dom_(root, false) {}

  bool null() { return dom_.null(); }
  bool boolean(bool v) { return dom_.boolean(v); }
  bool number_integer(Tree::number_integer_t v) { return dom_.number_integer(v); }
  bool number_unsigned(Tree::number_unsigned_t v) { return dom_.number_unsigned(v); }
  bool number_float(Tree::number_float_t v, const Tree::string_t& s) {
    return dom_.number_float(v, s);
  }
  bool string(Tree::string_t& v) { return dom_.string(v); }
  bool binary(Tree::binary_t& v) { return dom_.binary(v); }
  bool key(Tree::string_t& v) { return dom_.key(v); }
  // Enter runs first, so a container that is too deep never reaches dom_; returning false stops
  // the parse.
  bool start_object(std::size_t n) { return Enter() && dom_.start_object(n); }
  bool end_object() {
    // Leaving a container gives its level back, so siblings do not add up: [[], []] peaks at 2.
    --depth_;
    return dom_.end_object();
  }
  bool start_array(std::size_t n) { return Enter() && dom_.start_array(n); }
  bool end_array() {
    --depth_;
    return dom_.end_array();
  }
  bool parse_error(std::size_t position, const std::string& token,
                   const nlohmann::detail::exception& ex) {
    message_ = ex.what();
    return dom_.parse_error(position, token, ex);
  }

  [[nodiscard]] const std::string& message() const { return message_; }

 private:
  bool Enter() {
    // The root container counts as level 1; the 64th open level passes and the 65th is refused.
    if (++depth_ > ObjectSerializer::kMaxDepth) {
      message_ = "nested deeper than " + std::to_string(ObjectSerializer::kMaxDepth) + " levels";
      return false;
    }
    return true;
  }

  nlohmann::detail::json_sax_dom_parser<Tree> dom_;
  int depth_ = 0;
  std::string message_;
};

std::string KindOf(const Tree& t) {
  // contains must come first: reading an absent key from a const tree is undefined.
  if (t.is_object() && t.contains(std::string(ObjectSerializer::kTypeKey)) &&
      t[std::string(ObjectSerializer::kTypeKey)].is_string()) {
    return "a " + t[std::string(ObjectSerializer::kTypeKey)].get<std::string>() + " record";
  }
  return std::string(t.type_name());
}

}  // namespace

std::optional<Tree> ObjectSerializer::Decode(std::string_view bytes, std::string& error) {
  if (bytes.empty()) {
    error = "the file is empty";
    return std::nullopt;
  }
  Tree root;
  DepthLimitedBuilder builder(root);
  bool ok = false;
  try {
    // Strict parsing also refuses bytes left over after the root value.
    ok = Tree::sax_parse(bytes.begin(), bytes.end(), &builder, nlohmann::json::input_format_t::cbor,
                         /*strict=*/true);
  } catch (const nlohmann::json::exception& e) {
    // The tree builder throws for a map or array claiming more entries than memory could hold.
    error = std::string("not readable as CBOR: ") + e.what();
    return std::nullopt;
  }
  if (!ok) {
    error = builder.message().empty() ? "not readable as CBOR" : builder.message();
    return std::nullopt;
  }
  return root;
}

std::string ObjectSerializer::Encode(const Tree& tree) {
  std::string bytes;
  Tree::to_cbor(tree, bytes);
  return bytes;
}

// Returns false in every case so callers can return its result directly. A text under PlayerCoins
// at the root reads "/PlayerCoins: expected a 32-bit integer, found string".
bool ObjectSerializer::Fail(std::string& error, const std::string& path,
                            const std::string& expected, const Tree& got) {
  error = (path.empty() ? std::string("the root") : path) + ": expected " + expected + ", found " +
          KindOf(got);
  return false;
}

bool ObjectSerializer::ReadInt(const Tree& t, std::int32_t& out, const std::string& path,
                               std::string& error) {
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  // Unsigned goes first because is_number_integer is true for it as well: 18446744073709551615
  // read as signed would become -1 and pass the range check.
  if (t.is_number_unsigned()) {
    const auto v = t.get<Tree::number_unsigned_t>();
    if (v > static_cast<Tree::number_unsigned_t>(kMax)) {
      return Fail(error, path, "a 32-bit integer", t);
    }
    out = static_cast<std::int32_t>(v);
    return true;
  }
  if (t.is_number_integer()) {
    const auto v = t.get<Tree::number_integer_t>();
    if (v < kMin || v > kMax) return Fail(error, path, "a 32-bit integer", t);
    out = static_cast<std::int32_t>(v);
    return true;
  }
  // Floats end here too, even whole ones such as 3.0.
  return Fail(error, path, "a 32-bit integer", t);
}

}  // namespace zv
