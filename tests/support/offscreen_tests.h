// The `main` of a test program with windows.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <functional>

#include "tests/support/offscreen.h"

namespace vektoria::test {

// GoogleTest's arguments, then the application on the offscreen platform
// (unless another is asked for), set up by `setUp`, then every test.
inline int RunTestsOffscreen(int argc, char** argv,
                             const std::function<void(QApplication&)>& setUp) {
    PreferOffscreen();
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    setUp(app);
    return RUN_ALL_TESTS();
}

}  // namespace vektoria::test
