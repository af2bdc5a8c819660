/*
 * Checks the Dsp filter designs against closed-form magnitude responses, all at a 48 kHz sample
 * rate. Cases pairs each named filter factory with an analytic |H(f)| built on the bilinear
 * frequency W. MatchesAnalyticMagnitudes compares the two at fixed frequencies. Landmarks checks
 * plain numbers such as -3 dB points and shelf gains without those formulas. The Chebyshev test
 * sweeps passbands for ripple bounds. The stability tests feed a large grid of rates, orders and
 * values, including NaN, infinity, zero and negatives, and require every section to be finite and
 * stable. The last test checks that a cutoff above Nyquist is held just under it.
 */
#include "platform/dspfilters/Dsp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

// response takes frequency as a fraction of this rate, so every analytic formula assumes it.
constexpr double kRate = 48000.0;
constexpr double kPi = std::numbers::pi;

// Analog frequency that the bilinear transform maps onto f.
double W(double f)
{
    // At a quarter of the rate (12000 Hz) W is tan(π/4) = 1. Ratios such as W(f)/W(fc) are the
    // normalised analog frequency that the prototype formulas use.
    return std::tan(kPi * f / kRate);
}

double Chebyshev(int n, double x)
{
    // The magnitude formulas square T_n, so using |x| is harmless. The cos form holds inside [-1,
    // 1] and the cosh form outside it. For example, n = 2 and x = 0.5 give cos(2π/3) = -0.5 = 2x²
    // - 1.
    x = std::fabs(x);
    return x <= 1.0 ? std::cos(n * std::acos(x)) : std::cosh(n * std::acosh(x));
}

double Eps(double rippleDb)
{
    // The passband bottom 1/sqrt(1 + ε²) then sits at -rippleDb. For 3 dB, ε = sqrt(10^0.3 - 1) ≈
    // 0.998.
    return std::sqrt(std::pow(10.0, rippleDb / 10.0) - 1.0);
}

// Magnitude of a shelf whose normalised transition variable is x (|x| -> inf
// outside the shelf, 0 at its middle).
double ShelfMagnitude(int n, double gainDb, double x)
{
    // At x = 0 the magnitude is sqrt(g / (1/g)) = g, the full gain. At |x| = 1 it is sqrt((1 + g)
    // / (1 + 1/g)) = sqrt(g), half the dB.
    const double g = std::pow(10.0, gainDb / 20.0);
    const double x2n = std::pow(x * x, n);
    // When x^(2n) overflows, or x is infinite (as for a high shelf at 0 Hz), the point is far
    // outside the shelf and the magnitude is 1.
    if (!std::isfinite(x2n)) return 1.0;
    return std::sqrt((x2n + g) / (x2n + 1.0 / g));
}

template <class D>
std::unique_ptr<Dsp::Filter> Make(std::vector<double> values)
{
    // One channel in DirectFormI. Values fill the parameter slots in order, and any slots past
    // them are left as Params leaves them.
    auto f = std::make_unique<Dsp::FilterDesign<D, 1, Dsp::DirectFormI>>();
    Dsp::Params p;
    for (std::size_t i = 0; i < values.size(); ++i) p[static_cast<int>(i)] = values[i];
    f->setParams(p);
    return f;
}

struct ResponseCase {
    std::string name;
    std::function<std::unique_ptr<Dsp::Filter>()> make;
    std::function<double(double)> magnitude; // analytic |H| at f Hz
};

