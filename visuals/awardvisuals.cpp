/*
 * Turns a stored award index into a newly built visual for the given view, which the caller then
 * owns.
 */
#include "awardvisuals.h"

#include "qvvisualchampion.h"
#include "qvvisualemmy.h"
#include "qvvisualglobe.h"
#include "qvvisualgrammy.h"
#include "qvvisuallaurel.h"
#include "qvvisualmtv.h"
#include "qvvisualskull.h"
#include "qvvisualworld.h"

std::unique_ptr<QvVisual> createAwardVisual(int award, QtLaurel *view)
{
    switch (award) {
    case 0: return std::make_unique<QvVisualChampion>(view);
    case 1: return std::make_unique<QvVisualEmmy>(view);
    case 2: return std::make_unique<QvVisualGlobe>(view);
    case 3: return std::make_unique<QvVisualGrammy>(view);
    case 4: return std::make_unique<QvVisualMtv>(view);
    case 5: return std::make_unique<QvVisualLaurel>(view);
    case 6: return std::make_unique<QvVisualSkull>(view);
    // An index such as 12 or -1 from a hand-edited settings file still yields a visual, so the
    // result is never null.
    default: return std::make_unique<QvVisualWorld>(view);
    }
}
