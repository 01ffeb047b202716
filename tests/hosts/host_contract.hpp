#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/host.hpp"

// What the contract suite needs of a host besides the Host interface: a way to type keys as a
// person would and to ask it to stop, as closing the window does.
struct HostDriver {
    virtual ~HostDriver() = default;
    virtual Host& host() = 0;
    // The keys arrive at the host's next frame, in this order.
    virtual void type(const std::vector<std::string>& keys) = 0;
    // The next frame ends the run.
    virtual void requestStop() = 0;
    // The player gives the answer of the page waiting that has this label, by the host's own
    // means (a key, a controller's choice in the hints), in the frames to come.
    virtual void choose(const std::string& label) = 0;
    // The player writes this line, of the letters a controller writes, and ends it.
    virtual void writeLine(const std::string& line) = 0;
};

struct HostUnderTest {
    std::string Name;                                  // for the test's name
    std::function<std::unique_ptr<HostDriver>()> Make; // a fresh host and its driver
};

inline void PrintTo(const HostUnderTest& host, std::ostream* out) {
    *out << host.Name;
}

// Every host passes the same suite; a host adds itself with
//   INSTANTIATE_TEST_SUITE_P(Name, HostContract, ::testing::Values(HostUnderTest{...}),
//                            hostName);
struct HostContract : ::testing::TestWithParam<HostUnderTest> {
    std::unique_ptr<HostDriver> driver = GetParam().Make();
};

inline std::string hostName(const ::testing::TestParamInfo<HostUnderTest>& info) {
    return info.param.Name;
}
