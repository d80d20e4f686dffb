/*
 * Runs the shared Files instance against a real temporary folder: name lookup, whole-file reads,
 * plain and durable writes, renames and folder handling. Because that instance outlives a test,
 * the fixture sets its root and search paths before each one and resets them, along with the fault
 * hook, afterwards. Test data is written and checked through standard streams instead of Files, so
 * a mistake in Files cannot hide itself. Failures are provoked either by a hook that makes a
 * chosen step fail or by real obstacles on disk, and the captured log lines show whether they were
 * reported.
 */
#include "engine/io/Files.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/base/Log.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using engine::Files;

namespace {

// A missing file also gives "", so an empty result alone does not prove that the file exists.
// Binary mode keeps the bytes as they are.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Creates missing parent folders and replaces existing content. The temporary stream is closed at
// the end of its statement, so the text can be read back as soon as this returns.
void put(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = bwtest::makeTempFolder("bw_files_");
        ASSERT_FALSE(dir_.empty());
        files().clearSearchPaths();
        files().setResourceRoot(dir_.string());
        // Several tests provoke failures on purpose; their messages go to the sink below instead
        // of cluttering the test output.
        engine::setLogToStderr(false);
        sink_ = engine::addLogSink([this](const std::string& line) { logLines_.push_back(line); });
    }
    void TearDown() override {
        // The sink captures `this`, so it has to be gone before the fixture is.
        engine::removeLogSink(sink_);
        engine::setLogToStderr(true);
        files().setFaultHook(nullptr);
        files().clearSearchPaths();
        files().setResourceRoot("");
        std::error_code ec;
        // With the error code the call does not throw on a file system error, so a folder that
        // cannot be deleted does not fail the test.
        fs::remove_all(dir_, ec);
    }
    static Files& files() { return Files::instance(); }

    // Files in the target's folder other than the target itself (left-over temporaries).
    std::vector<std::string> strayFilesBeside(const fs::path& target) {
        std::vector<std::string> stray;
        // The iterator yields the parent path joined with the name, so the target must be spelled
        // the same way to be left out. Subfolders beside it count as strays too.
        for (const auto& e : fs::directory_iterator(target.parent_path())) {
            if (e.path() != target) stray.push_back(e.path().filename().string());
        }
        return stray;
    }

    fs::path dir_;
    int sink_ = 0;
    // Lines logged since SetUp. Tests compare the count, so a failure reported twice is caught as
    // well as one not reported.
    std::vector<std::string> logLines_;
};

TEST_F(FilesTest, RelativeNamesResolveAgainstRootThenSearchPathsInOrder) {
    put(dir_ / "top.txt", "root");
    put(dir_ / "first/both.txt", "first");
    put(dir_ / "second/both.txt", "second");
    put(dir_ / "second/only.txt", "second-only");
    put(dir_ / "first/top.txt", "shadowed");
    put(dir_ / "res/sub/deep.txt", "deep");
    files().addSearchPath("first");
    files().addSearchPath("second/");
    files().addSearchPath("res");

    // The root wins over the search paths, so first/top.txt stays hidden behind top.txt. A name
    // may also include the search folder itself: res/sub/deep.txt is found from the root and
    // sub/deep.txt through "res". The slash in "second/" must not turn up doubled in the result.
    struct Case {
        const char* name;
        std::string expectedPath;
    } cases[] = {
        {"top.txt", (dir_ / "top.txt").string()},
        {"both.txt", (dir_ / "first/both.txt").string()},
        {"only.txt", (dir_ / "second/only.txt").string()},
        {"first/both.txt", (dir_ / "first/both.txt").string()},
        {"sub/deep.txt", (dir_ / "res/sub/deep.txt").string()},
        {"res/sub/deep.txt", (dir_ / "res/sub/deep.txt").string()},
        {"missing.txt", ""},
        {"", ""},
        {"first", ""},  // a folder is not a file
    };
    for (const Case& c : cases) {
        EXPECT_EQ(files().fullPathFor(c.name), c.expectedPath) << c.name;
        EXPECT_EQ(files().exists(c.name), !c.expectedPath.empty()) << c.name;
    }
    EXPECT_EQ(files().getSearchPaths(), (std::vector<std::string>{"first", "second/", "res"}));
}

