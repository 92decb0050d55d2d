#include "awardtable.h"

namespace AwardTable {

// The keys are also the build's list of awards (cmake/awards.cmake): the
// names of the generated models and of the fragment stages.
const std::array<Award, 8> awards = {{
    // index, key, label, model, texture, material preset, white colour, scale, tilt, speed
    {{0, "champion", "Champions league"}, "champion", "", 9 /* Silver */, false, 6.0f, 0.0, 0.01},
    {{1, "emmy", "Emmy"}, "emmy", "red", 6 /* Gold */, false, 0.03f, -90.0, 0.01},
    {{2, "globe", "Golden globe"}, "globe", "globe", 6 /* Gold */, false, 0.3f, -90.0, 0.01},
    {{3, "grammy", "Grammy"}, "grammy", "grammy", 6 /* Gold */, false, 0.04f, -90.0, 0.01},
    {{4, "mtv", "Mtv award"}, "mtv", "carbon", 8 /* Tin */, false, 0.025f, -90.0, 0.02},
    {{5, "laurel", "Laurel"}, "laurel", "wood", 6 /* Gold */, false, 0.05f, -90.0, 0.03},
    {{6, "skull", "Skull"}, "skull", "bone", 30 /* unused */, true, 0.2f, -90.0, 0.01},
    {{7, "world", "World cup"}, "world", "steel", 6 /* Gold */, false, 0.03f, -90.0, 0.02},
}};

const std::array<Row, 6> filters = {{
    {0, "none", "No filter"},
    {1, "hdr", "High dynamic range"},
    {2, "half", "Half&half"},
    {3, "fun", "Make it fun!"},
    {4, "vortex", "Make it vortex"},
    {5, "fire", "Make it fire"},
}};

} // namespace AwardTable
