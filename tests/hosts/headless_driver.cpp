#include "hosts/headless/headless_host.hpp"
#include "hosts/host_contract.hpp"

namespace {

struct HeadlessDriver : HostDriver {
    HeadlessHost Host;
    double Now = 0; // game time of the last frame seen
    HeadlessDriver() {
        Host.OnFrame = [this](HeadlessHost&, const Screen&, std::deque<std::string>&,
                              double gameSeconds) { Now = gameSeconds; };
    }
    ::Host& host() override { return Host; }
    void type(const std::vector<std::string>& keys) override {
        for (const std::string& key : keys)
            Host.send(Now, key);
    }
    void requestStop() override { Host.StopAt = Now; }
};

INSTANTIATE_TEST_SUITE_P(Headless, HostContract,
                         ::testing::Values(HostUnderTest{
                             "Headless", [] { return std::make_unique<HeadlessDriver>(); }}),
                         hostName);

} // namespace