TEST_F(FilesTest, AbsolutePathsAreFoundAsTheyAre) {
    put(dir_ / "abs.txt", "x");
    std::string abs = (dir_ / "abs.txt").string();
    EXPECT_EQ(files().fullPathFor(abs), abs);
    EXPECT_TRUE(files().exists(abs));
    EXPECT_FALSE(files().exists((dir_ / "nope.txt").string()));
    EXPECT_EQ(files().readText(abs), "x");
}

TEST_F(FilesTest, ReadsWholeFilesAsTextAndBytes) {
    // The explicit length carries the text past the embedded zero: the literal has 22 characters,
    // and its terminating zero is the 23rd byte. Reading must stop neither at a zero nor at a byte
    // that is not text.
    const std::string content("line1\nline2\0with zero\xff", 23);
    put(dir_ / "res/data.bin", content);
    files().addSearchPath("res");

    std::string text;
    ASSERT_TRUE(files().readText("data.bin", text));
    EXPECT_EQ(text, content);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(files().readBytes("data.bin", bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), content);

    put(dir_ / "empty.txt", "");
    // An empty file is a success, and the text left over from the read above must be cleared. Only
    // the return value tells it apart from a missing file.
    EXPECT_TRUE(files().readText("empty.txt", text));
    EXPECT_EQ(text, "");
}

TEST_F(FilesTest, MissingFilesReadAsFailureWithEmptyOutput) {
    // The outputs start filled to show that a failed read empties them and does not leave old data
    // for the caller to mistake for the file's.
    std::string text = "stale";
    EXPECT_FALSE(files().readText("missing.txt", text));
    EXPECT_EQ(text, "");
    std::vector<uint8_t> bytes{1, 2, 3};
    EXPECT_FALSE(files().readBytes("missing.txt", bytes));
    EXPECT_TRUE(bytes.empty());
    // This overload has no way to report failure, so a missing file looks like an empty one.
    EXPECT_EQ(files().readText("missing.txt"), "");
}

TEST_F(FilesTest, ReadsFromManyThreadsAtOnce) {
    std::string content(200000, 'q');
    // Each file is 200001 bytes long and ends in its own digit, so a buffer mixed up between
    // threads would not compare equal.
    for (int i = 0; i < 8; ++i) put(dir_ / "res" / ("f" + std::to_string(i)), content + std::to_string(i));
    files().addSearchPath("res");
    std::atomic<int> good{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 20; ++round) {
                std::vector<uint8_t> bytes;
                // The files rotate: thread 0 in round 1 and thread 1 in round 0 both read f1, so
                // the same file can be open in several threads at once.
                int i = (t + round) % 8;
                if (files().readBytes("f" + std::to_string(i), bytes) &&
                    std::string(bytes.begin(), bytes.end()) == content + std::to_string(i)) {
                    ++good;
                }
            }
        });
    }
    // The threads only count successes; the check waits until all are joined and expects 8 times
    // 20, that is 160.
    for (auto& th : threads) th.join();
    EXPECT_EQ(good.load(), 8 * 20);
}

TEST_F(FilesTest, WritableFolderIsCreatedAndEndsWithSlash) {
    std::string folder = (dir_ / "w/deeper").string();
    files().setWritablePath(folder);
    EXPECT_EQ(files().getWritablePath(), folder + "/");
    EXPECT_TRUE(fs::is_directory(folder));
    files().setWritablePath(folder + "/");
    EXPECT_EQ(files().getWritablePath(), folder + "/");
}