// Bessel low-pass from its reverse Bessel polynomial, scaled to -3 dB at 1.
double BesselMagnitude(int n, double omega)
{
    // Coefficients of the reverse Bessel polynomials for orders 1 to 4, constant term first; order
    // 2 is 3 + 3s + s². n must be 1 to 4.
    static const std::vector<std::vector<double>> poly = {{1, 1}, {3, 3, 1}, {15, 15, 6, 1}, {105, 105, 45, 10, 1}};
    const std::vector<double>& c = poly[static_cast<std::size_t>(n - 1)];
    auto raw = [&](double w) {
        // Sums k·(jw)^i term by term. Dividing c[0] by |B(jw)| makes the DC gain 1.
        std::complex<double> v = 0.0, jw(0.0, w), p = 1.0;
        for (double k : c) {
            v += k * p;
            p *= jw;
        }
        return c[0] / std::abs(v);
    };
    // Bisection on [0, 10] finds where the raw magnitude crosses sqrt(0.5). 200 halvings are far
    // more than double precision needs. This assumes the raw magnitude falls steadily with
    // frequency.
    double lo = 0.0, hi = 10.0;
    for (int i = 0; i < 200; ++i) {
        const double mid = 0.5 * (lo + hi);
        (raw(mid) > std::sqrt(0.5) ? lo : hi) = mid;
    }
    // Scaling by the crossing puts -3 dB at omega = 1, which is the cutoff the designs use.
    return raw(omega * 0.5 * (lo + hi));
}

double RbjBandwidthQ(double f0, double octaves)
{
    // This is the cookbook bandwidth-to-Q rule. Far below Nyquist sin(w0) ≈ w0, so one octave
    // gives 1 / (2·sinh(ln2 / 2)) ≈ 1.414.
    const double w0 = 2.0 * kPi * f0 / kRate;
    return 1.0 / (2.0 * std::sinh(0.5 * std::numbers::ln2 * octaves * w0 / std::sin(w0)));
}

