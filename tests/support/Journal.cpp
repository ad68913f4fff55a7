/*
 * The methods share the vector in Store(), which is built on first use, so adding lines works even
 * during static initialisation.
 */
#include "support/Journal.h"

namespace zvtest {
namespace {

std::vector<std::string>& Store() {
  static std::vector<std::string> lines;
  return lines;
}

}  // namespace

void Journal::Add(std::string line) {
  Store().push_back(std::move(line));
}

const std::vector<std::string>& Journal::Lines() {
  return Store();
}

std::vector<std::string> Journal::Take() {
  std::vector<std::string> out;
  // The swap hands the lines over without copying them and leaves the store empty.
  out.swap(Store());
  return out;
}

std::vector<std::string> Journal::Matching(std::string_view part) {
  std::vector<std::string> out;
  for (const auto& l : Store()) {
    // An empty part matches every line.
    if (l.find(part) != std::string::npos) out.push_back(l);
  }
  return out;
}

void Journal::Clear() {
  Store().clear();
}

}  // namespace zvtest
