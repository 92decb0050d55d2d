#include "awardtable.h"

namespace AwardTable {

const std::array<Row, 8> awards = {{
    {0, "champion", "Champions league"},
    {1, "emmy", "Emmy"},
    {2, "globe", "Golden globe"},
    {3, "grammy", "Grammy"},
    {4, "mtv", "Mtv award"},
    {5, "laurel", "Laurel"},
    {6, "skull", "Skull"},
    {7, "world", "World cup"},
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
