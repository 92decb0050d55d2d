#ifndef AWARDVISUALS_H
#define AWARDVISUALS_H

#include <memory>

class QtLaurel;
class QvVisual;

// The visual of an award index: 0 Champions league ... 6 Skull, and the
// World cup for 7 and every other value.
std::unique_ptr<QvVisual> createAwardVisual(int award, QtLaurel *view);

#endif
