#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <memory>
#if __has_include(<QApplication>)
#include <QApplication>
#endif

// The test process's one Qt application, as a program has one: made at its
// first use and kept until the tests end, so that every suite of a test
// program runs on the same application (a later one of the same process was
// seen never to run a widget's animation).
namespace kalvero::test {

namespace application {

// The application ends when the tests end, before the program's statics go,
// since Qt's own statics must still exist when it is destroyed.
class Ending : public ::testing::Environment {
  public:
    static std::unique_ptr<QCoreApplication>& instance() {
        static std::unique_ptr<QCoreApplication> app;
        return app;
    }
    void TearDown() override { instance().reset(); }
};

template <class App>
App& make() {
    static int argc = 1;
    static char name[] = "kalvero-test";
    static char* argv[] = {name, nullptr};
    auto app = std::make_unique<App>(argc, argv);
    App& made = *app;
    Ending::instance() = std::move(app);
    ::testing::AddGlobalTestEnvironment(std::make_unique<Ending>().release());
    return made;
}

}  // namespace application

// For tests without windows: the application there is, or a new core one.
inline QCoreApplication& coreApplication() {
    if (QCoreApplication* app = QCoreApplication::instance()) {
        return *app;
    }
    return application::make<QCoreApplication>();
}

#if __has_include(<QApplication>)
// For tests with windows (offscreen): the application with widgets.
inline QApplication& uiApplication() {
    if (QCoreApplication::instance() == nullptr) {
        return application::make<QApplication>();
    }
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (app == nullptr) {
        qFatal("a suite without windows made the test's application first");
    }
    return *app;
}
#endif

}  // namespace kalvero::test
