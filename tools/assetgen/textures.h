#ifndef TEXTURES_H
#define TEXTURES_H

#include <QImage>
#include <QString>

#include <utility>
#include <vector>

// The plinth and skull textures. Each one tiles, since the fragment stages
// wrap texture coordinates around the model with repeat.
namespace textures {

// (name, image) for bone, carbon, globe, grammy, red, steel and wood.
std::vector<std::pair<QString, QImage>> makeAll();

} // namespace textures

#endif
