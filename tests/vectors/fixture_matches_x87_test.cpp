// On x86, the committed fixture is exactly what the x87 unit gives today:
// the recorded vectors that ARM checks cannot drift from the reference.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "tests/vectors/vector_format.h"

namespace vektoria::vectors {
std::vector<unsigned char> RecordAll();

namespace {

TEST(RecordedVectors, FixtureIsWhatTheX87UnitGives) {
    std::ifstream in(VEKTORIA_FIXTURES "/x87_vectors.bin", std::ios::binary);
    const std::vector<unsigned char> committed{std::istreambuf_iterator<char>(in),
                                               std::istreambuf_iterator<char>()};
    const std::vector<unsigned char> now = RecordAll();
    ASSERT_EQ(committed.size(), now.size());
    EXPECT_TRUE(committed == now) << "regenerate with make_x87_vectors";
}

}  // namespace
}  // namespace vektoria::vectors
