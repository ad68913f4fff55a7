/*
 * Builds one compile-time table that pairs the text of settings keys with a short description for
 * people to read. It neither reads nor writes a setting, so renaming an entry here moves no stored
 * value; the code that uses the literal has to change along with it.
 */
#pragma once
// Every key the game keeps in the settings store, with what it means. Callers write the literal
// keys themselves; this table is for tools and tests that need the whole set.

#include <array>
#include <string_view>

namespace game {

// Both members are views that own no text. The table fills them from string literals, which live
// as long as the program; a view of a temporary string would dangle.
struct PreferenceKey {
  std::string_view key;
  std::string_view meaning;
};

// The size is written by hand and has to match the list: a 35th entry does not compile, while
// removing one leaves an empty pair at the end until the 34 is lowered.
inline constexpr std::array<PreferenceKey, 34> kPreferenceKeys = {{
    {"coin", "coin balance"},
    {"assign", "starting coins granted (0, then 1)"},
    {"Activity", "highest unlocked level index"},
    {"FirstTime", "a level scene has started once (0, then 1)"},
    {"FirstGame", "the first paper stack was graded (0, then 1)"},
    {"sound", "0 sound on, 1 muted"},
    {"Dress", "selected dress"},
    {"Hair", "selected hair"},
    {"Shoes", "selected shoes"},
    {"Neckless", "selected necklace"},
    {"Earring", "selected earrings"},
    {"dress1_abs", "dress 1 owned"},
    {"dress2_abs", "dress 2 owned"},
    {"dress3_abs", "dress 3 owned"},
    {"Hair1_abs", "hair 1 owned"},
    {"Hair2_abs", "hair 2 owned"},
    {"Hair3_abs", "hair 3 owned"},
    {"shoes1_abs", "shoes 1 owned"},
    {"shoes2_abs", "shoes 2 owned"},
    {"shoes3_abs", "shoes 3 owned"},
    {"Neckless1_abs", "necklace 1 owned"},
    {"Earring1_abs", "earrings 1 owned"},
    {"dress_abs", "free dress (never written)"},
    {"Hair_abs", "free hair (never written)"},
    {"shoes_abs", "free shoes (never written)"},
    {"Neckless_abs", "free necklace (never written)"},
    {"Earring_abs", "free earrings (never written)"},
    {"Show_Ads", "interstitials armed (0, then 1)"},
    {"LessAds", "the 50 % policy skips the next request"},
    {"AdsEnabled", "ads switched on (never written)"},
    {"Banner", "ads test panel banner option: 0 none, 1 top, 2 smart"},
    {"ToggleAO", "ads test panel app-open toggle"},
    {"AmazonAds", "store variant without a tracker property (never written)"},
    {"IsRussia", "the detected country is Russia"},
}};

}  // namespace game
