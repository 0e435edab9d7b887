// Whether the program can show its window, told from the environment
// before Qt would abort for want of a display.
#include "app/toolkit/display_check.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QtGlobal>
#include <fstream>
#include <map>
#include <optional>
#include <string>

namespace vektoria {
namespace {

// The environment variables the check reads, set or unset for one case
// and put back afterwards.
class Environment {
  public:
    void Set(const char* name, const std::optional<std::string>& value) {
        if (!saved_.count(name))
            saved_[name] = qEnvironmentVariableIsSet(name)
                               ? std::optional<QByteArray>(qgetenv(name))
                               : std::nullopt;
        if (value)
            qputenv(name, QByteArray::fromStdString(*value));
        else
            qunsetenv(name);
    }
    ~Environment() {
        for (const auto& [name, value] : saved_) {
            if (value)
                qputenv(name.c_str(), *value);
            else
                qunsetenv(name.c_str());
        }
    }

  private:
    std::map<std::string, std::optional<QByteArray>> saved_;
};

struct DisplayCase {
    const char* name;
    std::optional<std::string> platform;
    std::optional<std::string> display;
    std::optional<std::string> wayland;  // "SOCKET": a file in the runtime folder
    bool shows;
};

class DisplayCheck : public testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayCheck, SaysWhyNoWindowCanBeShown) {
    const DisplayCase& c = GetParam();
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    std::ofstream(runtime.filePath(QStringLiteral("wayland-test")).toStdString()).put('\n');
    Environment env;
    env.Set("QT_QPA_PLATFORM", c.platform);
    env.Set("DISPLAY", c.display);
    env.Set("XDG_RUNTIME_DIR", runtime.path().toStdString());
    env.Set("WAYLAND_DISPLAY",
            c.wayland == "SOCKET" ? std::optional<std::string>("wayland-test") : c.wayland);
    const std::string reason = NoDisplayReason();
#ifdef _WIN32
    // Windows always has its desktop; only a platform asked for by name
    // needs a display of its own.
    const bool shows = c.shows || !c.platform;
#else
    const bool shows = c.shows;
#endif
    if (shows) {
        EXPECT_EQ(reason, "");
    } else {
        EXPECT_NE(reason.find("braucht eine grafische Oberfl"), std::string::npos) << reason;
        EXPECT_NE(reason.find("needs a graphical desktop"), std::string::npos) << reason;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Environments, DisplayCheck,
    testing::Values(
        DisplayCase{"Offscreen", "offscreen", std::nullopt, std::nullopt, true},
        DisplayCase{"NothingAtAll", std::nullopt, std::nullopt, std::nullopt, false},
        DisplayCase{"EmptyDisplay", std::nullopt, "", std::nullopt, false},
        // A display number no X server serves.
        DisplayCase{"UnreachableX", std::nullopt, ":9876", std::nullopt, false},
        DisplayCase{"XChosenButUnreachable", "xcb", ":9876", "SOCKET", false},
        DisplayCase{"WaylandSocketThere", std::nullopt, std::nullopt, "SOCKET", true},
        DisplayCase{"WaylandSocketMissing", std::nullopt, std::nullopt, "wayland-gone", false},
        DisplayCase{"UnreachableXBesideWayland", std::nullopt, ":9876", "SOCKET", true}),
    [](const auto& info) { return std::string(info.param.name); });

// A local display is told by its socket, without a connection of its own.
TEST(LocalDisplaySocket, NamesTheSocketOfLocalDisplaysOnly) {
    const struct {
        const char* display;
        const char* socket;
    } cases[] = {
        {":0", "/tmp/.X11-unix/X0"},
        {":12.1", "/tmp/.X11-unix/X12"},
        {"unix:3", "/tmp/.X11-unix/X3"},
        {"localhost:10.0", ""},
        {"host.example:0", ""},
        {":", ""},
        {":x", ""},
        {"", ""},
        {"/private/tmp/launch:0", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(LocalDisplaySocket(c.display), c.socket) << c.display;
}

}  // namespace
}  // namespace vektoria
