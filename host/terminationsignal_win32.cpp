/*
 * Supplies the platform's no-op version, so callers need no check.
 */
#include "terminationsignal.h"

void quitOnTerminationSignal()
{
}
