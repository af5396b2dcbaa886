// Turns the driver's raw query answers into the status fields of an answer.
#pragma once

#include "engine/engine.hpp"

namespace narvel {

// `queries` as driver.status() answered them; `timer_interval` the host's.
json shape_status(const std::vector<QueryResult>& queries, long long timer_interval);

} // namespace narvel
