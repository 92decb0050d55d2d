#ifndef MODELS_H
#define MODELS_H

#include "meshkit.h"

// One function per award model, in model units with z up (Champions league:
// y up); the generator fits each result to the award's bounding box.
namespace models {
meshkit::Mesh champion();
meshkit::Mesh emmy();
meshkit::Mesh globe();
meshkit::Mesh grammy();
meshkit::Mesh mtv();
meshkit::Mesh laurel();
meshkit::Mesh skull();
meshkit::Mesh world();
} // namespace models

#endif
