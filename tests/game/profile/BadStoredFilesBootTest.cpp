// The real game, from the loading scene on, over stored files that once made it unplayable: a
// profile with bad members and a write-protected store. Each boots to the home screen of the
// shipped Main scene and plays on.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"

#include "services/FakeServices.h"
#include "services/ServiceHub.h"

#include "game/profile/DataManager.h"
#include "game/screens/CanvasManager.h"
#include "game/screens/Panel_Home.h"

#include "tests/engine/store/ReadOnlyFile.h"
#include "tests/engine/store/TempFolder.h"

namespace kelvora {
namespace {

class BadStoredFilesBootTest : public ::testing::Test {
 protected:
  engine::test::TempFolder folder;
  std::unique_ptr<engine::Runtime> rt;

  void Start() {
    rt = std::make_unique<engine::Runtime>(engine::RuntimeConfig{
        .headless = true, .seed = 3, .assetsDir = engine::DefaultAssetsDir(), .dataDir = folder.root()});
    auto fakes = services::MakeFakeServices(rt->mainThread());
    services::ServiceHub::Install(*rt, std::move(fakes.set));
  }
  // Loading, then Main, until the home screen shows; false if it never does.
  bool BootToHome() {
    rt->world().LoadScene(0);
    for (int frame = 0; frame < 60 * 60; ++frame) {
      rt->Frame();
      CanvasManager* holder = CanvasManager::ins.get();
      if (rt->world().activeSceneName() == "Main" && holder && holder->panelHome &&
          holder->panelHome->activeInHierarchy())
        return true;
    }
    return false;
  }
  // The one copy of an unreadable profile the run kept.
  std::string ReadBackup() const {
    std::string found;
    for (const auto& entry : std::filesystem::directory_iterator(folder.root()))
      if (entry.path().filename().string().rfind("PlayerData.unreadable-", 0) == 0) {
        std::ifstream in(entry.path());
        found.assign(std::istreambuf_iterator<char>(in), {});
      }
    return found;
  }
  Panel_Home* home() const { return CanvasManager::ins->panelHome->GetComponent<Panel_Home>(); }
};

TEST_F(BadStoredFilesBootTest, AProfileWithBadMembersKeepsTheGoodOnesAndTheGamePlaysOn) {
  const char* stored = R"({"coinCollected":1e400,"skinUsed":9,"skinCollected":[0,2,99],"skinCollected":[0,3]})";
  Start();
  rt->settings().SetString("PlayerData", stored);
  engine::Log::SetEcho(false);
  ASSERT_TRUE(BootToHome());
  rt->RunFor(3);
  engine::Log::SetEcho(true);
  EXPECT_TRUE(rt->world().sceneLoadFailure().empty());
  DataManager* dm = DataManager::ins.get();
  ASSERT_TRUE(dm);
  EXPECT_EQ(dm->playerData.coinCollected, 0);
  EXPECT_EQ(dm->playerData.skinUsed, PlayerSkin::Skin_0);
  EXPECT_EQ(dm->playerData.skinCollected, (std::vector<PlayerSkin>{PlayerSkin::Skin_0, PlayerSkin::Skin_3}));
  EXPECT_EQ(ReadBackup(), stored);
  rt->SendApplicationQuit();
  EXPECT_EQ(rt->settings().GetString("PlayerData"), R"({"coinCollected":0,"skinUsed":0,"skinCollected":[0,3]})");
}

TEST_F(BadStoredFilesBootTest, AWriteProtectedStoreIsPlayedFromAndSaysProgressCannotBeSaved) {
  {
    Start();  // a first run leaves a store with a level and a profile
    rt->settings().SetInt("Level", 3);
    rt->settings().SetString("PlayerData", R"({"coinCollected":250,"skinUsed":0,"skinCollected":[0]})");
    rt.reset();
  }
  const std::string file = folder.path("settings.db");
  engine::test::ReadOnlyFile readOnly(file);
  if (!readOnly.ok()) GTEST_SKIP() << "this file system cannot write-protect a file from root";
  Start();
  EXPECT_TRUE(rt->settings().readOnly());
  engine::Log::SetEcho(false);
  ASSERT_TRUE(BootToHome());
  engine::Log::SetEcho(true);
  EXPECT_EQ(DataManager::ins->playerData.coinCollected, 250);
  ASSERT_TRUE(home()->objNotSaved);
  EXPECT_TRUE(home()->objNotSaved->activeInHierarchy()) << "the notice shows";
  EXPECT_EQ(home()->txtLevel->text, "Level 4");
  rt.reset();
  EXPECT_TRUE(std::filesystem::exists(file)) << "never renamed";
}

// A journal that is a folder makes the store unreadable at start (it once got the healthy file
// renamed aside). The game boots from a new profile with the notice up; once the folder is gone
// the next try reads the store, adds what the run earned to the stored progress, and the
// notice goes.
TEST_F(BadStoredFilesBootTest, AStoreUnreadableAtStartIsJoinedOnceItCanBeReadAndTheNoticeGoes) {
  {
    Start();
    rt->settings().SetInt("Level", 12);
    rt->settings().SetString("PlayerData", R"({"coinCollected":500,"skinUsed":3,"skinCollected":[0,3]})");
    rt.reset();
  }
  const std::string file = folder.path("settings.db");
  std::filesystem::create_directory(file + "-journal");
  Start();
  EXPECT_TRUE(rt->settings().cannotSave());
  engine::Log::SetEcho(false);
  ASSERT_TRUE(BootToHome());
  ASSERT_TRUE(home()->objNotSaved);
  EXPECT_TRUE(home()->objNotSaved->activeInHierarchy()) << "the notice shows";
  EXPECT_EQ(home()->txtLevel->text, "Level 1");
  DataManager::ins->playerData.AddGem(40);  // a save point while the store cannot be read
  rt->RunFor(2 * engine::SettingsStore::kRetrySeconds);
  EXPECT_TRUE(home()->objNotSaved->activeInHierarchy());

  std::filesystem::remove(file + "-journal");
  rt->RunFor(2 * engine::SettingsStore::kRetrySeconds);
  engine::Log::SetEcho(true);
  EXPECT_FALSE(rt->settings().cannotSave());
  EXPECT_FALSE(home()->objNotSaved->activeInHierarchy()) << "the notice goes once the store takes writes";
  EXPECT_EQ(home()->txtLevel->text, "Level 13");
  EXPECT_EQ(home()->txtGold->text, "540");
  EXPECT_EQ(DataManager::ins->playerData.skinUsed, PlayerSkin::Skin_3);
  rt.reset();

  engine::SettingsStore stored;
  ASSERT_TRUE(stored.Open(file));
  EXPECT_EQ(stored.GetInt("Level"), 12);
  EXPECT_EQ(stored.GetString("PlayerData"), R"({"coinCollected":540,"skinUsed":3,"skinCollected":[0,3]})");
}

}  // namespace
}  // namespace kelvora
