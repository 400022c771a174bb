// A document read on a worker thread: its notices come through the queue the owner gives, the
// document is handed back whole, a cancel stops a reading held up by a pipe, and an owner that goes
// away while the worker waits for its file neither waits nor hears from it again.
#include "quadrel/DocumentOpening.h"
#include "TestDirectory.h"
#include "quadrel/DataService.h"
#include "quadrel/QuadrelDoc.h"
#include "quadrel/Services.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <deque>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using quadrel::CDocumentOpening;
using quadrel::CQuadrelDoc;

// The owner's event queue: notices the worker posts, taken on the test's thread.
class Queue {
public:
    CDocumentOpening::Notify Poster(std::function<void()> task) {
        return [this, task] {
            std::lock_guard<std::mutex> lock(mutex_);
            tasks_.push_back(task);
            posted_.notify_all();
        };
    }
    // Runs the posted tasks until ended() answers true; false after ten seconds without it.
    bool RunUntil(const std::function<bool()>& ended) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!ended()) {
            std::unique_lock<std::mutex> lock(mutex_);
            if (!posted_.wait_until(lock, limit, [this] { return !tasks_.empty(); }))
                return false;
            std::function<void()> task = tasks_.front();
            tasks_.pop_front();
            lock.unlock();
            task();
        }
        return true;
    }

private:
    std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> tasks_;
};

std::string Lines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "0\nLINE\n8\n0\n10\n" + std::to_string(i) + "\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n";
    return text;
}

// count G01 blocks of an NC program, each a line of its own.
std::string ProgramLines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "G01X" + std::to_string(i % 1000) + "Y" + std::to_string(i / 1000 + 1) + "\n";
    return text;
}

void WriteAll(int descriptor, const std::string& text) {
    for (std::size_t written = 0; written < text.size();) {
        ssize_t got = ::write(descriptor, text.data() + written, text.size() - written);
        ASSERT_GT(got, 0);
        written += static_cast<std::size_t>(got);
    }
}

class DocumentOpening : public testing::Test {
protected:
    void SetUp() override {
        directory = kwtest::FreshTestDirectory();
        quadrel::GetDataService()->InitDataPaths(directory.string() + "/");
        std::signal(SIGPIPE, SIG_IGN);
    }
    void TearDown() override { quadrel::DestroyServices(); }
    // A pipe named as a drawing (or as the file name says), and an opening begun on it.
    std::shared_ptr<CQuadrelDoc> BeginOnPipe(std::string& path, const char* name = "held.dxf") {
        path = (directory / name).string();
        EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
        auto document = std::make_shared<CQuadrelDoc>();
        EXPECT_TRUE(document->BeginOpen(path, nullptr));
        return document;
    }
    fs::path directory;
    Queue queue;
};

TEST_F(DocumentOpening, ADrawingReadOffThreadComesBackWhole) {
    const fs::path file = directory / "lines.dxf";
    kwtest::WriteFile(file, "0\nSECTION\n2\nENTITIES\n" + Lines(50000) + "0\nENDSEC\n0\nEOF\n");
    auto document = std::make_shared<CQuadrelDoc>();
    ASSERT_TRUE(document->BeginOpen(file.string(), nullptr));
    int progressed = 0;
    bool ended = false;
    std::uint64_t lastShown = 0;
    CDocumentOpening opening(document, queue.Poster([&] { ++progressed, lastShown = opening.Done(); }),
                             queue.Poster([&] { ended = true; }));
    ASSERT_TRUE(queue.RunUntil([&] { return ended; }));
    std::string message = "unchanged";
    std::shared_ptr<CQuadrelDoc> opened = opening.Finish(&message);
    ASSERT_EQ(opened, document);
    EXPECT_EQ(opened->EntityCount(), 50000);
    EXPECT_EQ(opened->PathName(), file.string());
    EXPECT_EQ(opening.Total(), fs::file_size(file));
    EXPECT_EQ(opening.Done(), opening.Total());
    // A notice per percent at most; the file is a few MiB, so several came.
    EXPECT_GE(progressed, 2);
    EXPECT_LE(progressed, 101);
    EXPECT_FALSE(opening.IsCancelled());
}

TEST_F(DocumentOpening, AProgramReadOffThreadComesBackWholeWithItsProgress) {
    const fs::path file = directory / "lines.nc";
    kwtest::WriteFile(file, ProgramLines(200000));
    auto document = std::make_shared<CQuadrelDoc>();
    ASSERT_TRUE(document->BeginOpen(file.string(), nullptr));
    int progressed = 0;
    bool ended = false;
    CDocumentOpening opening(document, queue.Poster([&] { ++progressed; }),
                             queue.Poster([&] { ended = true; }));
    ASSERT_TRUE(queue.RunUntil([&] { return ended; }));
    std::string message = "unchanged";
    ASSERT_EQ(opening.Finish(&message), document);
    EXPECT_EQ(document->Kind(), quadrel::kDocumentNc);
    EXPECT_EQ(document->EntityCount(), 200000);
    EXPECT_EQ(opening.Total(), fs::file_size(file));
    EXPECT_EQ(opening.Done(), opening.Total());
    EXPECT_GE(progressed, 2);
}

// A drawing and a program held up in a pipe: a cancel stops the reading at its next block, and the
// document does not open.
TEST_F(DocumentOpening, ACancelStopsAReadingThatWaitsForItsFile) {
    struct Case {
        const char* name;
        std::string start, more;
    };
    const Case cases[] = {{"held.dxf", "0\nSECTION\n2\nENTITIES\n" + Lines(2000), Lines(10)},
                          {"held.nc", ProgramLines(2000), ProgramLines(10)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path;
        auto document = BeginOnPipe(path, c.name);
        bool ended = false;
        CDocumentOpening opening(
            document, [] {}, queue.Poster([&] { ended = true; }));
        const int writer = ::open(path.c_str(), O_WRONLY | O_CLOEXEC); // waits for the worker to open it
        ASSERT_GE(writer, 0);
        WriteAll(writer, c.start);
        opening.Cancel();
        WriteAll(writer, c.more);
        ::close(writer);
        ASSERT_TRUE(queue.RunUntil([&] { return ended; }));
        std::string message = "unchanged";
        EXPECT_EQ(opening.Finish(&message), nullptr);
        EXPECT_EQ(message, "") << "a cancel is no failure to tell of";
        EXPECT_TRUE(opening.IsCancelled());
        EXPECT_EQ(document->Drawing().GetDataCount(), 0);
        EXPECT_EQ(document->EntityCount(), 0);
    }
}

TEST_F(DocumentOpening, AnOwnerThatGoesAwayNeitherWaitsNorHearsAgain) {
    std::string path;
    auto document = BeginOnPipe(path);
    std::atomic<int> notices{0};
    const auto started = std::chrono::steady_clock::now();
    {
        // The worker waits in the pipe's opening: no writer has come yet.
        CDocumentOpening opening(
            document, [&] { ++notices; }, [&] { ++notices; });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    // Let the worker go: cancelled, it stops at its first block and closes the pipe, telling no one.
    const int writer = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    const std::string text = "0\nSECTION\n2\nENTITIES\n" + Lines(3000) + "0\nENDSEC\n0\nEOF\n";
    EXPECT_GT(::write(writer, text.data(), text.size()), 0);
    ::close(writer);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (document.use_count() > 1 && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(document.use_count(), 1) << "the worker ended and let go of the document";
    EXPECT_EQ(notices, 0);
    EXPECT_EQ(document->Drawing().GetDataCount(), 0);
}

} // namespace
