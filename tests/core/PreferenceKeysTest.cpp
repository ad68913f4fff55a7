/*
 * Checks the table of preference keys: no key is listed twice, each reads 0 in a fresh store, and
 * each keeps its own value.
 */
#include "core/PreferenceKeys.h"

#include <set>

#include <gtest/gtest.h>

#include "platform/storage/Prefs.h"
#include "platform/storage/SettingsStore.h"
#include "support/TestWorld.h"

namespace game {
namespace {

TEST(PreferenceKeysTest, EveryKeyReadsZeroFreshAndKeepsWhatIsWritten) {
  zvtest::TestWorld tw;
  std::set<std::string_view> seen;
  for (const PreferenceKey& k : kPreferenceKeys) {
    EXPECT_TRUE(seen.insert(k.key).second) << "listed twice: " << k.key;
    EXPECT_EQ(zv::Prefs::GetInt(k.key), 0) << k.key;
  }
  int v = 1;
  // Writes a different number to every key before reading any back, so two keys sharing one entry
  // would show up.
  for (const PreferenceKey& k : kPreferenceKeys) zv::Prefs::SetInt(k.key, v++);
  v = 1;
  for (const PreferenceKey& k : kPreferenceKeys) EXPECT_EQ(zv::Prefs::GetInt(k.key), v++) << k.key;
  // The families differ in their capitals; the store keeps them apart.
  EXPECT_EQ(zv::Prefs::GetInt("hair1_abs"), 0);
  EXPECT_EQ(zv::Prefs::GetInt("Dress1_abs"), 0);
}

}  // namespace
}  // namespace game
