/*
 * Locates the demo scripts and model, and builds the demo database for tests.
 */
#include "demo_fixture.h"

#include "test_env.h"

std::string DemoFolder() {
    return KORVEL_DEMO_DIR;
}
std::string DemoModelPath() {
    return KORVEL_DEMO_MODEL;
}

void DemoDbTest::BuildDemo(int scale) {
    build_.scriptFolder = DemoFolder();
    build_.logFolder = MakeTestDir("demo-logs");
    build_.options.scale = scale;
    build_.options.lastDate = DemoTestDay;
    // The build takes its settings from build_, so the assignments above must come first.
    ASSERT_TRUE(BuildDemoDatabase(&build_)) << build_.error;
}