std::vector<ResponseCase> Cases()
{
    using namespace Dsp;
    std::vector<ResponseCase> c;
    // Cookbook low-/high-pass: the bilinear image of 1/(s^2 + s/Q + 1).
    for (double q : {0.0625, 0.7071, 1.0, 4.0, 16.0}) {
        const double f0 = 1000.0;
        auto lp = [=](double f) {
            const double x = W(f) / W(f0);
            return 1.0 / std::sqrt(std::pow(1 - x * x, 2) + x * x / (q * q));
        };
        c.push_back({"RBJ LowPass Q" + std::to_string(q),
                     [=] {
                         return Make<RBJ::Design::LowPass>({kRate, f0, q});
                     },
                     lp});
        c.push_back({"RBJ HighPass Q" + std::to_string(q),
                     [=] {
                         return Make<RBJ::Design::HighPass>({kRate, f0, q});
                     },
                     [=](double f) { return f == 0.0 ? 0.0 : lp(kRate / kPi * std::atan(W(f0) * W(f0) / W(f))); }});
    }
    for (double oct : {0.0625, 1.0, 3.0}) {
        const double f0 = 3000.0;
        const double q = RbjBandwidthQ(f0, oct);
        auto bp = [=](double f) {
            // Peak gain Q (constant skirt): Q x / |1 - x^2 + j x/Q|.
            const double x = W(f) / W(f0);
            return x / std::sqrt(std::pow(1 - x * x, 2) + x * x / (q * q));
        };
        c.push_back({"RBJ BandPass 1 oct" + std::to_string(oct),
                     [=] {
                         return Make<RBJ::Design::BandPass1>({kRate, f0, oct});
                     },
                     bp});
        c.push_back({"RBJ BandStop oct" + std::to_string(oct),
                     [=] {
                         return Make<RBJ::Design::BandStop>({kRate, f0, oct});
                     },
                     [=](double f) {
                         const double x = W(f) / W(f0);
                         // |1 - x²| puts the notch's zero at x = 1, that is, exactly at f0.
                         return std::fabs(1 - x * x) / std::sqrt(std::pow(1 - x * x, 2) + x * x / (q * q));
                     }});
    }
    for (int n = 1; n <= 4; ++n) {
        const double fc = 2500.0;
        c.push_back({"Bessel LowPass " + std::to_string(n),
                     [=] {
                         // The order goes in as a double parameter. LowPass<4> allows up to four,
                         // which is why n stops at 4.
                         return Make<Bessel::Design::LowPass<4>>({kRate, double(n), fc});
                     },
                     [=](double f) { return BesselMagnitude(n, W(f) / W(fc)); }});
        c.push_back({"Bessel HighPass " + std::to_string(n),
                     [=] {
                         return Make<Bessel::Design::HighPass<4>>({kRate, double(n), fc});
                     },
                     [=](double f) { return f == 0.0 ? 0.0 : BesselMagnitude(n, W(fc) / W(f)); }});
        c.push_back({"Butterworth LowPass " + std::to_string(n),
                     [=] {
                         return Make<Butterworth::Design::LowPass<4>>({kRate, double(n), fc});
                     },
                     [=](double f) { return 1.0 / std::sqrt(1.0 + std::pow(W(f) / W(fc), 2 * n)); }});
        c.push_back({"Butterworth HighPass " + std::to_string(n),
                     [=] {
                         return Make<Butterworth::Design::HighPass<4>>({kRate, double(n), fc});
                     },
                     [=](double f) { return 1.0 / std::sqrt(1.0 + std::pow(W(fc) / W(f), 2 * n)); }});
        const double centre = 2000.0, width = 1500.0;
        // The edges 1250 and 2750 Hz are prewarped. omega is the low-pass-to-band transform: -1 at
        // w1, +1 at w2, and 0 where W(f)² = w1·w2, which is near but not exactly 2000 Hz.
        const double w1 = W(centre - width / 2), w2 = W(centre + width / 2);
        auto omega = [=](double f) { return (W(f) * W(f) - w1 * w2) / ((w2 - w1) * W(f)); };
        c.push_back({"Butterworth BandPass " + std::to_string(n),
                     [=] {
                         return Make<Butterworth::Design::BandPass<4>>({kRate, double(n), centre, width});
                     },
                     [=](double f) { return 1.0 / std::sqrt(1.0 + std::pow(omega(f), 2 * n)); }});
        c.push_back({"Butterworth BandStop " + std::to_string(n),
                     [=] {
                         return Make<Butterworth::Design::BandStop<4>>({kRate, double(n), centre, width});
                     },
                     [=](double f) { return 1.0 / std::sqrt(1.0 + std::pow(1.0 / omega(f), 2 * n)); }});
        // One cut and one boost, so both signs of gain are covered.
        for (double db : {-24.0, 12.0}) {
            const std::string tag = std::to_string(n) + " " + std::to_string(int(db));
            c.push_back({"Butterworth LowShelf " + tag,
                         [=] {
                             return Make<Butterworth::Design::LowShelf<4>>({kRate, double(n), 400.0, db});
                         },
                         [=](double f) { return ShelfMagnitude(n, db, W(f) / W(400.0)); }});
            c.push_back({"Butterworth HighShelf " + tag,
                         [=] {
                             return Make<Butterworth::Design::HighShelf<4>>({kRate, double(n), 4000.0, db});
                         },
                         [=](double f) { return ShelfMagnitude(n, db, W(4000.0) / W(f)); }});
            c.push_back({"Butterworth BandShelf " + tag,
                         [=] {
                             return Make<Butterworth::Design::BandShelf<4>>({kRate, double(n), centre, width, db});
                         },
                         [=](double f) { return ShelfMagnitude(n, db, omega(f)); }});
        }
        for (double ripple : {0.01, 1.0, 6.0005, 12.0}) {
            const std::string tag = std::to_string(n) + " " + std::to_string(ripple);
            const double e = Eps(ripple);
            c.push_back(
                {"Chebyshev LowPass " + tag,
                 [=] {
                     return Make<ChebyshevI::Design::LowPass<4>>({kRate, double(n), fc, ripple});
                 },
                 [=](double f) { return 1.0 / std::sqrt(1.0 + e * e * std::pow(Chebyshev(n, W(f) / W(fc)), 2)); }});
            c.push_back(
                {"Chebyshev HighPass " + tag,
                 [=] {
                     return Make<ChebyshevI::Design::HighPass<4>>({kRate, double(n), fc, ripple});
                 },
                 [=](double f) { return 1.0 / std::sqrt(1.0 + e * e * std::pow(Chebyshev(n, W(fc) / W(f)), 2)); }});
        }
    }
    return c;
}

