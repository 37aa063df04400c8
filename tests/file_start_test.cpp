// The bounded read of a data file: a file of exactly the bound is whole, one byte more is
// cut.
#include "files/file_start.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace {

TEST(FileStart, AFileOfExactlyTheBoundIsWholeAndOneByteMoreIsCut) {
    constexpr size_t kLimit = 4096;
    struct Case {
        size_t size;
        bool cut;
    };
    for (const Case c : {Case{kLimit - 1, false}, Case{kLimit, false}, Case{kLimit + 1, true}}) {
        SCOPED_TRACE(c.size);
        TempDir dir;
        write_file(dir / "file", std::string(c.size, 'x'));
        const FileStart start = read_file_start(dir / "file", kLimit);
        EXPECT_EQ(start.error, 0);
        EXPECT_EQ(start.cut, c.cut);
        EXPECT_EQ(start.bytes.size(), std::min(c.size, kLimit));
    }
}

}  // namespace
