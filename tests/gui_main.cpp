// Runs the window tests on Qt's offscreen platform unless a display is asked for.
#include "app/startup.h"
#include "tests/support/offscreen_tests.h"

int main(int argc, char** argv) {
    return vektoria::test::RunTestsOffscreen(argc, argv, vektoria::SetUpApplication);
}
