// The writer killed at random moments: whatever the moment, the file on disk must be
// a complete store, the old one or a newer one, never a mixture or a torn write.

#include "engine/store/SettingsStore.h"

#include "support/TestFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::TestFolder;

// Large enough (about half a megabyte) that a save takes a while to write and flush.
constexpr int kEntries = 3000;

std::string StringFor(int generation, int i)
{
    return std::string(100 + (generation * 7 + i) % 50, static_cast<char>('a' + generation % 26));
}

// Built by appending: g++ 12 gives a false -Wrestrict on "literal" + std::to_string().
std::string Key(char kind, int i)
{
    std::string key(1, kind);
    return key.append(std::to_string(i));
}

float FloatFor(int generation, int i) { return static_cast<float>(generation) + 0.25f * i; }

void Fill(SettingsStore& store, int generation)
{
    store.SetInt("generation", generation);
    for (int i = 0; i < kEntries; ++i) {
        store.SetString(Key('s', i), StringFor(generation, i));
        store.SetFloat(Key('f', i), FloatFor(generation, i));
    }
}

// The generation of a complete, consistent store file; fails the test otherwise.
int CompleteGeneration(const fs::path& file)
{
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(TestFolder::ReadText(file));
    } catch (const std::exception& e) {
        ADD_FAILURE() << "the store file does not parse: " << e.what();
        return -1;
    }
    if (!json.is_object() || json.size() != 2 * kEntries + 1 || !json["generation"].is_number_integer()) {
        ADD_FAILURE() << "the store file is incomplete";
        return -1;
    }
    const int generation = json["generation"].get<int>();
    for (int i = 0; i < kEntries; ++i) {
        if (json[Key('s', i)] != StringFor(generation, i) ||
            static_cast<float>(json[Key('f', i)].get<double>()) != FloatFor(generation, i)) {
            ADD_FAILURE() << "entry " << i << " is not from generation " << generation;
            return -1;
        }
    }
    return generation;
}

// Saves ever newer generations until killed; one byte on `signal` once the store is
// open and one after each completed save. Never returns into the test framework.
[[noreturn]] void RunWriter(const fs::path& file, int signal)
{
    SettingsStore store(file, [](const std::string&) {});
    int generation = store.GetInt("generation");
    const char byte = 1;
    if (::write(signal, &byte, 1) != 1) ::_exit(2);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        Fill(store, ++generation);
        if (!store.Save()) ::_exit(3);
        if (::write(signal, &byte, 1) != 1) ::_exit(2);
    }
    ::_exit(0);
}

bool ReadByte(int fd)
{
    char byte;
    return ::read(fd, &byte, 1) == 1;
}

TEST(SettingsStoreCrashTest, AKilledWriterLeavesTheOldOrANewCompleteFile)
{
    TestFolder folder;
    const fs::path file = folder / "settings.json";
    {
        SettingsStore store(file, [](const std::string& m) { ADD_FAILURE() << m; });
        Fill(store, 0);
        ASSERT_TRUE(store.Save());
    }

    std::mt19937 random(20240611u); // fixed seed: the same delays in every run
    std::uniform_int_distribution<int> delayUs(0, 40000);
    int lastGeneration = 0;
    for (int kill = 0; kill < 20; ++kill) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            RunWriter(file, pipeFds[1]);
        }
        ::close(pipeFds[1]);

        ASSERT_TRUE(ReadByte(pipeFds[0])) << "the writer did not start";
        // Every other round waits for one finished save, so that new contents do
        // appear and later kills land in the writes that follow it.
        if (kill % 2 == 1) {
            EXPECT_TRUE(ReadByte(pipeFds[0])) << "the writer stopped saving";
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ::close(pipeFds[0]);
        EXPECT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself, code " << WEXITSTATUS(status);

        const int generation = CompleteGeneration(file);
        ASSERT_NE(generation, -1) << "after kill " << kill;
        ASSERT_GE(generation, lastGeneration) << "after kill " << kill << ": the file went back in time";
        lastGeneration = generation;
    }
    EXPECT_GE(lastGeneration, 10) << "at least the awaited saves reached the file";

    // Killed writes leave temporary files at most; the store still opens cleanly, and
    // its next save removes them: their writers are gone.
    SettingsStore store(file, [](const std::string& m) { ADD_FAILURE() << m; });
    EXPECT_EQ(store.GetInt("generation"), lastGeneration);
    store.SetInt("generation", lastGeneration + 1);
    ASSERT_TRUE(store.Save());
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder.Path())) ++entries;
    EXPECT_EQ(entries, 1) << "only settings.json";
}

} // namespace
} // namespace engine