TEST(DesignResponse, MatchesAnalyticMagnitudes)
{
    // The frequencies include DC, the band edges 1250 and 2750 Hz, the 2500 Hz cutoff and a point
    // 10 Hz below Nyquist.
    const double freqs[] = {0.0,    50.0,   400.0,  1000.0, 1250.0,  2000.0, 2500.0,
                            2750.0, 3000.0, 4000.0, 9000.0, 20000.0, 23990.0};
    for (const ResponseCase& rc : Cases()) {
        const auto filter = rc.make();
        for (double f : freqs) {
            const double got = std::abs(filter->response(f / kRate));
            const double want = rc.magnitude(f);
            // Tolerance is 1e-9 absolute for magnitudes up to 1 and relative above that, such as
            // the Q = 16 peak.
            EXPECT_NEAR(got, want, 1e-9 * std::max(1.0, want)) << rc.name << " at " << f << " Hz";
        }
    }
}

// Landmarks stated in plain numbers, independent of the formulas above.
TEST(DesignResponse, Landmarks)
{
    using namespace Dsp;
    // 1/sqrt(2) is the -3 dB magnitude.
    const double half = 1.0 / std::sqrt(2.0);
    auto mag = [](const std::unique_ptr<Filter>& f, double hz) { return std::abs(f->response(hz / kRate)); };
    for (int n = 1; n <= 4; ++n) {
        const double order = n;
        EXPECT_NEAR(mag(Make<Butterworth::Design::LowPass<4>>({kRate, order, 1000}), 1000), half, 1e-12);
        EXPECT_NEAR(mag(Make<Butterworth::Design::HighPass<4>>({kRate, order, 1000}), 1000), half, 1e-12);
        EXPECT_NEAR(mag(Make<Bessel::Design::LowPass<4>>({kRate, order, 1000}), 1000), half, 1e-12);
        EXPECT_NEAR(mag(Make<Bessel::Design::HighPass<4>>({kRate, order, 1000}), 1000), half, 1e-12);
        // Bessel low-pass must pass DC at exactly unity, and the high-pass must pass Nyquist at
        // exactly unity.
        EXPECT_NEAR(mag(Make<Bessel::Design::LowPass<4>>({kRate, order, 1000}), 0), 1.0, 1e-12);
        EXPECT_NEAR(mag(Make<Bessel::Design::HighPass<4>>({kRate, order, 1000}), 24000), 1.0, 1e-12);
        EXPECT_LT(mag(Make<Bessel::Design::LowPass<4>>({kRate, order, 1000}), 10000), half);
        // Band-pass and band-stop: -3 dB at both edges of 1000 ... 3000 Hz.
        for (double edge : {1000.0, 3000.0}) {
            // Centre 2000 Hz with width 2000 Hz puts the edges at 1000 and 3000 Hz in plain Hz.
            // Both the band-pass and the band-stop must be at -3 dB there.
            EXPECT_NEAR(mag(Make<Butterworth::Design::BandPass<4>>({kRate, order, 2000, 2000}), edge), half, 1e-12);
            EXPECT_NEAR(mag(Make<Butterworth::Design::BandStop<4>>({kRate, order, 2000, 2000}), edge), half, 1e-12);
        }
        // Shelves: the full gain at the far end, 0 dB at the other, half the
        // dB at the transition.
        const double g = std::pow(10.0, 9.0 / 20.0);
        EXPECT_NEAR(mag(Make<Butterworth::Design::LowShelf<4>>({kRate, order, 400, 9}), 0), g, 1e-12);
        // Nyquist checks use 1e-9 because the shelf only approaches 0 dB there.
        EXPECT_NEAR(mag(Make<Butterworth::Design::LowShelf<4>>({kRate, order, 400, 9}), 24000), 1.0, 1e-9);
        EXPECT_NEAR(mag(Make<Butterworth::Design::LowShelf<4>>({kRate, order, 400, 9}), 400), std::sqrt(g), 1e-12);
        EXPECT_NEAR(mag(Make<Butterworth::Design::HighShelf<4>>({kRate, order, 4000, 9}), 24000), g, 1e-9);
        EXPECT_NEAR(mag(Make<Butterworth::Design::HighShelf<4>>({kRate, order, 4000, 9}), 0), 1.0, 1e-12);
        EXPECT_NEAR(mag(Make<Butterworth::Design::BandShelf<4>>({kRate, order, 2000, 1500, 9}), 0), 1.0, 1e-12);
        EXPECT_NEAR(mag(Make<Butterworth::Design::BandShelf<4>>({kRate, order, 2000, 1500, 9}), 24000), 1.0, 1e-9);
    }
    // Cookbook: the low-pass has gain Q at f0, the band-pass peaks at Q.
    EXPECT_NEAR(mag(Make<RBJ::Design::LowPass>({kRate, 1000, 4.0}), 1000), 4.0, 1e-9);
    // With Q = 0.5 the high-pass gain at f0 is exactly 0.5.
    EXPECT_NEAR(mag(Make<RBJ::Design::HighPass>({kRate, 1000, 0.5}), 1000), 0.5, 1e-12);
    // The peak gain equals the Q derived from one octave, not the bandwidth value passed in.
    EXPECT_NEAR(mag(Make<RBJ::Design::BandPass1>({kRate, 1000, 1.0}), 1000), RbjBandwidthQ(1000, 1.0), 1e-12);
    EXPECT_NEAR(mag(Make<RBJ::Design::BandStop>({kRate, 1000, 1.0}), 1000), 0.0, 1e-12);
}

