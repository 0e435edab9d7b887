// On x86, the committed fixtures are exactly what the x87 unit gives today:
// the recorded vectors, steps and solves that ARM checks cannot drift from
// the reference.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/vectors/vector_format.h"

namespace vektoria::vectors {
// Each recorder returns the exact bytes that make_x87_vectors writes into the fixture of the same
// name.
std::vector<unsigned char> RecordAll();
std::vector<unsigned char> RecordSteps();
std::vector<unsigned char> RecordSolves();

namespace {

struct Fixture {
    const char* file;
    std::vector<unsigned char> (*record)();
};

class CommittedFixture : public testing::TestWithParam<Fixture> {};

TEST_P(CommittedFixture, IsWhatTheX87UnitGives) {
    // Binary mode keeps line-end bytes unchanged. A missing file leaves the vector empty, so the
    // size check below fails.
    std::ifstream in(std::string(VEKTORIA_FIXTURES "/") + GetParam().file, std::ios::binary);
    const std::vector<unsigned char> committed{std::istreambuf_iterator<char>(in),
                                               std::istreambuf_iterator<char>()};
    const std::vector<unsigned char> now = GetParam().record();
    // Sizes are asserted first, so a short or missing fixture reports both lengths and stops
    // before the bulk comparison.
    ASSERT_EQ(committed.size(), now.size());
    EXPECT_TRUE(committed == now) << "regenerate with make_x87_vectors";
}

INSTANTIATE_TEST_SUITE_P(RecordedVectors, CommittedFixture,
                         testing::Values(Fixture{"x87_vectors.bin", RecordAll},
                                         Fixture{"x87_steps.bin", RecordSteps},
                                         Fixture{"x87_solves.bin", RecordSolves}),
                         [](const testing::TestParamInfo<Fixture>& info) {
                             const std::string file = info.param.file;
                             // The test name comes from the file name: "x87_vectors.bin" has its
                             // '.' at index 11, so substr(4, 7) gives "vectors". Likewise,
                             // "x87_steps.bin" gives "steps".
                             return file.substr(4, file.find('.') - 4);
                         });

}  // namespace
}  // namespace vektoria::vectors