TEST_F(FilesTest, WritableFilesAreReadAtTheirExactPath) {
    put(dir_ / "same.txt", "below the root");
    put(dir_ / "cwd/same.txt", "in the working folder");
    // The working folder belongs to the whole process, so it is put back before the test ends and
    // before TearDown deletes the folder it pointed into.
    const fs::path previous = fs::current_path();
    fs::current_path(dir_ / "cwd");
    std::string text;
    EXPECT_TRUE(files().readText("same.txt", text));
    EXPECT_EQ(text, "below the root");  // looked up: the root comes first
    // The lookup is bypassed here: a relative name is taken from the working folder, not from the
    // resource root.
    EXPECT_TRUE(files().readTextAt("same.txt", text));
    EXPECT_EQ(text, "in the working folder");
    EXPECT_TRUE(files().existsAt((dir_ / "same.txt").string()));
    EXPECT_FALSE(files().existsAt("missing.txt"));
    EXPECT_FALSE(files().readTextAt("missing.txt", text));
    EXPECT_EQ(text, "");
    EXPECT_FALSE(files().existsAt((dir_ / "cwd").string()));  // a folder is no file
    // A relative writable folder is fixed against the working folder of that moment.
    files().setWritablePath("w/../save");
    EXPECT_EQ(files().getWritablePath(), (dir_ / "cwd/save").string() + "/");
    fs::current_path(previous);
    // Still the same after the working folder has changed, so the path was made absolute, and its
    // "w/.." removed, when it was set.
    EXPECT_EQ(files().getWritablePath(), (dir_ / "cwd/save").string() + "/");
    EXPECT_TRUE(fs::is_directory(dir_ / "cwd/save"));
}

TEST_F(FilesTest, WriteDurablyCreatesAndReplacesWithoutLeftovers) {
    fs::path target = dir_ / "out/user.xml";
    // The folder must exist beforehand, as writeDurably does not create it.
    fs::create_directories(target.parent_path());
    ASSERT_TRUE(files().writeDurably(target.string(), "first"));
    EXPECT_EQ(slurp(target), "first");
    ASSERT_TRUE(files().writeDurably(target.string(), "second, longer"));
    EXPECT_EQ(slurp(target), "second, longer");
    // Going from a longer text to an empty one shows that nothing of the old content remains.
    ASSERT_TRUE(files().writeDurably(target.string(), ""));
    EXPECT_EQ(slurp(target), "");
    EXPECT_TRUE(strayFilesBeside(target).empty());
    EXPECT_TRUE(logLines_.empty());
}

// Runs the fixture once for each step given in the instantiation below.
class FilesFaultTest : public FilesTest, public ::testing::WithParamInterface<Files::Op> {};

TEST_P(FilesFaultTest, FailedDurableWriteKeepsOldFileAndReportsFalse) {
    fs::path target = dir_ / "save/user.xml";
    put(target, "old content");
    Files::Op failing = GetParam();
    // Returning true makes that step fail; the other steps are carried out for real.
    files().setFaultHook([failing](Files::Op op, const std::string&) { return op == failing; });

    EXPECT_FALSE(files().writeDurably(target.string(), "new content"));
    EXPECT_EQ(slurp(target), "old content");
    EXPECT_TRUE(strayFilesBeside(target).empty());
    ASSERT_EQ(logLines_.size(), 1u);
    EXPECT_NE(logLines_[0].find("user.xml"), std::string::npos) << logLines_[0];

    files().setFaultHook(nullptr);
    // The same write succeeds once the hook is gone, so the failed attempt left nothing behind
    // that blocks the next.
    EXPECT_TRUE(files().writeDurably(target.string(), "new content"));
    EXPECT_EQ(slurp(target), "new content");
}

std::string opName(const ::testing::TestParamInfo<Files::Op>& info) {
    // Indexed by the enum's value, so the order must match Files::Op. The names become part of the
    // test names, where gtest accepts only unique ones without spaces or punctuation.
    static const char* const names[] = {"Open", "Write", "Fsync", "Rename", "FsyncDir"};
    return names[static_cast<int>(info.param)];
}

// FsyncDir is left out because it comes after the rename, when the old content is already
// replaced; the next test covers it.
INSTANTIATE_TEST_SUITE_P(EachStep, FilesFaultTest,
                         ::testing::Values(Files::Op::Open, Files::Op::Write, Files::Op::Fsync, Files::Op::Rename),
                         opName);

