#pragma once

#include "dsp/Pair.h"

namespace Morvane {

namespace FastSineDetail {

// sin(pi*t)/t as a Taylor series in t^2 up to degree 23; on |t| <= 0.5 its
// remainder lies below 2e-18. A template, so a pair of lanes rounds exactly
// as two scalar calls.
template <class T>
T SinPiPolynomial(T t)
{
    constexpr double c[] = {
        3.141592653589793,     -5.16771278004997,       2.5501640398773455,     -0.5992645293207921,
        0.08214588661112823,   -0.0073704309457143504,  0.00046630280576761255, -2.1915353447830217e-05,
        7.952054001475513e-07, -2.2948428997269873e-08, 5.392664662608129e-10,  -1.0518471716932065e-11,
    };
    const T t2 = t * t;
    T p = T{} + c[11];
    for (int k = 10; k >= 0; --k) p = p * t2 + c[k];
    return p * t;
}

} // namespace FastSineDetail

// sin(pi*t) for -1 <= t <= 1 within about an ulp of the library's sine, at a
// fraction of its cost: folded into -0.5 ... 0.5 first. Used where a sine
// runs per sample.
inline double SinPi(double t)
{
    if (t > 0.5)
        t = 1.0 - t;
    else if (t < -0.5)
        t = -1.0 - t;
    return FastSineDetail::SinPiPolynomial(t);
}

// Both lanes as SinPi.
inline Pair SinPi(Pair t)
{
    t = Select(t > 0.5, 1.0 - t, Select(t < -0.5, -1.0 - t, t));
    return FastSineDetail::SinPiPolynomial(t);
}

} // namespace Morvane
