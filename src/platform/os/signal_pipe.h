#pragma once
// SIGTERM, SIGINT and SIGHUP written as one byte each into a pipe, so that the program can end
// the ordinary way once its event loop reads them. Installed first thing at start, so that a
// signal during a slow start waits for the loop instead of killing the program unsaved.
// One per process.

// Installs the handlers (once; later calls give the same pipe). Returns the non-blocking read
// end, or -1 when the pipe cannot be made; the signals then keep their default action.
int InstallSignalPipe();

// Puts the default actions back and closes the pipe.
void RemoveSignalPipe();
