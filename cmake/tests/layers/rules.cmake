# A small tree for the layer checker's own test: low <- high <- app (app_main.cpp in high/), and testing,
# which only tests may use.
set(KORVEL_LAYERS "low;high;app;testing")
set(KORVEL_TEST_LAYERS "testing")
set(KORVEL_LAYER_low_DIR "${ROOT}/low")
set(KORVEL_LAYER_low_USES "")
set(KORVEL_LAYER_high_DIR "${ROOT}/high")
set(KORVEL_LAYER_high_USES "low")
set(KORVEL_LAYER_app_DIR "${ROOT}/high")
set(KORVEL_LAYER_app_USES "high;testing")
set(KORVEL_LAYER_app_FILES "app_main.cpp")
set(KORVEL_LAYER_testing_DIR "${ROOT}/testing")
set(KORVEL_LAYER_testing_USES "low")
