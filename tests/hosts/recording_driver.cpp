#include "hosts/headless/headless_host.hpp"
#include "hosts/host_contract.hpp"
#include "hosts/replay/recording_host.hpp"

namespace {

// The recording host keeps the contract of the host it wraps.
struct RecordingDriver : HostDriver {
    HeadlessHost Inner;
    RecordingHost Host{Inner};
    double Now = 0;
    std::string Chosen; // the label to choose at the next frame
    RecordingDriver() {
        Inner.OnFrame = [this](HeadlessHost& inner, const Screen&, std::deque<std::string>& keys,
                               double gameSeconds) {
            Now = gameSeconds;
            for (const PageAnswer& answer : inner.Waiting.Answers)
                if (answer.Label == Chosen)
                    keys.push_back(answer.Key);
            Chosen.clear();
        };
    }
    ::Host& host() override { return Host; }
    void type(const std::vector<std::string>& keys) override {
        for (const std::string& key : keys)
            Inner.send(Now, key);
    }
    void requestStop() override { Inner.StopAt = Now; }
    void choose(const std::string& label) override { Chosen = label; }
    void writeLine(const std::string& line) override {
        Inner.type(Now, line, 0);
        Inner.send(Now, "\r");
    }
};

INSTANTIATE_TEST_SUITE_P(Recording, HostContract,
                         ::testing::Values(HostUnderTest{
                             "RecordingHeadless",
                             [] { return std::make_unique<RecordingDriver>(); }}),
                         hostName);

} // namespace
