// Splits a loop over rows across threads. Each row is computed by exactly one
// call, so the result does not depend on how many threads run or in what order.
#pragma once

#include <functional>

namespace assetgen::pictures {

void ParallelRows(int rows, const std::function<void(int row)>& body);

}  // namespace assetgen::pictures
