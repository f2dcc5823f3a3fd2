#pragma once
// SIGTERM, SIGINT and SIGHUP (logout, shutdown, `systemctl stop`, Ctrl+C, the terminal closed)
// end the engine as a close the engine asked for: no quit question, the window closes at the
// next pump, and the normal shutdown writes the global data. The handler only raises a flag,
// so a file being written when the signal comes is finished (and every file is replaced
// atomically anyway).

namespace corvid {

// Installs the handlers; call once, before the platform starts.
void watchTerminationSignals();
// A termination signal has arrived since the handlers were installed.
bool terminationRequested();

}  // namespace corvid
