#include "around/replay/recording_host.hpp"
#include "hosts/headless_driver.hpp"

namespace {

// The recording host keeps the contract of the host it wraps.
struct RecordingDriver : HeadlessDriver {
    RecordingHost Recorder{Host};
    ::Host& host() override { return Recorder; }
};

INSTANTIATE_TEST_SUITE_P(Recording, HostContract,
                         ::testing::Values(HostUnderTest{
                             "RecordingHeadless",
                             [] { return std::make_unique<RecordingDriver>(); }}),
                         hostName);

} // namespace
