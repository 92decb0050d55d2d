#ifndef EASING_H
#define EASING_H

#include <algorithm>

namespace easing {

// 0 below a, 1 above b, and a smooth cubic step between, flat at both ends.
inline double smoothstep(double a, double b, double x)
{
    const double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

} // namespace easing

#endif
