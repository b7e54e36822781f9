// The heap settings that keep memory flat over a long play, checked against the C
// library's own allocator (so this file is built without the sanitizers, which replace it).
#include "platform/posix/flat_heap.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#include <unistd.h>

namespace thimble {
namespace {

void* volatile kept;  // so the compiler keeps the blocks these tests make

long residentKiB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

std::string heapReport() {
    char* text = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    malloc_info(0, out);
    std::fclose(out);
    std::string report(text, size);
    std::free(text);
    return report;
}

class FlatHeapTest : public testing::Test {
protected:
    void SetUp() override { keepHeapFlat(); }
};

TEST_F(FlatHeapTest, BlocksMadeOnOtherThreadsComeFromTheOneHeap) {
    std::vector<std::thread> workers;
    for (int i = 0; i < 4; ++i)
        workers.emplace_back([] {
            kept = std::malloc(64 * 1024);
            std::free(kept);
        });
    for (std::thread& t : workers) t.join();
    std::string report = heapReport();
    EXPECT_NE(report.find("<heap nr=\"0\">"), std::string::npos);
    EXPECT_EQ(report.find("<heap nr=\"1\">"), std::string::npos) << report;
}

TEST_F(FlatHeapTest, FreedPagesGoBackToTheSystem) {
    // Blocks freed below one still in use leave a hole in the heap that only handing the
    // pages back takes out of the resident memory.
    std::vector<void*> blocks;
    for (int i = 0; i < 200; ++i) {
        blocks.push_back(std::malloc(100 * 1024));
        std::fill_n(static_cast<char*>(blocks.back()), 100 * 1024, char(i));
    }
    void* pin = std::malloc(64);
    kept = pin;
    for (void* b : blocks) std::free(b);
    long held = residentKiB();
    returnFreedMemory();
    EXPECT_LT(residentKiB(), held - 10 * 1024);
    std::free(pin);
}

}  // namespace
}  // namespace thimble
#endif
