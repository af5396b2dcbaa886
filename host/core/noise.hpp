// Gradient noise in one to four dimensions: smooth, repeatable values in
// about [-1, 1], 0 at every whole-numbered point.
#pragma once

namespace narvel {

double gradient_noise(const double* point, int dims);

} // namespace narvel
