// The contrast measure that the window's colours and the visibility tests
// rely on, against the published figures of the WCAG 2 contrast ratio.
#include "app/toolkit/colours.h"

#include <gtest/gtest.h>

#include <QColor>
#include <ostream>

namespace vektoria {
namespace {

struct ContrastCase {
    const char* name;
    QColor a;
    QColor b;
    double ratio;  // to two decimals
};

void PrintTo(const ContrastCase& c, std::ostream* os) { *os << c.name; }

class KnownContrasts : public testing::TestWithParam<ContrastCase> {};

TEST_P(KnownContrasts, MatchThePublishedRatio) {
    const ContrastCase& c = GetParam();
    EXPECT_NEAR(Contrast(c.a, c.b), c.ratio, 0.005);
    EXPECT_DOUBLE_EQ(Contrast(c.a, c.b), Contrast(c.b, c.a));
}

INSTANTIATE_TEST_SUITE_P(
    Wcag, KnownContrasts,
    testing::Values(ContrastCase{"BlackOnWhite", Qt::black, Qt::white, 21.0},
                    ContrastCase{"SameColour", QColor(0x77, 0x77, 0x77), QColor(0x77, 0x77, 0x77),
                                 1.0},
                    ContrastCase{"Grey777OnWhite", QColor(0x77, 0x77, 0x77), Qt::white, 4.48},
                    ContrastCase{"Grey767676OnWhite", QColor(0x76, 0x76, 0x76), Qt::white, 4.54},
                    ContrastCase{"RedOnWhite", QColor(0xFF, 0, 0), Qt::white, 4.0},
                    ContrastCase{"BlueOnWhite", QColor(0, 0, 0xFF), Qt::white, 8.59},
                    ContrastCase{"GreenOnBlack", QColor(0, 0xFF, 0), Qt::black, 15.3},
                    // Below the linear segment's end: v / 12.92.
                    ContrastCase{"NearBlackOnBlack", QColor(10, 10, 10), Qt::black, 1.06}),
    [](const testing::TestParamInfo<ContrastCase>& info) { return info.param.name; });

TEST(RelativeLuminance, IsZeroForBlackAndOneForWhite) {
    EXPECT_DOUBLE_EQ(RelativeLuminance(Qt::black), 0.0);
    EXPECT_NEAR(RelativeLuminance(Qt::white), 1.0, 1e-15);
}

}  // namespace
}  // namespace vektoria
