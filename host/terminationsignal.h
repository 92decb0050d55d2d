#ifndef TERMINATIONSIGNAL_H
#define TERMINATIONSIGNAL_H

// Screen-saver hosts stop a saver with SIGTERM. Makes that end the event
// loop normally, so the program cleans up and exits with code 0. A no-op
// where the platform has no such signal.
void quitOnTerminationSignal();

#endif
