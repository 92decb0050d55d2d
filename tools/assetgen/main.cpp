// trophex_assetgen <output directory> [item ...]
// Writes the asset bundle's models, mesh buffer files, textures and cube-map
// image. Items (award model names, "textures", "cubemap") restrict the run.
// The awards made are the build's list, TROPHEX_AWARDS.
#include "cubemap.h"
#include "meshcheck.h"
#include "meshfiles.h"
#include "models.h"
#include "textures.h"

#include <QDir>
#include <QImage>

#include <tbb/parallel_for.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Award
{
    const char *name;
    meshkit::Mesh (*make)();
    meshkit::Box box;
};

// The models the generator can make, by award name, with the bounding boxes
// the visuals' tilt and scale and the fragment stages' region thresholds are
// set for.
const Award knownModels[] = {
    {"champion", models::champion, {{-0.43, 0.001, -0.507}, {0.417, 1.41, 0.128}}},
    {"emmy", models::emmy, {{-64.038, -71.649, 0.0}, {64.038, 64.038, 278.416}}},
    {"globe", models::globe, {{-4.545, -4.545, -13.288}, {4.545, 4.545, 14.001}}},
    {"grammy", models::grammy, {{-62.071, -62.071, 0.0}, {62.071, 62.071, 181.559}}},
    {"mtv", models::mtv, {{-15.661, -114.137, -7.857}, {113.262, 67.354, 296.174}}},
    {"laurel", models::laurel, {{-26.686, -26.686, 0.0}, {26.686, 26.686, 150.0}}},
    {"skull", models::skull, {{-9.92, -15.488, 0.05}, {9.92, 13.964, 27.576}}},
    {"world", models::world, {{-52.067, -54.847, 0.684}, {45.211, 43.859, 247.644}}},
};

// The awards of the build (cmake/awards.cmake), in index order; names the
// generator has no model for go to `unknown`.
std::vector<const Award *> buildAwards(std::string &unknown)
{
    std::vector<const Award *> awards;
    const std::string list = TROPHEX_AWARDS;
    for (std::size_t start = 0; start <= list.size();) {
        const std::size_t end = std::min(list.find(',', start), list.size());
        const std::string name = list.substr(start, end - start);
        const auto found = std::find_if(std::begin(knownModels), std::end(knownModels),
                                        [&name](const Award &model) { return name == model.name; });
        if (found == std::end(knownModels))
            unknown += name + " ";
        else
            awards.push_back(&*found);
        start = end + 1;
    }
    return awards;
}

// Edges whose faces meet at more than this stay sharp; gentler bends, such
// as those between neighbouring facets of a curved surface, are smoothed.
constexpr double creaseDegrees = 40.0;

double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

bool wanted(const std::vector<std::string> &items, const std::string &item)
{
    return items.empty() || std::find(items.begin(), items.end(), item) != items.end();
}

bool fitsBox(const meshkit::Box &actual, const meshkit::Box &target)
{
    const double lo[3] = {actual.min.x - target.min.x, actual.min.y - target.min.y, actual.min.z - target.min.z};
    const double hi[3] = {actual.max.x - target.max.x, actual.max.y - target.max.y, actual.max.z - target.max.z};
    const double extent[3] = {target.max.x - target.min.x, target.max.y - target.min.y, target.max.z - target.min.z};
    for (int a = 0; a < 3; ++a)
        if (std::abs(lo[a]) > 0.01 * extent[a] || std::abs(hi[a]) > 0.01 * extent[a])
            return false;
    return true;
}

// Makes, checks and writes one award's files; its report line or fault goes to log.
bool makeModel(const Award &award, const QString &directory, std::string &log)
{
    const auto start = std::chrono::steady_clock::now();
    meshkit::Mesh mesh = award.make();
    meshkit::fitToBox(mesh, award.box);
    const meshkit::Box box = meshkit::bounds(mesh);
    const std::string fault = meshkit::checkMesh(mesh);
    if (!fault.empty()) {
        log = std::string("trophex_assetgen: ") + award.name + ": " + fault + "\n";
        return false;
    }
    if (!fitsBox(box, award.box)) {
        log = std::string("trophex_assetgen: ") + award.name + ": bounding box off by more than 1 %\n";
        return false;
    }
    const std::string base = QDir(directory).filePath(QStringLiteral("model/%1").arg(award.name)).toStdString();
    const bool written = meshkit::writeFile(base + ".stl", meshkit::stlBytes(mesh, std::string("Trophex model ") + award.name))
        && meshkit::writeFile(base + ".buf", meshkit::normalBytes(mesh, creaseDegrees));
    char line[200];
    std::snprintf(line, sizeof line, "%-9s %8zu triangles  x %.3f..%.3f  y %.3f..%.3f  z %.3f..%.3f  %.1f s\n",
                  award.name, mesh.triangles.size(), box.min.x, box.max.x, box.min.y, box.max.y, box.min.z, box.max.z,
                  seconds(start));
    log = written ? line : std::string("trophex_assetgen: cannot write ") + base + "\n";
    return written;
}

bool saveImage(const QImage &image, const QString &path)
{
    if (image.save(path, "PNG"))
        return true;
    std::fprintf(stderr, "trophex_assetgen: cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: trophex_assetgen <output directory> [item ...]\n");
        return 2;
    }
    const QString directory = QString::fromLocal8Bit(argv[1]);
    const std::vector<std::string> items(argv + 2, argv + argc);
    for (const char *folder : {"model", "texture", "cubemap"})
        if (!QDir().mkpath(QDir(directory).filePath(QString::fromLatin1(folder)))) {
            std::fprintf(stderr, "trophex_assetgen: cannot create %s/%s\n", argv[1], folder);
            return 1;
        }

    std::string unknown;
    const std::vector<const Award *> awards = buildAwards(unknown);
    if (!unknown.empty()) {
        std::fprintf(stderr, "trophex_assetgen: no model for %s\n", unknown.c_str());
        return 1;
    }

    // Awards are independent, so they are made side by side; each model's
    // result depends only on its own fixed inputs.
    const std::size_t awardCount = awards.size();
    std::vector<std::string> logs(awardCount);
    std::vector<char> made(awardCount, 1);
    tbb::parallel_for(std::size_t(0), awardCount, [&](std::size_t i) {
        if (wanted(items, awards[i]->name))
            made[i] = makeModel(*awards[i], directory, logs[i]);
    }, tbb::simple_partitioner());
    bool ok = true;
    for (std::size_t i = 0; i < awardCount; ++i) {
        std::fputs(logs[i].c_str(), made[i] ? stdout : stderr);
        ok = ok && made[i];
    }
    if (wanted(items, "textures")) {
        const auto start = std::chrono::steady_clock::now();
        for (const auto &[name, image] : textures::makeAll())
            ok = saveImage(image, QDir(directory).filePath(QStringLiteral("texture/%1.png").arg(name))) && ok;
        std::printf("textures  %.1f s\n", seconds(start));
    }
    if (wanted(items, "cubemap")) {
        const auto start = std::chrono::steady_clock::now();
        ok = saveImage(cubemap::make(), QDir(directory).filePath(QStringLiteral("cubemap/cubemap.png"))) && ok;
        std::printf("cubemap   %.1f s\n", seconds(start));
    }
    return ok ? 0 : 1;
}