TEST(DesignResponse, ChebyshevRippleStaysWithinBounds)
{
    using namespace Dsp;
    for (int n = 1; n <= 4; ++n)
        for (double ripple : {0.001, 0.01, 3.0, 12.0}) {
            const auto lp = Make<ChebyshevI::Design::LowPass<4>>({kRate, double(n), 5000, ripple});
            const auto hp = Make<ChebyshevI::Design::HighPass<4>>({kRate, double(n), 5000, ripple});
            // The passband sweep includes f = 0, so lowest starts at 0 dB without hiding anything.
            double lowest = 0.0, highest = -1e9;
            for (int i = 0; i <= 500; ++i) {
                // 501 points cover the low-pass passband from 0 to 5000 Hz. The high-pass is swept
                // from 5000 Hz up to Nyquist.
                const double f = 5000.0 * i / 500.0;
                const double db = 20.0 * std::log10(std::abs(lp->response(f / kRate)));
                lowest = std::min(lowest, db);
                highest = std::max(highest, db);
                const double fh = 5000.0 + 19000.0 * i / 500.0;
                const double dbh = 20.0 * std::log10(std::abs(hp->response(fh / kRate)));
                EXPECT_GE(dbh, -ripple - 1e-9);
                EXPECT_LE(dbh, 1e-9);
            }
            EXPECT_GE(lowest, -ripple - 1e-9) << n << " " << ripple;
            EXPECT_LE(highest, 1e-9);
            // The deepest point must equal -ripple to 1e-6, not merely stay above it.
            EXPECT_NEAR(lowest, -ripple, 1e-6); // the ripple edge sits at the cutoff
            // Beyond the cutoff the response keeps falling.
            EXPECT_LT(std::abs(lp->response(6000 / kRate)), std::abs(lp->response(5001 / kRate)));
        }
}

// Both poles of every section strictly inside the unit circle.
bool Stable(const Dsp::Biquad& b)
{
    // z² + a1·z + a2 has both roots strictly inside the unit circle exactly when |a2| < 1 and |a1|
    // < 1 + a2. The test is symmetric in a1, so the sign convention of the denominator does not
    // matter. Poles on the circle fail.
    return std::isfinite(b.b0) && std::isfinite(b.b1) && std::isfinite(b.b2) && std::isfinite(b.a1) &&
           std::isfinite(b.a2) && std::fabs(b.a2) < 1.0 && std::fabs(b.a1) < 1.0 + b.a2;
}

