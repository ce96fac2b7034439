// copyPicture: the copy is the picture, whatever the target held before, on one thread and many.
#include <gtest/gtest.h>

#include "core/base/image.h"
#include "core/base/parallel.h"
#include "support/test_support.h"

namespace vx {
namespace {

TEST(CopyPicture, SameBytesWhateverTheTargetHeldOnOneThreadAndMany) {
    const int saved = threadCount();
    Image bw(700, 500, PixelFormat::Bw1);
    for (int y = 0; y < 500; ++y)
        for (int x = 0; x < 700; ++x) bw.setBit(x, y, (x * 7 + y * 3) % 5 == 0);
    const Image sources[] = {test::noiseImage(900, 700, 1), test::noiseImage(900, 700, 2, /*withAlpha=*/true),
                             test::noiseImage(3, 2, 3), bw, Image()};
    for (int threads : {1, 8}) {
        setThreadCount(threads);
        for (const Image& from : sources) {
            // Targets: the same size with other bytes (storage reused), with and without alpha,
            // another size, another format, empty.
            Image targets[] = {test::noiseImage(from.width(), from.height(), 9),
                               test::noiseImage(from.width(), from.height(), 9, /*withAlpha=*/true),
                               test::noiseImage(40, 30, 10), Image(from.width(), from.height(), PixelFormat::Bw1),
                               Image()};
            for (Image& to : targets) {
                copyPicture(from, to);
                EXPECT_TRUE(to.sameAs(from)) << from.width() << " x " << from.height() << ", " << threads;
                EXPECT_EQ(to.hasAlpha(), from.hasAlpha());
                EXPECT_EQ(to.format(), from.format());
            }
        }
    }
    setThreadCount(saved);
    Image self = test::noiseImage(20, 10, 4);
    const Image before = self;
    copyPicture(self, self);
    EXPECT_TRUE(self.sameAs(before));
}

}  // namespace
}  // namespace vx
