#include <gtest/gtest.h>

#include "game/profile/ProgressMerge.h"

namespace kelvora {
namespace {

PlayerData Profile(int coins, PlayerSkin worn, std::vector<PlayerSkin> owned) {
  PlayerData p;
  p.coinCollected = coins;
  p.skinUsed = worn;
  p.skinCollected = std::move(owned);
  return p;
}

// A run that could not read the store began from a new profile; what it did is joined to what
// the store holds, never taking stored progress down unless the run spent coins.
TEST(ProgressMergeTest, WhatARunDidIsAddedToTheStoredProfile) {
  using S = PlayerSkin;
  const PlayerData start = Profile(0, S::Skin_0, {S::Skin_0});
  const PlayerData stored = Profile(500, S::Skin_3, {S::Skin_0, S::Skin_3});
  struct Case {
    const char* name;
    PlayerData session;
    PlayerData merged;
  } cases[] = {
      {"nothing done", start, stored},
      {"coins earned", Profile(40, S::Skin_0, {S::Skin_0}), Profile(540, S::Skin_3, {S::Skin_0, S::Skin_3})},
      {"a skin bought and worn with coins earned", Profile(10, S::Skin_5, {S::Skin_0, S::Skin_5}),
       Profile(510, S::Skin_5, {S::Skin_0, S::Skin_3, S::Skin_5})},
      {"a skin the store owns already", Profile(0, S::Skin_3, {S::Skin_0, S::Skin_3}),
       Profile(500, S::Skin_3, {S::Skin_0, S::Skin_3})},
      {"the balance at its limit", Profile(INT32_MAX, S::Skin_0, {S::Skin_0}),
       Profile(INT32_MAX, S::Skin_3, {S::Skin_0, S::Skin_3})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ProgressMerge::Profiles(stored, c.session, start), c.merged);
  }
  // A run that began with coins and spent them takes them off the stored balance.
  EXPECT_EQ(ProgressMerge::Profiles(stored, Profile(20, S::Skin_0, {S::Skin_0}), Profile(100, S::Skin_0, {S::Skin_0}))
                .coinCollected,
            420);
}

TEST(ProgressMergeTest, TheHigherLevelIsKept) {
  EXPECT_EQ(ProgressMerge::Levels(12, 3), 12);
  EXPECT_EQ(ProgressMerge::Levels(3, 12), 12);
}

}  // namespace
}  // namespace kelvora
