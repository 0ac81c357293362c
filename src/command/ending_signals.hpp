#pragma once
// What ends the command processor from outside: SIGHUP (the terminal hung up, the session's
// launcher ended the session, or the launcher died), SIGTERM, and SIGUSR1 (a program of the
// session asking the holder to end it, when this command processor holds the session). The
// running program ends first: a command processor that leads its process group (the session's)
// ends the whole group, any other ends its child, and a program on the DOS screen gets the
// signal in its own session. After a few seconds for it, whatever else descends from the
// processor (a daemon of a job, a program that ignores SIGHUP) is ended by process id, and
// killed if it will not end. Then the command processor exits, releasing the session lock if it
// holds it.

namespace command {

void InstallEndingHandlers();

}  // namespace command
