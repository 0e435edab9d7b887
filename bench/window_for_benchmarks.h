// The program's window for the benchmarks that go through it: on Qt's
// offscreen platform unless another is asked for, shown, and the
// program's Form1 for as long as it lives.
#pragma once

#include <QApplication>
#include <memory>

#include "app/vekt1.h"
#include "tests/support/offscreen.h"

namespace vektoria::bench {

class WindowForBenchmarks {
  public:
    WindowForBenchmarks(int& argc, char** argv)
        : app_(OffscreenUnlessAsked(argc), argv),
          form_(std::make_unique<TForm1>()),
          inUse_(*form_) {
        form_->show();
    }

  private:
    // Before the application exists: it chooses its platform when made.
    static int& OffscreenUnlessAsked(int& argc) {
        test::PreferOffscreen();
        return argc;
    }

    QApplication app_;
    std::unique_ptr<TForm1> form_;
    FormInUse inUse_;
};

}  // namespace vektoria::bench
