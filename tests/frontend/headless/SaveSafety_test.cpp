// The save across processes: one game per data directory, and the writes of one moment
// landing together even when the process dies between them.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "core/GameState.h"
#include "frontend/headless/HeadlessRunner.h"
#include "game/Game.h"
#include "platform/scene/World.h"
#include "platform/storage/PersistedStore.h"
#include "story/GameManager.h"
#include "support/BuildPaths.h"
#include "support/TempFiles.h"

namespace {

namespace fs = std::filesystem;
using platform::storage::PersistedStore;

struct SaveSafetyRan {
    int status;  // exit status, or -1 when the process did not exit normally
    std::string said;
};

// Runs the nightlight binary with `args`, stdout and stderr together.
SaveSafetyRan RunNightlight(const std::string& args) {
    const std::string command = std::string(testsupport::NightlightBinary()) + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {-1, "popen failed"};
    std::string said;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) said.append(buffer, n);
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, said};
}

std::string SaveSafetyQuoted(const fs::path& path) { return fmt::format("'{}'", path.string()); }

// A child process that runs `body` and then waits for the parent's word before it ends
// (its world, and with it the data directory's lock, lives until then).
class HeldChild {
public:
    explicit HeldChild(const std::function<void()>& body) {
        if (pipe(ready_) != 0 || pipe(go_) != 0) return;
        std::fflush(nullptr);
        pid_ = fork();
        if (pid_ == 0) {
            close(ready_[0]);
            close(go_[1]);
            body();
            const char byte = ::testing::Test::HasFailure() ? 'F' : 'R';
            (void)!write(ready_[1], &byte, 1);
            char go = 0;
            (void)!read(go_[0], &go, 1);
            _exit(::testing::Test::HasFailure() ? 1 : 0);
        }
        close(ready_[1]);
        close(go_[0]);
    }
    // True once the child has done its body without a failure.
    bool WaitReady() {
        char byte = 0;
        return pid_ > 0 && read(ready_[0], &byte, 1) == 1 && byte == 'R';
    }
    // Lets the child end and returns its exit status.
    int Finish() {
        const char go = 'G';
        (void)!write(go_[1], &go, 1);
        int status = 0;
        waitpid(pid_, &status, 0);
        close(ready_[0]);
        close(go_[1]);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    int ready_[2] = {-1, -1};
    int go_[2] = {-1, -1};
};

struct DirCase {
    const char* name;
    bool existingStore;
};

void PrintTo(const DirCase& c, std::ostream* os) { *os << c.name; }

class OneGamePerDataDir : public ::testing::TestWithParam<DirCase> {};

TEST_P(OneGamePerDataDir, ASecondGameAndThePrefsToolAreTurnedAway) {
    testsupport::TempFolder temp;
    const fs::path dir = temp.path() / "nightlight";
    int coins = 0;
    if (GetParam().existingStore) {
        const auto store = PersistedStore::Open(dir / "prefs.sqlite3");
        store->SetInt("Currency", 600);
        store->SetInt("LevelIndex", 3);
        coins = 600;
    }

    // The first game: starts on the data directory, earns coins and keeps running while
    // the others try.
    std::unique_ptr<platform::World> world;
    HeldChild first([&] {
        frontend::RunOptions options;
        options.dataDir = dir;
        options.scene = game::scenes::Menu;
        world = frontend::CreateGameWorld(options);
        ASSERT_TRUE(world);
        world->store().SetInt("Currency", world->store().GetInt("Currency") + 200);
        world->store().Save();
    });
    ASSERT_TRUE(first.WaitReady());

    const SaveSafetyRan second = RunNightlight("--headless --frames 3 --data-dir " + SaveSafetyQuoted(dir));
    EXPECT_NE(second.status, 0) << second.said;
    EXPECT_NE(second.said.find("in use by another game"), std::string::npos) << second.said;

    const SaveSafetyRan set = RunNightlight("prefs --data-dir " + SaveSafetyQuoted(dir) + " set Currency 99999");
    EXPECT_NE(set.status, 0) << set.said;
    EXPECT_NE(set.said.find("in use by another game"), std::string::npos) << set.said;
    const SaveSafetyRan list = RunNightlight("prefs --data-dir " + SaveSafetyQuoted(dir));
    EXPECT_NE(list.status, 0) << list.said;

    EXPECT_EQ(first.Finish(), 0);
    // Nothing the turned-away processes did reached the save, and nothing of it was lost.
    {
        const auto store = PersistedStore::Open(dir / "prefs.sqlite3");
        EXPECT_EQ(store->GetInt("Currency"), coins + 200);
        EXPECT_EQ(store->GetInt("LevelIndex"), GetParam().existingStore ? 3 : 0);
    }
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos)
            << entry.path();

    // Once the first game has ended, the directory is free again.
    const SaveSafetyRan after = RunNightlight("prefs --data-dir " + SaveSafetyQuoted(dir) + " set Currency 700");
    EXPECT_EQ(after.status, 0) << after.said;
    EXPECT_EQ(PersistedStore::Open(dir / "prefs.sqlite3")->GetInt("Currency"), 700);
}

INSTANTIATE_TEST_SUITE_P(Cases, OneGamePerDataDir,
                         ::testing::Values(DirCase{"NewStore", false}, DirCase{"ExistingStore", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A level completed in a child process, which the hook may kill right after the first of
// the completion's two rows reaches the database.
void CompleteLevel(const fs::path& dir, int level, bool killBetween) {
    frontend::RunOptions options;
    options.dataDir = dir;
    options.scene = game::scenes::Menu;
    auto world = frontend::CreateGameWorld(options);
    ASSERT_TRUE(world);
    GameManager::levelIndex = level;
    ASSERT_TRUE(world->LoadSceneIndexNow(game::scenes::Story));
    auto* gm = world->FindObjectOfType<GameManager>();
    ASSERT_NE(gm, nullptr);
    world->store().SetRowWrittenHook([killBetween](std::string_view key) {
        if (killBetween && (key == "LevelIndex" || key == "Currency")) raise(SIGKILL);
    });
    // Completed within a frame, as the pick-up that wins it does.
    gm->Invoke("LevelComplete", 0);
    world->Step(1.0f / 60);
}

TEST(SaveSafety, ACompletedLevelsProgressAndCoinsLandTogether) {
    for (const bool kill : {true, false}) {
        SCOPED_TRACE(kill ? "killed between the writes" : "not killed");
        testsupport::TempFolder temp;
        {
            const auto store = PersistedStore::Open(temp.path() / "prefs.sqlite3");
            store->SetInt("LevelIndex", 4);
            store->SetInt("Currency", 1000);
        }
        std::fflush(nullptr);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            CompleteLevel(temp.path(), 4, kill);
            game::ResetProcessState();
            _exit(::testing::Test::HasFailure() ? 1 : 0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        if (kill) {
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
        } else {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        }

        const auto store = PersistedStore::Open(temp.path() / "prefs.sqlite3");
        const bool landed = !kill;
        EXPECT_EQ(store->GetInt("LevelIndex"), landed ? 5 : 4);
        EXPECT_EQ(store->GetInt("Currency"), landed ? 1200 : 1000);
    }
}

}  // namespace
