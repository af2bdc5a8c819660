#pragma once

namespace Morvane {

// sin(pi*t) for -1 <= t <= 1 within about an ulp of the library's sine, at a
// fraction of its cost: folded into -0.5 ... 0.5 and summed as the Taylor
// series up to degree 23, whose remainder there is below 2e-18. Used where a
// sine runs per sample (shaper bump, soft clip).
inline double SinPi(double t)
{
    if (t > 0.5)
        t = 1.0 - t;
    else if (t < -0.5)
        t = -1.0 - t;
    constexpr double c[] = {
        3.141592653589793,      -5.16771278004997,       2.5501640398773455,
        -0.5992645293207921,    0.08214588661112823,     -0.0073704309457143504,
        0.00046630280576761255, -2.1915353447830217e-05, 7.952054001475513e-07,
        -2.2948428997269873e-08, 5.392664662608129e-10,  -1.0518471716932065e-11,
    };
    const double t2 = t * t;
    double p = c[11];
    for (int k = 10; k >= 0; --k) p = p * t2 + c[k];
    return p * t;
}

} // namespace Morvane
