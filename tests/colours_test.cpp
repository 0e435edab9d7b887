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

// Every grey a colour scheme may use as a background, light, mid and dark:
// a colour made to contrast reaches its ratio on each, for marks and text,
// from any start, and the greyed text of old results and the focus frame
// with it.
// An old result may stand on a marked cell: its grey reads as text there.
TEST(FadedText, ReadsOnTheMarkTint) {
    EXPECT_GE(Contrast(FadedText(MarkTint()), MarkTint()), kTextContrast);
}

TEST(Contrasting, ReachesItsRatioOnEveryGrey) {
    const QColor starts[] = {QColor(128, 128, 128), QColor(42, 130, 218), QColor(230, 110, 40),
                             Qt::white, Qt::black};
    for (int g = 0; g <= 255; ++g) {
        const QColor background(g, g, g);
        for (const double ratio : {kMarkContrast, kTextContrast}) {
            for (const QColor& start : starts) {
                const QColor c = Contrasting(start, background, ratio);
                EXPECT_GE(Contrast(c, background), ratio)
                    << "grey " << g << " from " << start.name().toStdString();
            }
        }
        EXPECT_GE(Contrast(FadedText(background), background), kTextContrast) << g;
        QPalette palette;
        palette.setColor(QPalette::Highlight, QColor(42, 130, 218));
        const QColor lines(255 - g, 255 - g, 255 - g);
        const QColor frame = FocusFrameColour(palette, background, lines);
        EXPECT_GE(Contrast(frame, background), kMarkContrast) << g;
    }
}

TEST(RelativeLuminance, IsZeroForBlackAndOneForWhite) {
    EXPECT_DOUBLE_EQ(RelativeLuminance(Qt::black), 0.0);
    EXPECT_NEAR(RelativeLuminance(Qt::white), 1.0, 1e-15);
}

}  // namespace
}  // namespace vektoria
