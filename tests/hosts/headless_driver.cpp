#include "hosts/headless/headless_host.hpp"
#include "hosts/host_contract.hpp"

namespace {

struct HeadlessDriver : HostDriver {
    HeadlessHost Host;
    double Now = 0;     // game time of the last frame seen
    std::string Chosen; // the label to choose at the next frame
    HeadlessDriver() {
        Host.OnFrame = [this](HeadlessHost& host, const Screen&, std::deque<std::string>& keys,
                              double gameSeconds) {
            Now = gameSeconds;
            for (const PageAnswer& answer : host.Waiting.Answers)
                if (answer.Label == Chosen)
                    keys.push_back(answer.Key);
            Chosen.clear();
        };
    }
    ::Host& host() override { return Host; }
    void type(const std::vector<std::string>& keys) override {
        for (const std::string& key : keys)
            Host.send(Now, key);
    }
    void requestStop() override { Host.StopAt = Now; }
    void choose(const std::string& label) override { Chosen = label; }
    void writeLine(const std::string& line) override {
        Host.type(Now, line, 0);
        Host.send(Now, "\r");
    }
};

INSTANTIATE_TEST_SUITE_P(Headless, HostContract,
                         ::testing::Values(HostUnderTest{
                             "Headless", [] { return std::make_unique<HeadlessDriver>(); }}),
                         hostName);

} // namespace