TEST_F(FilesTest, FailedFolderSyncIsReportedAfterTheNewFileIsInPlace) {
    fs::path target = dir_ / "user.xml";
    put(target, "old");
    files().setFaultHook([](Files::Op op, const std::string&) { return op == Files::Op::FsyncDir; });
    // False therefore does not always mean that the old file is still there: here the rename has
    // happened and only the sync of the folder failed.
    EXPECT_FALSE(files().writeDurably(target.string(), "new"));
    EXPECT_EQ(slurp(target), "new");
    EXPECT_TRUE(strayFilesBeside(target).empty());
    EXPECT_EQ(logLines_.size(), 1u);
}

TEST_F(FilesTest, RealFailuresLeaveTargetsAlone) {
    // The target is a folder: the final rename fails and the temporary file goes away.
    fs::path folderTarget = dir_ / "busy";
    put(folderTarget / "inside.txt", "keep");
    EXPECT_FALSE(files().writeDurably(folderTarget.string(), "data"));
    EXPECT_EQ(slurp(folderTarget / "inside.txt"), "keep");
    EXPECT_TRUE(strayFilesBeside(folderTarget).empty());

    // The folder does not exist: nothing can be opened.
    EXPECT_FALSE(files().writeDurably((dir_ / "no/such/folder/f.txt").string(), "data"));
    EXPECT_FALSE(files().writeFile((dir_ / "no/such/folder/f.txt").string(), "data"));
    // One line for each of the three failed writes, the plain one included.
    EXPECT_EQ(logLines_.size(), 3u);
}

TEST_F(FilesTest, WriteFileCreatesOrTruncates) {
    fs::path target = dir_ / "plain.bin";
    ASSERT_TRUE(files().writeFile(target.string(), "a much longer first body"));
    // Three bytes over a much longer body: any rest of the first text would show up in the
    // comparison.
    ASSERT_TRUE(files().writeFile(target.string(), std::string("b\0c", 3)));
    EXPECT_EQ(slurp(target), std::string("b\0c", 3));

    files().setFaultHook([](Files::Op op, const std::string&) { return op == Files::Op::Write; });
    // The hook reaches plain writes too. What the file holds after such a failure is not checked,
    // since this call does not promise to keep the old content.
    EXPECT_FALSE(files().writeFile(target.string(), "x"));
}

TEST_F(FilesTest, RenameReplacesAnExistingTarget) {
    put(dir_ / "user.xml", "main");
    put(dir_ / "user.xml.bak", "older backup");
    ASSERT_TRUE(files().rename((dir_ / "user.xml").string(), (dir_ / "user.xml.bak").string()));
    EXPECT_FALSE(fs::exists(dir_ / "user.xml"));
    EXPECT_EQ(slurp(dir_ / "user.xml.bak"), "main");

    EXPECT_FALSE(files().rename((dir_ / "missing").string(), (dir_ / "other").string()));
    files().setFaultHook([](Files::Op op, const std::string&) { return op == Files::Op::Rename; });
    // A rename that fails leaves the source where it was, so the backup can still be read.
    EXPECT_FALSE(files().rename((dir_ / "user.xml.bak").string(), (dir_ / "user.xml").string()));
    EXPECT_EQ(slurp(dir_ / "user.xml.bak"), "main");
}

TEST_F(FilesTest, RemoveAndCreateDirectories) {
    fs::path nested = dir_ / "a/b/c";
    EXPECT_TRUE(files().createDirectories(nested.string()));
    EXPECT_TRUE(fs::is_directory(nested));
    EXPECT_TRUE(files().createDirectories(nested.string()));  // already there
    put(dir_ / "file", "x");
    // An existing folder counts as success, but a plain file of that name does not.
    EXPECT_FALSE(files().createDirectories((dir_ / "file").string()));

    EXPECT_TRUE(files().remove((dir_ / "file").string()));
    EXPECT_FALSE(fs::exists(dir_ / "file"));
    // Removing something that is no longer there reports false.
    EXPECT_FALSE(files().remove((dir_ / "file").string()));
}

TEST_F(FilesTest, FsyncDirectory) {
    EXPECT_TRUE(files().fsyncDirectory(dir_.string()));
    EXPECT_FALSE(files().fsyncDirectory((dir_ / "missing").string()));
}

}  // namespace
