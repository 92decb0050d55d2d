#include "textures.h"

#include "easing.h"
#include "noise.h"
#include "sdf.h"

#include <tbb/parallel_for.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace textures {

namespace {

struct Colour
{
    double r, g, b;
};

Colour mix(const Colour &a, const Colour &b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Colour scaled(const Colour &c, double f)
{
    return {c.r * f, c.g * f, c.b * f};
}

double clamp01(double x)
{
    return std::clamp(x, 0.0, 1.0);
}

using easing::smoothstep;

// Renders a size x size image from a colour function of tile coordinates
// u, v in 0..1 (pixel centres), 8-bit RGB without alpha.
QImage render(int size, const std::function<Colour(double, double)> &shade)
{
    QImage image(size, size, QImage::Format_RGB32);
    uchar *const bits = image.bits(); // detach once, before the rows are shared out
    const qsizetype stride = image.bytesPerLine();
    tbb::parallel_for(0, size, [&](int y) {
        auto *line = reinterpret_cast<QRgb *>(bits + y * stride);
        for (int x = 0; x < size; ++x) {
            const Colour c = shade((x + 0.5) / size, (y + 0.5) / size);
            line[x] = qRgb(int(std::lround(255.0 * clamp01(c.r))), int(std::lround(255.0 * clamp01(c.g))),
                           int(std::lround(255.0 * clamp01(c.b))));
        }
    });
    return image;
}

// Distance in texels from (u, v) to the curve v = curve(u) over [u0, u1],
// measured along v, which is close enough for gently sloping lines.
double lineDistance(double u, double v, double u0, double u1, const std::function<double(double)> &curve, int size)
{
    if (u < u0 || u > u1)
        return 1e9;
    return std::abs(v - curve(u)) * size;
}

// Clean, aged ivory bone: a faint, slow change of tone, fine sparse pores
// and thin wandering sutures across the vault. The skull's program maps u
// to the angle about the vertical axis and v to the elevation seen from the
// model's foot, a quarter turn over 0..0.25, so the sutures are drawn along
// the lines where the cranial bones meet.
QImage bone()
{
    constexpr int size = 512;
    return render(size, [](double u, double v) {
        const double tone = noise::tiledFbm(u, v, 3, 3, 4, 11);
        // On the vault's sides a texel is about twice as tall as it is
        // wide, so the fine detail is twice as fine along v to look round.
        const double fine = noise::tiledFbm(u, v, 16, 32, 3, 12);
        const double pore = noise::tiled(u, v, 192, 384, 13);
        const Colour light{0.94, 0.90, 0.80};
        const Colour aged{0.84, 0.77, 0.62};
        Colour c = mix(light, aged, clamp01(0.35 + 0.22 * tone + 0.06 * fine));
        c = scaled(c, 1.0 - 0.10 * smoothstep(0.55, 0.8, pore));

        // Elevation in quarter turns (1 at the top) and the turn about z, 0
        // facing +x, -0.25 the face and +0.25 the back of the head.
        const double up = v * 4.0;
        const double turn = u - 0.5;
        // The lines' heights are for the skull as it stands, shrunk about
        // its crown, on its base.
        // A slow wander plus an interlocking zigzag whose spacing and reach
        // change along the line, as a real suture's do: an even one reads as
        // stitches.
        const double phase = 90.0 * u + 2.5 * noise::tiled(u, 0.5, 24, 1, 15);
        const double reach = 0.0025 * (0.75 + 0.6 * noise::tiled(u, 0.5, 40, 1, 16));
        const double jitter = 0.004 * noise::tiled(u, v, 128, 32, 14) + reach * std::sin(2.0 * M_PI * phase)
            + 0.0008 * noise::tiled(u, v, 384, 16, 17);
        const auto wave = [](double x) { return std::cos(2.0 * M_PI * x); };
        // Coronal: across the top just in front of the crown, towards the
        // temples; it stops high, since lower down the same directions also
        // look into the eye sockets.
        const double coronal = up < 0.817 ? 1e9
                                        : lineDistance(turn, up + 4.0 * jitter, -0.375, -0.125,
                                                       [&](double x) { return 0.658 + 0.277 * wave(2.0 * (x + 0.25)); },
                                                       size / 4);
        // Lambdoid: behind the crown, down to the mastoids.
        const double lambdoid = lineDistance(turn, up + 4.0 * jitter, 0.125, 0.375,
                                             [&](double x) { return 0.59 + 0.158 * wave(2.0 * (x - 0.25)); }, size / 4);
        // Sagittal: along the midline from the coronal to the lambdoid.
        const double sagittalFront = up > 0.935 ? std::abs(turn + 0.25 + jitter) * size : 1e9;
        const double sagittalBack = up > 0.748 ? std::abs(turn - 0.25 + jitter) * size : 1e9;
        const double suture = std::min({coronal, lambdoid, sagittalFront, sagittalBack});
        c = scaled(c, 1.0 - 0.22 * (1.0 - smoothstep(0.4, 1.4, suture)));

        // The display base's sides and round, below its top's outer edge as
        // seen from the foot, are dark polished stone: no bone lies in those
        // directions, and the blend ends a texel short of the chin's. The
        // edge is the top of the round, in the fitted award's units: its
        // half widths across, to the front and to the back, and its height.
        const double across = std::abs(std::cos(2.0 * M_PI * u)) / 8.824;
        const double along = -std::sin(2.0 * M_PI * u);
        const double outline = 1.0 / std::max(across, along < 0.0 ? -along / 14.526 : along / 13.002);
        const double edge = std::atan2(2.936, outline) / (2.0 * M_PI);
        // Rows just below the texture's bottom wrap round to its top.
        const double elevation = v > 0.5 ? v - 1.0 : v;
        const double ivory = smoothstep(edge - 0.75 / size, edge + 1.25 / size, elevation);
        if (ivory >= 1.0)
            return c;
        // Faint clouding only: the sides span a few texels in height, where
        // veins or flecks break up into specks. A mid-dark grey-brown, so
        // the lit front reads against the black background.
        const double cloud = noise::tiledFbm(u, v, 24, 24, 4, 18) + 0.4 * noise::tiledFbm(u, v, 12, 12, 3, 19);
        Colour stone = mix({0.25, 0.22, 0.19}, {0.35, 0.31, 0.27}, clamp01(0.5 + 0.3 * cloud));
        // The brass name plate on the front face, below the skull's
        // directions: where the line of sight meets the plate's front, 15.341
        // out, its place on the plate, half widths 6.575 by 0.721 about a
        // centre 1.3 up, in the fitted award's units as the edge above.
        if (along < -0.5 && elevation > 0.0 && elevation < 0.125) {
            const double distance = 15.341 / -along;
            const double x = -distance * std::cos(2.0 * M_PI * u);
            const double z = distance * std::tan(2.0 * M_PI * elevation) - 1.3;
            const double texel = 2.0 * M_PI * distance / size;
            const double inside = -sdf::roundRect(x, z, 6.575, 0.721, 0.5) / texel;
            // The blend lies just inside the edge, as filtering spreads it
            // by half a texel each way, and brass on the stone reads as a glow.
            const double plate = smoothstep(0.0, 1.0, inside);
            // Polished: a light band high on the field, as from a lamp
            // above, darker below, inside a paler frame.
            const double height = (z + 0.721) / 1.442;
            Colour brass = mix({0.62, 0.45, 0.17}, {0.92, 0.76, 0.40}, smoothstep(0.1, 0.75, height));
            brass = mix({0.96, 0.84, 0.52}, brass, smoothstep(1.4, 2.4, inside));
            stone = mix(stone, brass, plate);
        }
        return mix(stone, c, ivory);
    });
}

// Polished dark stone for the Mtv base: smoky grey-blue clouding with
// fine pale veins running diagonally and a few faint crossing threads. The
// base maps one tile over half its girth and its whole height, so every
// feature is drawn about five times narrower along u than along v to come
// out round on the faces.
QImage carbon()
{
    return render(512, [](double u, double v) {
        const double cloud = noise::tiledFbm(u, v, 10, 2, 5, 21);
        const double drift = noise::tiledFbm(u, v, 15, 3, 5, 22);
        const double fine = noise::tiledFbm(u, v, 40, 8, 3, 23);
        const double veinField = std::sin(2.0 * M_PI * (4.0 * u + v) + 3.0 * drift);
        const double vein = std::pow(1.0 - std::abs(veinField), 28.0);
        const double thread = std::pow(1.0 - std::abs(std::sin(2.0 * M_PI * (6.0 * u - 2.0 * v) + 4.0 * fine)), 60.0);
        const Colour deep{0.07, 0.075, 0.09};
        const Colour smoke{0.20, 0.21, 0.24};
        const Colour veinColour{0.62, 0.62, 0.64};
        Colour c = mix(deep, smoke, clamp01(0.45 + 0.55 * cloud + 0.1 * fine));
        c = mix(c, veinColour, clamp01(0.7 * vein * (0.6 + 0.4 * cloud) + 0.3 * thread));
        return c;
    });
}

// Marble: veins where a turbulent stripe field crosses zero.
Colour marble(double u, double v, const Colour &base, const Colour &shade, const Colour &vein, std::uint32_t seed)
{
    const double turbulence = noise::tiledFbm(u, v, 3, 3, 6, seed);
    const double stripes = std::sin(2.0 * M_PI * (2.0 * u + 1.0 * v) + 4.0 * turbulence);
    const double fine = noise::tiledFbm(u, v, 8, 8, 4, seed + 7);
    const double veins = std::pow(1.0 - std::abs(stripes), 12.0);
    const double thin = std::pow(1.0 - std::abs(std::sin(2.0 * M_PI * (3.0 * v - u) + 5.0 * fine)), 40.0);
    Colour c = mix(base, shade, clamp01(0.5 + 0.45 * noise::tiledFbm(u, v, 4, 4, 5, seed + 3)));
    c = mix(c, vein, clamp01(0.85 * veins + 0.5 * thin));
    return c;
}

// Cream marble with grey-gold veins for the globe's pedestal.
QImage globe()
{
    return render(512, [](double u, double v) {
        return marble(u, v, {0.93, 0.90, 0.84}, {0.80, 0.76, 0.68}, {0.45, 0.40, 0.30}, 31);
    });
}

// Black marble with pale veins for the gramophone's base. The base's flat
// top samples only the texture's last rows, round the axis, so veins there
// would show as bright rays from under the cabinet: those rows stay plain.
QImage grammy()
{
    return render(512, [](double u, double v) {
        const Colour plain{0.05, 0.05, 0.06};
        const Colour stone = marble(u, v, plain, {0.13, 0.12, 0.12}, {0.78, 0.74, 0.66}, 41);
        return mix(stone, plain, smoothstep(0.95, 0.985, v));
    });
}

// Crushed red velvet: deep red with soft pile highlights and a fine nap.
QImage red()
{
    return render(512, [](double u, double v) {
        const double crush = noise::tiledFbm(u, v, 5, 5, 5, 51);
        const double nap = noise::tiled(u, v, 128, 128, 52);
        const double pile = std::pow(clamp01(0.5 + 0.6 * crush), 2.0);
        return Colour{0.30 + 0.45 * pile + 0.04 * nap, 0.02 + 0.05 * pile, 0.04 + 0.07 * pile};
    });
}

// Polished malachite for the World cup's two bands: broad, wavy concentric
// bands of light and dark green that bunch and swirl, with only faint fine
// banding, so the stone reads polished rather than grainy.
QImage malachite()
{
    return render(512, [](double u, double v) {
        const double warp = noise::tiledFbm(u, v, 2, 2, 3, 61);
        const double swirl = noise::tiledFbm(u, v, 4, 3, 3, 63);
        const double rings = 7.0 * v + 1.1 * warp + 0.5 * std::sin(2.0 * M_PI * (2.0 * u + 0.5 * swirl));
        const double phase = rings - std::floor(rings);
        const double band = smoothstep(0.2, 0.45, phase) * (1.0 - smoothstep(0.75, 0.95, phase));
        const double fine = 0.5 + 0.5 * std::sin(2.0 * M_PI * 5.0 * rings);
        const Colour dark{0.02, 0.32, 0.16};
        const Colour light{0.30, 0.88, 0.52};
        return mix(dark, light, clamp01(0.8 * band + 0.1 * fine + 0.04 * noise::tiled(u, v, 6, 48, 62)));
    });
}

// Light, warm polished wood such as satin walnut: growth rings across v
// that wander and bunch like a board's figure, a soft honey latewood edge
// and a pale earlywood fade, fine fibre streaks and pores along u, and slow
// colour variation. It is bright, since the plinth shows it at half
// strength under the environment.
QImage wood()
{
    return render(225, [](double u, double v) {
        const double warp = noise::tiledFbm(u, v, 1, 1, 3, 71);
        const double figure = 0.25 * std::sin(2.0 * M_PI * (u + 0.2 * warp)) * noise::tiledFbm(u, v, 1, 2, 2, 75);
        const double rings = 11.0 * v + 0.55 * warp + figure + 0.03 * noise::tiled(u, v, 9, 9, 74);
        const double phase = rings - std::floor(rings);
        const double late = smoothstep(0.45, 0.88, phase) * (1.0 - smoothstep(0.9, 0.99, phase))
            * (0.75 + 0.25 * std::sin(2.0 * M_PI * 5.0 * phase));
        const double fibre = noise::tiledFbm(u, v, 3, 75, 3, 72);
        const double pore = noise::tiled(u, v, 25, 225, 76);
        const double tone = noise::tiledFbm(u, v, 3, 3, 3, 73);
        const Colour early{1.0, 0.80, 0.52};
        const Colour dark{0.74, 0.46, 0.22};
        Colour c = mix(early, dark, clamp01(0.62 * late + 0.12 * fibre + 0.12 * tone));
        c = scaled(c, 1.0 - 0.14 * smoothstep(0.35, 0.75, pore) - 0.05 * fibre);
        return c;
    });
}

} // namespace

std::vector<std::pair<QString, QImage>> makeAll()
{
    return {{QStringLiteral("bone"), bone()},     {QStringLiteral("carbon"), carbon()},
            {QStringLiteral("globe"), globe()},   {QStringLiteral("grammy"), grammy()},
            {QStringLiteral("red"), red()},       {QStringLiteral("steel"), malachite()},
            {QStringLiteral("wood"), wood()}};
}

} // namespace textures
