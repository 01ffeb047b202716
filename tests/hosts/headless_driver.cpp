/*
 * Registers the headless driver with the host contract suite, a fresh driver for each test.
 */
#include "hosts/headless_driver.hpp"

namespace {

INSTANTIATE_TEST_SUITE_P(Headless, HostContract,
                         ::testing::Values(HostUnderTest{
                             "Headless", [] { return std::make_unique<HeadlessDriver>(); }}),
                         hostName);

} // namespace
