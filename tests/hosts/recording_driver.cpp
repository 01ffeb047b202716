#include "hosts/headless/headless_host.hpp"
#include "hosts/host_contract.hpp"
#include "hosts/replay/recording_host.hpp"

namespace {

// The recording host keeps the contract of the host it wraps.
struct RecordingDriver : HostDriver {
    HeadlessHost Inner;
    RecordingHost Host{Inner};
    double Now = 0;
    RecordingDriver() {
        Inner.OnFrame = [this](HeadlessHost&, const Screen&, std::deque<std::string>&,
                               double gameSeconds) { Now = gameSeconds; };
    }
    ::Host& host() override { return Host; }
    void type(const std::vector<std::string>& keys) override {
        for (const std::string& key : keys)
            Inner.send(Now, key);
    }
    void requestStop() override { Inner.StopAt = Now; }
};

INSTANTIATE_TEST_SUITE_P(Recording, HostContract,
                         ::testing::Values(HostUnderTest{
                             "RecordingHeadless",
                             [] { return std::make_unique<RecordingDriver>(); }}),
                         hostName);

} // namespace
