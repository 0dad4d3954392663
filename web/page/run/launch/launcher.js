// How a run starts its program, the same for both kinds of program: the
// built module (built.js) and a program compiled in the page (compiled.js).
// A launcher is `launch(session, sink)`: it starts the program with the run's
// session (session.js) as its console, and returns at once the run's handle
// of it, { release() }, which ends the program wherever it is. The sink hears
// what happens, in this order:
//   asked()               the program is being made (its instance, its worker)
//   started()             its main is about to run
//   ended(status, error)  it ended: its exit status, and what ended it when
//                         that was not the program itself (a trap, too much
//                         output), or null
//   failed(failure)       it could not be started (events.js's Failure)
// Once the session has ended (Stop, another run, the page left), what a
// launcher tells is not heard: the run hands every launcher its sink through
// `toldWhileLive`, so that a launcher need not check.
export function toldWhileLive(session, sink) {
  const live = (hear) => (...values) => {
    if (!session.ended) hear(...values);
  };
  return { asked: live(sink.asked), started: live(sink.started), ended: live(sink.ended), failed: live(sink.failed) };
}
