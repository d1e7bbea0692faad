#pragma once

namespace PAL {

// Takes every pending event off the queue. A close request goes to its
// window's close hook; every other event is dropped, since keyboard and mouse
// are polled. Answers false at once when it meets a quit request (PostQuit or
// SDL_QUIT, which SDL makes of SIGINT and SIGTERM), leaving what follows it
// queued; true when the queue is empty. Main thread only.
bool PumpMessages();

// Queues a quit request, which ends the main loop at its next pump.
void PostQuit();

} // namespace PAL