template <class D>
void ExpectStableEverywhere(const char* name)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Rates include zero, a negative value and NaN.
    const double rates[] = {8000, 22050, 32000, 44100, 48000, 96000, 192000, 384000, 0, -1, nan};
    // Values include a negative, zero, a tiny positive, points at and above Nyquist for the lower
    // rates, 1e6, infinity and NaN.
    const double values[] = {-1, 0, 1e-9, 0.0625, 1, 10, 469.5, 1720, 16000, 22040, 1e6, inf, nan};
    // Orders include zero, a fraction, a value above the maximum and NaN.
    const double orders[] = {0, 1, 2, 3, 4, 4.5, 9, nan};
    Dsp::Biquad s[D::kMaxStages];
    for (double rate : rates)
        for (double order : orders)
            for (double a : values)
                for (double b : values)
                    for (double c : {0.001, 6.0, 12.0, -24.0, 24.0, nan}) {
                        Dsp::Params p;
                        for (int i = 0; i < D::kNumParams; ++i) {
                            // D::Id gives each slot's role. Gain and ripple share the c values,
                            // and any other role (Q, width, octaves) takes b. The grid holds
                            // 11·8·13·13·6 = 89232 designs per filter type.
                            switch (D::Id(i)) {
                            case Dsp::kParamSampleRate: p[i] = rate; break;
                            case Dsp::kParamOrder: p[i] = order; break;
                            case Dsp::kParamFrequency: p[i] = a; break;
                            case Dsp::kParamGain:
                            case Dsp::kParamRippleDb: p[i] = c; break;
                            default: p[i] = b; break;
                            }
                        }
                        const int n = D::Setup(p, s);
                        // Even nonsense input must yield between one and kMaxStages sections.
                        ASSERT_GE(n, 1);
                        ASSERT_LE(n, D::kMaxStages);
                        for (int k = 0; k < n; ++k)
                            ASSERT_TRUE(Stable(s[k])) << name << " rate " << rate << " order " << order << " a " << a
                                                      << " b " << b << " c " << c << " stage " << k;
                    }
}

TEST(DesignStability, FiniteAndStableForEveryValue)
{
    using namespace Dsp;
    ExpectStableEverywhere<RBJ::Design::LowPass>("RBJ LowPass");
    ExpectStableEverywhere<RBJ::Design::HighPass>("RBJ HighPass");
    ExpectStableEverywhere<RBJ::Design::BandPass1>("RBJ BandPass1");
    ExpectStableEverywhere<RBJ::Design::BandStop>("RBJ BandStop");
    ExpectStableEverywhere<Butterworth::Design::LowPass<4>>("BW LowPass");
    ExpectStableEverywhere<Butterworth::Design::HighPass<4>>("BW HighPass");
    ExpectStableEverywhere<Butterworth::Design::BandPass<4>>("BW BandPass");
    ExpectStableEverywhere<Butterworth::Design::BandStop<4>>("BW BandStop");
    ExpectStableEverywhere<Butterworth::Design::LowShelf<4>>("BW LowShelf");
    ExpectStableEverywhere<Butterworth::Design::HighShelf<4>>("BW HighShelf");
    ExpectStableEverywhere<Butterworth::Design::BandShelf<4>>("BW BandShelf");
    ExpectStableEverywhere<ChebyshevI::Design::LowPass<4>>("CH LowPass");
    ExpectStableEverywhere<ChebyshevI::Design::HighPass<4>>("CH HighPass");
    ExpectStableEverywhere<Bessel::Design::LowPass<4>>("Bessel LowPass");
    ExpectStableEverywhere<Bessel::Design::HighPass<4>>("Bessel HighPass");
}

TEST(DesignStability, CutoffAboveNyquistIsHeldBelowIt)
{
    // 22040 Hz at 32 kHz: the design lands just under Nyquist, not past it.
    Dsp::Biquad a[2], b[2];
    // 22040 Hz is far above the 16 kHz Nyquist of a 32 kHz rate. Order 4 gives two sections, and
    // their pole coefficients must equal those of a design at 0.4999 of the rate (15996.8 Hz).
    Dsp::ChebyshevI::DesignLowPass(32000, 4, 22040, 0.01, a);
    Dsp::ChebyshevI::DesignLowPass(32000, 4, 0.4999 * 32000, 0.01, b);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(a[k].a1, b[k].a1);
        EXPECT_EQ(a[k].a2, b[k].a2);
        EXPECT_TRUE(Stable(a[k]));
    }
}

} // namespace
