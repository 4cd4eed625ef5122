#pragma once
#include "ivra/utility.h"

namespace hox {

// The product as the factory creates it; all behaviour is Utility's.
class Ivra final : public Utility {
public:
    using Utility::Utility;
};

} // namespace hox
