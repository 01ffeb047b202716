#pragma once
// The descriptors the relay may open, and the connections they leave room for.
#include <cstddef>

namespace relay {

struct Descriptors {
    std::size_t Limit = 0; // the soft limit, raised as far as the hard one lets
    std::size_t Open = 0;  // open already: the standard streams and the like
};

// Raises the soft limit of open descriptors to the hard limit (or the system's most for one
// process, when the hard limit is unlimited); what it is then.
Descriptors raiseDescriptorLimit();
// At most `wanted`, and as many as the descriptors leave after the relay's own and a few spare.
std::size_t connectionCap(std::size_t wanted, const Descriptors& descriptors);

} // namespace relay
